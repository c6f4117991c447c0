/*
 * Walks a structure, a 3-D model or a whole running program and writes down one line for each rule
 * found broken. The small checks share a TFaults collector, and the public functions build on each
 * other: StructureFaults covers one structure, WindowFaults adds the drag rules, and ProgramFaults
 * adds the frame's rules to those of its three bond windows and the model. A broken rule doesn't
 * stop the later checks, so each must stand up to damage that an earlier one has reported.
 * TStructureCopy and ListDifference serve comparisons of two structures and share no state with
 * the checks.
 */
#include "tests/reliability/invariants.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "files/molecule_format.h"
#include "platform/headless/headless_system.h"
#include "shell/frame.h"

namespace {

// -1 stands for no atom. The sign is tested before the cast, since -2 cast to size_t would become
// a huge number. With n = 5 the values -1 to 4 pass.
bool IsIndex(int32_t v, size_t n) { return v == -1 || (v >= 0 && static_cast<size_t>(v) < n); }

class TFaults {
 public:
  explicit TFaults(std::string where) : Where(std::move(where)) {}
  // Streams one line "rule: where: detail" when ok is false.
  template <class... T>
  void Require(bool ok, const char* rule, const T&... detail) {
    // The detail arguments are already evaluated when ok is looked at, so a caller must guard a
    // read such as atoms[c] itself and can't rely on ok for it.
    if (ok) return;
    std::ostringstream o;
    o << rule << ": " << Where << ": ";
    (o << ... << detail);
    List.push_back(o.str());
  }
  std::vector<std::string> List;

