// Drawing of the two-dimensional structure. The routines draw only from the
// records, so the screen and the clipboard copy come out the same.
#include <cstdlib>
#include <memory>
#include <string>

#include "builder/bond_window.h"
#include "model/cell.h"
#include "model/connectivity.h"
#include "model/describe.h"
#include "platform/backend.h"

namespace {

// The small font's figures and signs are at most this wide and high.
constexpr int32_t kChargeCharWidth = 7;
constexpr int32_t kChargeHeight = 10;
constexpr int32_t kChargeGap = 2;  // free pixels between a charge and a bracket

void Line(TDC& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
}

}  // namespace

TPoint DotOffset(int32_t position) {
  const TCellOffset place = DotPlace(position);
  return {place.X, place.Y};
}

void DrawAtomCell(TDC& dc, const TAtom& atom) {
  const TElementInfo& info = ElementInfo(atom.Element);
  if (info.Picture) {
    if (auto picture = WS().LoadPicture(info.Picture)) {
      // The hydrogen picture is smaller than the cell: centre it.
      const int32_t inset = atom.Element == ELEMENT_H ? 3 : 0;
      dc.DrawBitmap(*picture, atom.X + inset, atom.Y + inset);
    }
  }

  auto electron = WS().LoadPicture("electron");
  if (!electron) return;
  int32_t left = atom.FreeElectrons;
  for (int32_t k = 0; k < kDotPlaces && left > 0; ++k) {
    if (atom.DotBlocked[k]) continue;
    dc.DrawBitmap(*electron, atom.X + DotPlace(k).X, atom.Y + DotPlace(k).Y);
    --left;
  }
}

void EraseAtomCell(TDC& dc, const TAtom& atom) {
  if (auto blank = WS().LoadPicture("blank")) dc.DrawBitmap(*blank, atom.X, atom.Y);
}

// How far the lines of a multiple bond stand from its middle: a double
// bond's two lines either side of the level or upright line, moved along
// both axes on a slanted one; a triple bond's outer lines.
constexpr int32_t kDoubleGap = 3;
constexpr int32_t kDoubleSlant = 2;
constexpr int32_t kTripleGap = 5;

void DrawBond(TDC& dc, const TBondLine& bond) {
  const int32_t x1 = bond.X1, y1 = bond.Y1, x2 = bond.X2, y2 = bond.Y2;
  switch (bond.Kind) {
    case TBondKind::Single:
      Line(dc, x1, y1, x2, y2);
      break;
    case TBondKind::Double:
      if (x1 == x2) {
        Line(dc, x1 - kDoubleGap, y1, x1 - kDoubleGap, y2);
        Line(dc, x1 + kDoubleGap, y1, x1 + kDoubleGap, y2);
      } else if (y1 == y2) {
        Line(dc, x1, y1 - kDoubleGap, x2, y1 - kDoubleGap);
        Line(dc, x1, y1 + kDoubleGap, x2, y1 + kDoubleGap);
      } else if (y1 < y2) {
        Line(dc, x1 + kDoubleSlant, y1 - kDoubleSlant, x2 + kDoubleSlant, y2 - kDoubleSlant);
        Line(dc, x1 - kDoubleSlant, y1 + kDoubleSlant, x2 - kDoubleSlant, y2 + kDoubleSlant);
      } else {
        Line(dc, x1 + kDoubleSlant, y1 + kDoubleSlant, x2 + kDoubleSlant, y2 + kDoubleSlant);
        Line(dc, x1 - kDoubleSlant, y1 - kDoubleSlant, x2 - kDoubleSlant, y2 - kDoubleSlant);
      }
      break;
    case TBondKind::Triple:
      Line(dc, x1, y1, x2, y2);
      if (x1 == x2) {
        Line(dc, x1 - kTripleGap, y1, x1 - kTripleGap, y2);
        Line(dc, x1 + kTripleGap, y1, x1 + kTripleGap, y2);
      } else {
        // The outer lines run level with the first end, whatever y2 is.
        Line(dc, x1, y1 - kTripleGap, x2, y1 - kTripleGap);
        Line(dc, x1, y1 + kTripleGap, x2, y1 + kTripleGap);
      }
      break;
  }
}

