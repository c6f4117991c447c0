// Dropping atoms: free placement of the first atom, bonds by a shared pair
// or a lone pair, the side chosen, the tree links, the refusals and the
// end of the drag.
#include <gtest/gtest.h>

#include "tests/model/structure_fixture.h"

namespace {

using TDropTest = TStructureTest;

TEST_F(TDropTest, FirstAtomGoesToTheDropPointAndToTheFront) {
  Add(ELEMENT_C);
  Add(ELEMENT_C);
  TAtom* third = Add(ELEMENT_C);
  const size_t steps = S.HistorySize();
  Drop(third, 200, 150);
  EXPECT_EQ(Atoms()[0].get(), third);
  EXPECT_EQ(third->X, 185);
  EXPECT_EQ(third->Y, 135);
  EXPECT_EQ(Atoms()[1]->Y, 10);
  EXPECT_EQ(Atoms()[2]->Y, 40);
  EXPECT_EQ(S.HistorySize(), steps + 1);
  EXPECT_TRUE(Quiet());
  EXPECT_EQ(S.Completed(), 0);
  ExpectSound();
}

TEST_F(TDropTest, FirstColumnAtomMovesTheOthersUp) {
  TAtom* a = Add(ELEMENT_C);
  TAtom* b = Add(ELEMENT_C);
  TAtom* c = Add(ELEMENT_C);
  Place(a, 185, 135);
  EXPECT_EQ(b->X, 550);
  EXPECT_EQ(b->Y, 10);
  EXPECT_EQ(c->Y, 40);
}

TEST_F(TDropTest, HydrogenGoesLeftOfTheCarbonFirst) {
  TAtom* c = Add(ELEMENT_C);
  TAtom* h = Add(ELEMENT_H);
  Place(c, 185, 135);
  Drop(h, 195, 145);
  EXPECT_EQ(h->X, 155);
  EXPECT_EQ(h->Y, 135);
  ASSERT_EQ(Bonds().size(), 1u);
  EXPECT_EQ(*Bonds()[0], TBondLine(185, 175, 145, 145));
  EXPECT_EQ(Bonds()[0]->Kind, TBondKind::Single);
  EXPECT_EQ(c->FreeElectrons, 3);
  EXPECT_EQ(c->ElectronsNeeded, 3);
  EXPECT_EQ(h->FreeElectrons, 0);
  EXPECT_EQ(h->ElectronsNeeded, 0);
  EXPECT_EQ(c->BondCount, 1);
  EXPECT_EQ(h->BondCount, 1);
  EXPECT_EQ(Index(h), 1);
  EXPECT_EQ(h->Parent, 0);
  EXPECT_EQ(c->Children[0], 1);
  EXPECT_EQ(S.LastBonded(), 1);
  // The carbon's left side and the hydrogen's right side carry the bond.
  EXPECT_EQ(c->DotBlocked[2] + c->DotBlocked[6], 2);
  EXPECT_EQ(h->DotBlocked[0] + h->DotBlocked[4], 2);
  ExpectSound();
}

// Methane by four drops: left, right, top, bottom; complete on the fourth.
TEST_F(TDropTest, MethaneTakesTheFourSidesInOrderAndCompletesOnTheFourth) {
  struct TExpect {
    int32_t X, Y;
    TBondLine Line;
  };
  const TExpect sides[4] = {
      {155, 135, TBondLine(185, 175, 145, 145)},
      {215, 135, TBondLine(205, 215, 145, 145)},
      {185, 105, TBondLine(195, 195, 135, 125)},
      {185, 165, TBondLine(195, 195, 155, 165)},
  };
  TAtom* c = Add(ELEMENT_C);
  TAtom* h[4];
  for (auto& a : h) a = Add(ELEMENT_H);
  Place(c, 185, 135);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE("hydrogen " + std::to_string(k));
    DropOn(h[k], c);
    EXPECT_EQ(h[k]->X, sides[k].X);
    EXPECT_EQ(h[k]->Y, sides[k].Y);
    EXPECT_EQ(*Bonds()[k], sides[k].Line);
    EXPECT_EQ(Index(h[k]), k + 1);
    EXPECT_EQ(c->Children[k], k + 1);
    EXPECT_EQ(S.Completed(), k == 3 ? 1 : 0);
    EXPECT_EQ(Last.Completed, k == 3);
    EXPECT_EQ(Completions, k == 3 ? 1 : 0);
  }
  EXPECT_TRUE(Refusals.empty());
  EXPECT_EQ(Last.Action, TAction::Bonded);
  EXPECT_TRUE(Brackets().empty());
  // No free electrons left anywhere: every dot place is blocked.
  for (const auto& a : Atoms())
    for (int32_t f : a->DotBlocked) EXPECT_EQ(f, 1);
  ExpectSound();
}

