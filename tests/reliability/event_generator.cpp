/*
 * Makes up random use of the program, one action for each call of Next, and queues it as events.
 * Next looks at the present state to choose between closing, letting go of a captured mouse, the
 * 3-D view and the builder, and the chosen method rolls a number whose ranges are the odds.
 * Answers and dialog outcomes are queued ahead of the command that will ask for them. Positions
 * are taken from the board as it is now, so they fit best when the queued events have run before
 * the next call.
 */
#include "tests/reliability/event_generator.h"

#include <filesystem>

#include "resources/tables.h"

namespace {

namespace fs = std::filesystem;

// Commands that may first ask whether to save changed work. Open is also in NeedsDialog, so it can
// need two dialog outcomes: one for the save and one for the file to open.
bool Asks(int32_t c) {
  return c == CM_FILENEW || c == CM_FILEOPEN || c == CM_EXIT || c == CM_STARTLAB ||
         c == CM_ORGANIC || c == CM_QUITPRACTICE;
}
bool NeedsDialog(int32_t c) { return c == CM_FILEOPEN || c == CM_FILESAVE || c == CM_FILESAVEAS; }

}  // namespace

void TGenerator::Next(std::deque<TEvent>& out) {
  TFrame& f = P.Frame();
  // One call in a thousand closes the program, which keeps most runs long.
  if (R.Below(1000) < 1) {
    Questions(CM_EXIT, out);
    Push(out, TEventKind::Close);
    return;
  }
  TWindow* captured = P.System->CaptureWindow();
  // In the other 45 percent the button stays down and an ordinary event follows, so commands, keys
  // and resizes also arrive in the middle of a drag.
  if (captured && R.Chance(55)) {
    const auto* w = dynamic_cast<const TBondWindow*>(captured);
    const TPoint p = w ? DropPoint(*w) : TPoint{R.Between(0, 600), R.Between(0, 400)};
    Push(out, TEventKind::LUp, p.X, p.Y);
    return;
  }
  if (f.ShapeMode()) {
    ShapeEvent(out);
    return;
  }
  // A completed molecule is mostly looked at next.
  if (f.ModeWindow()->Structure.Completed() && R.Chance(30)) {
    Push(out, TEventKind::Key, 0, 0, 0, 0, "End");
    return;
  }
  BuilderEvent(*f.ModeWindow(), out);
}

// Queues what the user will reply, and so must be called before the command itself is pushed.
void TGenerator::Questions(int32_t command, std::deque<TEvent>& out) {
  int32_t dialogs = NeedsDialog(command) ? 1 : 0;
  if (Asks(command) && R.Chance(85)) {
    // Gives 0 in 40 percent, and 1 and 2 in 30 percent each. Only 0 adds a dialog: for Open it
    // raises the count from 1 to 2.
    const int32_t answer = R.Chance(40) ? 0 : R.Chance(50) ? 1 : 2;
    Push(out, TEventKind::Answer, answer);
    if (answer == 0) ++dialogs;
  }
  for (int32_t i = 0; i < dialogs; ++i)
    if (R.Chance(90)) Push(out, TEventKind::Dialog, 0, 0, 0, 0, DialogPath());
}

std::string TGenerator::DialogPath() {
  // One roll picks the kind of path: 40 percent one of six names, 15 percent a file already there,
  // 21 percent a name meant to go wrong, and the remaining 24 percent Cancel. With only six names,
  // saves soon overwrite each other.
  const uint32_t r = R.Below(100);
  if (r < 40) return "m" + std::to_string(R.Below(6)) + ".bnd";  // new, or written before
  if (r < 55) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(P.Folder, ec))
      if (e.is_regular_file()) files.push_back(e.path().filename().string());
    if (!files.empty()) return R.Pick(files);
    return "m0.bnd";
  }
  if (r < 60) return "junk.bnd";       // no molecule file
  if (r < 64) return "short.bnd";      // a molecule file cut short
  if (r < 68) return "nothing.bnd";    // no such file
  if (r < 72) return "folder.bnd";     // a folder in the way
  if (r < 76) return "missing/x.bnd";  // a folder that is not there
  return "";                           // Cancel
}

