// A structure on a 600 x 400 board, with the gestures a student makes
// (tool button, drop, right click) and a check of the structure's
// invariants. The pick-up and the drag are the window's: a drop here is
// the picked-up atom and the release point.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model/structure.h"
#include "tests/model/structure_peer.h"

// The whole structure as plain values, for comparing before and after.
struct TShot {
  std::vector<TAtom> Atoms;
  std::vector<TBondLine> Bonds;
  std::vector<TBrackett> Brackets;
  bool operator==(const TShot&) const = default;
};

inline TShot Shot(const TBondStructure& s) {
  TShot shot;
  for (const TAtom& a : s.Atoms()) shot.Atoms.push_back(a);
  for (const TBondLine& b : s.Bonds()) shot.Bonds.push_back(b);
  for (const TBrackett& b : s.Brackets()) shot.Brackets.push_back(b);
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
  for (const TBondLine& b : s.Bonds)
    os << "  bond (" << b.X1 << "," << b.Y1 << ")-(" << b.X2 << "," << b.Y2 << ") "
       << BondKindName(b.Kind) << "\n";
  for (const TBrackett& b : s.Brackets)
    os << "  bracket " << b.Left << " " << b.Right << " " << b.Top << " " << b.Bottom << " "
       << b.Charge << "\n";
  return os.str();
}

// Empty when the structure keeps its invariants; otherwise what is wrong.
// Bonded atoms form the front of the list, LastBonded ends that block,
// parent and child links agree and stay in range, only bonded atoms are
// linked, no count is negative and a completed structure needs nothing.
inline std::string Broken(const TBondStructure& s) {
  std::ostringstream os;
  const int32_t n = static_cast<int32_t>(s.Atoms().size());
  int32_t block = 0;
  while (block < n && s.Atoms()[block].Bonded) ++block;
  for (int32_t i = block; i < n; ++i)
    if (s.Atoms()[i].Bonded)
      os << "bonded atom " << i << " behind the block ending at " << block << "\n";
  if (s.LastBonded() != std::max(block - 1, 0))
    os << "LastBonded " << s.LastBonded() << " but the block has " << block << " atoms\n";
  for (int32_t i = 0; i < n; ++i) {
    const TAtom& a = s.Atoms()[i];
    if (a.FreeElectrons < 0 || a.ElectronsNeeded < 0) os << "negative count on atom " << i << "\n";
    if (a.Parent < -1 || a.Parent >= n) {
      os << "parent of " << i << " out of range\n";
    } else if (a.Parent >= 0) {
      const TAtom& p = s.Atoms()[a.Parent];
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
      if (s.Atoms()[c].Parent != i) os << "child " << c << " of " << i << " names another parent\n";
      for (int32_t j = 0; j < k; ++j)
        if (a.Children[j] == c) os << "child " << c << " listed twice on " << i << "\n";
    }
    const bool linked = a.Parent != -1 || a.Children[0] != -1;
    if (linked && !a.Bonded) os << "unbonded atom " << i << " is linked\n";
  }
  if (s.Completed())
    for (int32_t i = 0; i < n; ++i)
      if (s.Atoms()[i].ElectronsNeeded != 0)
        os << "completed while atom " << i << " needs electrons\n";
  return os.str();
}

class TStructureTest : public ::testing::Test {
 protected:
  TBondStructure S;
  TBox Board{0, 0, 600, 400};
  // What the operations would have the window tell the student: every
  // refusal, and how many completions, since the last ClearNotes().
  std::vector<TRefusal> Refusals;
  int32_t Completions = 0;
  TOutcome Last;

  TIArray<TAtom>& Atoms() { return TStructurePeer::Atoms(S); }
  TIArray<TBondLine>& Bonds() { return TStructurePeer::Bonds(S); }
  TIArray<TBrackett>& Brackets() { return TStructurePeer::Brackets(S); }
  TIArray<TUndoStep>& History() { return TStructurePeer::History(S); }
  int32_t ColumnX() const { return ColumnXFor(Board.Right); }
  void SetBoardSize(int32_t w, int32_t h) { Board = {0, 0, w, h}; }

  TOutcome Note(const TOutcome& o) {
    Last = o;
    if (o.Refused()) Refusals.push_back(o.Refusal);
    if (o.Completed) ++Completions;
    return o;
  }
  void ClearNotes() {
    Refusals.clear();
    Completions = 0;
  }
  bool Quiet() const { return Refusals.empty() && Completions == 0; }

  // A fresh, empty board on the usual board.
  void Reset() {
    S.Clear();
    Armed.reset();
    SetBoardSize(600, 400);
    ClearNotes();
  }
  // A tool button: the atom into the supply column, unless refused.
  TAtom* Add(int32_t element) {
    if (Note(S.AddAtom(element, ColumnX())).Refused()) return nullptr;
    return Atoms().back().get();
  }
  // The release of the picked-up atom a at (x, y).
  TOutcome Drop(const TAtom* a, int32_t x, int32_t y) { return Note(S.DropAtom(a, x, y, Board)); }
  // Drags a onto the middle of b's cell.
  void DropOn(const TAtom* a, const TAtom* b) { Drop(a, b->X + 10, b->Y + 10); }
  // The first atom, dropped at the point whose cell corner is (x, y).
  void Place(const TAtom* a, int32_t x, int32_t y) { Drop(a, x + 15, y + 15); }
  TOutcome RightClick(int32_t x, int32_t y) { return Note(S.RightClick(x, y, Armed)); }
  // Edit|Add Electron (gain) or Subtract Electron, as the window holds it.
  void ArmElectronChange(bool gain) {
    Armed = gain ? TElectronChange::Gain : TElectronChange::Lose;
  }
  void DisarmElectronChange() { Armed.reset(); }
  int32_t ElectronMode() const { return Armed ? 1 : 0; }
  int32_t GainElectron() const { return Armed == TElectronChange::Gain ? 1 : 0; }
  std::optional<TElectronChange> Armed;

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
        Atoms().back()->Children[0] = i;
      }
      a->Bonded = 1;
      a->BondCount = 2;
      Atoms().push_back(std::move(a));
    }
    const int32_t lines[6][4] = {{20, 20, 30, 30}, {40, 50, 40, 60},   {30, 80, 20, 90},
                                 {-10, 80, 0, 90}, {-20, 50, -20, 60}, {-10, 30, 0, 20}};
    for (int32_t i = 0; i < 6; ++i) {
      const auto& l = lines[i];
      Bonds().push_back(
          std::make_unique<TBondLine>(300 + l[0], 300 + l[2], 150 + l[1], 150 + l[3]));
      if (aromatic && i % 2 == 1) Bonds().back()->Kind = TBondKind::Double;
    }
    TStructurePeer::LastBonded(S) = 5;
    TStructurePeer::RingLock(S) = 1;
  }

  int32_t Index(const TAtom* a) const { return S.IndexOf(a); }
  void ExpectSound() { EXPECT_EQ(Broken(S), "") << Describe(Shot(S)); }
};