void DrawBracket(TDC& dc, const TBrackett& bracket) {
  const int32_t l = bracket.Left, r = bracket.Right, t = bracket.Top, b = bracket.Bottom;
  dc.Polyline({{l + 10, t}, {l, t}, {l, b}, {l + 10, b}});
  dc.Polyline({{r - 10, t}, {r, t}, {r, b}, {r - 10, b}});
  // Widened before negating, so even the most negative charge prints.
  const int64_t charge = bracket.Charge;
  const std::string text = std::to_string(std::llabs(charge)) + (charge > 0 ? "+" : "-");
  dc.TextOut(r + 5, t, text);
}

void DrawHydrogenCount(TDC& dc, const TAtom& atom, TListView<TAtom> atoms) {
  // Hydrogens collapsed by Abbreviate H's are written beside their partner;
  // only children count. The count follows them, a grid step on.
  int32_t count = 0;
  for (int32_t c : atom.Children) {
    if (c < 0 || static_cast<size_t>(c) >= atoms.size()) continue;
    const TAtom& child = atoms[c];
    if (child.Element == ELEMENT_H && WrittenBeside(child, atom)) ++count;
  }
  if (count >= 2) dc.TextOut(atom.X + kGridStep, atom.Y + kCellSize / 2, std::to_string(count));
}

std::string FormalChargeText(int32_t charge) { return ChargeText(charge); }

TBox FormalChargeBox(const TAtom& atom, const std::string& text, TListView<TBrackett> brackets) {
  const int32_t w = kChargeCharWidth * static_cast<int32_t>(text.size()), h = kChargeHeight;
  // Beside the cell's top right corner, above the right-hand dots.
  TBox box{atom.X + kCellSize - 2, atom.Y - h + 2, atom.X + kCellSize - 2 + w, atom.Y + 2};
  // Within kChargeGap of a bracket's side or top hooks: move it in.
  auto near = [](int32_t lo, int32_t hi, int32_t v) {
    return lo - kChargeGap <= v && v <= hi + kChargeGap;
  };
  for (const TBrackett& b : brackets) {
    const bool inside =
        box.Left < b.Right && box.Right > b.Left && box.Top < b.Bottom && box.Bottom > b.Top;
    if (!inside) continue;
    if (near(box.Left, box.Right, b.Right)) {
      box.Left = b.Right - kChargeGap - 1 - w;
      box.Right = b.Right - kChargeGap - 1;
    }
    if (near(box.Top, box.Bottom, b.Top)) {
      box.Top = b.Top + kChargeGap + 1;
      box.Bottom = b.Top + kChargeGap + 1 + h;
    }
  }
  return box;
}

void DrawFormalCharges(TDC& dc, const TBondStructure& structure) {
  const std::vector<int32_t> charges = FormalCharges(structure);
  const auto atoms = structure.Atoms();
  for (size_t i = 0; i < atoms.size() && i < charges.size(); ++i) {
    if (charges[i] == 0) continue;
    const std::string text = FormalChargeText(charges[i]);
    const TBox box = FormalChargeBox(atoms[i], text, structure.Brackets());
    dc.SmallTextOut(box.Left, box.Top, text);
  }
}

void DrawStructure(TDC& dc, const TBondStructure& structure, bool formalCharges) {
  const bool wasTransparent = dc.SetTransparent(true);
  for (const TAtom& a : structure.Atoms()) DrawAtomCell(dc, a);
  for (const TBondLine& b : structure.Bonds()) DrawBond(dc, b);
  for (const TBrackett& b : structure.Brackets()) DrawBracket(dc, b);
  for (const TAtom& a : structure.Atoms()) DrawHydrogenCount(dc, a, structure.Atoms());
  if (formalCharges) DrawFormalCharges(dc, structure);
  dc.SetTransparent(wasTransparent);
}