TPoint TGenerator::DropPoint(const TBondWindow& w) {
  const TRect area = P.System->ClientSize();
  const int32_t width = area.Width(), height = area.Height();
  const uint32_t r = R.Below(100);
  const TListView<TAtom> atoms = w.Structure.Atoms();
  // At least two atoms are needed, since one of them may be the atom being dragged.
  if (r < 55 && atoms.size() > 1) {
    // Onto another atom, mostly one that still needs electrons.
    std::vector<const TAtom*> wanting, all;
    for (const TAtom& a : atoms) {
      if (&a == w.Drag.DraggedAtom) continue;
      all.push_back(&a);
      // Atoms still waiting in the column are no useful target for a bond, so they are left to the
      // wider pool.
      if (a.ElectronsNeeded > 0 && !w.Structure.InColumn(a, w.ColumnX())) wanting.push_back(&a);
    }
    // Three times in four an atom that needs electrons is taken; otherwise, or when there is none,
    // the pool holds the other atoms too. If that is empty as well, r is still below 55 and the
    // next test gives a point anywhere on the board.
    const auto& pool = !wanting.empty() && R.Chance(75) ? wanting : all;
    if (!pool.empty()) {
      const TAtom& t = *R.Pick(pool);
      if (R.Chance(5)) return {t.X + 30, t.Y + R.Between(0, 30)};  // just beside the cell
      return InCell(t, 1, 29);
    }
  }
  if (r < 70) return {R.Between(0, width - 1), R.Between(0, height - 1)};
  // A narrow strip near the right edge: a width of 600 gives X from 551 to 569.
  if (r < 80) return {width - 50 + R.Between(1, 19), R.Between(0, height - 1)};
  // Outside the client area, beyond each of the four sides in turn of chance, as happens when a
  // captured mouse leaves the window.
  if (r < 92) {
    switch (R.Below(4)) {
      case 0:
        return {width + 1 + R.Between(0, 100), R.Between(0, height)};
      case 1:
        return {-1 - R.Between(0, 100), R.Between(0, height)};
      case 2:
        return {R.Between(0, width), height + 1 + R.Between(0, 100)};
      default:
        return {R.Between(0, width), -1 - R.Between(0, 50)};
    }
  }
  // Exactly on the border, one past the last point inside: for a width of 600 that is X 600, where
  // 599 still belongs to the board.
  return R.Chance(50) ? TPoint{width, R.Between(0, height)} : TPoint{R.Between(0, width), height};
}

void TGenerator::Tool(std::deque<TEvent>& out) {
  // Mostly hydrogens and the common elements, so that molecules complete.
  static const int32_t kTools[] = {
      CM_TOOL_H,           CM_TOOL_H,
      CM_TOOL_H,           CM_TOOL_H,
      CM_TOOL_H,           CM_TOOL_H,
      CM_TOOL_H,           CM_TOOL_C,
      CM_TOOL_C,           CM_TOOL_C,
      CM_TOOL_O,           CM_TOOL_O,
      CM_TOOL_N,           CM_TOOL_N,
      CM_TOOL_CL,          CM_TOOL_S,
      CM_TOOL_P,           CM_TOOL_BR,
      CM_TOOL_F,           CM_TOOL_BENZENE,
      CM_TOOL_CYCLOHEXANE, CM_TOOL_CYCLOPENTANE,
      CM_TOOL_CYCLOBUTANE,
  };
  // Repeats in the table are the weights: 7 of the 23 entries are hydrogen, about 30 percent, and
  // 3 are carbon.
  Push(out, TEventKind::Command, kTools[R.Below(std::size(kTools))]);
}

void TGenerator::Resize(std::deque<TEvent>& out) {
  static const TPoint kSizes[] = {{600, 400}, {800, 600}, {400, 300}, {1024, 700},
                                  {300, 200}, {640, 480}, {120, 90},  {600, 400}};
  if (R.Chance(70)) {
    const TPoint s = kSizes[R.Below(std::size(kSizes))];
    Push(out, TEventKind::Client, s.X, s.Y);
  } else {
    // Sizes go down to 1 by 1, where the column and the atoms no longer fit.
    Push(out, TEventKind::Client, R.Between(1, 1100), R.Between(1, 800));
  }
}

