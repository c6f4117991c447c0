// Model construction: domains, the root, the five layouts, the ring tests,
// extent, centre and spin coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "shape/directions.h"
#include "shape/shape_model.h"
#include "shape_test_util.h"

namespace {

// Both values are plain integers, so the root's y is 700 / 3 = 233, with the fraction dropped.
constexpr int32_t kRight = 1000, kBottom = 700;  // root at (500, 233)

// Each test makes its own fixture, so size and spin never carry over from one test to the next.
// Indexing goes straight to the model entry without a range check, so a test whose list could come
// out short has to check the size first.
struct TModelFixture {
  TShapeModel M;
  void Build(const TIArray<TAtom>& atoms) { M.BuildModel(atoms, 0, 0, kRight, kBottom); }
  TList& operator[](int32_t i) { return *M.Model[i]; }
};

// The child stands one bond length from the centre in direction k, and the
// direction back to the centre is marked on both.
void ExpectPlaced(TShapeModel& m, int32_t centre, int32_t child, int32_t k,
                  const std::string& what) {
  // Only indexes and the direction number are passed in. Positions are read after the build, so
  // this must not be called before it.
  const TList& c = *m.Model[centre];
  const TList& a = *m.Model[child];
  SCOPED_TRACE(what + ": atom " + std::to_string(child) + " from " + std::to_string(centre) +
               " in direction " + std::to_string(k));
  EXPECT_TRUE(c.IsOccupied(k));
  // The mark on the child is looked up through the table's Opposite, not through k, because each
  // atom records directions as seen from itself.
  EXPECT_TRUE(a.IsOccupied(Direction(k).Opposite));
  const double dx = a.X - c.X, dy = a.Y - c.Y, dz = a.Z - c.Z;
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  // Coordinates are whole pixels, so the distance can't match exactly. A step of (22, 8) is 23.4
  // long against a bond length of 23, which the tolerance of 1 lets through.
  EXPECT_NEAR(length, m.BondLength(c, a), 1.0);
  const TDirection& d = Direction(k);
  // Only the offset is divided by its length, so the result is a cosine if the table's direction
  // has length 1. The limit 0.999 allows about 2.5 degrees of rounding. If both atoms stood on one
  // point, the quotient would be NaN, and the comparison would fail as it should.
  EXPECT_GT((dx * d.Dx + dy * d.Dy + dz * d.Dz) / length, 0.999);
}

TEST(BondLength, IsHalfTheSumOfTheDiameters) {
  struct TCase {
    int32_t A, B, Factor, Expected;
  };
  // The H-H row gives hydrogen a diameter of 16. With 30 for carbon, C-H is (30 + 16) / 2 = 23,
  // and 46 once the size is doubled.
  const TCase cases[] = {{ELEMENT_C, ELEMENT_H, 1, 23},  {ELEMENT_BR, ELEMENT_BR, 1, 36},
                         {ELEMENT_C, ELEMENT_H, 2, 46},  {ELEMENT_H, ELEMENT_H, 1, 16},
                         {ELEMENT_S, ELEMENT_CL, 1, 33}, {ELEMENT_F, ELEMENT_P, 1, 31},
                         {ELEMENT_O, ELEMENT_N, 2, 60}};
  for (const auto& c : cases) {
    // A new model for each row keeps the doubling of one row out of the next.
    TShapeModel m;
    if (c.Factor == 2) {
      ASSERT_TRUE(m.IncreaseSize());
    }
    TList a, b;
    a.Element = c.A;
    b.Element = c.B;
    EXPECT_EQ(m.BondLength(a, b), c.Expected) << c.A << "-" << c.B << " at size " << c.Factor;
  }
}

// ---------------------------------------------------------------- chains

struct TPlacement {
  // Centre and Child are indexes into the model, and Direction is a number for the direction
  // table. Centre is the atom nearer the root, whichever of the two was made first.
  int32_t Centre, Child, Direction;
};
// Root is the index of the atom expected at the root place. It is 1 where a hydrogen was made
// first and then got a parent. Placements need not list every bond.
struct TChainCase {
  std::string Name;
  TIArray<TAtom> (*Make)();
  int32_t Root;
  std::vector<TPlacement> Placements;
};

TIArray<TAtom> WaterAtoms() { return Water(); }
TIArray<TAtom> AmmoniaAtoms() { return Ammonia(); }
// Methane takes two defaulted parameters, and defaults are not part of a function pointer's type.
// This wrapper gives it the signature that Make needs.
TIArray<TAtom> MethaneAtoms() { return Methane(); }

// A hydrogen dropped first: the carbon dropped onto it becomes its parent.
TIArray<TAtom> MethaneHydrogenFirst() {
  TStructureMaker m;
  const int32_t h = m.Start(ELEMENT_H, 185, 135);
  // The hydrogen keeps index 0 and fills the carbon's first child slot; the carbon gets index 1.
  // The carbon's right side is then taken, so the other three hydrogens go left, top and bottom.
  const int32_t c = m.AttachAsParent(h, ELEMENT_C, TSide::Left);
  for (TSide s : {TSide::Left, TSide::Top, TSide::Bottom}) m.Attach(c, ELEMENT_H, s);
  // A member of a local object is not moved implicitly on return. The explicit move hands the
  // atoms over instead of asking for a copy.
  return std::move(m.Atoms);
}

TIArray<TAtom> HydrogenChlorideHydrogenFirst() {
  TStructureMaker m;
  const int32_t h = m.Start(ELEMENT_H, 185, 135);
  m.AttachAsParent(h, ELEMENT_CL, TSide::Left);
  return std::move(m.Atoms);
}

TIArray<TAtom> CarbonDioxideCarbonRoot() {
  TStructureMaker m;
  const int32_t c = m.Start(ELEMENT_C, 185, 135);
  // An order of 2 takes two electrons from each atom but still counts as one bond and one child
  // slot.
  m.Attach(c, ELEMENT_O, TSide::Left, 2);
  m.Attach(c, ELEMENT_O, TSide::Right, 2);
  return std::move(m.Atoms);
}

TIArray<TAtom> CarbonDioxideOxygenRoot() {
  TStructureMaker m;
  const int32_t o = m.Start(ELEMENT_O, 185, 135);
  // This makes a chain O, C, O with indexes 0, 1, 2, so the carbon has one oxygen as parent and
  // the other as child. The variant rooted at the carbon has both as children.
  const int32_t c = m.Attach(o, ELEMENT_C, TSide::Left, 2);
  m.Attach(c, ELEMENT_O, TSide::Left, 2);
  return std::move(m.Atoms);
}

// Rooted at a hydrogen: only a file can hold such a structure.
TIArray<TAtom> AmmoniaHydrogenRoot() {
  TStructureMaker m;
  const int32_t h = m.Start(ELEMENT_H, 185, 135);
  // The nitrogen's cell is to the right of the hydrogen, yet the expected direction from the root
  // is 1, which points left. The model follows the links, not the drawn sides.
  const int32_t n = m.Attach(h, ELEMENT_N, TSide::Right);
  m.Attach(n, ELEMENT_H, TSide::Right);
  m.Attach(n, ELEMENT_H, TSide::Top);
  return std::move(m.Atoms);
}

TIArray<TAtom> MethaneHydrogenRoot() {
  TStructureMaker m;
  const int32_t h = m.Start(ELEMENT_H, 185, 135);
  const int32_t c = m.Attach(h, ELEMENT_C, TSide::Right);
  for (TSide s : {TSide::Right, TSide::Top, TSide::Bottom}) m.Attach(c, ELEMENT_H, s);
  return std::move(m.Atoms);
}

// The methane of a student who dropped the carbon at (315, 165): its cell
// stands on the ring anchor, but nothing else is where a ring would be.
TIArray<TAtom> MethaneOnTheRingAnchor() { return Methane(300, 150); }

// The first three cells of the four-ring, but no fourth ring atom.
TIArray<TAtom> BentPropaneOnTheRingAnchor() {
  TStructureMaker m;
  const int32_t c0 = m.Start(ELEMENT_C, 300, 150);
  const int32_t c1 = m.Attach(c0, ELEMENT_C, TSide::Right);
  // The three carbons get the cells (300, 150), (330, 150) and (330, 180), in the same order as
  // the first three atoms of the cyclobutane template.
  const int32_t c2 = m.Attach(c1, ELEMENT_C, TSide::Bottom);
  // The bottom hydrogen lands on (300, 180), the cell where the fourth ring carbon would be. An
  // occupied cell alone must therefore not count as a ring atom.
  for (TSide s : {TSide::Left, TSide::Top, TSide::Bottom}) m.Attach(c0, ELEMENT_H, s);
  m.Attach(c1, ELEMENT_H, TSide::Top);
  m.Attach(c1, ELEMENT_H, TSide::Right);
  for (TSide s : {TSide::Left, TSide::Right, TSide::Bottom}) m.Attach(c2, ELEMENT_H, s);
  return std::move(m.Atoms);
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type. Without it a failing case would be printed as raw bytes.
void PrintTo(const TChainCase& c, std::ostream* os) { *os << c.Name; }

class ChainLayoutTest : public ::testing::TestWithParam<TChainCase> {};

TEST_P(ChainLayoutTest, PlacesEveryNeighbourInItsDirection) {
  const TChainCase& c = GetParam();
  TModelFixture f;
  f.Build(c.Make());
  // This has to be an ASSERT: the lines below index the model with Root, and going on with a
  // shorter list would read past its end.
  ASSERT_GT(f.M.Model.size(), static_cast<size_t>(c.Root));
  EXPECT_EQ(f[c.Root].X, kRight / 2) << c.Name;
  EXPECT_EQ(f[c.Root].Y, kBottom / 3) << c.Name;
  for (const auto& p : c.Placements) ExpectPlaced(f.M, p.Centre, p.Child, p.Direction, c.Name);
  // This covers the atoms that the placement list leaves out, such as the outer hydrogens of the
  // bent propane.
  for (const auto& m : f.M.Model) EXPECT_EQ(m->Placed, 1) << c.Name;
}

// The direction follows the child slot, that is, the order of attaching. Around a four-domain root
// the slots take 2, 16, 21 and 22, so water's left hydrogen, attached first, stands straight up.
// For an inner atom the set depends on the direction it was reached by: ethane's second carbon,
// reached by 2, uses 13, 19 and 20, while a carbon reached by 1 uses 11, 25 and 26. Changing the
// order of Attach calls in a builder changes these numbers.
INSTANTIATE_TEST_SUITE_P(
    Molecules, ChainLayoutTest,
    ::testing::Values(
        TChainCase{"water", WaterAtoms, 0, {{0, 1, 2}, {0, 2, 16}}},
        TChainCase{"ammonia", AmmoniaAtoms, 0, {{0, 1, 2}, {0, 2, 16}, {0, 3, 21}}},
        TChainCase{"methane", MethaneAtoms, 0, {{0, 1, 2}, {0, 2, 16}, {0, 3, 21}, {0, 4, 22}}},
        TChainCase{"methane, hydrogen first",
                   MethaneHydrogenFirst,
                   1,
                   {{1, 0, 2}, {1, 2, 16}, {1, 3, 21}, {1, 4, 22}}},
        TChainCase{
            "hydrogen chloride, hydrogen first", HydrogenChlorideHydrogenFirst, 1, {{1, 0, 1}}},
        TChainCase{
            "carbon dioxide, carbon root", CarbonDioxideCarbonRoot, 0, {{0, 1, 1}, {0, 2, 5}}},
        TChainCase{
            "carbon dioxide, oxygen root", CarbonDioxideOxygenRoot, 0, {{0, 1, 1}, {1, 2, 1}}},
        TChainCase{
            "ethane",
            Ethane,
            0,
            {{0, 1, 2}, {0, 2, 16}, {0, 3, 21}, {0, 4, 22}, {1, 5, 13}, {1, 6, 19}, {1, 7, 20}}},
        TChainCase{"ammonia from a file, hydrogen root",
                   AmmoniaHydrogenRoot,
                   0,
                   {{0, 1, 1}, {1, 2, 11}, {1, 3, 25}}},
        TChainCase{"methane from a file, hydrogen root",
                   MethaneHydrogenRoot,
                   0,
                   {{0, 1, 1}, {1, 2, 11}, {1, 3, 25}, {1, 4, 26}}},
        TChainCase{"methane on the ring anchor",
                   MethaneOnTheRingAnchor,
                   0,
                   {{0, 1, 2}, {0, 2, 16}, {0, 3, 21}, {0, 4, 22}}},
        TChainCase{"bent propane on the ring anchor",
                   BentPropaneOnTheRingAnchor,
                   0,
                   {{0, 1, 2}, {0, 3, 16}, {0, 4, 21}, {0, 5, 22}}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so spaces and
      // commas are dropped: "carbon dioxide, carbon root" becomes "carbondioxidecarbonroot". The
      // names must still differ after that. The cast is needed because isalnum is undefined for
      // negative char values.
      std::string name;
      for (char ch : info.param.Name)
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
      return name;
    });

TEST(ChainLayout, WaterHydrogensExactly) {
  TModelFixture f;
  f.Build(Water());
  // The bond is 23 long and y grows downwards, so the first hydrogen is at (0, -23). The second is
  // turned from it by the tetrahedral angle, whose cosine is -1/3: 23 / 3 = 7.67 gives 8 and 23 *
  // 0.943 = 21.7 gives 22. Cutting instead of rounding would give 7 and 21.
  EXPECT_EQ(f[1].X - f[0].X, 0);
  EXPECT_EQ(f[1].Y - f[0].Y, -23);
  EXPECT_EQ(f[2].X - f[0].X, 22);
  EXPECT_EQ(f[2].Y - f[0].Y, 8);
}

TEST(ChainLayout, CarbonDioxideIsStraight) {
  // The two variants reach the same shape by different paths: from the carbon root the oxygens go
  // to both sides, from the oxygen root the chain runs on to the left.
  for (auto make : {CarbonDioxideCarbonRoot, CarbonDioxideOxygenRoot}) {
    TModelFixture f;
    f.Build(make());
    EXPECT_EQ(f[0].Y, f[1].Y);
    EXPECT_EQ(f[1].Y, f[2].Y);
    EXPECT_EQ(f[0].Z, 0);
    EXPECT_EQ(f[1].Z, 0);
    EXPECT_EQ(f[2].Z, 0);
    // The middle atom has index 0 in one variant and 1 in the other, so the span is taken over all
    // three. It is two bonds of 30, from 470 to 530 or from 440 to 500.
    const int32_t lo = std::min({f[0].X, f[1].X, f[2].X});
    const int32_t hi = std::max({f[0].X, f[1].X, f[2].X});
    EXPECT_EQ(hi - lo, 60);
  }
}

TEST(BuildModel, DomainsCountNeighboursAndLonePairs) {
  struct TCase {
    std::string Name;
    TIArray<TAtom> (*Make)();
    std::vector<int32_t> Domains;
  };
  // Water's oxygen has two neighbours and two lone pairs, ammonia's nitrogen three and one, so
  // both give 4. The carbon of carbon dioxide has two neighbours and no lone pair. An atom with a
  // single neighbour is expected to give 1, and this holds for the oxygens of carbon dioxide too.
  const TCase cases[] = {
      {"water", WaterAtoms, {4, 1, 1}},
      {"ammonia", AmmoniaAtoms, {4, 1, 1, 1}},
      {"carbon dioxide", CarbonDioxideCarbonRoot, {2, 1, 1}},
      {"benzene", Benzene, {3, 3, 3, 3, 3, 3, 1, 1, 1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    TModelFixture f;
    f.Build(c.Make());
    ASSERT_EQ(f.M.Model.size(), c.Domains.size()) << c.Name;
    for (size_t i = 0; i < c.Domains.size(); ++i)
      EXPECT_EQ(f.M.Model[i]->Domains, c.Domains[i]) << c.Name << " atom " << i;
  }
}

// ---------------------------------------------------------------- rings

struct TRingCase {
  // The ring offsets belong to the atoms 0, 1, 2 and so on, which works because the ring builder
  // makes all carbons before the first hydrogen.
  std::string Name;
  TIArray<TAtom> (*Make)();
  std::vector<std::array<int32_t, 3>> Ring;  // relative to atom 0
  std::vector<TPlacement> Substituents;
};

void PrintTo(const TRingCase& c, std::ostream* os) { *os << c.Name; }

class RingLayoutTest : public ::testing::TestWithParam<TRingCase> {};

TEST_P(RingLayoutTest, GivesTheRingItsShape) {
  const TRingCase& c = GetParam();
  TModelFixture f;
  f.Build(c.Make());
  EXPECT_EQ(f[0].X, kRight / 2);
  EXPECT_EQ(f[0].Y, kBottom / 3);
  for (size_t i = 0; i < c.Ring.size(); ++i) {
    const TList& a = *f.M.Model[i];
    // Ring positions are compared exactly, unlike the substituents, so a change in how the layout
    // rounds shows up here first.
    EXPECT_EQ(a.X - f[0].X, c.Ring[i][0]) << c.Name << " ring atom " << i;
    EXPECT_EQ(a.Y - f[0].Y, c.Ring[i][1]) << c.Name << " ring atom " << i;
    EXPECT_EQ(a.Z - f[0].Z, c.Ring[i][2]) << c.Name << " ring atom " << i;
  }
  for (const auto& p : c.Substituents) ExpectPlaced(f.M, p.Centre, p.Child, p.Direction, c.Name);
}

// With a bond of 30, a slanted step in the plane is (26, 15), from 30 * cos 30 = 25.98 and 30 *
// sin 30 = 15. In cyclohexane the step from atom 1 to atom 2 is (0, 17, 24), which lifts atoms 2
// to 4 to z = 24. Cyclopentane is not symmetric: atom 4 is at x = -24 against 26 for atom 1, and
// its distance to atom 0 is about 28. Substituents are numbered ring atom by ring atom.
INSTANTIATE_TEST_SUITE_P(
    Templates, RingLayoutTest,
    ::testing::Values(
        TRingCase{"benzene",
                  Benzene,
                  {{0, 0, 0}, {26, 15, 0}, {26, 45, 0}, {0, 60, 0}, {-26, 45, 0}, {-26, 15, 0}},
                  {{0, 6, 2}, {1, 7, 43}, {2, 8, 44}, {3, 9, 6}, {4, 10, 42}, {5, 11, 41}}},
        TRingCase{"cyclohexane",
                  Cyclohexane,
                  {{0, 0, 0}, {26, 15, 0}, {26, 32, 24}, {0, 47, 24}, {-26, 32, 24}, {-26, 15, 0}},
                  {{0, 6, 39},
                   {0, 7, 40},
                   {1, 8, 19},
                   {1, 9, 20},
                   {2, 10, 23},
                   {2, 11, 24},
                   {3, 12, 33},
                   {3, 13, 34},
                   {4, 14, 21},
                   {4, 15, 22},
                   {5, 16, 17},
                   {5, 17, 18}}},
        TRingCase{"cyclopentane",
                  Cyclopentane,
                  {{0, 0, 0}, {26, 15, 0}, {16, 29, 24}, {-14, 29, 24}, {-24, 15, 0}},
                  {{0, 5, 39},
                   {0, 6, 40},
                   {1, 7, 19},
                   {1, 8, 20},
                   {2, 9, 23},
                   {2, 10, 24},
                   {3, 11, 21},
                   {3, 12, 22},
                   {4, 13, 17},
                   {4, 14, 18}}},
        TRingCase{"cyclobutane",
                  Cyclobutane,
                  {{0, 0, 0}, {30, 0, 0}, {30, 30, 0}, {0, 30, 0}},
                  {{0, 4, 25},
                   {0, 5, 26},
                   {1, 6, 27},
                   {1, 7, 28},
                   {2, 8, 31},
                   {2, 9, 32},
                   {3, 10, 29},
                   {3, 11, 30}}}),
    [](const auto& info) { return info.param.Name; });

TEST(RingLayout, SubstituentsOfTheFlatRingPointOutwards) {
  TModelFixture f;
  f.Build(Benzene());
  // The flat ring is 60 high at normal size and atom 0 is its top, so the centre is 30 below it.
  const double cx = f[0].X, cy = f[0].Y + 30;  // the ring centre
  for (int32_t i = 0; i < 6; ++i) {
    const TList& c = f[i];
    const TList& h = f[6 + i];
    // This is the dot product of the bond to the hydrogen and the line from the ring centre to the
    // carbon. For the top atom it is (-23) * (-30) = 690; a hydrogen pointing inwards would make
    // it negative.
    const double out = (h.X - c.X) * (c.X - cx) + (h.Y - c.Y) * (c.Y - cy);
    EXPECT_GT(out, 0) << "ring atom " << i;
  }
}

TEST(RingLayout, AMissingSubstituentMovesNothingElse) {
  TStructureMaker m;
  m.Ring(60, false);
  // Ring atom 1 keeps one free side: its second substituent slot stays -1.
  const TSide sides[6][2] = {{TSide::Right, TSide::Top},    {TSide::Right, TSide::Top},
                             {TSide::Right, TSide::Bottom}, {TSide::Left, TSide::Bottom},
                             {TSide::Left, TSide::Bottom},  {TSide::Top, TSide::Left}};
  // The sides come in the same order as in the cyclohexane template, so both models number their
  // hydrogens alike up to index 8. Ring atom 1 gets only its first hydrogen, index 8, and the full
  // model has one more at index 9.
  for (int32_t k = 0; k < 6; ++k)
    for (int32_t s = 0; s < (k == 1 ? 1 : 2); ++s) m.Attach(k, ELEMENT_H, sides[k][s]);
  TModelFixture partial, full;
  partial.Build(m.Atoms);
  full.Build(Cyclohexane());
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(partial[i].X, full[i].X) << i;
    EXPECT_EQ(partial[i].Y, full[i].Y) << i;
    EXPECT_EQ(partial[i].Z, full[i].Z) << i;
  }
  ExpectPlaced(partial.M, 1, 8, 19, "the remaining substituent");
  // The direction of the absent hydrogen must stay free on the carbon, not be marked along with
  // its partner.
  EXPECT_FALSE(partial[1].IsOccupied(20));
  // Every other substituent is where the full ring has it (one index lower).
  for (int32_t i = 9; i < static_cast<int32_t>(partial.M.Model.size()); ++i) {
    EXPECT_EQ(partial[i].X, full[i + 1].X) << i;
    EXPECT_EQ(partial[i].Y, full[i + 1].Y) << i;
    EXPECT_EQ(partial[i].Z, full[i + 1].Z) << i;
  }
}

TEST(RingTests, PassOnlyOnTheTemplateCells) {
  struct TCase {
    std::string Name;
    TIArray<TAtom> (*Make)();
    bool Six, Five, Four;
  };
  // Benzene and cyclohexane share the same six cells, so both pass the six-ring test. The
  // cyclopentane cells are the same set without the bottom one, so the five-ring test must turn
  // down benzene although benzene fills all five. The two molecules on the anchor have the right
  // start but no complete ring.
  const TCase cases[] = {
      {"benzene", Benzene, true, false, false},
      {"cyclohexane", Cyclohexane, true, false, false},
      {"cyclopentane", Cyclopentane, false, true, false},
      {"cyclobutane", Cyclobutane, false, false, true},
      {"methane on the ring anchor", MethaneOnTheRingAnchor, false, false, false},
      {"bent propane on the ring anchor", BentPropaneOnTheRingAnchor, false, false, false},
      {"water", WaterAtoms, false, false, false},
  };
  for (const auto& c : cases) {
    TModelFixture f;
    f.Build(c.Make());
    EXPECT_EQ(f.M.SixRingTest(), c.Six) << c.Name;
    EXPECT_EQ(f.M.FiveRingTest(), c.Five) << c.Name;
    EXPECT_EQ(f.M.FourRingTest(), c.Four) << c.Name;
  }
}

TEST(RingTests, RingAtomsAloneAreNoRing) {
  // The three first cells of the cyclopentane and nothing more.
  TStructureMaker m;
  m.Ring(5, false);
  m.Atoms.resize(3);
  // Atom 2 was linked to atom 3, which the resize has just removed. Clearing the link leaves a
  // plain chain of three, so the result depends on the absent ring atoms and not on a link past
  // the end.
  m[2].Children[0] = -1;
  TModelFixture f;
  f.Build(m.Atoms);
  EXPECT_FALSE(f.M.FiveRingTest());
  // The six-ring template starts with the same three cells, so this fragment is a fair trial for
  // both tests.
  EXPECT_FALSE(f.M.SixRingTest());
}

TEST(RingTests, ADoubledSizeKeepsTheLayout) {
  TModelFixture f;
  // The size has to be set before the build, because the build works out the positions from the
  // bond length. The atoms' cells stay on the 30-pixel lattice, so the ring must still be
  // recognised while its offsets double from (26, 15) to (52, 30).
  ASSERT_TRUE(f.M.IncreaseSize());
  f.Build(Benzene());
  EXPECT_EQ(f[1].X - f[0].X, 52);
  EXPECT_EQ(f[1].Y - f[0].Y, 30);
  EXPECT_EQ(f[3].X - f[0].X, 0);
  EXPECT_EQ(f[3].Y - f[0].Y, 120);
}

// ---------------------------------------------------------------- extent, centre, spin

TEST(BuildModel, OneAtomStandsAtTheRootPlace) {
  TStructureMaker m;
  m.Start(ELEMENT_C, 40, 60);
  TModelFixture f;
  f.Build(m.Atoms);
  const TList& a = f[0];
  EXPECT_EQ(a.X, 500);
  EXPECT_EQ(a.Y, 233);
  EXPECT_EQ(a.Z, 0);
  // With one atom the extent shrinks to a point, and the centre is the atom itself.
  EXPECT_EQ(f.M.MinX, 500);
  EXPECT_EQ(f.M.MaxX, 500);
  EXPECT_EQ(f.M.MinY, 233);
  EXPECT_EQ(f.M.MaxY, 233);
  EXPECT_EQ(f.M.CentreX, 500);
  EXPECT_EQ(f.M.CentreY, 233);
  EXPECT_EQ(a.Distance, 0.0f);
  EXPECT_EQ(a.YawRadius, 0.0f);
  EXPECT_EQ(a.PitchRadius, 0.0f);
  // At radius 0 the position gives no angle, so a fixed quarter turn is expected. A plain atan2(0,
  // 0) would give 0 instead.
  EXPECT_EQ(a.YawAngle, static_cast<float>(std::numbers::pi / 2));
  EXPECT_EQ(a.PitchAngle, static_cast<float>(std::numbers::pi / 2));
}

TEST(BuildModel, AtomsNoLayoutReachesKeepTheirCellCentre) {
  // Two roots: the second is not the root that is placed.
  TStructureMaker m;
  m.Start(ELEMENT_O, 40, 60);
  m.Start(ELEMENT_H, 100, 90);
  TModelFixture f;
  f.Build(m.Atoms);
  // The cell corner is (100, 90), and 8 is added to each coordinate, half of the hydrogen diameter
  // of 16.
  EXPECT_EQ(f[1].X, 108);
  EXPECT_EQ(f[1].Y, 98);
  EXPECT_EQ(f[1].Placed, 0);
}

TEST(BuildModel, ExtentIsWidenedAndCentred) {
  struct TCase {
    std::string Name;
    TIArray<TAtom> (*Make)();
    TBox Rect;
    int32_t MinX, MaxX, MinY, MaxY, CentreX, CentreY;
  };
  // The shorter extent grows on each side by the full difference between the two. Water spans 22
  // in x and 31 in y, so 31 - 22 = 9 turns 500..522 into 491..531. The centre is the integer mean
  // after widening: (491 + 531) / 2 = 511 and (210 + 241) / 2 = 225.
  const TCase cases[] = {
      // Cl at (500, 233), H 24 to its left: the y extent gets 24 on each side.
      {"hydrogen chloride",
       HydrogenChlorideHydrogenFirst,
       {0, 0, 1000, 700},
       476,
       500,
       209,
       257,
       488,
       233},
      // O at (500, 233), H at (500, 210) and (522, 241): x widened by 9 a side.
      {"water", WaterAtoms, {0, 0, 1000, 700}, 491, 531, 210, 241, 511, 225},
      // The same at the origin: the centre is cut towards zero.
      {"water at the origin", WaterAtoms, {0, 0, 0, 0}, -9, 31, -23, 8, 11, -7},
  };
  for (const auto& c : cases) {
    TShapeModel m;
    // The rectangle goes in as four numbers and must be readable again from BuildRect. An empty
    // one puts the root at (0, 0), the way to get negative coordinates here.
    m.BuildModel(c.Make(), c.Rect.Left, c.Rect.Top, c.Rect.Right, c.Rect.Bottom);
    EXPECT_EQ(m.MinX, c.MinX) << c.Name;
    EXPECT_EQ(m.MaxX, c.MaxX) << c.Name;
    EXPECT_EQ(m.MinY, c.MinY) << c.Name;
    EXPECT_EQ(m.MaxY, c.MaxY) << c.Name;
    EXPECT_EQ(m.CentreX, c.CentreX) << c.Name;
    EXPECT_EQ(m.CentreY, c.CentreY) << c.Name;
    EXPECT_EQ(m.BuildRect, c.Rect) << c.Name;
  }
}

TEST(BuildModel, SpinCoordinatesDescribeEveryAtom) {
  for (auto make :
       {MethaneAtoms, AmmoniaAtoms, Ethane, Benzene, Cyclohexane, Cyclopentane, Cyclobutane}) {
    TModelFixture f;
    f.Build(make());
    const TShapeModel& m = f.M;
    for (size_t i = 0; i < m.Model.size(); ++i) {
      const TList& a = *m.Model[i];
      SCOPED_TRACE("atom " + std::to_string(i) + " of " + std::to_string(m.Model.size()));
      // Everything is measured from the model's centre, not from the root atom.
      const double dx = a.X - m.CentreX, dy = a.Y - m.CentreY, dz = a.Z - m.CentreZ;
      EXPECT_NEAR(a.Distance, std::sqrt(dx * dx + dy * dy + dz * dz), 1e-3);
      // Yaw turns in the x-z plane and pitch in the y-z plane, so both must give the same dz. The
      // sine carries a minus sign in both. An atom on the turning axis has radius 0 and passes
      // whatever its angle is.
      EXPECT_NEAR(a.YawRadius * std::cos(a.YawAngle), dx, 1.5);
      EXPECT_NEAR(-a.YawRadius * std::sin(a.YawAngle), dz, 1.5);
      EXPECT_NEAR(a.PitchRadius * std::cos(a.PitchAngle), dy, 1.5);
      EXPECT_NEAR(-a.PitchRadius * std::sin(a.PitchAngle), dz, 1.5);
      // The yaw angle is kept in one full turn, with 0 included and 2 pi excluded.
      EXPECT_GE(a.YawAngle, 0.0f);
      EXPECT_LT(a.YawAngle, static_cast<float>(2 * std::numbers::pi));
    }
  }
}

TEST(BuildModel, ReplacesTheModelAndResetsTheSpin) {
  TShapeModel m;
  m.BuildModel(Ethane(), 0, 0, 1000, 700);
  // The state is moved away from its starting values before the second build; otherwise the checks
  // below would pass even if nothing were reset.
  m.RotateStep(TArrow::Left);
  m.RotateStep(TArrow::Up);
  m.SpinSteps = 7;
  m.Animating = 1;
  m.TransformsEnabled = 0;
  m.BuildModel(Water(), 0, 0, 800, 600);
  EXPECT_EQ(m.Model.size(), 3u);
  EXPECT_EQ(m.AtomCopies.size(), 3u);
  EXPECT_EQ(m.YawTurns, 0.0f);
  EXPECT_EQ(m.PitchTurns, 0.0f);
  EXPECT_EQ(m.SpinSteps, 1);
  EXPECT_EQ(m.StepsPerDirection, 10);
  EXPECT_EQ(m.LastSpinYaw, 1);
  EXPECT_EQ(m.Animating, 0);
  EXPECT_EQ(m.TransformsEnabled, 1);
  // The second rectangle differs from the first, so the root shows that the new one is used: 800 /
  // 2 = 400 and 600 / 3 = 200.
  EXPECT_EQ(m.Model[0]->X, 400);
  EXPECT_EQ(m.Model[0]->Y, 200);
}

TEST(BuildModel, CopiesEveryFieldOfTheAtoms) {
  TIArray<TAtom> atoms = Water();
  // These fields get values that the water builder does not set, so a copy that skipped them would
  // differ from the source.
  atoms[1]->Links3D[2] = 5;
  atoms[2]->DotBlocked[6] = 1;
  atoms[0]->Charge = -1;
  TShapeModel m;
  m.BuildModel(atoms, 0, 0, 1000, 700);
  // The comparison comes after the layout has run, so placing the atoms must not alter the copies.
  EXPECT_TRUE(SameList(m.AtomCopies, atoms));
}

TEST(BuildModel, DamagedLinksAndElementsAreHarmless) {
  // What a damaged file could hold: links outside the list, a link to
  // itself, an unknown element and no root at all.
  TStructureMaker m;
  m.Start(ELEMENT_C, 40, 60);
  m.Start(12, 70, 60);
  m.Start(ELEMENT_H, 100, 60);
  // The parents become 2, 0 and 1000, so no atom has the -1 that marks a root. Atoms 0 and 2 also
  // name themselves as children. The build must still come to an end.
  m[0].Parent = 2;
  m[0].Children[0] = 1;
  m[0].Children[1] = 99;
  m[0].Children[2] = 0;
  m[0].BondCount = 4;
  m[1].Parent = 0;
  m[1].Children[0] = -7;
  m[1].BondCount = 2;
  m[2].Parent = 1000;
  m[2].Children[3] = 2;
  m[2].BondCount = 1;
  TShapeModel model;
  model.BuildModel(m.Atoms, 0, 0, 1000, 700);
  ASSERT_EQ(model.Model.size(), 3u);
  for (const auto& a : model.Model) {
    // Each link must be -1 or an index from 0 to 2. A link to the atom itself lies within that
    // range, so these checks don't tell whether it was removed.
    EXPECT_GE(a->Parent, -1);
    EXPECT_LT(a->Parent, 3);
    for (int32_t c : a->Children) {
      EXPECT_GE(c, -1);
      EXPECT_LT(c, 3);
    }
  }
  EXPECT_EQ(model.SizeOf(12), 0);
}

}  // namespace
