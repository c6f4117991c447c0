// The right mouse button: multiple bonds by the three electron rules, the
// electron changes armed by Add and Subtract Electron, the ring lock, and
// the completion check with its paired dots.
#include <gtest/gtest.h>

#include "tests/model/structure_fixture.h"

namespace {

using TElectronTest = TStructureTest;

// Carbon at (185, 135) with an atom bonded on its left: the line runs
// from (185, 145) to (175, 145), midpoint (180, 145).
class TPairTest : public TStructureTest {
 protected:
  void Pair(int32_t left) {
    C = Add(ELEMENT_C);
    Other = Add(left);
    Place(C, 185, 135);
    DropOn(Other, C);
    ClearNotes();
  }
  void ClickBond() { RightClick(180, 145); }
  TAtom* C = nullptr;
  TAtom* Other = nullptr;
};

TEST_F(TPairTest, CarbonMonoxideCompletesByTwoClicks) {
  Pair(ELEMENT_O);
  ASSERT_EQ(C->FreeElectrons, 3);
  ASSERT_EQ(Other->FreeElectrons, 5);
  ASSERT_EQ(Other->ElectronsNeeded, 1);
  ClickBond();
  EXPECT_EQ(Bonds()[0]->Kind, TBondKind::Double);
  EXPECT_EQ(C->FreeElectrons, 2);
  EXPECT_EQ(C->ElectronsNeeded, 2);
  EXPECT_EQ(Other->FreeElectrons, 4);
  EXPECT_EQ(Other->ElectronsNeeded, 0);
  EXPECT_TRUE(Quiet());
  ClickBond();  // the oxygen, at the second end, gives a pair
  EXPECT_EQ(Bonds()[0]->Kind, TBondKind::Triple);
  EXPECT_EQ(C->FreeElectrons, 2);
  EXPECT_EQ(C->ElectronsNeeded, 0);
  EXPECT_EQ(Other->FreeElectrons, 2);
  EXPECT_EQ(Other->ElectronsNeeded, 0);
  EXPECT_EQ(S.Completed(), 1);
  EXPECT_TRUE(Refusals.empty());
  EXPECT_EQ(Completions, 1);
  EXPECT_EQ(S.HistorySize(), 6u);  // two atoms, the placement, the drop, two clicks
  // One lone pair each, on the first side left free.
  EXPECT_EQ(C->DotBlocked[0], 0);
  EXPECT_EQ(C->DotBlocked[4], 0);
  EXPECT_EQ(C->DotBlocked[1], 1);
  EXPECT_EQ(Other->DotBlocked[1], 0);
  EXPECT_EQ(Other->DotBlocked[0], 1);
  ExpectSound();
}

TEST_F(TPairTest, TripleBondBetweenOpenCarbonsStaysQuietly) {
  Pair(ELEMENT_C);
  ClickBond();
  ClickBond();
  ASSERT_EQ(Bonds()[0]->Kind, TBondKind::Triple);
  ASSERT_EQ(C->FreeElectrons, 1);
  ASSERT_EQ(C->ElectronsNeeded, 1);
  const TShot before = Shot(S);
  const size_t steps = S.HistorySize();
  ClickBond();
  EXPECT_EQ(Shot(S), before);
  EXPECT_TRUE(Quiet());
  EXPECT_EQ(S.HistorySize(), steps + 1);
}

TEST_F(TPairTest, TripleBondBetweenSatisfiedAtomsIsRefusedButChecked) {
  Pair(ELEMENT_C);
  ClickBond();
  ClickBond();
  TAtom* h1 = Add(ELEMENT_H);
  TAtom* h2 = Add(ELEMENT_H);
  DropOn(h1, C);
  DropOn(h2, Other);
  ASSERT_EQ(S.Completed(), 1);
  ClearNotes();
  ClickBond();
  // Refused, and still checked: the window warns, then tells of completion.
  EXPECT_EQ(Refusals, std::vector<TRefusal>{TRefusal::NoMultipleBond});
  EXPECT_TRUE(Last.Completed);
  EXPECT_EQ(Completions, 1);
  ExpectSound();
}

// Offsets of the click from the bond's midpoint: less than 5 each way hits.
TEST_F(TPairTest, BondHitTestIsWithinFourPixels) {
  struct TCase {
    int32_t Dx, Dy;
    bool Hit;
  };
  const TCase cases[] = {{4, 0, true}, {5, 0, false}, {-4, 0, true},  {-5, 0, false},
                         {0, 4, true}, {0, 5, false}, {0, -5, false}, {4, -4, true}};
  Pair(ELEMENT_C);
  for (const TCase& c : cases) {
    SCOPED_TRACE("offset " + std::to_string(c.Dx) + "," + std::to_string(c.Dy));
    Bonds()[0]->Kind = TBondKind::Single;
    for (TAtom* a : {C, Other}) a->FreeElectrons = a->ElectronsNeeded = 3;
    const size_t steps = S.HistorySize();
    RightClick(180 + c.Dx, 145 + c.Dy);
    EXPECT_EQ(Bonds()[0]->Kind == TBondKind::Double, c.Hit);
    EXPECT_EQ(S.HistorySize(), steps + (c.Hit ? 1 : 0));
  }
}

// The midpoint halves truncate toward zero: (-1 + -2) / 2 is -1.
TEST_F(TElectronTest, BondMidpointTruncatesTowardZero) {
  Atoms().push_back(std::make_unique<TAtom>(200, 200, ELEMENT_C));
  Bonds().push_back(std::make_unique<TBondLine>(-1, -2, -1, -2));
  RightClick(3, 3);  // 4 from -1 (a hit), 5 from -2
  EXPECT_EQ(Refusals, std::vector<TRefusal>{TRefusal::NoMultipleBond});  // no atoms at the ends
}

// The three rules on a bond from A (first end) to B, counts free / needed.
struct TRuleCase {
  const char* Name;
  TBondKind Kind;
  int32_t AFree, ANeed, BFree, BNeed;
  TBondKind KindAfter;
  int32_t AFreeAfter, ANeedAfter, BFreeAfter, BNeedAfter;
  bool Refused;
};

std::ostream& operator<<(std::ostream& os, const TRuleCase& c) { return os << c.Name; }

class TRuleTest : public TStructureTest, public ::testing::WithParamInterface<TRuleCase> {};

TEST_P(TRuleTest, AppliesTheFirstRuleThatHolds) {
  const TRuleCase& c = GetParam();
  // A at (100, 100), B right of it, with the line a drop leaves.
  for (int32_t x : {100, 130}) {
    Atoms().push_back(std::make_unique<TAtom>(x, 100, ELEMENT_N));
    Atoms().back()->Bonded = 1;
  }
  Atoms()[0]->Children[0] = 1;
  Atoms()[1]->Parent = 0;
  TStructurePeer::LastBonded(S) = 1;
  TAtom& a = *Atoms()[0];
  TAtom& b = *Atoms()[1];
  a.FreeElectrons = c.AFree;
  a.ElectronsNeeded = c.ANeed;
  b.FreeElectrons = c.BFree;
  b.ElectronsNeeded = c.BNeed;
  Bonds().push_back(std::make_unique<TBondLine>(120, 130, 110, 110));
  Bonds()[0]->Kind = c.Kind;
  RightClick(125, 110);
  EXPECT_EQ(BondKindName(Bonds()[0]->Kind), std::string(BondKindName(c.KindAfter)));
  EXPECT_EQ(a.FreeElectrons, c.AFreeAfter);
  EXPECT_EQ(a.ElectronsNeeded, c.ANeedAfter);
  EXPECT_EQ(b.FreeElectrons, c.BFreeAfter);
  EXPECT_EQ(b.ElectronsNeeded, c.BNeedAfter);
  EXPECT_EQ(!Refusals.empty() && Refusals[0] == TRefusal::NoMultipleBond, c.Refused);
  EXPECT_EQ(S.HistorySize(), 1u);
  ExpectSound();
}

INSTANTIATE_TEST_SUITE_P(Rules, TRuleTest,
                         ::testing::Values(TRuleCase{"a_shared", TBondKind::Single, 3, 3, 5, 1,
                                                     TBondKind::Double, 2, 2, 4, 0, false},
                                           TRuleCase{"a_double_to_triple", TBondKind::Double, 2, 2,
                                                     2, 2, TBondKind::Triple, 1, 1, 1, 1, false},
                                           TRuleCase{"b_second_end_gives", TBondKind::Double, 2, 2,
                                                     4, 0, TBondKind::Triple, 2, 0, 2, 0, false},
                                           TRuleCase{"c_first_end_gives", TBondKind::Single, 4, 0,
                                                     4, 2, TBondKind::Double, 2, 0, 4, 0, false},
                                           TRuleCase{"b_needs_two_missing", TBondKind::Single, 3, 1,
                                                     4, 0, TBondKind::Single, 3, 1, 4, 0, true},
                                           TRuleCase{"b_one_electron_no_pair", TBondKind::Single, 0,
                                                     2, 1, 0, TBondKind::Single, 0, 2, 1, 0, true},
                                           TRuleCase{"c_one_electron_no_pair", TBondKind::Single, 1,
                                                     0, 0, 2, TBondKind::Single, 1, 0, 0, 2, true},
                                           TRuleCase{"both_satisfied", TBondKind::Single, 2, 0, 2,
                                                     0, TBondKind::Single, 2, 0, 2, 0, true},
                                           TRuleCase{"triple_open_quiet", TBondKind::Triple, 1, 1,
                                                     1, 1, TBondKind::Triple, 1, 1, 1, 1, false},
                                           TRuleCase{"triple_giver_quiet", TBondKind::Triple, 2, 2,
                                                     4, 0, TBondKind::Triple, 2, 2, 4, 0, false},
                                           TRuleCase{"triple_satisfied", TBondKind::Triple, 2, 0, 2,
                                                     0, TBondKind::Triple, 2, 0, 2, 0, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TElectronTest, CommandsArmTheRightButton) {
  ArmElectronChange(true);
  EXPECT_EQ(ElectronMode(), 1);
  EXPECT_EQ(GainElectron(), 1);
  ArmElectronChange(false);
  EXPECT_EQ(ElectronMode(), 1);
  EXPECT_EQ(GainElectron(), 0);
  DisarmElectronChange();
  EXPECT_EQ(ElectronMode(), 0);
  EXPECT_EQ(GainElectron(), 0);
}

TEST_F(TElectronTest, LoneChlorideCompletesWithABracket) {
  TAtom* cl = Add(ELEMENT_CL);
  ArmElectronChange(true);
  ClearNotes();
  const size_t steps = S.HistorySize();
  RightClick(cl->X + 10, cl->Y + 10);
  EXPECT_EQ(cl->FreeElectrons, 8);
  EXPECT_EQ(cl->ElectronsNeeded, 0);
  EXPECT_EQ(cl->Charge, -1);
  EXPECT_EQ(S.Completed(), 1);
  ASSERT_EQ(Brackets().size(), 1u);
  EXPECT_EQ(*Brackets()[0], TBrackett(545, 575, 5, 35, -1));
  EXPECT_TRUE(Refusals.empty());
  EXPECT_EQ(Completions, 1);
  EXPECT_EQ(S.HistorySize(), steps + 1);  // no further step after the bracket
  EXPECT_EQ(ElectronMode(), 0);
  // Eight electrons: a pair on every side.
  for (int32_t f : cl->DotBlocked) EXPECT_EQ(f, 0);
}

TEST_F(TElectronTest, SubtractingFromHydroxideClearsCompletionAndBrackets) {
  TAtom* o = Add(ELEMENT_O);
  TAtom* h = Add(ELEMENT_H);
  Place(o, 185, 135);
  DropOn(h, o);
  ArmElectronChange(true);
  RightClick(o->X + 10, o->Y + 10);
  ASSERT_EQ(S.Completed(), 1);
  ASSERT_EQ(Brackets().size(), 1u);
  ArmElectronChange(false);
  RightClick(o->X + 10, o->Y + 10);
  EXPECT_EQ(o->FreeElectrons, 5);
  EXPECT_EQ(o->ElectronsNeeded, 1);
  EXPECT_EQ(o->Charge, 0);
  EXPECT_EQ(S.Completed(), 0);
  EXPECT_TRUE(Brackets().empty());
  EXPECT_EQ(ElectronMode(), 0);
}

TEST_F(TElectronTest, ClicksBesideAtomsKeepTheModeArmed) {
  TAtom* c = Add(ELEMENT_C);
  ArmElectronChange(true);
  ClearNotes();
  // The cell test is strict on all four edges.
  const int32_t misses[][2] = {{0, 10}, {20, 10}, {10, 0}, {10, 20}, {-5, -5}};
  for (const auto& m : misses) RightClick(c->X + m[0], c->Y + m[1]);
  EXPECT_EQ(Refusals, std::vector<TRefusal>(5, TRefusal::NotOnAtom));
  EXPECT_EQ(ElectronMode(), 1);
  EXPECT_EQ(S.HistorySize(), 1u);
  RightClick(c->X + 19, c->Y + 1);
  EXPECT_EQ(c->FreeElectrons, 5);
  EXPECT_EQ(ElectronMode(), 0);
}

TEST_F(TElectronTest, RefusedChangesLeaveAnEmptyStep) {
  struct TCase {
    bool Gain;
    int32_t Free, Need;
    TRefusal Refusal;
  };
  const TCase cases[] = {{true, 8, 0, TRefusal::CannotAddElectron},
                         {false, 0, 2, TRefusal::CannotTakeElectron}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Gain ? "gain" : "lose");
    Reset();
    TAtom* a = Add(ELEMENT_CL);
    a->FreeElectrons = c.Free;
    a->ElectronsNeeded = c.Need;
    ArmElectronChange(c.Gain);
    ClearNotes();
    const TShot before = Shot(S);
    const size_t steps = S.HistorySize();
    RightClick(a->X + 10, a->Y + 10);
    EXPECT_EQ(Refusals, std::vector<TRefusal>{c.Refusal});
    EXPECT_TRUE(Last.StepRecorded);
    EXPECT_EQ(Shot(S), before);
    EXPECT_EQ(S.HistorySize(), steps + 1);
    EXPECT_EQ(ElectronMode(), 0);
  }
}

TEST_F(TPairTest, ElectronModeNeverMakesAMultipleBond) {
  Pair(ELEMENT_C);
  ArmElectronChange(true);
  ClearNotes();
  ClickBond();
  EXPECT_EQ(Bonds()[0]->Kind, TBondKind::Single);
  EXPECT_EQ(Refusals, std::vector<TRefusal>{TRefusal::NotOnAtom});
}

TEST_F(TElectronTest, RightClickOnNothingDoesNothing) {
  RightClick(100, 100);  // no atoms
  TAtom* c = Add(ELEMENT_C);
  RightClick(c->X + 10, c->Y + 10);  // no bonds, not armed
  EXPECT_TRUE(Quiet());
  EXPECT_EQ(S.HistorySize(), 1u);
}

TEST_F(TPairTest, MissingTheBondsDoesNothing) {
  Pair(ELEMENT_C);
  const size_t steps = S.HistorySize();
  RightClick(300, 300);
  EXPECT_TRUE(Quiet());
  EXPECT_EQ(S.HistorySize(), steps);
}

// Benzene with two hydrogens dropped after it: bonds 0..6 and atoms 0..5 locked.
TEST_F(TElectronTest, RingLockLimits) {
  PlaceRing(true);
  TAtom* h0 = Add(ELEMENT_H);
  TAtom* h1 = Add(ELEMENT_H);
  DropOn(h0, Atoms()[0].get());  // bond 6, on atom 0's top
  DropOn(h1, Atoms()[1].get());  // bond 7, on atom 1's right
  ASSERT_EQ(Bonds().size(), 8u);
  for (int32_t i = 0; i < 8; ++i) {
    SCOPED_TRACE("bond " + std::to_string(i));
    const TBondLine& b = *Bonds()[i];
    ClearNotes();
    const size_t steps = S.HistorySize();
    RightClick((b.X1 + b.X2) / 2, (b.Y1 + b.Y2) / 2);
    ASSERT_FALSE(Quiet());
    EXPECT_EQ(Refusals[0], i <= 6 ? TRefusal::LockedBond : TRefusal::NoMultipleBond);
    EXPECT_EQ(S.HistorySize(), steps + (i <= 6 ? 0 : 1));
  }
  for (int32_t i = 0; i < 8; ++i) {
    SCOPED_TRACE("atom " + std::to_string(i));
    const TAtom& a = *Atoms()[i];
    ArmElectronChange(false);
    ClearNotes();
    RightClick(a.X + 10, a.Y + 10);
    EXPECT_EQ(Refusals, i <= 5 ? std::vector<TRefusal>{TRefusal::LockedAtom}
                               : std::vector<TRefusal>{TRefusal::CannotTakeElectron});
    EXPECT_EQ(ElectronMode(), i <= 5 ? 1 : 0);
  }
  // Without the lock the ring is open to changes.
  TStructurePeer::RingLock(S) = 0;
  ArmElectronChange(true);
  ClearNotes();
  RightClick(Atoms()[2]->X + 10, Atoms()[2]->Y + 10);
  EXPECT_EQ(Atoms()[2]->Charge, -1);
  ExpectSound();
}

TEST_F(TElectronTest, BenzeneCompletesWithSixHydrogensOnTheOutsides) {
  PlaceRing(true);
  TAtom* h[6];
  for (auto& a : h) a = Add(ELEMENT_H);
  for (int32_t i = 0; i < 6; ++i) DropOn(h[i], Atoms()[i].get());
  const int32_t expected[6][2] = {{300, 120}, {360, 180}, {360, 210},
                                  {300, 270}, {240, 210}, {240, 180}};
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(h[i]->X, expected[i][0]) << i;
    EXPECT_EQ(h[i]->Y, expected[i][1]) << i;
    EXPECT_EQ(h[i]->Parent, i);
  }
  EXPECT_EQ(S.Completed(), 1);
  EXPECT_TRUE(Last.Completed);
  EXPECT_EQ(Last.Action, TAction::Bonded);
  ExpectSound();
}

// Dots after completion: FreeElectrons / 2 pairs on the free sides, in
// the order right, top, left, bottom; everything else blocked.
TEST_F(TElectronTest, PairElectronsFillsFreeSidesInOrder) {
  struct TCase {
    int32_t Free;
    int32_t BlockedSides[2];  // -1 = none
    int32_t Expected[8];
  };
  const TCase cases[] = {
      {5, {-1, -1}, {0, 0, 1, 1, 0, 0, 1, 1}}, {4, {2, -1}, {0, 0, 1, 1, 0, 0, 1, 1}},
      {6, {0, -1}, {1, 0, 0, 0, 1, 0, 0, 0}},  {6, {0, 2}, {1, 0, 1, 0, 1, 0, 1, 0}},
      {0, {-1, -1}, {1, 1, 1, 1, 1, 1, 1, 1}}, {8, {3, -1}, {0, 0, 0, 1, 0, 0, 0, 1}},
      {1, {-1, -1}, {1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("free " + std::to_string(c.Free) + " blocked " +
                 std::to_string(c.BlockedSides[0]) + "," + std::to_string(c.BlockedSides[1]));
    Reset();
    auto a = std::make_unique<TAtom>(100, 100, ELEMENT_O);
    a->FreeElectrons = c.Free;
    a->ElectronsNeeded = 0;
    for (int32_t side : c.BlockedSides)
      if (side >= 0) a->DotBlocked[side] = a->DotBlocked[side + 4] = 1;
    Atoms().push_back(std::move(a));
    // A line with no atom at its ends: the click is refused, and the
    // completion check it runs pairs the dots.
    Bonds().push_back(std::make_unique<TBondLine>(400, 400, 300, 340));
    RightClick(400, 320);
    ASSERT_TRUE(Last.Completed);
    EXPECT_EQ(std::vector<int32_t>(Atoms()[0]->DotBlocked, Atoms()[0]->DotBlocked + 8),
              std::vector<int32_t>(c.Expected, c.Expected + 8));
  }
}

}  // namespace