// Picks among the entries enabled right now, on the bar and in its popups, so a greyed command is
// not sent from here.
void TGenerator::MenuCommand(std::deque<TEvent>& out) {
  std::vector<int32_t> entries;
  if (const TMenuResource* menu = P.System->Menu())
    for (const TMenuItem& item : menu->Bar) {
      if (item.IsPopup()) {
        for (const TMenuItem& e : item.Popup)
          if (!e.IsSeparator() && P.App->CommandEnabled(e.Id)) entries.push_back(e.Id);
      } else if (item.Id && P.App->CommandEnabled(item.Id)) {
        entries.push_back(item.Id);
      }
    }
  // With nothing enabled there is nothing to pick from, so an atom or ring tool is sent instead.
  if (entries.empty()) return Tool(out);
  int32_t c = R.Pick(entries);
  // Exit is kept in 5 percent of the cases and otherwise drawn again once; the second draw may
  // still be Exit.
  if (c == CM_EXIT && !R.Chance(5)) c = R.Pick(entries);  // leaving is rare
  Questions(c, out);
  Push(out, TEventKind::Command, c);
}

void TGenerator::BuilderEvent(TBondWindow& w, std::deque<TEvent>& out) {
  const TRect area = P.System->ClientSize();
  const int32_t width = area.Width(), height = area.Height();
  const TListView<TAtom> atoms = w.Structure.Atoms();
  const TListView<TBondLine> bonds = w.Structure.Bonds();
  // The tests below run upwards on this one roll, so each range is the gap to the limit before it:
  // the tools get 12 percent, and the right button, from 43 to 53, gets 10.
  const uint32_t r = R.Below(100);
  if (r < 12) return Tool(out);
  if (r < 20) {
    // Now and then as a student would: a loose atom onto a bonded one that
    // still needs electrons, or a hydrogen when none is loose.
    std::vector<const TAtom*> wanting, loose;
    for (const TAtom& a : atoms) {
      if (a.Bonded && a.ElectronsNeeded > 0) wanting.push_back(&a);
      if (!a.Bonded) loose.push_back(&a);
    }
    // Without a loose atom there is nothing to drag, so a hydrogen is fetched for a later call to
    // use. If no bonded atom needs electrons, the roll falls through to the ordinary drag below.
    if (!wanting.empty() && loose.empty()) return Push(out, TEventKind::Command, CM_TOOL_H);
    if (!wanting.empty()) {
      const TPoint from = InCell(*R.Pick(loose), 1, 19);
      const TPoint to = InCell(*R.Pick(wanting), 1, 29);
      return Push(out, TEventKind::Drag, from.X, from.Y, to.X, to.Y);
    }
  }
  if (r < 40) {
    std::vector<const TAtom*> loose;
    for (const TAtom& a : atoms)
      if (!a.Bonded) loose.push_back(&a);
    TPoint from{R.Between(0, width - 1), R.Between(0, height - 1)};
    if (!loose.empty() && R.Chance(92))
      from = InCell(*R.Pick(loose), 1, 19);
    else if (!atoms.empty() && R.Chance(50))
      from = InCell(atoms[R.Below(static_cast<uint32_t>(atoms.size()))], 1, 19);
    // Only the press is sent; the release comes from Next once it sees the captured mouse.
    if (R.Chance(20)) return Push(out, TEventKind::LDown, from.X, from.Y);  // released later
    // Where it goes depends on what is picked up; guess from the board.
    const TPoint to = DropPoint(w);
    return Push(out, TEventKind::Drag, from.X, from.Y, to.X, to.Y);
  }
  if (r < 43) {
    TPoint p{R.Between(0, width - 1), R.Between(0, height - 1)};
    if (!atoms.empty() && R.Chance(60))
      p = InCell(atoms[R.Below(static_cast<uint32_t>(atoms.size()))], 0, 20);
    return Push(out, TEventKind::LDown, p.X, p.Y);
  }
  if (r < 53) {
    TPoint p{R.Between(0, width - 1), R.Between(0, height - 1)};
    const uint32_t where = R.Below(100);
    if (where < 55 && !bonds.empty()) {
      const TBondLine& b = bonds[R.Below(static_cast<uint32_t>(bonds.size()))];
      // Aims at the middle of the bond line: ends at X 100 and 130 give 115. In 40 percent of
      // these the point is shifted by up to 6 each way, to try clicks that nearly miss.
      p = {(b.X1 + b.X2) / 2, (b.Y1 + b.Y2) / 2};
      if (R.Chance(40)) p = {p.X + R.Between(-6, 6), p.Y + R.Between(-6, 6)};
    } else if (where < 85 && !atoms.empty()) {
      // Offsets from -2 to 22 let some clicks fall just outside the atom. This branch also takes
      // rolls below 55 when there are no bonds.
      p = InCell(atoms[R.Below(static_cast<uint32_t>(atoms.size()))], -2, 22);
    }
    return Push(out, TEventKind::RDown, p.X, p.Y);
  }
  if (r < 69) return MenuCommand(out);
  if (r < 76) {
    // The board's own keys and Tab, as often as the table's.
    static const std::vector<std::string> kBoardKeys = {"Left",  "Right",  "Up", "Down",  "Enter",
                                                        "Enter", "Escape", "M",  "Space", "Tab"};
    if (R.Chance(50)) return Push(out, TEventKind::Key, 0, 0, 0, 0, R.Pick(kBoardKeys));
    // Held as a pointer so that Exit can be swapped for a second draw. The key is drawn from the
    // whole table, whether or not its command is enabled now.
    const TAccelerator* a = &R.Pick(Accelerators());
    if (a->Command == CM_EXIT && !R.Chance(5)) a = &R.Pick(Accelerators());  // leaving is rare
    Questions(a->Command, out);
    return Push(out, TEventKind::Key, 0, 0, 0, 0, a->Key);
  }
  if (r < 79) return Push(out, TEventKind::Tick, R.Between(1, 20));
  if (r < 84) return Push(out, TEventKind::Paint);
  if (r < 86) return Resize(out);
  if (r < 89) {
    if (R.Chance(50))
      return Push(out, TEventKind::Hover, R.Chance(30) ? 0 : R.Pick(Accelerators()).Command);
    static const std::vector<std::string> kTitles = {"&Molecule", "&Edit", "&View",
                                                     "&Practice", "&Help", "&Size"};
    return Push(out, TEventKind::Popup, 0, 0, 0, 0, R.Pick(kTitles));
  }
  // A stray answer or dialog outcome, heard by whatever asks next.
  if (R.Chance(50)) return Push(out, TEventKind::Answer, R.Between(0, 2));
  Push(out, TEventKind::Dialog, 0, 0, 0, 0, DialogPath());
}

