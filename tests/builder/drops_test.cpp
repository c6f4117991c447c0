// The builder's mouse handlers together with the drop: rings and
// abbreviations followed by further drops, built the way a student does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/builder/builder_fixture.h"

namespace {

using Calls = std::vector<std::string>;

class DropTest : public TBuilderTest<TNamedSystem> {
 protected:
  // A new atom from the supply column, dropped at (x, y).
  void Drop(int32_t element, int32_t x, int32_t y) {
    Builder.AddAtom(element);
    const TAtom& a = *Atoms().back();
    Builder.EvLButtonDown(a.X + 10, a.Y + 10);
    ASSERT_EQ(Builder.Drag.Dragging, 1);
    Builder.EvLButtonUp(x, y);
  }
  // Onto the middle of the atom now at index target.
  void DropOn(int32_t element, int32_t target) {
    const TAtom& t = *Atoms()[target];
    Drop(element, t.X + 10, t.Y + 10);
  }
  // Completed methane by hand: carbon at (100, 100), then four hydrogens.
  void DropMethane() {
    Drop(ELEMENT_C, 115, 115);
    for (int32_t i = 0; i < 4; ++i) DropOn(ELEMENT_H, 0);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& m : Sys.Messages()) t.push_back(m.Text);
    return t;
  }

  // Every stored link points at an atom that links back, and the bonded
  // atoms are exactly the block 0 .. LastBonded.
  void ExpectSoundIndices(const std::string& when) {
    SCOPED_TRACE(when);
    const int32_t n = static_cast<int32_t>(Atoms().size());
    for (int32_t i = 0; i < n; ++i) {
      const TAtom& a = *Atoms()[i];
      if (a.Parent != -1) {
        ASSERT_TRUE(a.Parent >= 0 && a.Parent < n) << "atom " << i;
        const auto& pc = Atoms()[a.Parent]->Children;
        EXPECT_NE(std::find(std::begin(pc), std::end(pc), i), std::end(pc)) << "atom " << i;
      }
      for (int32_t c : a.Children) {
        if (c == -1) continue;
        ASSERT_TRUE(c >= 0 && c < n) << "atom " << i;
        EXPECT_EQ(Atoms()[c]->Parent, i) << "child " << c << " of " << i;
      }
      if (Bonds().empty() && Builder.Structure.LastBonded() == 0) continue;
      EXPECT_EQ(a.Bonded != 0, i <= Builder.Structure.LastBonded()) << "atom " << i;
    }
  }
};

TEST_F(DropTest, MethaneByDropsAbbreviates) {
  DropMethane();
  ASSERT_EQ(Builder.Structure.Completed(), 1);
  ASSERT_EQ(Atoms()[0]->X, 100);
  Builder.AbbreviateHydrogens();
  ExpectAbbreviatedMethane();
}

TEST_F(DropTest, ACarbonDroppedOnAFirstHydrogenCountsItToo) {
  Drop(ELEMENT_H, 85, 115);  // the hydrogen first, cell (70, 100)
  DropOn(ELEMENT_C, 0);      // the carbon lands to its left
  const int32_t carbon = 1;
  ASSERT_EQ(Atoms()[carbon]->Element, ELEMENT_C);
  EXPECT_EQ(Atoms()[0]->Parent, carbon);
  for (int32_t i = 0; i < 3; ++i) DropOn(ELEMENT_H, carbon);
  ASSERT_EQ(Builder.Structure.Completed(), 1);
  Builder.AbbreviateHydrogens();
  TRecordingDC dc;
  DrawStructure(dc, Builder.Structure);
  const TAtom& c = *Atoms()[carbon];
  EXPECT_EQ(dc.CallsOf("text"),
            (Calls{"text " + std::to_string(c.X + 30) + " " + std::to_string(c.Y + 10) + " 4"}));
}

TEST_F(DropTest, CyclohexaneSharedCellWaitsForAbbreviate) {
  Builder.StartCyclohexane();
  DropOn(ELEMENT_H, 0);  // right of atom 0: the cell (330, 150)
  ASSERT_EQ(Atoms()[6]->X, 330);
  ASSERT_EQ(Atoms()[6]->Y, 150);
  DropOn(ELEMENT_H, 1);  // right of atom 1
  ASSERT_EQ(Atoms()[7]->X, 360);
  Sys.ClearMessages();

  // The next hydrogen for atom 1 wants its top, the cell (330, 150).
  DropOn(ELEMENT_H, 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "There is no space for the atom to be bonded.  Use Edit|Abbreviate "
                         "H's to make more space available."}));
  EXPECT_EQ(Atoms().size(), 9u);
  EXPECT_EQ(Atoms()[8]->Bonded, 0);
  ExpectSoundIndices("after the refused drop");

  Builder.AbbreviateHydrogens();
  ExpectSoundIndices("after abbreviating");
  Sys.ClearMessages();
  const TAtom& stranded = *Atoms()[8];
  Builder.EvLButtonDown(stranded.X + 10, stranded.Y + 10);
  Builder.EvLButtonUp(340, 190);
  EXPECT_TRUE(Sys.Messages().empty());
  const TAtom& h = *Atoms()[8];
  EXPECT_EQ(h.Bonded, 1);
  EXPECT_EQ(h.X, 330);
  EXPECT_EQ(h.Y, 150);
  EXPECT_EQ(h.Parent, 1);
  EXPECT_EQ(Builder.Structure.LastBonded(), 8);
  ExpectSoundIndices("after the drop");
}

