// A created structure window on a headless 600 x 400 client area, with the
// gestures a student makes (tool button, pick-up, drop, right click) and a
// check of the structure's invariants.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/structure.h"
#include "platform/headless/headless_system.h"
#include "resources/commands.h"

constexpr char kWarning[] = "Warning";
constexpr char kInformation[] = "Information";
constexpr char kDropDone[] = "This molecule is completed!!!  Go to View for 3-D structure.";
constexpr char kBondDone[] = "This molecule is completed!!!  Go to View for a 3-D structure.";
constexpr char kCannotBond[] = "You cannot bond these atoms together!!!";
constexpr char kMustRelease[] = "You must release the atom on top of another to tarvik!!";
constexpr char kColumnArea[] =
    "You cannot bond atoms in this area.  Move them to the center of the screen!!";
constexpr char kNoSpace[] =
    "There is no space for the atom to be bonded.  Use Edit|Abbreviate H''s to make more space "
    "available.";
constexpr char kMayNot[] = "You may not form a multiple bond in this position!!!";
constexpr char kRingBond[] = "You cannot make a mutiple bond in this position!!!";
constexpr char kRingAtom[] = "You cannot change the number of electrons on this atom!!";
constexpr char kNotOnAtom[] = "You need to click on an atom!!";
constexpr char kCannotAdd[] = "You cannot add electrons to this atom!!!";
constexpr char kCannotTake[] = "You cannot take electrons away from this atom!!!";

// The whole structure as plain values, for comparing before and after.
struct TShot {
  std::vector<TAtom> Atoms;
  std::vector<TBonds> Bonds;
  std::vector<TBrackett> Brackets;
  bool operator==(const TShot&) const = default;
};

inline TShot Shot(const TBondStructure& s) {
  TShot shot;
  for (const auto& a : s.Atoms) shot.Atoms.push_back(*a);
  for (const auto& b : s.Bonds) shot.Bonds.push_back(*b);
  for (const auto& b : s.Brackets) shot.Brackets.push_back(*b);
  return shot;
}

inline std::string Describe(const TShot& s) {
  std::ostringstream os;
  for (size_t i = 0; i < s.Atoms.size(); ++i) {
    const TAtom& a = s.Atoms[i];
    os << "  atom " << i << ": el " << a.Element << " at (" << a.X << "," << a.Y << ") free "
       << a.FreeElectrons << " need " << a.ElectronsNeeded << " charge " << a.Charge << " bonded "
       << a.Bonded << " parent " << a.Parent << " children " << a.Children[0] << ","
       << a.Children[1] << "," << a.Children[2] << "," << a.Children[3] << " dots ";
    for (int32_t f : a.DotBlocked) os << f;
    os << "\n";
  }
  for (const TBonds& b : s.Bonds)
    os << "  bond (" << b.X1 << "," << b.Y1 << ")-(" << b.X2 << "," << b.Y2 << ") " << b.Kind
       << "\n";
  for (const TBrackett& b : s.Brackets)
    os << "  bracket " << b.Left << " " << b.Right << " " << b.Top << " " << b.Bottom << " "
       << b.Charge << "\n";
  return os.str();
}

// Empty when the structure keeps its invariants; otherwise what is wrong.
// Bonded atoms form the front of the list, LastBonded ends that block,
// parent and child links agree and stay in range, only bonded atoms are
// linked, no count is negative, a completed structure needs nothing, and
// an ended drag holds no capture.
inline std::string Broken(const TBondStructure& s, const THeadlessSystem& sys) {
  std::ostringstream os;
  const int32_t n = static_cast<int32_t>(s.Atoms.size());
  int32_t block = 0;
  while (block < n && s.Atoms[block]->Bonded) ++block;
  for (int32_t i = block; i < n; ++i)
    if (s.Atoms[i]->Bonded)
      os << "bonded atom " << i << " behind the block ending at " << block << "\n";
  if (s.LastBonded != std::max(block - 1, 0))
    os << "LastBonded " << s.LastBonded << " but the block has " << block << " atoms\n";
  for (int32_t i = 0; i < n; ++i) {
    const TAtom& a = *s.Atoms[i];
    if (a.FreeElectrons < 0 || a.ElectronsNeeded < 0) os << "negative count on atom " << i << "\n";
    if (a.Parent < -1 || a.Parent >= n) {
      os << "parent of " << i << " out of range\n";
    } else if (a.Parent >= 0) {
      const TAtom& p = *s.Atoms[a.Parent];
      if (std::find(std::begin(p.Children), std::end(p.Children), i) == std::end(p.Children))
        os << "atom " << i << " names parent " << a.Parent << " which does not list it\n";
    }
    bool gap = false;
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t c = a.Children[k];
      if (c == -1) {
        gap = true;
        continue;
      }
      if (gap) os << "children of " << i << " not filled from the first entry\n";
      if (c < 0 || c >= n) {
        os << "child of " << i << " out of range\n";
        continue;
      }
      if (s.Atoms[c]->Parent != i) os << "child " << c << " of " << i << " names another parent\n";
      for (int32_t j = 0; j < k; ++j)
        if (a.Children[j] == c) os << "child " << c << " listed twice on " << i << "\n";
    }
    const bool linked = a.Parent != -1 || a.Children[0] != -1;
    if (linked && !a.Bonded) os << "unbonded atom " << i << " is linked\n";
  }
  if (s.Completed)
    for (int32_t i = 0; i < n; ++i)
      if (s.Atoms[i]->ElectronsNeeded != 0)
        os << "completed while atom " << i << " needs electrons\n";
  if (!s.Dragging && (sys.CaptureWindow() || s.DragDC || s.DragCursor))
    os << "drag over but capture, context or cursor kept\n";
  if (s.Dragging && s.IndexOf(s.DraggedAtom) < 0) os << "dragging an atom not in the list\n";
  return os.str();
}