// Mostly turns and moves the model with the arrow keys, and lets time pass. Menu commands and
// shortcuts are mixed in, which is also how the view can be left or the model resized.
void TGenerator::ShapeEvent(std::deque<TEvent>& out) {
  static const std::vector<std::string> kTurns = {"Left", "Right", "Up", "Down"};
  static const std::vector<std::string> kMoves = {"Shift+Left", "Shift+Right", "Shift+Up",
                                                  "Shift+Down"};
  const uint32_t r = R.Below(100);
  if (r < 42) return Push(out, TEventKind::Key, 0, 0, 0, 0, R.Pick(kTurns));
  if (r < 54) return Push(out, TEventKind::Key, 0, 0, 0, 0, R.Pick(kMoves));
  if (r < 70) return MenuCommand(out);
  if (r < 84) return Push(out, TEventKind::Tick, R.Between(1, 40));
  if (r < 90) return Push(out, TEventKind::Paint);
  if (r < 92) return Resize(out);
  if (r < 96) {
    const TAccelerator& a = R.Pick(Accelerators());
    Questions(a.Command, out);
    return Push(out, TEventKind::Key, 0, 0, 0, 0, a.Key);
  }
  const TRect area = P.System->ClientSize();
  const TPoint p{R.Between(0, area.Width()), R.Between(0, area.Height())};
  // Both kinds get the same four numbers; for a drag the last two are its end, 10 to the right and
  // 10 down.
  Push(out, R.Chance(50) ? TEventKind::Drag : TEventKind::RDown, p.X, p.Y, p.X + 10, p.Y + 10);
}
