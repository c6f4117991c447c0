// Undo-Back: every change stepped back one at a time, and the bonded block
// after undoing structures whose bond count is not the block's end.
#include <gtest/gtest.h>

#include <functional>

#include "tests/model/structure_fixture.h"

namespace {

class TUndoTest : public TStructureTest {
 protected:
  // Runs a change and remembers the structure it started from when it
  // recorded a step; a refusal without a step adds nothing.
  void Do(const std::string& name, const std::function<void()>& change) {
    const TShot before = Shot(S);
    const size_t steps = S.History.size();
    change();
    ASSERT_LE(S.History.size(), steps + 1) << name;
    if (S.History.size() == steps + 1) {
      Before.push_back(before);
      Names.push_back(name);
    }
    ExpectSound();
  }
  std::vector<TShot> Before;
  std::vector<std::string> Names;
};

TEST_F(TUndoTest, EveryChangeStepsBackToWhatItWas) {
  TAtom *c = nullptr, *o = nullptr, *h1 = nullptr, *h2 = nullptr, *f = nullptr;
  Do("add carbon", [&] { c = Add(ELEMENT_C); });
  Do("add oxygen", [&] { o = Add(ELEMENT_O); });
  Do("add hydrogen", [&] { h1 = Add(ELEMENT_H); });
  Do("add hydrogen", [&] { h2 = Add(ELEMENT_H); });
  Do("add fluorine", [&] { f = Add(ELEMENT_F); });
  Do("onto the column", [&] { DropOn(h1, h2); });
  Do("place carbon", [&] { Place(c, 185, 135); });
  Do("oxygen onto carbon", [&] { DropOn(o, c); });
  Do("double bond", [&] { S.RightButtonDown(180, 145); });
  Do("refused electron", [&] {
    Command(CM_ADDELECTRON);
    S.RightButtonDown(o->X + 10, o->Y + 10);  // the oxygen needs nothing now
  });
  Do("fluorine refused", [&] { DropOn(f, o); });
  Do("hydrogen onto carbon", [&] { DropOn(h1, c); });
  Do("fluorine cation", [&] {
    Command(CM_SUBELECTRON);
    S.RightButtonDown(f->X + 10, f->Y + 10);
  });
  Do("hydrogen onto carbon", [&] { DropOn(h2, c); });
  Do("refused multiple bond", [&] { S.RightButtonDown(210, 145); });
  EXPECT_EQ(LastText(), kMayNot);
  ASSERT_EQ(Names.size(), 13u);
  ASSERT_EQ(Before.size(), S.History.size());

  while (!S.History.empty()) {
    SCOPED_TRACE("undoing " + Names.back());
    S.UndoStep();
    EXPECT_EQ(Shot(S), Before.back()) << Describe(Shot(S)) << "expected\n"
                                      << Describe(Before.back());
    EXPECT_EQ(S.Completed, 0);
    ExpectSound();
    Before.pop_back();
    Names.pop_back();
  }
  EXPECT_TRUE(S.Atoms.empty());
  const TShot empty = Shot(S);
  S.UndoStep();  // nothing left: nothing changes
  EXPECT_EQ(Shot(S), empty);
}

// After a ring template LastBonded is the ring size minus one while there
// is one bond more than that: the restored atoms, not the bond count, say
// where the next bonded atom goes.
TEST_F(TUndoTest, RingBlockEndSurvivesUndo) {
  PlaceRing(true);
  Add(ELEMENT_H);
  Add(ELEMENT_H);
  DropOn(S.Atoms[6].get(), S.Atoms[0].get());
  S.UndoStep();
  EXPECT_EQ(S.LastBonded, 5);
  ExpectSound();
  TAtom* second = S.Atoms[7].get();
  TAtom* first = S.Atoms[6].get();
  DropOn(second, S.Atoms[1].get());
  EXPECT_EQ(Index(second), 6);
  EXPECT_EQ(S.Atoms[1]->Children[1], 6);
  DropOn(first, S.Atoms[0].get());
  EXPECT_EQ(Index(first), 7);
  EXPECT_EQ(S.Atoms[S.Atoms[1]->Children[1]].get(), second);
  EXPECT_EQ(S.Atoms[S.Atoms[0]->Children[1]].get(), first);
  ExpectSound();
}

// A step recorded after bond lines were deleted (as Abbreviate H's does)
// holds fewer lines than bonded atoms.
TEST_F(TUndoTest, BlockEndSurvivesUndoAfterLinesWereDeleted) {
  TAtom* c = Add(ELEMENT_C);
  TAtom* h = Add(ELEMENT_H);
  TAtom* c2 = Add(ELEMENT_C);
  Add(ELEMENT_H);
  Place(c, 185, 135);
  DropOn(h, c);
  DropOn(c2, c);
  S.RecordStep();
  S.Bonds.erase(S.Bonds.begin());
  h->X = c->X + 15;
  Add(ELEMENT_O);
  S.UndoStep();
  EXPECT_EQ(S.Bonds.size(), 1u);
  EXPECT_EQ(S.LastBonded, 2);
  ExpectSound();
  TAtom* carbon = S.Atoms[0].get();
  TAtom* second = S.Atoms[2].get();
  // Aimed at the right of its cell: the collapsed hydrogen's drop square
  // covers the left part.
  PickUp(S.Atoms[3].get());
  Release(second->X + 25, second->Y + 10);
  ASSERT_TRUE(Sys.Messages().empty()) << LastText();
  EXPECT_EQ(S.Atoms[carbon->Children[1]].get(), second);
  EXPECT_EQ(second->Children[0], 3);
  ExpectSound();
}

// An Undo-Back while an atom is picked up (Backspace during the drag)
// deletes the dragged atom's record: the drag ends with it.
TEST_F(TUndoTest, UndoDuringADragEndsTheDrag) {
  TAtom* c = Add(ELEMENT_C);
  TAtom* h = Add(ELEMENT_H);
  Place(c, 185, 135);
  PickUp(h);
  S.UndoStep();
  EXPECT_EQ(S.Dragging, 0);
  EXPECT_EQ(S.DraggedAtom, nullptr);
  EXPECT_EQ(Sys.CaptureWindow(), nullptr);
  EXPECT_EQ(S.DragDC, nullptr);
  EXPECT_EQ(S.DragCursor, 0);
  EXPECT_EQ(S.Atoms[0]->X, 550);  // the placement is undone
  const TShot restored = Shot(S);
  S.DropAtom(300, 300);  // the button comes up: nothing to drop
  EXPECT_EQ(Shot(S), restored);
  EXPECT_TRUE(Sys.Messages().empty());
  ExpectSound();
}

TEST_F(TUndoTest, UndoWithEmptyHistoryKeepsTheDrag) {
  TAtom* c = Add(ELEMENT_C);
  S.History.clear();
  PickUp(c);
  S.UndoStep();
  EXPECT_EQ(S.Dragging, 1);
  Release(200, 150);
  EXPECT_EQ(c->X, 185);
}

}  // namespace
