// The 3-D model's construction: rounding, the ideal angles of the usual
// molecules, bond orders from the lines, the ring tests, extent, centre,
// spin coordinates and damaged input.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "drop_builds.h"
#include "shape/directions.h"
#include "shape/shape_model.h"
#include "shape_test_util.h"

namespace {

TVec At(const TModelAtom& m) {
  return {static_cast<double>(m.X), static_cast<double>(m.Y), static_cast<double>(m.Z)};
}

TEST(RoundToPixel, RoundsHalvesDown) {
  struct TCase {
    double V;
    int32_t Expected;
  };
  const TCase cases[] = {{2.6, 3},   {2.5, 2},   {-2.5, -3}, {0.0, 0},    {0.5, 0},    {0.51, 1},
                         {-0.5, -1}, {23.0, 23}, {7.68, 8},  {21.68, 22}, {24.498, 24}};
  for (const auto& c : cases) EXPECT_EQ(RoundToPixel(c.V), c.Expected) << "v = " << c.V;
}

TEST(BondLength, IsHalfTheSumOfTheDiameters) {
  struct TCase {
    int32_t A, B, Factor, Expected;
  };
  const TCase cases[] = {{ELEMENT_C, ELEMENT_H, 1, 23},  {ELEMENT_BR, ELEMENT_BR, 1, 36},
                         {ELEMENT_C, ELEMENT_H, 2, 46},  {ELEMENT_H, ELEMENT_H, 1, 16},
                         {ELEMENT_S, ELEMENT_CL, 1, 33}, {ELEMENT_F, ELEMENT_P, 1, 31},
                         {ELEMENT_O, ELEMENT_N, 2, 60}};
  for (const auto& c : cases) {
    TShapeModel m;
    if (c.Factor == 2) {
      ASSERT_TRUE(m.IncreaseSize());
    }
    TModelAtom a, b;
    a.Element = c.A;
    b.Element = c.B;
    EXPECT_EQ(m.BondLength(a, b), c.Expected) << c.A << "-" << c.B << " at size " << c.Factor;
  }
}

// What the Angles readout shows for the molecules the lessons explain:
// the model's own angles (the lessons tell the real ones), each with its
// domains and lone pairs, in several build orders and at both sizes; the
// pixels drawn stay within 2 degrees of it.
TEST(IdealAngles, OfTheUsualMolecules) {
  struct TCase {
    const char* Name;
    const char* Notation;
    double Degrees;  // every angle, to one decimal
    int32_t Centres, LonePairs;
  };
  const TCase cases[] = {
      {"water", "O", 109.5, 1, 2},
      {"ammonia", "N", 109.5, 1, 1},
      {"methane", "C", 109.5, 1, 0},
      {"carbon dioxide", "O=C=O", 180.0, 1, 4},
      {"hydrogen cyanide", "C#N", 180.0, 1, 1},
      {"ethene", "C=C", 120.0, 2, 0},
      {"formaldehyde", "C=O", 120.0, 1, 2},
  };
  for (const auto& c : cases)
    for (uint32_t seed = 1; seed <= 4; ++seed)
      for (int32_t size = 1; size <= 2; ++size) {
        SCOPED_TRACE(std::string(c.Name) + " seed " + std::to_string(seed) + " size " +
                     std::to_string(size));
        const TDropMolecule mol = Parse(c.Name, c.Notation);
        std::mt19937 rng(seed);
        TBuild b;
        ASSERT_TRUE(b.Make(mol, rng));
        TShapeModel m;
        if (size == 2) {
          ASSERT_TRUE(m.IncreaseSize());
        }
        m.BuildModel(b.S, 0, 0, 1000, 700);
        ASSERT_FALSE(m.Angles.empty());
        std::vector<int32_t> centres;
        for (const auto& a : m.Angles) {
          EXPECT_EQ(std::round(a.Degrees * 10) / 10, c.Degrees);
          if (std::find(centres.begin(), centres.end(), a.Centre) == centres.end())
            centres.push_back(a.Centre);
          const TVec o = At(*m.EntryOf(a.Centre));
          EXPECT_NEAR(AngleBetween(At(*m.EntryOf(a.First)) - o, At(*m.EntryOf(a.Second)) - o),
                      a.Degrees, 2.0);
        }
        EXPECT_EQ(static_cast<int32_t>(centres.size()), c.Centres);
        EXPECT_EQ(static_cast<int32_t>(m.LonePairs.size()), c.LonePairs);
      }
}

// Allene's two CH2 ends lie in planes at right angles: only the bond
// lines say that both C=C bonds are double.
TEST(BondOrders, ComeFromTheBondLines) {
  const TDropMolecule allene = Parse("allene", "C=C=C");
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    std::mt19937 rng(seed);
    TBuild b;
    ASSERT_TRUE(b.Make(allene, rng));
    TShapeModel m;
    m.BuildModel(b.S, 0, 0, 1000, 700);
    // The hydrogens of each end carbon, by their bonds.
    std::vector<int32_t> ends[2];
    const int32_t c0 = b.IndexOf(b.Atom[0]), c2 = b.IndexOf(b.Atom[2]);
    for (size_t k = 0; k < allene.Bonds.size(); ++k) {
      const TMolBond& bond = allene.Bonds[k];
      if (bond.A == 0 && allene.Element[bond.B] == ELEMENT_H)
        ends[0].push_back(b.IndexOf(b.Atom[bond.B]));
      if (bond.A == 2 && allene.Element[bond.B] == ELEMENT_H)
        ends[1].push_back(b.IndexOf(b.Atom[bond.B]));
    }
    ASSERT_EQ(ends[0].size(), 2u);
    ASSERT_EQ(ends[1].size(), 2u);
    const TVec a0 = At(*m.EntryOf(c0)), a2 = At(*m.EntryOf(c2));
    const double d = Dihedral(At(*m.EntryOf(ends[0][0])), a0, a2, At(*m.EntryOf(ends[1][0])));
    // Rounding to pixels moves the short C-H bonds by a few degrees.
    EXPECT_NEAR(std::fabs(std::remainder(d, 180.0)), 90.0, 10.0) << "seed " << seed;
  }
}