 private:
  std::string Where;
};

void CheckIndices(const TBondStructure& s, TFaults& f) {
  const TListView<TAtom> atoms = s.Atoms();
  const size_t n = atoms.size();
  for (size_t i = 0; i < n; ++i) {
    const TAtom& a = atoms[i];
    f.Require(IsIndex(a.Parent, n), "index", "atom ", i, " Parent ", a.Parent);
    for (int32_t c : a.Children) f.Require(IsIndex(c, n), "index", "atom ", i, " child ", c);
    for (int32_t l : a.Links3D) f.Require(IsIndex(l, n), "index", "atom ", i, " Links3D ", l);
  }
  // An empty structure keeps LastBonded at 0, not -1. That 0 would fail the range test below, so
  // it has a case of its own.
  if (n == 0)
    f.Require(s.LastBonded() == 0, "index", "LastBonded ", s.LastBonded(), " with no atoms");
  else
    f.Require(s.LastBonded() >= 0 && static_cast<size_t>(s.LastBonded()) < n, "index",
              "LastBonded ", s.LastBonded(), " of ", n, " atoms");
}

void CheckLinks(const TBondStructure& s, TFaults& f) {
  const TListView<TAtom> atoms = s.Atoms();
  const size_t n = atoms.size();
  for (size_t i = 0; i < n; ++i) {
    const TAtom& a = atoms[i];
    const int32_t self = static_cast<int32_t>(i);
    // The parent takes up a side like any child, so an atom with four children and a parent has 5
    // links and breaks the limit below.
    int32_t links = a.Parent >= 0 ? 1 : 0;
    bool gap = false;
    for (size_t k = 0; k < 4; ++k) {
      const int32_t c = a.Children[k];
      if (c == -1) {
        // An empty entry may only follow the last child: 1, 2, -1, -1 passes, while 1, -1, 2, -1
        // is reported at the 2.
        gap = true;
        continue;
      }
      ++links;
      f.Require(!gap, "links", "atom ", i, " children not filled from the first entry");
      f.Require(c != self, "links", "atom ", i, " is its own child");
      f.Require(std::count(a.Children, a.Children + 4, c) == 1, "links", "atom ", i,
                " lists child ", c, " twice");
      // A child outside the list is left to CheckIndices to report; reading atoms[c] for it would
      // go past the end.
      if (IsIndex(c, n) && c >= 0)
        f.Require(atoms[c].Parent == self, "links", "atom ", i, " has child ", c,
                  " whose Parent is ", atoms[c].Parent);
    }
    f.Require(links <= 4, "links", "atom ", i, " has ", links, " links for four sides");
    if (a.Parent >= 0 && IsIndex(a.Parent, n)) {
      const TAtom& p = atoms[a.Parent];
      f.Require(a.Parent != self, "links", "atom ", i, " is its own parent");
      // The other direction of the link: this catches a Parent whose atom lists the child nowhere,
      // which the loop over Children can't see.
      f.Require(std::count(p.Children, p.Children + 4, self) == 1, "links", "atom ", i,
                " has Parent ", a.Parent, " that does not list it once");
    }
    if (links > 0) f.Require(a.Bonded != 0, "links", "atom ", i, " is linked but not Bonded");
    // The parent chain ends at a root within n steps.
    int32_t p = a.Parent;
    size_t steps = 0;
    // In a tree of n atoms a chain passes its root in fewer than n steps, so more than n proves a
    // cycle; with 5 atoms the walk gives up at 6. The bound also keeps damaged links from making
    // this loop endless.
    while (p >= 0 && IsIndex(p, n) && steps <= n) {
      p = atoms[p].Parent;
      ++steps;
    }
    f.Require(steps <= n, "links", "atom ", i, " hangs in a cycle of parents");
  }
}

void CheckBlock(const TBondStructure& s, TFaults& f) {
  const TListView<TAtom> atoms = s.Atoms();
  const size_t n = atoms.size();
  // Becomes the length of the run of bonded atoms at the front, which is also the index of the
  // first unbonded one.
  size_t end = 0;
  while (end < n && atoms[end].Bonded) ++end;
  for (size_t i = end; i < n; ++i)
    f.Require(!atoms[i].Bonded, "block", "bonded atom ", i, " behind unbonded atom ", end);
  // LastBonded is an index, so five bonded atoms give 4. With none bonded it is 0, the same as
  // with one, and only Bonded of atom 0 tells the two apart.
  const int32_t expected = end > 0 ? static_cast<int32_t>(end) - 1 : 0;
  f.Require(s.LastBonded() == expected, "block", "LastBonded ", s.LastBonded(),
            " but the bonded block ends at ", expected);
}

void CheckElectrons(const TBondStructure& s, TFaults& f) {
  const TListView<TAtom> atoms = s.Atoms();
  bool satisfied = true;
  for (size_t i = 0; i < atoms.size(); ++i) {
    const TAtom& a = atoms[i];
    f.Require(a.FreeElectrons >= 0 && a.ElectronsNeeded >= 0, "electrons", "atom ", i, " ",
              Describe(a));
    satisfied = satisfied && a.ElectronsNeeded == 0;
  }
  // The rule goes one way: Completed demands that every atom is satisfied, but satisfied atoms
  // without Completed are no fault.
  if (s.Completed())
    f.Require(satisfied && !atoms.empty(), "completed",
              "Completed is set while an atom needs electrons or there is none");
}

void CheckRecords(const TBondStructure& s, TFaults& f) {
  for (size_t i = 0; i < s.Bonds().size(); ++i) {
    const TBondLine& b = s.Bonds()[i];
    f.Require(IsBondKind(b.Kind), "bonds", "bond ", i, " kind is none of single, double, triple");
  }
  for (size_t i = 0; i < s.Brackets().size(); ++i)
    f.Require(s.Brackets()[i].Charge != 0, "bonds", "bracket ", i, " with no charge");
  // Asks the file format itself, so its limits on what can be saved needn't be repeated here. The
  // flags go in the order LastBonded, RingLock, Completed.
  f.Require(MoleculeIsStorable({s.LastBonded(), s.RingLock(), s.Completed()}, s.Atoms().Owned(),
                               s.Bonds().Owned(), s.Brackets().Owned()),
            "storable", "the molecule file could not hold this structure");
}

void CheckDrag(const TBondWindow& w, TFaults& f) {
  const TDrag& d = w.Drag;
  if (d.Dragging) {
    const int32_t i = w.Structure.IndexOf(d.DraggedAtom);
    f.Require(i >= 0, "drag", "the dragged atom is not in Atoms");
    // The pointer is followed only once IndexOf has found it in the list, so a null or stale one
    // is reported and not read.
    if (i >= 0) f.Require(!d.DraggedAtom->Bonded, "drag", "the dragged atom ", i, " is bonded");
  } else {
    f.Require(d.DragCursor == 0, "drag", "a drag cursor is held without a drag");
    f.Require(d.DragDC == nullptr, "drag", "a drag device context is held without a drag");
  }
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

// The lists own their records, so the copy gets records of its own and later edits to s don't
// reach it.
TStructureCopy::TStructureCopy(const TBondStructure& s)
    : Atoms(CopyList(s.Atoms().Owned())),
      Bonds(CopyList(s.Bonds().Owned())),
      Brackets(CopyList(s.Brackets().Owned())),
      LastBonded(s.LastBonded()),
      RingLock(s.RingLock()),
      Completed(s.Completed()) {}

TStructureCopy::TStructureCopy(const TUndoStep& step)
    : Atoms(CopyList(step.Atoms)), Bonds(CopyList(step.Bonds)), Brackets(CopyList(step.Brackets)) {}

TStructureCopy::TStructureCopy(const TStructureCopy& o)
    : Atoms(CopyList(o.Atoms)), Bonds(CopyList(o.Bonds)), Brackets(CopyList(o.Brackets)) {
  LastBonded = o.LastBonded;
  RingLock = o.RingLock;
  Completed = o.Completed;
}

TStructureCopy& TStructureCopy::operator=(const TStructureCopy& o) {
  // The temporary selects the defaulted move assignment, so this doesn't call itself. The copying
  // is also finished before anything here is replaced.
  if (this != &o) *this = TStructureCopy(o);
  return *this;
}

// LastBonded, RingLock and Completed are left out, which lets a copy made from an undo step, where
// they stay 0, be compared with one of a live structure.
bool SameLists(const TStructureCopy& a, const TStructureCopy& b) {
  return SameList(a.Atoms, b.Atoms) && SameList(a.Bonds, b.Bonds) &&
         SameList(a.Brackets, b.Brackets);
}

std::string Describe(const TAtom& a) {
  std::ostringstream o;
  o << "{element " << a.Element << " at " << a.X << "," << a.Y << " free " << a.FreeElectrons
    << " needs " << a.ElectronsNeeded << " parent " << a.Parent << " children " << a.Children[0]
    << "," << a.Children[1] << "," << a.Children[2] << "," << a.Children[3] << " bonded "
    << a.Bonded << " charge " << a.Charge << " dots ";
  for (int32_t d : a.DotBlocked) o << (d ? 'x' : '.');
  o << "}";
  return o.str();
}

std::string ListDifference(const TStructureCopy& a, const TStructureCopy& b) {
  std::ostringstream o;
  // With different counts the atoms aren't compared one by one, since the loop would index past
  // the shorter list.
  if (a.Atoms.size() != b.Atoms.size())
    o << a.Atoms.size() << " atoms against " << b.Atoms.size();
  else
    for (size_t i = 0; i < a.Atoms.size(); ++i)
      if (!(*a.Atoms[i] == *b.Atoms[i])) {
        o << "atom " << i << " " << Describe(*a.Atoms[i]) << " against " << Describe(*b.Atoms[i]);
        break;
      }
  // A difference in the atoms ends the search; bonds and brackets are looked at only when all
  // atoms agree.
  if (!o.str().empty()) return o.str();
  if (a.Bonds.size() != b.Bonds.size())
    return std::to_string(a.Bonds.size()) + " bonds against " + std::to_string(b.Bonds.size());
  for (size_t i = 0; i < a.Bonds.size(); ++i)
    if (!(*a.Bonds[i] == *b.Bonds[i])) return "bond " + std::to_string(i) + " differs";
  if (a.Brackets.size() != b.Brackets.size())
    return std::to_string(a.Brackets.size()) + " brackets against " +
           std::to_string(b.Brackets.size());
  for (size_t i = 0; i < a.Brackets.size(); ++i)
    if (!(*a.Brackets[i] == *b.Brackets[i])) return "bracket " + std::to_string(i) + " differs";
  return "";
}

std::vector<std::string> StructureFaults(const TBondStructure& s) {
  TFaults f("structure");
  CheckIndices(s, f);
  CheckLinks(s, f);
  CheckBlock(s, f);
  CheckElectrons(s, f);
  CheckRecords(s, f);
  return f.List;
}

std::vector<std::string> WindowFaults(const TBondWindow& w) {
  std::vector<std::string> faults = StructureFaults(w.Structure);
  // The drag faults use the same place name as the structure's, because ProgramFaults looks for
  // that word to put the window's name in its place.
  TFaults f("structure");
  CheckDrag(w, f);
  faults.insert(faults.end(), f.List.begin(), f.List.end());
  return faults;
}

std::vector<std::string> ModelFaults(const TShapeModel& m) {
  TFaults f("model");
  f.Require(m.Model.size() == m.AtomCopies.size(), "model", m.Model.size(), " model atoms for ",
            m.AtomCopies.size(), " atoms");
  // Both lists are sorted before they are compared, so the model may hold its atoms in another
  // order than the copies. Only the number of atoms of each element must agree.
  std::vector<int32_t> built, copied;
  for (const auto& a : m.AtomCopies) copied.push_back(a->Element);
  for (size_t i = 0; i < m.Model.size(); ++i) {
    const TModelAtom& a = *m.Model[i];
    built.push_back(a.Element);
    f.Require(Finite(a.YawRadius) && Finite(a.PitchRadius) && Finite(a.Distance) &&
                  Finite(a.YawAngle) && Finite(a.PitchAngle),
              "model", "model atom ", i, " has a spin value that is not a number");
    f.Require(IsIndex(a.Parent, m.Model.size()), "model", "model atom ", i, " Parent ", a.Parent);
    for (int32_t c : a.Children)
      f.Require(IsIndex(c, m.Model.size()), "model", "model atom ", i, " child ", c);
  }
  std::sort(built.begin(), built.end());
  std::sort(copied.begin(), copied.end());
  f.Require(built == copied, "model", "the model's elements are not the atoms' elements");
  f.Require(m.SizeFactor == 1 || m.SizeFactor == 2, "model", "SizeFactor ", m.SizeFactor);
  // SizeFactor and the sizes must change together: at factor 2 each size is twice its base.
  for (int32_t e = 0; e < ELEMENT_COUNT; ++e)
    f.Require(m.AtomSize[e] == TShapeModel::BaseAtomSize[e] * m.SizeFactor, "model",
              "AtomSize of element ", e, " is ", m.AtomSize[e], " at size ", m.SizeFactor);
  f.Require(m.Animating == 0 || m.TransformsEnabled == 0, "model",
            "the arrow keys act while the model spins");
  return f.List;
}

std::vector<std::string> ProgramFaults(const TFrame& frame, const THeadlessSystem& ws) {
  TFaults f("frame");
  const TBondWindow* mode = frame.ModeWindow();
  const TWindow* client = frame.GetClientWindow();
  // The 3-D view takes precedence over the window of the mode beneath it, and the menu check below
  // follows the same order.
  const TWindow* expected =
      frame.ShapeMode() ? static_cast<const TWindow*>(frame.ShapeWin()) : mode;
  f.Require(!(frame.PracticeMode() && frame.OrganicMode()), "frame",
            "lab and organic mode at once");
  f.Require(client == expected, "frame", "the client window is not the mode's window");
  for (const TWindow* w :
       {static_cast<const TWindow*>(frame.BondWin()), static_cast<const TWindow*>(frame.ShapeWin()),
        static_cast<const TWindow*>(frame.PracticeWin()),
        static_cast<const TWindow*>(frame.OrganicWin())})
    f.Require(w->IsVisible() == (w == client), "frame",
              w == client ? "the client window is hidden" : "a window besides the client shows");

  // A missing menu becomes an empty name, which matches none of the names below and so is reported
  // as a fault.
  const std::string menu = ws.Menu() ? ws.Menu()->Name : "";
  const TShapeWindow& view = *frame.ShapeWin();
  const TShapeModel& shape = view.Shape;
  if (frame.ShapeMode())
    f.Require(menu == (shape.Animating ? "650" : "MENU_2"), "frame", "menu ", menu,
              " in the 3-D view", shape.Animating ? " while it spins" : "");
  else if (frame.PracticeMode() || frame.OrganicMode())
    f.Require(menu == "660", "frame", "menu ", menu, " in practice");
  else
    f.Require(menu == "100" || menu == "500" || menu == "660", "frame", "menu ", menu,
              " in the builder");
  if (!frame.ShapeMode())
    f.Require(shape.Model.empty() && shape.AtomCopies.empty() && !shape.Animating, "frame",
              "a 3-D model is kept outside the 3-D view");

  // A timer and a spinning model must come together: either one without the other is a fault.
  bool timer = false;
  for (const auto& t : ws.RunningTimers()) {
    f.Require(t.first == &view, "frame", "a timer runs for a window other than the view");
    timer = timer || t.first == &view;
  }
  f.Require(timer == (shape.Animating != 0), "frame",
            shape.Animating ? "the model spins without a timer" : "a timer runs while still");

  // Capture and drag are checked both ways: in the loop each dragging window must hold the
  // capture, and after it the captured window must be one that drags. Two windows dragging at once
  // therefore always give a fault.
  const TWindow* captured = ws.CaptureWindow();
  for (const TBondWindow* w : {static_cast<const TBondWindow*>(frame.BondWin()),
                               static_cast<const TBondWindow*>(frame.PracticeWin()),
                               static_cast<const TBondWindow*>(frame.OrganicWin())}) {
    if (w->Drag.Dragging)
      f.Require(captured == w, "frame", "a window drags without the mouse captured");
    for (std::string& line : WindowFaults(*w)) {
      const char* name = w == frame.BondWin()       ? "builder"
                         : w == frame.PracticeWin() ? "lab"
                                                    : "organic";
      // The first match is the place, since no rule name contains the word: "links: structure:
      // atom 4" becomes "links: lab: atom 4". The 9 is the length of "structure".
      const size_t at = line.find("structure");
      if (at != std::string::npos) line.replace(at, 9, name);
      f.List.push_back(line);
    }
  }
  if (captured) {
    // A captured window of another kind gives null here, which counts as a fault too.
    const auto* w = dynamic_cast<const TBondWindow*>(captured);
    f.Require(w && w->Drag.Dragging, "frame", "the mouse is captured with no drag under way");
  }
  for (std::string& line : ModelFaults(shape)) f.List.push_back(line);
  return f.List;
}
