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
    const size_t steps = S.HistorySize();
    change();
    ASSERT_LE(S.HistorySize(), steps + 1) << name;
    if (S.HistorySize() == steps + 1) {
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
  Do("double bond", [&] { RightClick(180, 145); });
  Do("refused electron", [&] {
    ArmElectronChange(true);
    RightClick(o->X + 10, o->Y + 10);  // the oxygen needs nothing now
  });
  Do("fluorine refused", [&] { DropOn(f, o); });
  Do("hydrogen onto carbon", [&] { DropOn(h1, c); });
  Do("fluorine cation", [&] {
    ArmElectronChange(false);
    RightClick(f->X + 10, f->Y + 10);
  });
  Do("hydrogen onto carbon", [&] { DropOn(h2, c); });
  Do("refused multiple bond", [&] { RightClick(210, 145); });
  EXPECT_EQ(Last.Refusal, TRefusal::NoMultipleBond);
  ASSERT_EQ(Names.size(), 13u);
  ASSERT_EQ(Before.size(), S.HistorySize());

  while (!History().empty()) {
    SCOPED_TRACE("undoing " + Names.back());
    Note(S.UndoStep());
    EXPECT_EQ(Shot(S), Before.back()) << Describe(Shot(S)) << "expected\n"
                                      << Describe(Before.back());
    EXPECT_EQ(S.Completed(), 0);
    ExpectSound();
    Before.pop_back();
    Names.pop_back();
  }
  EXPECT_TRUE(Atoms().empty());
  const TShot empty = Shot(S);
  Note(S.UndoStep());  // nothing left: nothing changes
  EXPECT_EQ(Shot(S), empty);
}

// Redo walks forward again through every state Undo-Back walked back
// through, completion included, each a change; the next step ends it.
TEST_F(TUndoTest, RedoAppliesAgainWhatUndoTookBackUntilTheNextStep) {
  TAtom* o = Add(ELEMENT_O);
  TAtom* h1 = Add(ELEMENT_H);
  TAtom* h2 = Add(ELEMENT_H);
  Place(o, 185, 135);
  DropOn(h1, o);
  DropOn(h2, o);
  ASSERT_EQ(S.Completed(), 1);
  std::vector<TShot> states{Shot(S)};
  std::vector<int32_t> completed{S.Completed()};
  while (S.HistorySize() > 0) {
    S.UndoStep();
    states.push_back(Shot(S));
    completed.push_back(S.Completed());
  }
  EXPECT_EQ(S.RedoSize(), states.size() - 1);
  TStructurePeer::Modified(S) = 0;
  for (size_t i = states.size() - 1; i-- > 0;) {
    EXPECT_EQ(S.RedoStep().Action, TAction::Redone);
    EXPECT_EQ(Shot(S), states[i]) << Describe(Shot(S)) << "expected\n" << Describe(states[i]);
    EXPECT_EQ(S.Completed(), completed[i]);
    EXPECT_EQ(S.Modified(), 1);
    ExpectSound();
  }
  EXPECT_EQ(S.RedoSize(), 0u);
  EXPECT_EQ(S.RedoStep().Action, TAction::Nothing);  // nothing left to redo

  // Undone again, the redo is there until a new step records.
  S.UndoStep();
  S.UndoStep();
  ASSERT_EQ(S.RedoSize(), 2u);
  S.RedoStep();
  EXPECT_EQ(S.RedoSize(), 1u);
  Add(ELEMENT_F);
  EXPECT_EQ(S.RedoSize(), 0u);
  S.UndoStep();
  S.Clear();
  EXPECT_EQ(S.RedoSize(), 0u);  // a new molecule has nothing to redo
}

// After a ring template LastBonded is the ring size minus one while there
// is one bond more than that: the restored atoms, not the bond count, say
// where the next bonded atom goes.
TEST_F(TUndoTest, RingBlockEndSurvivesUndo) {
  PlaceRing(true);
  Add(ELEMENT_H);
  Add(ELEMENT_H);
  DropOn(Atoms()[6].get(), Atoms()[0].get());
  Note(S.UndoStep());
  EXPECT_EQ(S.LastBonded(), 5);
  ExpectSound();
  TAtom* second = Atoms()[7].get();
  TAtom* first = Atoms()[6].get();
  DropOn(second, Atoms()[1].get());
  EXPECT_EQ(Index(second), 6);
  EXPECT_EQ(Atoms()[1]->Children[1], 6);
  DropOn(first, Atoms()[0].get());
  EXPECT_EQ(Index(first), 7);
  EXPECT_EQ(Atoms()[Atoms()[1]->Children[1]].get(), second);
  EXPECT_EQ(Atoms()[Atoms()[0]->Children[1]].get(), first);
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
  Bonds().erase(Bonds().begin());
  h->X = c->X + 15;
  Add(ELEMENT_O);
  Note(S.UndoStep());
  EXPECT_EQ(Bonds().size(), 1u);
  EXPECT_EQ(S.LastBonded(), 2);
  ExpectSound();
  TAtom* carbon = Atoms()[0].get();
  TAtom* second = Atoms()[2].get();
  // Aimed at the right of its cell: the collapsed hydrogen's drop square
  // covers the left part.
  Drop(Atoms()[3].get(), second->X + 25, second->Y + 10);
  ASSERT_TRUE(Quiet()) << static_cast<int>(Last.Refusal);
  EXPECT_EQ(Atoms()[carbon->Children[1]].get(), second);
  EXPECT_EQ(second->Children[0], 3);
  ExpectSound();
}

// An Undo-Back with nothing to take back changes nothing: a drag under
// way can still drop its atom.
TEST_F(TUndoTest, UndoWithEmptyHistoryKeepsTheAtomDroppable) {
  TAtom* c = Add(ELEMENT_C);
  History().clear();
  const TShot before = Shot(S);
  EXPECT_EQ(Note(S.UndoStep()).Action, TAction::Nothing);
  EXPECT_EQ(Shot(S), before);
  Drop(c, 200, 150);
  EXPECT_EQ(c->X, 185);
}

}  // namespace