TIArray<TAtom> WaterAtoms() { return Water(); }
TIArray<TAtom> MethaneAtoms() { return Methane(); }
TIArray<TAtom> AmmoniaAtoms() { return Ammonia(); }

// The methane of a student who dropped the carbon at (315, 165): its cell
// stands on the ring anchor, but nothing else is where a ring would be.
TIArray<TAtom> MethaneOnTheRingAnchor() { return Methane(300, 150); }

// The first three cells of the four-ring, but no fourth ring atom.
TIArray<TAtom> BentPropaneOnTheRingAnchor() {
  TStructureMaker m;
  const int32_t c0 = m.Start(ELEMENT_C, 300, 150);
  const int32_t c1 = m.Attach(c0, ELEMENT_C, TSide::Right);
  const int32_t c2 = m.Attach(c1, ELEMENT_C, TSide::Bottom);
  for (TSide s : {TSide::Left, TSide::Top, TSide::Bottom}) m.Attach(c0, ELEMENT_H, s);
  m.Attach(c1, ELEMENT_H, TSide::Top);
  m.Attach(c1, ELEMENT_H, TSide::Right);
  for (TSide s : {TSide::Left, TSide::Right, TSide::Bottom}) m.Attach(c2, ELEMENT_H, s);
  return std::move(m.Atoms);
}

TEST(RingTests, PassOnlyOnTheTemplateCells) {
  struct TCase {
    std::string Name;
    TIArray<TAtom> (*Make)();
    bool Six, Five, Four;
  };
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
    TShapeModel m;
    m.BuildModel(c.Make(), 0, 0, 1000, 700);
    EXPECT_EQ(m.SixRingTest(), c.Six) << c.Name;
    EXPECT_EQ(m.FiveRingTest(), c.Five) << c.Name;
    EXPECT_EQ(m.FourRingTest(), c.Four) << c.Name;
  }
}

TEST(RingTests, RingAtomsAloneAreNoRing) {
  // The three first cells of the cyclopentane and nothing more.
  TStructureMaker s;
  s.Ring(5, false);
  s.Atoms.resize(3);
  s[2].Children[0] = -1;
  TShapeModel m;
  m.BuildModel(s.Atoms, 0, 0, 1000, 700);
  EXPECT_FALSE(m.FiveRingTest());
  EXPECT_FALSE(m.SixRingTest());
}

TEST(BuildModel, OneAtomStandsAtTheCentre) {
  TStructureMaker s;
  s.Start(ELEMENT_C, 40, 60);
  TShapeModel m;
  m.BuildModel(s.Atoms, 0, 0, 1000, 700);
  const TModelAtom& a = *m.Model[0];
  EXPECT_EQ(a.X, 500);
  EXPECT_EQ(a.Y, 233);
  EXPECT_EQ(a.Z, 0);
  EXPECT_EQ(m.CentreX, 500);
  EXPECT_EQ(m.CentreY, 233);
  EXPECT_EQ(a.Distance, 0.0f);
  EXPECT_EQ(a.YawAngle, static_cast<float>(std::numbers::pi / 2));
  EXPECT_EQ(a.PitchAngle, static_cast<float>(std::numbers::pi / 2));
}

TEST(BuildModel, AtomsNoPlacementReachesKeepTheirCellCentre) {
  // Two roots: the second is not the root that is placed.
  TStructureMaker s;
  s.Start(ELEMENT_O, 40, 60);
  s.Start(ELEMENT_H, 100, 90);
  TShapeModel m;
  m.BuildModel(s.Atoms, 0, 0, 1000, 700);
  EXPECT_EQ(m.Model[1]->X, 108);
  EXPECT_EQ(m.Model[1]->Y, 98);
  EXPECT_EQ(m.Model[1]->Placed, 0);
}

