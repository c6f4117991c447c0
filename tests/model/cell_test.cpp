// An atom's cell: the sides and their facing sides, the bond line a drop
// draws between two cells, the dot places and the reach of a line's end.
#include "model/cell.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <utility>

namespace {

TEST(CellTest, EveryBondLineJoinsTheMiddlesOfTwoFacingEdges) {
  for (int32_t side = 0; side < kSideCount; ++side) {
    SCOPED_TRACE(side);
    const int32_t facing = FacingSide(side);
    EXPECT_NE(facing, side);
    EXPECT_EQ(FacingSide(facing), side);
    const TCellOffset n = NeighbourOffset(side), back = NeighbourOffset(facing);
    EXPECT_EQ(n.X + back.X, 0);
    EXPECT_EQ(n.Y + back.Y, 0);
    // The line runs across the gap from this cell's edge to the neighbour's.
    TAtom here(0, 0, ELEMENT_C), there(n.X, n.Y, ELEMENT_C);
    const TCellOffset from = SideMiddle(side), to = BondLineFarEnd(side);
    EXPECT_EQ(to.X, n.X + SideMiddle(facing).X);
    EXPECT_EQ(to.Y, n.Y + SideMiddle(facing).Y);
    EXPECT_EQ(std::abs(to.X - from.X) + std::abs(to.Y - from.Y), kGridStep - kCellSize);
    EXPECT_TRUE(LineEndReaches(here, from.X, from.Y));
    EXPECT_TRUE(LineEndReaches(there, to.X, to.Y));
    EXPECT_FALSE(LineEndReaches(here, to.X, to.Y));
    EXPECT_FALSE(LineEndReaches(there, from.X, from.Y));
  }
}

TEST(CellTest, SidesOwnTheirTwoDotPlaces) {
  TAtom a(0, 0, ELEMENT_C);
  for (int32_t side = 0; side < kSideCount; ++side) {
    SetSideBlocked(a, side, true);
    EXPECT_FALSE(SideFree(a, side));
    for (int32_t other = 0; other < kSideCount; ++other) {
      if (other != side) {
        EXPECT_TRUE(SideFree(a, other)) << side << " " << other;
      }
    }
    EXPECT_EQ(a.DotBlocked[side], 1);
    EXPECT_EQ(a.DotBlocked[side + kSideCount], 1);
    SetSideBlocked(a, side, false);
    EXPECT_TRUE(SideFree(a, side));
  }
  // Each place's 3 x 3 dot lies inside the cell, nearer its side's edge
  // than the opposite one, and no two places overlap.
  std::set<std::pair<int32_t, int32_t>> seen;
  for (int32_t place = 0; place < kDotPlaces; ++place) {
    const TCellOffset d = DotPlace(place);
    EXPECT_EQ(DotPlace(place + kDotPlaces), d);
    EXPECT_TRUE(seen.insert({d.X, d.Y}).second) << place;
    EXPECT_GE(d.X, 0);
    EXPECT_GE(d.Y, 0);
    EXPECT_LE(d.X + 3, kCellSize);
    EXPECT_LE(d.Y + 3, kCellSize);
    const TCellOffset edge = SideMiddle(place % kSideCount);
    const TCellOffset far = SideMiddle(FacingSide(place % kSideCount));
    const int32_t toEdge = std::abs(d.X + 1 - edge.X) + std::abs(d.Y + 1 - edge.Y);
    const int32_t toFar = std::abs(d.X + 1 - far.X) + std::abs(d.Y + 1 - far.Y);
    EXPECT_LT(toEdge, toFar) << place;
  }
}

TEST(CellTest, ReachesStopAtTheirEdges) {
  const TAtom a(100, 200, ELEMENT_O);
  EXPECT_TRUE(CellHolds(a, 101, 201));
  EXPECT_TRUE(CellHolds(a, 119, 219));
  EXPECT_FALSE(CellHolds(a, 100, 210));
  EXPECT_FALSE(CellHolds(a, 120, 210));
  EXPECT_TRUE(InDropReach(a, 129, 229));
  EXPECT_FALSE(InDropReach(a, 130, 229));
  EXPECT_FALSE(InDropReach(a, 100, 229));
  EXPECT_TRUE(LineEndReaches(a, 110 + kLineEndReach - 1, 210));
  EXPECT_FALSE(LineEndReaches(a, 110 + kLineEndReach, 210));
  // A file may put a cell and a line's end at the two ends of the range.
  const TAtom far(INT32_MAX - kCellSize, INT32_MIN, ELEMENT_O);
  EXPECT_FALSE(LineEndReaches(far, INT32_MIN, INT32_MAX));
  EXPECT_TRUE(LineEndReaches(far, INT32_MAX - kCellSize / 2, INT32_MIN + kCellSize / 2));
}

TEST(CellTest, AHydrogenWrittenBesideItsPartnerIsHalfAGridStepRight) {
  const TAtom c(60, 90, ELEMENT_C);
  const TAtom h(60 + kGridStep / 2, 90, ELEMENT_H), below(60, 90 + kGridStep, ELEMENT_H);
  EXPECT_TRUE(WrittenBeside(h, c));
  EXPECT_FALSE(WrittenBeside(c, h));
  EXPECT_FALSE(WrittenBeside(below, c));
}

}  // namespace
