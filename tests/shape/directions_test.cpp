// Rounding, the placement directions, PlaceNeighbour and the neighbour
// dispatcher's decision rows.
#include "shape/directions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shape/model_atom.h"

namespace {

// A half goes towards minus infinity, not away from zero: 2.5 gives 2 but -2.5 gives -3. The rows
// agree with ceil(v - 0.5); std::round would turn 2.5 into 3.
TEST(RoundToPixel, RoundsHalvesDown) {
  struct TCase {
    double V;
    int32_t Expected;
  };
  const TCase cases[] = {{2.6, 3},   {2.5, 2},   {-2.5, -3}, {0.0, 0},    {0.5, 0},    {0.51, 1},
                         {-0.5, -1}, {23.0, 23}, {7.68, 8},  {21.68, 22}, {24.498, 24}};
  for (const auto& c : cases) EXPECT_EQ(RoundToPixel(c.V), c.Expected) << "v = " << c.V;
}

// For unit vectors this is the cosine of the angle between them, and for a vector with itself its
// squared length.
double Dot(const TDirection& a, const TDirection& b) {
  return a.Dx * b.Dx + a.Dy * b.Dy + a.Dz * b.Dz;
}

TEST(Directions, AreUnitVectorsWithTrueOpposites) {
  for (int32_t k = 1; k <= kDirectionCount; ++k) {
    const TDirection& d = Direction(k);
    EXPECT_NEAR(Dot(d, d), 1.0, 1e-12) << "k = " << k;
    // Opposite is used as an index next, so its range is settled first.
    ASSERT_GE(d.Opposite, 1);
    ASSERT_LE(d.Opposite, kDirectionCount);
    const TDirection& o = Direction(d.Opposite);
    // Opposites come in pairs: going there and back has to end at k. The components are compared
    // exactly, without a tolerance, as a zero equals its negative.
    EXPECT_EQ(o.Opposite, k) << "k = " << k;
    EXPECT_EQ(o.Dx, -d.Dx) << "k = " << k;
    EXPECT_EQ(o.Dy, -d.Dy) << "k = " << k;
    EXPECT_EQ(o.Dz, -d.Dz) << "k = " << k;
  }
}

TEST(Directions, MatchTheirDescription) {
  // (k, dx, dy, dz) from the angles 60, 19.5, 30 and 54.75 degrees.
  struct TCase {
    int32_t K;
    double Dx, Dy, Dz;
  };
  // Cosine and sine of 19.5 degrees, then of 54.75 degrees; 0.866 and 0.5 in the rows are those of
  // 30 degrees.
  const double c19 = 0.9426414910921784, s19 = 0.3338068592337709;
  const double c54 = 0.5771451900372336, s54 = 0.8166415551616789;
  // Samples from each group of directions. In row 17 the 19.5 degree cosine is split over x and z
  // by 0.5 and 0.866, whose squares add up to 1, so the vector keeps unit length.
  const TCase cases[] = {
      {1, -1, 0, 0},
      {2, 0, -1, 0},
      {3, -0.5, -0.8660254037844386, 0},
      {8, 0.5, -0.8660254037844386, 0},
      {9, -s19, -c19, 0},
      {16, c19, s19, 0},
      {17, -c19 * 0.5, -s19, c19 * 0.8660254037844386},
      {24, c19 * 0.5, s19, -c19 * 0.8660254037844386},
      {25, -s19, -c19 * 0.5, c19 * 0.8660254037844386},
      {32, s19, c19 * 0.5, -c19 * 0.8660254037844386},
      {33, 0, c54, s54},
      {36, -c54, 0, -s54},
      {40, 0, -c54, -s54},
      {41, -0.8660254037844386, -0.5, 0},
      {44, 0.8660254037844386, 0.5, 0},
  };
  for (const auto& c : cases) {
    const TDirection& d = Direction(c.K);
    EXPECT_NEAR(d.Dx, c.Dx, 1e-12) << "k = " << c.K;
    EXPECT_NEAR(d.Dy, c.Dy, 1e-12) << "k = " << c.K;
    EXPECT_NEAR(d.Dz, c.Dz, 1e-12) << "k = " << c.K;
  }
}

TEST(Directions, TetrahedralAndTrigonalSetsHaveTheirAngles) {
  struct TCase {
    std::vector<int32_t> Set;
    double Degrees;
  };
  // Each set lists directions that can surround one atom together, with the angle expected between
  // any two of them.
  const TCase cases[] = {
      {{2, 16, 21, 22}, 109.47}, {{1, 10, 31, 32}, 109.47}, {{1, 12, 27, 28}, 109.47},
      {{5, 9, 29, 30}, 109.47},  {{5, 11, 25, 26}, 109.47}, {{6, 13, 19, 20}, 109.47},
      {{3, 4, 5}, 120.0},        {{2, 42, 44}, 120.0},      {{6, 41, 43}, 120.0},
      {{1, 7, 8}, 120.0},
  };
  for (const auto& c : cases)
    for (size_t i = 0; i < c.Set.size(); ++i)
      for (size_t j = i + 1; j < c.Set.size(); ++j) {
        // Directions 2 and 16 have the product -0.3338, which is 109.5 degrees. The tolerance of
        // 0.1 is needed because the table is built from 19.5 degrees and not from the exact
        // tetrahedral angle.
        const double deg = std::acos(Dot(Direction(c.Set[i]), Direction(c.Set[j]))) * 180.0 / M_PI;
        EXPECT_NEAR(deg, c.Degrees, 0.1) << c.Set[i] << " and " << c.Set[j];
      }
}

TEST(PlaceNeighbour, MovesTheNeighbourAndMarksBothAtoms) {
  TList centre, neighbour;
  centre.X = 100;
  centre.Y = 200;
  // Not zero, so that a neighbour which failed to take its depth from the centre would be noticed.
  centre.Z = 7;
  // Values the placement cannot produce here, so a coordinate left unwritten shows up.
  neighbour.X = neighbour.Y = neighbour.Z = -50;
  PlaceNeighbour(centre, neighbour, 23.0f, 16);
  EXPECT_EQ(neighbour.X, 122);  // 23 cos 19.5 = 21.68
  EXPECT_EQ(neighbour.Y, 208);  // 23 sin 19.5 = 7.68
  EXPECT_EQ(neighbour.Z, 7);    // no depth component: the centre's
  EXPECT_TRUE(centre.IsOccupied(16));
  // 13 is the opposite of 16: seen from the neighbour, the bond leads back to the centre.
  EXPECT_TRUE(neighbour.IsOccupied(13));
  EXPECT_EQ(centre.Placed, 1);
  EXPECT_EQ(neighbour.Placed, 1);
  // Nothing but the one direction may be marked on either atom, since a stray mark would block a
  // later placement.
  for (int32_t k = 1; k <= kDirectionCount; ++k) {
    EXPECT_EQ(centre.IsOccupied(k), k == 16) << k;
    EXPECT_EQ(neighbour.IsOccupied(k), k == 13) << k;
  }
}

// Halves are the hard case. Length 9 along a component of -0.5 gives -4.5, which RoundToPixel
// alone takes to -5, while the opposite +4.5 goes to 4. Both neighbours still have to lie equally
// far from the centre.
TEST(PlaceNeighbour, OppositePlacementsMirrorExactly) {
  for (int32_t length = 8; length <= 72; ++length)
    for (int32_t k = 1; k <= kDirectionCount; ++k) {
      TList centre, a, b;
      centre.X = 300;
      centre.Y = 200;
      centre.Z = 3;
      PlaceNeighbour(centre, a, static_cast<float>(length), k);
      PlaceNeighbour(centre, b, static_cast<float>(length), Direction(k).Opposite);
      EXPECT_EQ(a.X - centre.X, centre.X - b.X) << "k " << k << " length " << length;
      EXPECT_EQ(a.Y - centre.Y, centre.Y - b.Y) << "k " << k << " length " << length;
      EXPECT_EQ(a.Z - centre.Z, centre.Z - b.Z) << "k " << k << " length " << length;
      // Rounding moves each axis by about half a pixel at most, so the length is off by no more
      // than about 0.87, the root of three quarters.
      const double dx = a.X - centre.X, dy = a.Y - centre.Y, dz = a.Z - centre.Z;
      EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), length, 1.0)
          << "k " << k << " length " << length;
    }
}