class TStructureTest : public ::testing::Test {
 protected:
  TStructureTest() { S.Create(); }

  std::ostringstream Transcript;
  THeadlessSystem Sys{&Transcript};
  TBondStructure S{nullptr};

  // A fresh, empty board on the usual client area.
  void Reset() {
    if (S.Dragging) Release(-10, -10);
    S.ClearLists();
    S.History.clear();
    S.Completed = S.RingLock = S.LastBonded = S.ElectronMode = 0;
    Sys.SetClientSize(600, 400);
    Sys.ClearMessages();
  }
  // A tool button: the guard, then the atom into the supply column.
  TAtom* Add(int32_t element) {
    if (!S.CanAddAtom()) return nullptr;
    S.AddAtom(element);
    return S.Atoms.back().get();
  }
  // The pick-up as the builder does it.
  void PickUp(TAtom* a) {
    S.DraggedAtom = a;
    S.DragDC = S.GetDC();
    WS().SetCapture(S);
    S.Dragging = 1;
    S.DragCursor = 0;
    S.PrevCursor = 0;
    if (const char* cursor = ElementInfo(a->Element).Cursor) {
      S.DragCursor = WS().LoadCursor(cursor);
      if (S.DragCursor) S.PrevCursor = WS().SetCursor(S.DragCursor);
    }
  }
  // Release at (x, y); every drop ends the drag, whatever it did.
  void Release(int32_t x, int32_t y) {
    S.DropAtom(x, y);
    EXPECT_EQ(S.Dragging, 0);
    EXPECT_EQ(Sys.CaptureWindow(), nullptr);
    EXPECT_EQ(S.DragDC, nullptr);
    EXPECT_EQ(S.DragCursor, 0);
  }
  // Drags a onto the middle of b's cell.
  void DropOn(TAtom* a, const TAtom* b) {
    PickUp(a);
    Release(b->X + 10, b->Y + 10);
  }
  // The first atom, dropped at the point whose cell corner is (x, y).
  void Place(TAtom* a, int32_t x, int32_t y) {
    PickUp(a);
    Release(x + 15, y + 15);
  }
  void Command(int32_t id) { ASSERT_TRUE(S.Dispatch(id)); }

  // A ring template as the builder lays it down around the anchor
  // (300, 150): the aromatic ring (one free side per carbon, alternating
  // single and double lines) or cyclohexane (two free sides, all single);
  // the carbons are chained in creation order.
  void PlaceRing(bool aromatic) {
    struct TCell {
      int32_t X, Y;
      int32_t Sides[2];  // free sides; -1 = none
    };
    const TCell benzene[6] = {{0, 0, {1, -1}},  {30, 30, {0, -1}},  {30, 60, {0, -1}},
                              {0, 90, {3, -1}}, {-30, 60, {2, -1}}, {-30, 30, {2, -1}}};
    const TCell hexane[6] = {{0, 0, {0, 1}},  {30, 30, {0, 1}},  {30, 60, {0, 3}},
                             {0, 90, {2, 3}}, {-30, 60, {2, 3}}, {-30, 30, {1, 2}}};
    const TCell* cells = aromatic ? benzene : hexane;
    S.RecordStep();
    for (int32_t i = 0; i < 6; ++i) {
      auto a = std::make_unique<TAtom>(300 + cells[i].X, 150 + cells[i].Y, ELEMENT_C);
      a->FreeElectrons = a->ElectronsNeeded = aromatic ? 1 : 2;
      for (int32_t& f : a->DotBlocked) f = 1;
      for (int32_t side : cells[i].Sides)
        if (side >= 0) a->DotBlocked[side] = a->DotBlocked[side + 4] = 0;
      if (i > 0) {
        a->Parent = i - 1;
        S.Atoms.back()->Children[0] = i;
      }
      a->Bonded = 1;
      a->BondCount = 2;
      S.Atoms.push_back(std::move(a));
    }
    const int32_t lines[6][4] = {{20, 20, 30, 30}, {40, 50, 40, 60},   {30, 80, 20, 90},
                                 {-10, 80, 0, 90}, {-20, 50, -20, 60}, {-10, 30, 0, 20}};
    for (int32_t i = 0; i < 6; ++i) {
      const auto& l = lines[i];
      S.Bonds.push_back(std::make_unique<TBonds>(300 + l[0], 300 + l[2], 150 + l[1], 150 + l[3]));
      if (aromatic && i % 2 == 1) S.Bonds.back()->SetKind("double");
    }
    S.LastBonded = 5;
    S.RingLock = 1;
  }

  int32_t Index(const TAtom* a) const { return S.IndexOf(a); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& m : Sys.Messages()) t.push_back(m.Text);
    return t;
  }
  std::string LastText() const { return Sys.Messages().empty() ? "" : Sys.Messages().back().Text; }
  void ExpectSound() { EXPECT_EQ(Broken(S, Sys), "") << Describe(Shot(S)); }
};
