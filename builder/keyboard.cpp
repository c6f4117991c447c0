// The board by keyboard: a cursor that the arrows move from atom to bond to
// atom, Enter to pick an atom up and to drop it where the cursor stands
// (the drop of the mouse), Escape to put it back, M for a multiple bond and
// Space for an armed electron change (the right button there).
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "builder/bond_window.h"
#include "model/describe.h"
#include "platform/backend.h"
#include "resources/translate.h"

namespace {

TPoint CentreOf(const TAtom& a) { return {a.X + kCellSize / 2, a.Y + kCellSize / 2}; }

// Where the cursor can stand: every atom's centre, then every bond's middle.
std::vector<TPoint> Stops(const TBondStructure& s) {
  std::vector<TPoint> stops;
  for (const TAtom& a : s.Atoms()) stops.push_back(CentreOf(a));
  for (const TBondLine& b : s.Bonds()) stops.push_back({(b.X1 + b.X2) / 2, (b.Y1 + b.Y2) / 2});
  return stops;
}

bool OnStop(const std::vector<TPoint>& stops, TPoint p) {
  for (const TPoint& s : stops)
    if (s.X == p.X && s.Y == p.Y) return true;
  return false;
}

bool OnBond(const TBondStructure& s, TPoint p) {
  for (const TBondLine& b : s.Bonds())
    if ((b.X1 + b.X2) / 2 == p.X && (b.Y1 + b.Y2) / 2 == p.Y) return true;
  return false;
}

void Outline(TDC& dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  dc.Polyline({{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}});
}

}  // namespace

bool TBondWindow::EvKeyDown(const std::string& key) {
  const bool arrow = key == "Left" || key == "Right" || key == "Up" || key == "Down";
  if (!arrow && key != "Enter" && key != "Escape" && key != "M" && key != "Space") return false;
  if (Drag.Dragging) return true;  // the mouse has the atom
  const std::vector<TPoint> stops = Stops(Structure);
  if (!Keys.Held && (!Keys.Shown || !OnStop(stops, Keys.At))) {
    // The first key, or the board changed under the cursor: it shows on
    // the first atom, and that is all this key does.
    if (stops.empty() || key == "Escape") return true;
    Keys = {true, stops.front(), nullptr};
    Invalidate(true);
    return true;
  }
  Keys.Shown = true;
  if (arrow) {
    MoveCursor(key == "Left"    ? -1
               : key == "Right" ? 1
                                : 0,
               key == "Up"     ? -1
               : key == "Down" ? 1
                               : 0);
  } else if (key == "Enter") {
    KeyEnter();
  } else if (key == "Escape") {
    if (Keys.Held) {
      Keys.At = CentreOf(*Keys.Held);
      Keys.Held = nullptr;
      Invalidate(true);
    }
  } else if (!Keys.Held) {
    // M on a bond and Space on an atom with an electron change armed do
    // what the right button does there, by its rules.
    const bool bond = OnBond(Structure, Keys.At);
    if ((key == "M" && bond && !ArmedChange) || (key == "Space" && !bond && ArmedChange))
      EvRButtonDown(Keys.At.X, Keys.At.Y);
  }
  return true;
}

void TBondWindow::MoveCursor(int32_t dx, int32_t dy) {
  if (Keys.Held) {
    // Cell by cell: a step no wider than a cell lands in every cell on the way.
    const TBox board = Board();
    Keys.At.X = std::clamp(Keys.At.X + dx * kCellSize, board.Left, board.Right - 1);
    Keys.At.Y = std::clamp(Keys.At.Y + dy * kCellSize, board.Top, board.Bottom - 1);
    Invalidate(true);
    return;
  }
  // The nearest stop that way, a stop off to the side counting as further.
  const TPoint from = Keys.At;
  int64_t best = std::numeric_limits<int64_t>::max();
  for (const TPoint& p : Stops(Structure)) {
    const int64_t along = int64_t{p.X - from.X} * dx + int64_t{p.Y - from.Y} * dy;
    const int64_t aside =
        std::abs(int64_t{p.X - from.X} * dy) + std::abs(int64_t{p.Y - from.Y} * dx);
    if (along <= 0) continue;
    const int64_t cost = along + 2 * aside;
    if (cost < best) {
      best = cost;
      Keys.At = p;
    }
  }
  Invalidate(true);
}

void TBondWindow::KeyEnter() {
  if (Keys.Held) {
    // The drop of the mouse, at the cursor.
    const TAtom* held = Keys.Held;
    Keys.Held = nullptr;
    const TOutcome outcome = Structure.DropAtom(held, Keys.At.X, Keys.At.Y, Board());
    // The atom keeps its address, wherever the drop left it.
    if (Structure.IndexOf(held) >= 0) Keys.At = CentreOf(*held);
    Report(outcome, TCompletionText::Drop);
    return;
  }
  const TAtom* hit = Structure.AtomUnder(Keys.At.X, Keys.At.Y);
  if (!hit) return;
  if (hit->Bonded) {
    Warn(RefusalText(TRefusal::BondedAtom));
    return;
  }
  Keys.Held = hit;
  Invalidate(true);
}

void TBondWindow::DrawHand(TDC& dc) {
  if (Keys.Held) {
    // The held atom is drawn at the cursor, its own cell left blank.
    EraseAtomCell(dc, *Keys.Held);
    TAtom moved = *Keys.Held;
    moved.X = Keys.At.X - kCellSize / 2;
    moved.Y = Keys.At.Y - kCellSize / 2;
    DrawAtomCell(dc, moved);
  }
  if (Keys.Shown) {
    const int32_t r = kCellSize / 2 + 3;
    Outline(dc, Keys.At.X - r, Keys.At.Y - r, Keys.At.X + r, Keys.At.Y + r);
    Outline(dc, Keys.At.X - r - 1, Keys.At.Y - r - 1, Keys.At.X + r + 1, Keys.At.Y + r + 1);
  }
  if (PressSign) {
    // An octagon round the point where the long press took.
    const int32_t a = 14, b = 6, x = PressAt.X, y = PressAt.Y;
    dc.Polyline({{x - b, y - a},
                 {x + b, y - a},
                 {x + a, y - b},
                 {x + a, y + b},
                 {x + b, y + a},
                 {x - b, y + a},
                 {x - a, y + b},
                 {x - a, y - b},
                 {x - b, y - a}});
  }
}

void TBondWindow::PaintBoard(TDC& dc) {
  DrawStructure(dc, Structure, FormalChargesShown());
  DrawHand(dc);
  Announce();
}

void TBondWindow::Announce() {
  const TTranslate tr = [](const std::string& english) { return Tr(english); };
  std::string text = DescribeStructure(Structure, Tr(MoleculeName()), ColumnX(), tr);
  // The keyboard cursor is told first: it is what the last key changed.
  if (Keys.Shown)
    text = DescribeCursor(Structure, ColumnX(), Keys.At.X, Keys.At.Y,
                          Keys.Held ? Structure.IndexOf(Keys.Held) : -1, tr) +
           ". " + text;
  WS().SetAccessibleText(*this, Tr("Board"), text);
}
