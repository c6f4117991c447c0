// The supply column against the bonded structure: atoms the column leaves
// behind when the window is resized, bonded atoms the column comes to
// cover, and placement cells that fall into the column.
#include <gtest/gtest.h>

#include "tests/model/structure_fixture.h"

namespace {

using TColumnTest = TStructureTest;

// Widening the window leaves the old column atoms free and unbonded,
// behind the bonded block. Bonding two of them brings the target into the
// block first, so no bonded atom moves afterwards.
TEST_F(TColumnTest, TargetLeftBehindByAResizeJoinsTheBlock) {
  TAtom* c1 = Add(ELEMENT_C);
  TAtom* h = Add(ELEMENT_H);
  Place(c1, 185, 135);
  DropOn(h, c1);
  TAtom* c2 = Add(ELEMENT_C);
  TAtom* c3 = Add(ELEMENT_C);
  SetBoardSize(800, 400);
  ASSERT_FALSE(S.InColumn(*c3, ColumnX()));
  DropOn(c2, c3);
  EXPECT_TRUE(Quiet());
  EXPECT_EQ(Index(c3), 2);
  EXPECT_EQ(Index(c2), 3);
  EXPECT_EQ(c2->Parent, 2);
  EXPECT_EQ(c3->Children[0], 3);
  EXPECT_EQ(S.LastBonded(), 3);
  ExpectSound();

  TAtom* h2 = Add(ELEMENT_H);
  EXPECT_EQ(h2->X, 750);
  DropOn(h2, c1);
  EXPECT_EQ(Index(c3), 2);
  EXPECT_EQ(Index(c2), 3);
  EXPECT_EQ(Index(h2), 4);
  EXPECT_EQ(Atoms()[c2->Parent].get(), c3);
  ExpectSound();
}

TEST_F(TColumnTest, TwoLeftBehindAtomsBondWithoutAFirstPlacement) {
  TAtom* first = Add(ELEMENT_C);
  TAtom* t = Add(ELEMENT_C);
  TAtom* d = Add(ELEMENT_H);
  SetBoardSize(800, 400);
  DropOn(d, t);
  EXPECT_EQ(Index(t), 0);
  EXPECT_EQ(Index(d), 1);
  EXPECT_EQ(Index(first), 2);
  EXPECT_EQ(d->Parent, 0);
  ExpectSound();
  // The first atom, still free, bonds behind them.
  DropOn(first, t);
  EXPECT_EQ(Index(first), 2);
  EXPECT_EQ(first->Parent, 0);
  ExpectSound();
}

// A lone first atom dropped onto a left-behind one: both join the block.
TEST_F(TColumnTest, LoneFirstAtomDroppedOntoALeftBehindAtom) {
  TAtom* f = Add(ELEMENT_C);
  Add(ELEMENT_O);
  TAtom* s = Add(ELEMENT_O);
  Place(f, 185, 135);
  SetBoardSize(800, 400);
  DropOn(f, s);
  EXPECT_EQ(Index(s), 0);
  EXPECT_EQ(Index(f), 1);
  EXPECT_EQ(f->Parent, 0);
  EXPECT_EQ(Atoms()[2]->Bonded, 0);
  ExpectSound();
}

// A target 80 pixels left of the right edge: its right-hand cell is in the
// supply column, so that side is passed over.
TEST_F(TColumnTest, PlacementCellInTheColumnIsPassedOver) {
  TAtom* c = Add(ELEMENT_C);
  TAtom* h1 = Add(ELEMENT_H);
  TAtom* h2 = Add(ELEMENT_H);
  Place(c, 520, 200);
  DropOn(h1, c);
  EXPECT_EQ(h1->X, 490);
  DropOn(h2, c);
  EXPECT_EQ(h2->X, 520);
  EXPECT_EQ(h2->Y, 170);
  EXPECT_EQ(*Bonds()[1], TBondLine(530, 530, 200, 190));
  for (const auto& a : Atoms()) {
    if (a->Bonded) {
      EXPECT_FALSE(S.InColumn(*a, ColumnX())) << "at " << a->X << "," << a->Y;
    }
  }
  ExpectSound();
}

// A narrow window puts its column where bonded atoms stand: they stay put
// and the free placement, which would take the front of the list, is refused.
TEST_F(TColumnTest, BondedAtomsUnderANarrowColumnStayPut) {
  TAtom* c = Add(ELEMENT_C);
  TAtom* h = Add(ELEMENT_H);
  Place(c, 185, 135);
  for (int32_t dot : {0, 4, 2, 6}) c->DotBlocked[dot] = 1;
  DropOn(h, c);
  ASSERT_EQ(h->X, 185);
  ASSERT_EQ(h->Y, 105);
  SetBoardSize(235, 400);
  ASSERT_TRUE(S.InColumn(*c, ColumnX()));
  TAtom* n = Add(ELEMENT_N);
  EXPECT_EQ(n->Y, 10);
  const TShot before = Shot(S);
  Drop(n, 100, 300);
  EXPECT_EQ(Refusals, std::vector<TRefusal>{TRefusal::ReleaseOnAtom});
  EXPECT_EQ(Shot(S), before);
  EXPECT_EQ(c->Y, 135);
  EXPECT_EQ(h->Y, 105);
  ExpectSound();
}

TEST_F(TColumnTest, CompactColumnMovesOnlyFreeColumnAtoms) {
  TAtom* a = Add(ELEMENT_C);
  TAtom* b = Add(ELEMENT_C);
  TAtom* c = Add(ELEMENT_C);
  a->Y = 250;
  b->Y = 190;
  c->X = 100;
  c->Y = 300;
  S.CompactColumn(ColumnX());
  EXPECT_EQ(a->Y, 10);
  EXPECT_EQ(b->Y, 40);
  EXPECT_EQ(c->Y, 300);
  b->Bonded = 1;
  b->Y = 190;
  S.CompactColumn(ColumnX());
  EXPECT_EQ(b->Y, 190);
}

// With a short window the slots run on below the client area; the atoms
// there are still column atoms and their drops are refused as such.
TEST_F(TColumnTest, DropOntoAColumnAtomAfterAResizeStillRefused) {
  SetBoardSize(400, 300);
  TAtom* a = Add(ELEMENT_O);
  TAtom* b = Add(ELEMENT_O);
  EXPECT_EQ(a->X, 350);
  DropOn(a, b);
  EXPECT_EQ(Refusals, std::vector<TRefusal>{TRefusal::ColumnArea});
  ExpectSound();
}

}  // namespace
