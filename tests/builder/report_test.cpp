// What the builder window makes of the structure's outcomes: the texts,
// captions and kinds of the messages, the wording of completion, the
// greying it brings, and the drag that drops, undoes and ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/commands.h"
#include "tests/builder/builder_fixture.h"

namespace {

constexpr char kDropDone[] = "This molecule is completed!!!  Go to View for 3-D structure.";
constexpr char kBondDone[] = "This molecule is completed!!!  Go to View for a 3-D structure.";

class ReportTest : public TBuilderTest<TNamedSystem> {
 protected:
  // The atom at index i, picked up by the middle of its cell.
  void PickUp(size_t i) {
    const TAtom& a = *Atoms()[i];
    Builder.EvLButtonDown(a.X + 10, a.Y + 10);
    ASSERT_EQ(Builder.Drag.Dragging, 1);
  }
  void DropAt(size_t i, int32_t x, int32_t y) {
    PickUp(i);
    Builder.EvLButtonUp(x, y);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& m : Sys.Messages()) t.push_back(m.Text);
    return t;
  }
  void ExpectDragOver() {
    EXPECT_EQ(Builder.Drag.Dragging, 0);
    EXPECT_EQ(Builder.Drag.DraggedAtom, nullptr);
    EXPECT_EQ(Sys.CaptureWindow(), nullptr);
    EXPECT_EQ(Builder.Drag.DragDC, nullptr);
    EXPECT_EQ(Builder.Drag.DragCursor, 0);
  }
};

TEST_F(ReportTest, ARefusalIsAWarning) {
  Builder.AddAtom(ELEMENT_H);
  Builder.AddAtom(ELEMENT_H);
  DropAt(0, Atoms()[1]->X + 10, Atoms()[1]->Y + 10);  // onto the column
  ASSERT_EQ(Sys.Messages().size(), 1u);
  EXPECT_EQ(Sys.Messages()[0].Text,
            "You cannot bond atoms in this area.  Move them to the center of the screen!!");
  EXPECT_EQ(Sys.Messages()[0].Caption, "Warning");
  EXPECT_EQ(Sys.Messages()[0].Kind, TMessageKind::Exclamation);
  ExpectDragOver();
}

// The second free release tells the student to drop onto an atom to bond.
TEST_F(ReportTest, AFreeReleaseAfterTheFirstAtomAsksForAnAtomToBondTo) {
  Builder.AddAtom(ELEMENT_C);
  Builder.AddAtom(ELEMENT_H);
  DropAt(0, 300, 200);
  ASSERT_TRUE(Sys.Messages().empty());
  DropAt(1, 100, 300);
  EXPECT_EQ(Texts(),
            std::vector<std::string>{"You must release the atom on top of another to bond!!"});
  ExpectDragOver();
}

// Every refusal but the ring's (each ring has its own) has a text.
TEST_F(ReportTest, EveryRefusalHasItsText) {
  for (int32_t r = static_cast<int32_t>(TRefusal::StartNewMolecule);
       r <= static_cast<int32_t>(TRefusal::BondedAtom); ++r) {
    const TRefusal refusal = static_cast<TRefusal>(r);
    EXPECT_EQ(RefusalText(refusal).empty(), refusal == TRefusal::RingNotFirst) << r;
  }
  EXPECT_EQ(RefusalText(TRefusal::None), "");
}

TEST_F(ReportTest, ADropThatCompletesTellsInTheDropWording) {
  Builder.AddAtom(ELEMENT_H);
  Builder.AddAtom(ELEMENT_H);
  DropAt(0, 200, 150);
  DropAt(1, Atoms()[0]->X + 10, Atoms()[0]->Y + 10);
  ASSERT_EQ(Builder.Structure.Completed(), 1);
  ASSERT_EQ(Sys.Messages().size(), 1u);
  EXPECT_EQ(Sys.Messages()[0].Text, kDropDone);
  EXPECT_EQ(Sys.Messages()[0].Caption, "Information");
  EXPECT_EQ(Sys.Messages()[0].Kind, TMessageKind::Information);
  ExpectDragOver();
}

// Carbon monoxide: two multiple bonds complete it, told in the bond
// wording; a further click is refused and the completion told again.
TEST_F(ReportTest, ARightClickThatCompletesTellsInTheBondWording) {
  Builder.AddAtom(ELEMENT_C);
  Builder.AddAtom(ELEMENT_O);
  DropAt(0, 200, 150);
  DropAt(1, Atoms()[0]->X + 10, Atoms()[0]->Y + 10);
  ASSERT_TRUE(Sys.Messages().empty());
  Builder.EvRButtonDown(180, 145);
  EXPECT_TRUE(Sys.Messages().empty());
  Builder.EvRButtonDown(180, 145);
  EXPECT_EQ(Texts(), std::vector<std::string>{kBondDone});
  Sys.ClearMessages();
  Builder.EvRButtonDown(180, 145);
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "You may not form a multiple bond in this position!!!", kBondDone}));
  EXPECT_EQ(Sys.Messages()[0].Caption, "Warning");
}