// Directions already taken around an atom -> the next child's direction.
struct TDecision {
  // The number of domains selects the group of rows: 2 for a straight line, 3 for trigonal, 4 for
  // tetrahedral. Other values place nothing.
  int32_t Domains;
  std::vector<int32_t> Taken;
  int32_t Expected;  // 0: not placed
};

// The rows have no names of their own, so this text is what identifies a failing one.
void PrintTo(const TDecision& c, std::ostream* os) {
  *os << "domains " << c.Domains << ", taken";
  for (int32_t k : c.Taken) *os << " " << k;
}

class NextChildDirectionTest : public ::testing::TestWithParam<TDecision> {};

TEST_P(NextChildDirectionTest, FollowsTheRowOfTheLowestTakenDirection) {
  const TDecision& c = GetParam();
  TList atom;
  // Only marks the directions; no neighbour is placed, so the answer depends on the marks and the
  // domains alone.
  for (int32_t k : c.Taken) atom.Occupy(k);
  EXPECT_EQ(NextChildDirection(atom, c.Domains), c.Expected);
}

// A row reads domains, taken, expected. The trigonal rows starting from 1 show a complete run: 1
// taken gives 7, then 1 and 7 give 8, and with all three taken the answer is 0. These are the
// directions 1, 7, 8 that the angle test above finds 120 degrees apart.
INSTANTIATE_TEST_SUITE_P(
    Rows, NextChildDirectionTest,
    ::testing::Values(
        // Nothing taken yet.
        TDecision{2, {}, 1}, TDecision{3, {}, 5}, TDecision{4, {}, 2},
        // Straight line: the opposite, whatever else is taken.
        TDecision{2, {44}, 41}, TDecision{2, {1}, 5}, TDecision{2, {1, 5}, 5},
        TDecision{2, {17}, 24}, TDecision{2, {33}, 40},
        // Trigonal: first free of the row.
        TDecision{3, {4}, 3}, TDecision{3, {3, 4}, 5}, TDecision{3, {1}, 7},
        TDecision{3, {1, 7}, 8}, TDecision{3, {1, 7, 8}, 0}, TDecision{3, {2}, 42},
        TDecision{3, {6, 41}, 43}, TDecision{3, {18}, 17}, TDecision{3, {17, 18}, 8},
        TDecision{3, {8, 17, 18}, 1}, TDecision{3, {25}, 26}, TDecision{3, {25, 26}, 7},
        TDecision{3, {39}, 40}, TDecision{3, {41}, 6}, TDecision{3, {44}, 2},
        // Tetrahedral, plain lists.
        TDecision{4, {13}, 6}, TDecision{4, {3}, 4}, TDecision{4, {3, 4}, 37},
        TDecision{4, {3, 4, 37}, 38}, TDecision{4, {3, 4, 37, 38}, 0}, TDecision{4, {7}, 8},
        TDecision{4, {8}, 7}, TDecision{4, {9}, 5}, TDecision{4, {17}, 6}, TDecision{4, {35}, 34},
        TDecision{4, {39}, 40}, TDecision{4, {39, 40}, 42}, TDecision{4, {41}, 33},
        TDecision{4, {44}, 39},
        // Tetrahedral, two groups: B unless some of A is taken.
        TDecision{4, {6, 13}, 19}, TDecision{4, {6, 13, 19}, 20}, TDecision{4, {6, 13, 19, 20}, 0},
        TDecision{4, {6, 17}, 14}, TDecision{4, {6, 14, 17, 18}, 0}, TDecision{4, {5}, 11},
        TDecision{4, {5, 11}, 25}, TDecision{4, {5, 11, 25}, 26}, TDecision{4, {1}, 12},
        TDecision{4, {1, 31}, 10}, TDecision{4, {2}, 16}, TDecision{4, {2, 16}, 21},
        TDecision{4, {2, 16, 21}, 22}, TDecision{4, {2, 23}, 15}, TDecision{4, {33}, 34},
        TDecision{4, {33, 38}, 36}, TDecision{4, {34}, 33}, TDecision{4, {34, 40}, 35},
        // One domain or more than four: nothing.
        TDecision{1, {}, 0}, TDecision{1, {5}, 0}, TDecision{5, {5}, 0}, TDecision{0, {}, 0}));

}  // namespace
