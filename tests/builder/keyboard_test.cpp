// The board by keyboard: the cursor's stops, the held atom drawn where the
// cursor is, the drop that is the mouse's, and the long press's ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/builder/builder_fixture.h"

namespace {

using KeyboardTest = TBuilderTest<TNamedSystem>;

std::vector<std::string> Painted(TBondWindow& w) {
  TRecordingDC dc;
  w.Paint(dc, true, w.GetClientRect());
  return dc.Calls();
}

bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST_F(KeyboardTest, CursorShowsOnTheFirstKeyAndMovesBetweenAtomsAndBonds) {
  Methane();
  EXPECT_FALSE(Builder.Hand().Shown);
  const std::vector<std::string> before = Painted(Builder);
  EXPECT_TRUE(Builder.EvKeyDown("Right"));  // shows the cursor only
  ASSERT_TRUE(Builder.Hand().Shown);
  EXPECT_EQ(Builder.Hand().At.X, 110);
  EXPECT_EQ(Builder.Hand().At.Y, 110);
  // The frame round the carbon's cell is drawn over the structure.
  const std::vector<std::string> after = Painted(Builder);
  EXPECT_TRUE(Has(after, "polyline 97,97 123,97 123,123 97,123 97,97"));
  EXPECT_FALSE(Has(before, "polyline 97,97 123,97 123,123 97,123 97,97"));
  // Right: the bond's middle comes before the hydrogen beyond it.
  Builder.EvKeyDown("Right");
  EXPECT_EQ(Builder.Hand().At.X, 125);
  Builder.EvKeyDown("Right");
  EXPECT_EQ(Builder.Hand().At.X, 140);
  Builder.EvKeyDown("Right");  // nothing further that way
  EXPECT_EQ(Builder.Hand().At.X, 140);
  EXPECT_FALSE(Builder.EvKeyDown("Q"));  // not a board key
}

TEST_F(KeyboardTest, HeldAtomMovesCellByCellAndDropsAsTheMouseDoes) {
  Builder.AddAtom(ELEMENT_C);
  Builder.EvKeyDown("Down");  // the cursor on the carbon in the column
  Builder.EvKeyDown("Enter");
  const TAtom* held = Builder.Hand().Held;
  ASSERT_NE(held, nullptr);
  for (int i = 0; i < 3; ++i) Builder.EvKeyDown("Left");
  Builder.EvKeyDown("Up");
  EXPECT_EQ(Builder.Hand().At.X, 560 - 60);
  EXPECT_EQ(Builder.Hand().At.Y, 20 - 20);
  // Drawn at the cursor, its own cell blank; still in its place in the list.
  EXPECT_TRUE(Has(Painted(Builder), "bitmap carbonatom 490 -10"));
  EXPECT_EQ(held->X, 550);
  Builder.EvKeyDown("Escape");
  EXPECT_EQ(Builder.Hand().Held, nullptr);
  EXPECT_EQ(Builder.Hand().At.X, 560);

  Builder.EvKeyDown("Enter");
  for (int i = 0; i < 18; ++i) Builder.EvKeyDown("Left");
  for (int i = 0; i < 6; ++i) Builder.EvKeyDown("Down");
  Builder.EvKeyDown("Enter");
  // Where a mouse release at (200, 140) puts the first atom.
  EXPECT_EQ(held->X, 185);
  EXPECT_EQ(held->Y, 125);
  EXPECT_EQ(Builder.Hand().At.X, 195);
  EXPECT_EQ(Builder.Structure.HistorySize(), 2u);
}

TEST_F(KeyboardTest, LongPressRingShowsUntilTheRelease) {
  Methane();
  Builder.EvLButtonDown(125, 110);  // the right bond's middle: nothing to pick up
  Builder.EvLongPress(125, 110);
  EXPECT_TRUE(Has(Painted(Builder),
                  "polyline 119,96 131,96 139,104 139,116 131,124 119,124 "
                  "111,116 111,104 119,96"));
  Builder.EvLButtonUp(125, 110);
  EXPECT_FALSE(Has(Painted(Builder),
                   "polyline 119,96 131,96 139,104 139,116 131,124 119,124 "
                   "111,116 111,104 119,96"));
}

TEST_F(KeyboardTest, BoardDescriptionFollowsThePaint) {
  Methane();
  Painted(Builder);
  EXPECT_EQ(Sys.AccessibleName(Builder), "Board");
  EXPECT_EQ(Sys.AccessibleDescription(Builder), "CH4: carbon bonded to four hydrogens; completed");
}

}  // namespace