TEST_F(TDropTest, FifthHydrogenKeepsMethaneOpenAndIsRefused) {
  TAtom* c = Add(ELEMENT_C);
  TAtom* h[5];
  for (auto& a : h) a = Add(ELEMENT_H);
  Place(c, 185, 135);
  for (int k = 0; k < 4; ++k) DropOn(h[k], c);
  EXPECT_TRUE(Quiet());
  EXPECT_EQ(S.Completed(), 0);
  const TShot before = Shot(S);
  const size_t steps = S.HistorySize();
  DropOn(h[4], c);
  EXPECT_EQ(Refusals, std::vector<TRefusal>{TRefusal::CannotBond});
  EXPECT_EQ(Last.Action, TAction::Nothing);
  EXPECT_FALSE(Last.StepRecorded);
  EXPECT_EQ(Shot(S), before);
  EXPECT_EQ(S.HistorySize(), steps);
}

TEST_F(TDropTest, CarbonDroppedOnALoneFirstHydrogenBecomesItsParent) {
  TAtom* h = Add(ELEMENT_H);
  TAtom* c = Add(ELEMENT_C);
  Place(h, 185, 135);
  DropOn(c, h);
  EXPECT_EQ(Index(h), 0);
  EXPECT_EQ(Index(c), 1);
  EXPECT_EQ(h->Parent, 1);
  EXPECT_EQ(c->Children[0], 0);
  EXPECT_EQ(c->Parent, -1);
  EXPECT_EQ(c->X, 155);  // left of the hydrogen
  ExpectSound();
}

TEST_F(TDropTest, TwoHydrogensMakeHydrogen) {
  TAtom* a = Add(ELEMENT_H);
  TAtom* b = Add(ELEMENT_H);
  Place(a, 185, 135);
  DropOn(b, a);
  EXPECT_EQ(S.Completed(), 1);
  EXPECT_TRUE(Refusals.empty());
  EXPECT_EQ(Completions, 1);
  EXPECT_TRUE(Brackets().empty());
  ExpectSound();
}

// Which electrons a drop uses, for a target and a dragged atom with the
// given counts (free / needed).
struct TPairCase {
  const char* Name;
  int32_t TargetElement, TargetFree, TargetNeed;
  int32_t DraggedElement, DraggedFree, DraggedNeed;
  bool Bonds;
  int32_t TargetFreeAfter, TargetNeedAfter, DraggedFreeAfter, DraggedNeedAfter;
};

std::ostream& operator<<(std::ostream& os, const TPairCase& c) { return os << c.Name; }

class TDropPairTest : public TStructureTest, public ::testing::WithParamInterface<TPairCase> {};