TEST_F(DropTest, BenzeneCompletesWithAHydrogenOnEveryOutwardSide) {
  Builder.StartAromaticRing();
  const TPoint outward[6] = {{300, 120}, {360, 180}, {360, 210},
                             {300, 270}, {240, 210}, {240, 180}};
  for (int32_t i = 0; i < 6; ++i) {
    DropOn(ELEMENT_H, i);
    ExpectSoundIndices("hydrogen " + std::to_string(i));
  }
  ASSERT_EQ(Builder.Structure.Completed(), 1);
  for (int32_t i = 0; i < 6; ++i) {
    const TAtom& h = *Atoms()[6 + i];
    EXPECT_EQ(h.X, outward[i].X) << "hydrogen on carbon " << i;
    EXPECT_EQ(h.Y, outward[i].Y) << "hydrogen on carbon " << i;
    EXPECT_EQ(h.Parent, i);
  }
  EXPECT_EQ(Builder.Structure.LastBonded(), 11);
}

TEST_F(DropTest, DropsAfterUndoingIntoARingKeepTheBlock) {
  Builder.StartAromaticRing();
  Builder.AddAtom(ELEMENT_H);
  Builder.AddAtom(ELEMENT_H);
  DropOn(ELEMENT_H, 0);
  Builder.UndoStep();  // back to the ring with two hydrogens in the column
  ExpectSoundIndices("after undo");
  EXPECT_EQ(Builder.Structure.LastBonded(), 5);
  // The second column hydrogen goes first, so it has to pass the other.
  const TAtom* second = Atoms()[7].get();
  Builder.EvLButtonDown(second->X + 10, second->Y + 10);
  Builder.EvLButtonUp(340, 190);  // onto carbon 1
  EXPECT_EQ(Atoms()[6].get(), second);
  ExpectSoundIndices("after the first drop");
  const TAtom* first = Atoms()[7].get();
  Builder.EvLButtonDown(first->X + 10, first->Y + 10);
  Builder.EvLButtonUp(340, 220);  // onto carbon 2
  EXPECT_EQ(first->Parent, 2);
  EXPECT_EQ(Builder.Structure.LastBonded(), 7);
  ExpectSoundIndices("after the second drop");
}

TEST_F(DropTest, DropsAfterUndoingAnAbbreviationKeepTheBlock) {
  // Ethane half built, abbreviated, then one more hydrogen; undo it and drop again.
  Drop(ELEMENT_C, 115, 115);
  DropOn(ELEMENT_C, 0);  // left of the first: (70, 100)
  DropOn(ELEMENT_H, 0);
  DropOn(ELEMENT_H, 1);
  Builder.AbbreviateHydrogens();
  ExpectSoundIndices("after abbreviating");
  Builder.AddAtom(ELEMENT_H);
  DropOn(ELEMENT_H, 0);
  ExpectSoundIndices("after a drop");
  Builder.UndoStep();
  Builder.UndoStep();
  EXPECT_EQ(Builder.Structure.LastBonded(), 3);
  ExpectSoundIndices("after undo");
  DropOn(ELEMENT_H, 1);
  ExpectSoundIndices("after dropping again");
  EXPECT_EQ(Builder.Structure.LastBonded(), 4);
}

TEST_F(DropTest, TheReleaseAfterALostCaptureIsTheDrop) {
  Drop(ELEMENT_C, 115, 115);
  Builder.AddAtom(ELEMENT_H);
  Builder.AddAtom(ELEMENT_O);
  TAtom* h = Atoms()[1].get();
  Builder.EvLButtonDown(h->X + 10, h->Y + 10);
  Sys.ReleaseCapture();
  Builder.EvLButtonDown(Atoms()[2]->X + 10, Atoms()[2]->Y + 10);  // ignored
  Builder.EvLButtonUp(110, 110);
  EXPECT_EQ(Builder.Drag.Dragging, 0);
  EXPECT_EQ(Atoms()[1].get(), h);
  EXPECT_EQ(h->Bonded, 1);
  EXPECT_EQ(h->X, 70);
  EXPECT_EQ(Atoms()[2]->Bonded, 0);
}

TEST_F(DropTest, TheDropGivesBackTheCursorOfBeforeTheDrag) {
  Builder.AddAtom(ELEMENT_C);
  Sys.Current = 7;
  Builder.EvLButtonDown(560, 20);
  EXPECT_EQ(Sys.Current, 101);
  Builder.EvLButtonUp(200, 150);
  EXPECT_EQ(Sys.Current, 7);
  EXPECT_EQ(Sys.CaptureWindow(), nullptr);
  EXPECT_EQ(Atoms()[0]->X, 185);
}

TEST_F(DropTest, TheRightButtonReachesTheStructure) {
  Builder.StartAromaticRing();
  Builder.EvRButtonDown(340, 205);  // the middle of ring bond 1
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{"You cannot make a multiple bond in this position!!!"}));
}

}  // namespace