TEST(BuildModel, ExtentIsSquareAroundTheModel) {
  for (auto make : {WaterAtoms, MethaneAtoms, Ethane, Benzene, Cyclopentane}) {
    TShapeModel m;
    m.BuildModel(make(), 0, 0, 1000, 700);
    int32_t minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30);
    for (const auto& a : m.Model) {
      minX = std::min(minX, a->X);
      maxX = std::max(maxX, a->X);
      minY = std::min(minY, a->Y);
      maxY = std::max(maxY, a->Y);
    }
    // The narrower side gets the whole difference on each side.
    EXPECT_LE(m.MinX, minX);
    EXPECT_GE(m.MaxX, maxX);
    EXPECT_LE(m.MinY, minY);
    EXPECT_GE(m.MaxY, maxY);
    EXPECT_TRUE((m.MinX == minX && m.MaxX == maxX) || (m.MinY == minY && m.MaxY == maxY));
    EXPECT_EQ(m.CentreX, (m.MinX + m.MaxX) / 2);
    EXPECT_EQ(m.CentreY, (m.MinY + m.MaxY) / 2);
    // Centred at a third of the height, the middle of the width.
    EXPECT_NEAR((minX + maxX) / 2.0, 500, 1.0);
    EXPECT_NEAR((minY + maxY) / 2.0, 233, 1.0);
  }
}

TEST(BuildModel, SpinCoordinatesDescribeEveryAtom) {
  for (auto make :
       {MethaneAtoms, AmmoniaAtoms, Ethane, Benzene, Cyclohexane, Cyclopentane, Cyclobutane}) {
    TShapeModel m;
    m.BuildModel(make(), 0, 0, 1000, 700);
    for (size_t i = 0; i < m.Model.size(); ++i) {
      const TModelAtom& a = *m.Model[i];
      SCOPED_TRACE("atom " + std::to_string(i) + " of " + std::to_string(m.Model.size()));
      const double dx = a.X - m.CentreX, dy = a.Y - m.CentreY, dz = a.Z - m.CentreZ;
      EXPECT_NEAR(a.Distance, std::sqrt(dx * dx + dy * dy + dz * dz), 1e-3);
      // The angles come from squared distances cut to whole pixels, so
      // only the offsets along each turn's own axis are close; the depth
      // follows from the first step.
      EXPECT_NEAR(a.YawRadius * std::cos(a.YawAngle), dx, 1.5);
      EXPECT_NEAR(a.PitchRadius * std::cos(a.PitchAngle), dy, 1.5);
    }
  }
}

TEST(BuildModel, ReplacesTheModelAndResetsTheSpin) {
  TShapeModel m;
  m.BuildModel(Ethane(), 0, 0, 1000, 700);
  m.RotateStep(TArrow::Left);
  m.RotateStep(TArrow::Up);
  m.SpinSteps = 7;
  m.Animating = 1;
  m.TransformsEnabled = 0;
  m.BuildModel(Water(), 0, 0, 800, 600);
  EXPECT_EQ(m.Model.size(), 3u);
  EXPECT_EQ(m.AtomCopies.size(), 3u);
  EXPECT_EQ(m.LonePairs.size(), 2u);
  EXPECT_EQ(m.Angles.size(), 1u);
  EXPECT_EQ(m.YawTurns, 0.0f);
  EXPECT_EQ(m.PitchTurns, 0.0f);
  EXPECT_EQ(m.SpinSteps, 1);
  EXPECT_EQ(m.LastSpinYaw, 1);
  EXPECT_EQ(m.Animating, 0);
  EXPECT_EQ(m.TransformsEnabled, 1);
}

TEST(BuildModel, CopiesEveryFieldOfTheAtoms) {
  TIArray<TAtom> atoms = Water();
  atoms[1]->Links3D[2] = 5;
  atoms[2]->DotBlocked[6] = 1;
  atoms[0]->Charge = -1;
  TShapeModel m;
  m.BuildModel(atoms, 0, 0, 1000, 700);
  EXPECT_TRUE(SameList(m.AtomCopies, atoms));
}

TEST(BuildModel, DamagedLinksAndElementsAreHarmless) {
  // What a damaged file could hold: links outside the list, a link to
  // itself, an unknown element and no root at all.
  TStructureMaker s;
  s.Start(ELEMENT_C, 40, 60);
  s.Start(12, 70, 60);
  s.Start(ELEMENT_H, 100, 60);
  s[0].Parent = 2;
  s[0].Children[0] = 1;
  s[0].Children[1] = 99;
  s[0].Children[2] = 0;
  s[0].BondCount = 4;
  s[1].Parent = 0;
  s[1].Children[0] = -7;
  s[1].BondCount = 2;
  s[2].Parent = 1000;
  s[2].Children[3] = 2;
  s[2].BondCount = 1;
  TShapeModel m;
  m.BuildModel(s.Atoms, 0, 0, 1000, 700);
  ASSERT_EQ(m.Model.size(), 3u);
  for (const auto& a : m.Model) {
    EXPECT_GE(a->Parent, -1);
    EXPECT_LT(a->Parent, 3);
    for (int32_t c : a->Children) {
      EXPECT_GE(c, -1);
      EXPECT_LT(c, 3);
    }
  }
  EXPECT_EQ(m.SizeOf(12), 0);
}

}  // namespace