TEST_P(TDropPairTest, UsesTheRightElectrons) {
  const TPairCase& c = GetParam();
  TAtom* t = Add(c.TargetElement);
  TAtom* d = Add(c.DraggedElement);
  t->FreeElectrons = c.TargetFree;
  t->ElectronsNeeded = c.TargetNeed;
  d->FreeElectrons = c.DraggedFree;
  d->ElectronsNeeded = c.DraggedNeed;
  Place(t, 185, 135);
  ClearNotes();
  DropOn(d, t);
  EXPECT_EQ(Bonds().size(), c.Bonds ? 1u : 0u);
  EXPECT_EQ(d->Bonded, c.Bonds ? 1 : 0);
  EXPECT_EQ(std::count(Refusals.begin(), Refusals.end(), TRefusal::CannotBond), c.Bonds ? 0 : 1);
  EXPECT_EQ(t->FreeElectrons, c.TargetFreeAfter);
  EXPECT_EQ(t->ElectronsNeeded, c.TargetNeedAfter);
  EXPECT_EQ(d->FreeElectrons, c.DraggedFreeAfter);
  EXPECT_EQ(d->ElectronsNeeded, c.DraggedNeedAfter);
  ExpectSound();
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, TDropPairTest,
    ::testing::Values(
        TPairCase{"two_carbons_share", ELEMENT_C, 4, 4, ELEMENT_C, 4, 4, true, 3, 3, 3, 3},
        // Ammonia's nitrogen gives its lone pair to an oxygen that needs two.
        TPairCase{"ammonia_gives_to_oxygen", ELEMENT_N, 2, 0, ELEMENT_O, 6, 2, true, 0, 0, 6, 0},
        // A bare H+ takes the oxygen's pair; it has none to give.
        TPairCase{"oxygen_gives_to_bare_proton", ELEMENT_O, 6, 2, ELEMENT_H, 0, 2, true, 4, 2, 0,
                  0},
        TPairCase{"chloride_gives_to_oxygen", ELEMENT_O, 6, 2, ELEMENT_CL, 8, 0, true, 6, 0, 6, 0},
        TPairCase{"water_gives_to_bare_proton", ELEMENT_O, 4, 0, ELEMENT_H, 0, 2, true, 2, 0, 0, 0},
        TPairCase{"chloride_onto_carbon", ELEMENT_C, 4, 4, ELEMENT_CL, 8, 0, false, 4, 4, 8, 0},
        TPairCase{"hydrogen_onto_full_carbon", ELEMENT_C, 0, 0, ELEMENT_H, 1, 1, false, 0, 0, 1, 1},
        TPairCase{"two_bare_protons", ELEMENT_H, 0, 2, ELEMENT_H, 0, 2, false, 0, 2, 0, 2},
        TPairCase{"needs_one_not_two", ELEMENT_CL, 0, 1, ELEMENT_CL, 8, 0, false, 0, 1, 8, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TDropTest, OxygenBondsFromTheLonePairOfAmmonia) {
  TAtom* n = Add(ELEMENT_N);
  TAtom* h[3];
  for (auto& a : h) a = Add(ELEMENT_H);
  TAtom* o = Add(ELEMENT_O);
  Place(n, 185, 135);
  for (TAtom* a : h) DropOn(a, n);
  EXPECT_EQ(n->FreeElectrons, 2);
  EXPECT_EQ(n->ElectronsNeeded, 0);
  DropOn(o, n);
  EXPECT_EQ(n->FreeElectrons, 0);
  EXPECT_EQ(o->ElectronsNeeded, 0);
  EXPECT_EQ(o->FreeElectrons, 6);
  EXPECT_EQ(o->X, 185);
  EXPECT_EQ(o->Y, 165);  // the one side left: bottom
  EXPECT_EQ(o->Parent, Index(n));
  EXPECT_EQ(S.Completed(), 1);
  ExpectSound();
}

// H+ made with Edit|Subtract Electron, dropped onto an oxygen that needs
// two: the oxygen gives the pair and no count goes below zero.
TEST_F(TDropTest, BareProtonTakesThePairOfTheOxygen) {
  TAtom* o = Add(ELEMENT_O);
  TAtom* h = Add(ELEMENT_H);
  ArmElectronChange(false);
  RightClick(h->X + 10, h->Y + 10);
  ASSERT_EQ(h->FreeElectrons, 0);
  ASSERT_EQ(h->ElectronsNeeded, 2);
  Place(o, 185, 135);
  DropOn(h, o);
  EXPECT_EQ(h->FreeElectrons, 0);
  EXPECT_EQ(h->ElectronsNeeded, 0);
  EXPECT_EQ(o->FreeElectrons, 4);
  EXPECT_EQ(o->ElectronsNeeded, 2);
  ExpectSound();
}

// An ammonium ion with three hydrogens on its nitrogen: the fourth, an
// H+, still waits in the column.
class TIonTest : public TStructureTest {
 protected:
  TAtom* N = nullptr;
  TAtom* H[4] = {};
  void OpenAmmonium() {
    N = Add(ELEMENT_N);
    for (auto& a : H) a = Add(ELEMENT_H);
    ArmElectronChange(false);
    RightClick(H[3]->X + 10, H[3]->Y + 10);  // H+
    Place(N, 185, 135);
    for (int k = 0; k < 3; ++k) DropOn(H[k], N);
  }
};

TEST_F(TIonTest, ChargedCompletionGetsABracketAndAFurtherStep) {
  OpenAmmonium();
  TAtom* n = N;
  TAtom** h = H;
  const TShot open = Shot(S);
  const size_t steps = S.HistorySize();
  ClearNotes();
  DropOn(h[3], n);
  EXPECT_EQ(S.Completed(), 1);
  ASSERT_EQ(Brackets().size(), 1u);
  EXPECT_EQ(*Brackets()[0], TBrackett(150, 240, 100, 190, 1));
  EXPECT_EQ(S.HistorySize(), steps + 2);
  EXPECT_TRUE(Refusals.empty());
  EXPECT_EQ(Completions, 1);
  EXPECT_EQ(Last.BracketCharge, 1);

  // The further step holds the bracket; the one before it the open ion.
  Note(S.UndoStep());
  EXPECT_EQ(Brackets().size(), 1u);
  EXPECT_EQ(Bonds().size(), 4u);
  EXPECT_EQ(S.Completed(), 0);
  Note(S.UndoStep());
  EXPECT_EQ(Shot(S), open);
  ExpectSound();
}

// A lone ion finished in the column and then carried onto the board takes
// its bracket along: the one left around the empty slot goes.
TEST_F(TIonTest, ALoneIonCarriedOffTheColumnKeepsOneBracket) {
  TAtom* cl = Add(ELEMENT_CL);
  ArmElectronChange(true);
  RightClick(cl->X + 10, cl->Y + 10);  // Cl-
  ASSERT_EQ(S.Completed(), 1);
  ASSERT_EQ(Brackets().size(), 1u);
  Place(cl, 185, 135);
  EXPECT_EQ(S.Completed(), 1);
  ASSERT_EQ(Brackets().size(), 1u);
  const TBox box = S.StructureBounds();
  EXPECT_EQ(*Brackets()[0], TBrackett(box.Left, box.Right, box.Top, box.Bottom, -1));
  EXPECT_LT(Brackets()[0]->Right, ColumnX());
  ExpectSound();
}

// A finished ion checked again by right clicks on its lines keeps its one
// bracket; a check that would need another past the most a file holds
// adds none.
TEST_F(TIonTest, AnIonCheckedAgainKeepsItsBracketAndNeverPassesTheLimit) {
  OpenAmmonium();
  DropOn(H[3], N);
  ASSERT_EQ(S.Completed(), 1);
  ASSERT_EQ(Brackets().size(), 1u);
  const TBrackett first = *Brackets()[0];
  const TBondLine& line = *Bonds()[0];
  for (int k = 0; k < 5; ++k) {
    ClearNotes();
    RightClick((line.X1 + line.X2) / 2, (line.Y1 + line.Y2) / 2);
    EXPECT_EQ(Completions, 1);
    EXPECT_EQ(Last.BracketCharge, 0);
    ASSERT_EQ(Brackets().size(), 1u);
    EXPECT_EQ(*Brackets()[0], first);
  }

  // Brackets from a file around the ion, none of them its own, fill the list.
  Brackets().clear();
  for (int32_t k = 0; k < kMaxBrackets; ++k)
    Brackets().push_back(std::make_unique<TBrackett>(first.Left - 1 - k, first.Right + 1 + k,
                                                     first.Top - 1, first.Bottom + 1, 1));
  RightClick((line.X1 + line.X2) / 2, (line.Y1 + line.Y2) / 2);
  EXPECT_EQ(S.Completed(), 1);
  EXPECT_EQ(Brackets().size(), static_cast<size_t>(kMaxBrackets));
  ExpectSound();
}

TEST_F(TDropTest, StructureBoundsSurroundTheCells) {
  Atoms().push_back(std::make_unique<TAtom>(100, 50, ELEMENT_C));
  Atoms().push_back(std::make_unique<TAtom>(40, 200, ELEMENT_C));
  Atoms().push_back(std::make_unique<TAtom>(130, 80, ELEMENT_C));
  EXPECT_EQ(S.StructureBounds(), (TBox{35, 45, 155, 225}));
}

// Pointer position relative to the target's cell corner: strict on every edge.
TEST_F(TDropTest, TargetHitTestIsStrict) {
  struct TCase {
    int32_t Dx, Dy;
    bool Hit;
  };
  const TCase cases[] = {{0, 10, false}, {1, 10, true},  {29, 10, true}, {30, 10, false},
                         {10, 0, false}, {10, 1, true},  {10, 29, true}, {10, 30, false},
                         {29, 29, true}, {-1, 10, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE("offset " + std::to_string(c.Dx) + "," + std::to_string(c.Dy));
    Reset();
    TAtom* t = Add(ELEMENT_C);
    TAtom* d = Add(ELEMENT_H);
    Place(t, 185, 135);
    Drop(d, 185 + c.Dx, 135 + c.Dy);
    EXPECT_EQ(Bonds().size(), c.Hit ? 1u : 0u);
    EXPECT_EQ(Refusals,
              c.Hit ? std::vector<TRefusal>{} : std::vector<TRefusal>{TRefusal::ReleaseOnAtom});
  }
}

// The client area includes its edges; a release beyond them cancels silently.
TEST_F(TDropTest, ReleaseOutsideTheClientAreaCancels) {
  struct TCase {
    int32_t X, Y;
    bool Inside;
  };
  const TCase cases[] = {{600, 200, true}, {601, 200, false}, {0, 0, true},
                         {-1, 200, false}, {300, 400, true},  {300, 401, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE("release at " + std::to_string(c.X) + "," + std::to_string(c.Y));
    Reset();
    TAtom* first = Add(ELEMENT_C);
    TAtom* d = Add(ELEMENT_H);
    Place(first, 185, 135);
    const TShot before = Shot(S);
    Drop(d, c.X, c.Y);
    EXPECT_EQ(Refusals,
              c.Inside ? std::vector<TRefusal>{TRefusal::ReleaseOnAtom} : std::vector<TRefusal>{});
    EXPECT_EQ(Shot(S), before);
    EXPECT_EQ(S.HistorySize(), 3u);
  }
}

TEST_F(TDropTest, DropOntoTheSupplyColumnIsRefusedWithoutACheck) {
  TAtom* a = Add(ELEMENT_H);
  TAtom* b = Add(ELEMENT_H);
  const TShot before = Shot(S);
  DropOn(a, b);
  EXPECT_EQ(Refusals, std::vector<TRefusal>{TRefusal::ColumnArea});
  EXPECT_EQ(Shot(S), before);
  EXPECT_EQ(S.HistorySize(), 2u);
  EXPECT_EQ(S.Completed(), 0);
}

TEST_F(TDropTest, EmptySpaceIsRefusedOnceAnAtomIsOut) {
  TAtom* a = Add(ELEMENT_C);
  Add(ELEMENT_C);
  Place(a, 185, 135);
  // The first atom can be picked up again, but not put down on empty space.
  const TShot before = Shot(S);
  Drop(a, 300, 300);
  EXPECT_EQ(Refusals, std::vector<TRefusal>{TRefusal::ReleaseOnAtom});
  EXPECT_EQ(Shot(S), before);
}

// No atom, or one that is not in the list (a record an undo deleted):
// nothing moves.
TEST_F(TDropTest, ReleaseWithoutAnAtomOfTheListDoesNothing) {
  TAtom* a = Add(ELEMENT_C);
  const TAtom stranger(a->X, a->Y, ELEMENT_H);
  const TShot before = Shot(S);
  const size_t steps = S.HistorySize();
  for (const TAtom* dragged : {static_cast<const TAtom*>(nullptr), &stranger}) {
    EXPECT_EQ(Drop(dragged, 200, 150).Action, TAction::Nothing);
    EXPECT_EQ(Shot(S), before);
    EXPECT_EQ(S.HistorySize(), steps);
  }
  EXPECT_TRUE(Quiet());
}

// A bonded atom is never picked up; should the drag state say otherwise,
// the release moves nothing.
TEST_F(TDropTest, ABondedAtomInTheDragStateIsNotMoved) {
  TAtom* c = Add(ELEMENT_C);
  TAtom* h = Add(ELEMENT_H);
  Add(ELEMENT_C);
  Place(c, 185, 135);
  DropOn(h, c);
  const TShot before = Shot(S);
  Drop(h, 300, 300);
  EXPECT_EQ(Shot(S), before);
  EXPECT_TRUE(Quiet());
}

// Cyclohexane: the cell right of atom 0 is the cell above atom 1.
using TRingTest = TStructureTest;

TEST_F(TRingTest, NoSpaceIsRefusedAndItsStepRemoved) {
  PlaceRing(false);
  TAtom* h[4];
  for (auto& a : h) a = Add(ELEMENT_H);
  TAtom* ring0 = Atoms()[0].get();
  TAtom* ring1 = Atoms()[1].get();
  DropOn(h[0], ring0);  // right of atom 0
  DropOn(h[1], ring0);  // above atom 0
  DropOn(h[2], ring1);  // right of atom 1
  EXPECT_EQ(h[0]->X, 330);
  EXPECT_EQ(h[0]->Y, 150);
  const TShot before = Shot(S);
  const size_t steps = S.HistorySize();
  ClearNotes();
  DropOn(h[3], ring1);  // above atom 1 is taken by the first hydrogen
  EXPECT_EQ(Refusals, std::vector<TRefusal>{TRefusal::NoSpace});
  EXPECT_EQ(S.HistorySize(), steps);
  EXPECT_EQ(Shot(S), before);
  ExpectSound();
  // Undo-Back now takes back the drop before, not the refused one.
  Note(S.UndoStep());
  EXPECT_EQ(Atoms()[8]->Bonded, 0);
  EXPECT_EQ(Bonds().size(), 8u);
  EXPECT_EQ(S.LastBonded(), 7);
  ExpectSound();
}

TEST_F(TRingTest, HydrogensOnTheRingJoinTheBlock) {
  PlaceRing(false);
  TAtom* h = Add(ELEMENT_H);
  DropOn(h, Atoms()[3].get());
  EXPECT_EQ(Index(h), 6);
  EXPECT_EQ(S.LastBonded(), 6);
  EXPECT_EQ(h->Parent, 3);
  EXPECT_EQ(Atoms()[3]->Children[1], 6);
  EXPECT_EQ(h->X, 270);  // atom 3's first free side: left
  ExpectSound();
}

}  // namespace