// An electron change that completes is told in the drop wording.
TEST_F(ReportTest, AnElectronChangeThatCompletesTellsInTheDropWording) {
  Builder.AddAtom(ELEMENT_CL);
  EXPECT_TRUE(Builder.Dispatch(CM_ADDELECTRON));
  Sys.ClearMessages();
  Builder.EvRButtonDown(Atoms()[0]->X + 10, Atoms()[0]->Y + 10);
  EXPECT_EQ(Texts(), std::vector<std::string>{kDropDone});
}

// The armed change is the window's: Undo-Back takes the atom back, not the
// command, and the change is spent on the atom it reaches, where Undo-Back
// does not arm it again.
TEST_F(ReportTest, TheArmedChangeOutlivesUndoAndIsSpentOnAnAtom) {
  Builder.AddAtom(ELEMENT_CL);
  ASSERT_TRUE(Builder.Dispatch(CM_ADDELECTRON));
  Builder.UndoStep();
  EXPECT_TRUE(Atoms().empty());
  EXPECT_EQ(Builder.ArmedElectronChange(), TElectronChange::Gain);
  Builder.AddAtom(ELEMENT_CL);
  Builder.EvRButtonDown(Atoms()[0]->X + 10, Atoms()[0]->Y + 10);
  EXPECT_EQ(Atoms()[0]->Charge, -1);
  EXPECT_FALSE(Builder.ArmedElectronChange());
  Builder.UndoStep();
  EXPECT_EQ(Atoms()[0]->Charge, 0);
  EXPECT_FALSE(Builder.ArmedElectronChange());
}

TEST_F(ReportTest, TheElectronCommandsArmTheRightButtonAndSaySo) {
  ASSERT_TRUE(Builder.Dispatch(CM_ADDELECTRON));
  EXPECT_EQ(Builder.ArmedElectronChange(), TElectronChange::Gain);
  ASSERT_TRUE(Builder.Dispatch(CM_SUBELECTRON));
  EXPECT_EQ(Builder.ArmedElectronChange(), TElectronChange::Lose);
  ASSERT_EQ(Sys.Messages().size(), 2u);
  EXPECT_EQ(Sys.Messages()[0].Text,
            "Click the right mouse button on the atom which is to gain the electron.");
  EXPECT_EQ(Sys.Messages()[0].Caption, "Information");
  EXPECT_EQ(Sys.Messages()[0].Kind, TMessageKind::Information);
  EXPECT_EQ(Sys.Messages()[1].Text,
            "Click the right mouse button on the atom which is to lose the electron.");
}

TEST(ReportFrameTest, CompletionGreysAbbreviateInTheFramesMenu) {
  THeadlessSystem sys(nullptr);
  sys.SetClientSize(600, 400);
  TFrameWindow frame(nullptr);
  TBondWindow builder(&frame);
  frame.Create();
  TOutcome outcome;
  builder.Report(outcome);
  EXPECT_FALSE(sys.IsGreyed(CM_ABBREVIATE));
  outcome.Completed = true;
  builder.Report(outcome);
  EXPECT_TRUE(sys.IsGreyed(CM_ABBREVIATE));
}

TEST_F(ReportTest, TheDropReleasesTheCaptureBeforeTheCursor) {
  Builder.AddAtom(ELEMENT_C);
  PickUp(0);
  Sys.Events->clear();
  Builder.EvLButtonUp(200, 150);
  const auto& e = *Sys.Events;
  const auto release = std::find(e.begin(), e.end(), "release");
  const auto cursor = std::find_if(e.begin(), e.end(),
                                   [](const std::string& s) { return s.rfind("cursor ", 0) == 0; });
  ASSERT_NE(release, e.end());
  ASSERT_NE(cursor, e.end());
  EXPECT_LT(release, cursor);
  ExpectDragOver();
}

TEST_F(ReportTest, AReleaseWithoutADragDoesNothing) {
  Builder.AddAtom(ELEMENT_C);
  const TIArray<TAtom> before = CopyList(Atoms());
  Builder.EvLButtonUp(Atoms()[0]->X + 10, Atoms()[0]->Y + 10);
  EXPECT_TRUE(SameList(Atoms(), before));
  EXPECT_TRUE(Sys.Messages().empty());
}

// An Undo-Back while an atom is picked up (Backspace during the drag)
// deletes the dragged atom's record: the drag ends with it.
TEST_F(ReportTest, UndoDuringADragEndsTheDrag) {
  Builder.AddAtom(ELEMENT_C);
  Builder.AddAtom(ELEMENT_H);
  DropAt(0, 200, 150);
  PickUp(1);
  Builder.UndoStep();
  ExpectDragOver();
  EXPECT_EQ(Atoms()[0]->X, 550);  // the placement is undone
  const TIArray<TAtom> restored = CopyList(Atoms());
  Builder.EvLButtonUp(300, 300);  // the button comes up: nothing to drop
  EXPECT_TRUE(SameList(Atoms(), restored));
  EXPECT_TRUE(Sys.Messages().empty());
}

TEST_F(ReportTest, UndoWithEmptyHistoryKeepsTheDrag) {
  Builder.AddAtom(ELEMENT_C);
  History().clear();
  PickUp(0);
  Builder.UndoStep();
  EXPECT_EQ(Builder.Drag.Dragging, 1);
  Builder.EvLButtonUp(200, 150);
  EXPECT_EQ(Atoms()[0]->X, 185);
  ExpectDragOver();
}

}  // namespace
