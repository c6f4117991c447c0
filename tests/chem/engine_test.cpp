// The engine beyond the lessons: half-built structures, ions, the ring
// template, Abbreviate H's, damaged records and the force field.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "chem/chem_molecule.h"
#include "model/vsepr.h"
#include "tests/chem/chem_builder.h"
#include "tests/model/structure_peer.h"

namespace {

TChemMolecule Build(const TChemBuilder& b) {
  TChemMolecule m;
  std::string why;
  EXPECT_TRUE(BuildChemMolecule(b.Source(), m, why)) << why;
  return m;
}

std::string Key(const TChemMolecule& m) {
  std::string inchi, key, why;
  EXPECT_TRUE(m.InChI(inchi, key, why)) << why;
  return key;
}

double Angle(const std::vector<TVec3>& p, int a, int centre, int b) {
  const TVec3 u{p[a].X - p[centre].X, p[a].Y - p[centre].Y, p[a].Z - p[centre].Z};
  const TVec3 v{p[b].X - p[centre].X, p[b].Y - p[centre].Y, p[b].Z - p[centre].Z};
  const double dot = u.X * v.X + u.Y * v.Y + u.Z * v.Z;
  const double lu = std::sqrt(u.X * u.X + u.Y * u.Y + u.Z * u.Z);
  const double lv = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
  return std::acos(dot / (lu * lv)) * 180 / M_PI;
}

// A half-built methanol: carbon and oxygen bonded, two hydrogens on the
// carbon, the rest still in the column.
TEST(HalfBuilt, ExportsWhatIsDrawnWithoutTheColumn) {
  TChemBuilder b;
  b.SetUp(3);  // C, 4 H, O
  std::string why;
  ASSERT_TRUE(b.Run("p0 5>0 1>0 2>0", why)) << why;
  ASSERT_FALSE(b.Window.Structure.Completed());
  const TChemMolecule m = Build(b);
  EXPECT_FALSE(m.Completed());
  ASSERT_EQ(m.Atoms().size(), 4u);
  EXPECT_EQ(m.Formula(), "CH2O");
  // The carbon and the oxygen each keep one electron for a bond.
  EXPECT_EQ(m.Smiles(), "[CH2][O]");
  EXPECT_EQ(m.Charge(), 0);
  // A file has no column x: the engine recognises the column by itself.
  const TChemSource noColumn{b.Window.Structure};
  TChemMolecule fromFile;
  ASSERT_TRUE(BuildChemMolecule(noColumn, fromFile, why)) << why;
  EXPECT_EQ(fromFile.Smiles(), m.Smiles());
}

TEST(HalfBuilt, OnlyTheColumnIsNothing) {
  TChemBuilder b;
  b.SetUp(1);
  TChemMolecule m = Build(b);
  EXPECT_TRUE(m.Atoms().empty());
  EXPECT_EQ(m.Formula(), "");
  EXPECT_EQ(m.Smiles(), "");
  std::string why;
  ASSERT_TRUE(b.Run("p0", why)) << why;
  m = Build(b);
  ASSERT_EQ(m.Atoms().size(), 1u);
  EXPECT_EQ(m.Smiles(), "[C]");
}

TEST(Ions, ChlorideAndHydroxideCarryTheirCharge) {
  TChemBuilder chloride;
  chloride.Supply(ELEMENT_CL);
  std::string why;
  ASSERT_TRUE(chloride.Run("p0 e+0", why)) << why;
  ASSERT_TRUE(chloride.Window.Structure.Completed());
  TChemMolecule m = Build(chloride);
  EXPECT_EQ(m.Smiles(), "[Cl-]");
  EXPECT_EQ(m.Formula(), "Cl -");
  EXPECT_EQ(m.Charge(), -1);
  EXPECT_EQ(m.Atoms()[0].LonePairs, 4);
  EXPECT_EQ(Key(m), "VEXZGXHMUGYJMC-UHFFFAOYSA-M");

  // Hydroxide from water's atoms less one hydrogen: the oxygen gains one.
  TChemBuilder hydroxide;
  hydroxide.Supply(ELEMENT_O);
  hydroxide.Supply(ELEMENT_H);
  ASSERT_TRUE(hydroxide.Run("p0 e+0 1>0", why)) << why;
  m = Build(hydroxide);
  EXPECT_EQ(m.Smiles(), "[OH-]");
  EXPECT_EQ(m.Atoms()[0].FormalCharge, -1);
  EXPECT_EQ(m.Atoms()[0].LonePairs, 3);
}

// Benzene from the template: the closing line has no parent link, and the
// alternating kinds make the aromatic ring.
TEST(Rings, BenzeneFromTheTemplate) {
  TChemBuilder b;
  b.Window.StartAromaticRing();
  ASSERT_EQ(b.Window.Structure.Atoms().size(), 6u);
  for (int i = 0; i < 6; ++i) b.Atoms.push_back(&b.Window.Structure.Atoms()[i]);
  for (int i = 0; i < 6; ++i) b.Supply(ELEMENT_H);
  std::string why;
  ASSERT_TRUE(b.Run("H", why)) << why;
  ASSERT_TRUE(b.Window.Structure.Completed());
  const TChemMolecule m = Build(b);
  EXPECT_EQ(m.Smiles(), "c1ccccc1");
  EXPECT_EQ(Key(m), "UHOVQNZJYSORNB-UHFFFAOYSA-N");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(m.Atoms()[i].Shape, "trigonal planar");
}

// Abbreviate H's takes the hydrogens' lines away and, on a partner's
// right side, the line there too: the links and the counters still give
// the molecule.
TEST(Abbreviated, SameMoleculeAfterAbbreviateHs) {
  const char* const recipes[][2] = {
      {"p0 1>0 2>1 1=2 H", "CC=O"},                   // acetaldehyde
      {"p1 0>1 5>1 4>1 2>5 3>2 1=4 H", "CCOC(C)=O"},  // ethyl acetate
  };
  const int steps[] = {17, 24};
  for (int k = 0; k < 2; ++k) {
    TChemBuilder b(OrganicMolecules());
    b.SetUp(steps[k]);
    std::string why;
    ASSERT_TRUE(b.Run(recipes[k][0], why)) << why;
    const std::string before = Build(b).Smiles();
    const size_t lines = b.Window.Structure.Bonds().size();
    b.Window.AbbreviateHydrogens();
    ASSERT_LT(b.Window.Structure.Bonds().size(), lines);
    const TChemMolecule after = Build(b);
    EXPECT_EQ(after.Smiles(), before) << recipes[k][1];
    TChemMolecule textbook;
    ASSERT_TRUE(ParseSmiles(recipes[k][1], textbook, why));
    EXPECT_EQ(after.Smiles(), textbook.Smiles());
  }
}

// A file may hold counters no structure can have; the engine refuses
// them rather than inventing a molecule.
TEST(Damaged, ImpossibleCountersAreRefused) {
  TChemBuilder b;
  b.SetUp(4);
  std::string why;
  ASSERT_TRUE(b.Run("p0 H", why)) << why;
  const struct { int32_t Free, Needed; } cases[] = {{-1, 0}, {0, -3}, {9, 0}, {5, 5}};
  for (const auto& c : cases) {
    TStructurePeer::Atoms(b.Window.Structure)[0]->FreeElectrons = c.Free;
    TStructurePeer::Atoms(b.Window.Structure)[0]->ElectronsNeeded = c.Needed;
    TChemMolecule m;
    EXPECT_FALSE(BuildChemMolecule(b.Source(), m, why)) << c.Free << " " << c.Needed;
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(m.Atoms().empty());
  }
}

// A carbon with five lines is no molecule RDKit accepts.
TEST(Damaged, ValenceBeyondTheElementIsRefused) {
  TChemBuilder b;
  b.SetUp(1);
  std::string why;
  ASSERT_TRUE(b.Run("p0 H", why)) << why;
  TStructurePeer::Bonds(b.Window.Structure)[0]->Kind = TBondKind::Triple;
  TChemMolecule m;
  EXPECT_FALSE(BuildChemMolecule(b.Source(), m, why));
  EXPECT_NE(why.find("not a molecule"), std::string::npos) << why;
}

// The engine names a centre's shape as the VSEPR table does, for every
// row; an atom with fewer than two neighbours has none.
TEST(Shapes, FromNeighboursAndOtherDomains) {
  for (const TVseprShape& row : VseprShapes())
    EXPECT_EQ(ShapeName(row.Bonded(), row.LonePairs), row.Name)
        << row.Bonded() << " " << row.LonePairs;
  const struct {
    int32_t Neighbours, Other;
  } none[] = {{1, 3}, {0, 4}, {1, 0}, {7, 0}, {2, 5}, {-1, 3}, {2, -1}, {INT32_MAX, 1}};
  for (const auto& c : none)
    EXPECT_EQ(ShapeName(c.Neighbours, c.Other), "") << c.Neighbours << " " << c.Other;
}

// An atom with an unpaired electron gets no shape: the electron is no
// domain (the methyl radical is planar, and a half-built atom still waits
// for its bond). Its finished neighbours keep theirs.
TEST(Shapes, NoneWithAnUnpairedElectron) {
  const struct {
    const char* Name;
    int32_t Step;
    const char* Recipe;
    std::vector<std::string> Shapes;  // per atom in molecule order
  } cases[] = {
      {"methyl radical", 17, "p0 1>0 2>0 3>0", {"", "", "", ""}},
      {"half-built ammonia", 7, "p0 1>0 2>0", {"", "", ""}},
      {"half-built methanol", 3, "p0 5>0 1>0 2>0", {"", "", "", ""}},
      {"phosphorus trichloride", 16, "p0 1>0 2>0 3>0", {"trigonal pyramidal", "", "", ""}},
      {"nitrogen", 9, "p0 1>0 0=1 0=1", {"", ""}},
  };
  for (const auto& c : cases) {
    TChemBuilder b;
    b.SetUp(c.Step);
    std::string why;
    ASSERT_TRUE(b.Run(c.Recipe, why)) << c.Name << ": " << why;
    const TChemMolecule m = Build(b);
    std::vector<std::string> shapes;
    for (const TChemAtom& a : m.Atoms()) shapes.push_back(a.Shape);
    EXPECT_EQ(shapes, c.Shapes) << c.Name;
  }
  // From a SMILES as well: the radical's carbon has none.
  TChemMolecule methyl;
  std::string why;
  ASSERT_TRUE(ParseSmiles("[CH3]", methyl, why)) << why;
  EXPECT_EQ(methyl.Atoms()[0].Shape, "");
}

// The Molfile's grid coordinates: y upwards, a 30-pixel bond 1.5 angstrom.
TEST(Molfile, GridCoordinatesAndThreeD) {
  TChemBuilder b;
  b.SetUp(4);  // water
  std::string why;
  ASSERT_TRUE(b.Run("p0 H", why)) << why;
  const TChemMolecule m = Build(b);
  const std::vector<TVec3> grid = m.GridCoordinates();
  ASSERT_EQ(grid.size(), 3u);
  // The first hydrogen sits left of the oxygen, 30 pixels away.
  EXPECT_NEAR(grid[0].X - grid[1].X, 1.5, 1e-9);
  EXPECT_NEAR(grid[0].Y - grid[1].Y, 0.0, 1e-9);
  EXPECT_NEAR(grid[0].Y, -(b.Window.Structure.Atoms()[0].Y + 10) * 0.05, 1e-9);

  const std::vector<TVec3> model = {{0, 0, 0}, {-1, 0.2, 0.5}, {1, 0.3, -0.5}};
  const std::string block = m.MolBlock(m.AtTypicalBondLengths(model), "water");
  TChemMolecule back;
  ASSERT_TRUE(ParseMolBlock(block, back, why)) << why;
  EXPECT_EQ(back.Smiles(), "O");
  const std::vector<TVec3> read = back.GridCoordinates();
  for (int h : {1, 2}) {
    const double dx = read[h].X - read[0].X, dy = read[h].Y - read[0].Y, dz = read[h].Z - read[0].Z;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 0.96, 1e-3);
  }
  EXPECT_EQ(m.MolBlock(std::vector<TVec3>(2), ""), "");
}

// MMFF94 from the ideal tetrahedral placement: the angles the lessons
// tell of.
TEST(Mmff, RelaxesWaterAmmoniaAndFormaldehyde) {
  const double t = 1 / std::sqrt(3.0);
  const std::vector<TVec3> tetra = {{t, t, t}, {-t, -t, t}, {-t, t, -t}, {t, -t, -t}};
  struct TCase {
    const char* List;
    int Step;
    const char* Recipe;
    double Low, High;  // the H-X-H angle after relaxing
  } const cases[] = {
      {"lab", 4, "p0 H", 102, 107},               // water, about 104.5
      {"lab", 7, "p0 H", 104, 110},               // ammonia, about 107
      {"organic", 16, "p0 1>0 0=1 H", 113, 120},  // formaldehyde: H-C-H below 120
  };
  for (const TCase& c : cases) {
    TChemBuilder b(std::string(c.List) == "lab" ? LabMolecules() : OrganicMolecules());
    b.SetUp(c.Step);
    std::string why;
    ASSERT_TRUE(b.Run(c.Recipe, why)) << why;
    const TChemMolecule m = Build(b);
    std::vector<TVec3> model(m.Atoms().size());
    int centre = -1;
    std::vector<int> hydrogens;
    for (size_t i = 0; i < m.Atoms().size(); ++i)
      if (m.Atoms()[i].Symbol == "H")
        hydrogens.push_back(static_cast<int>(i));
      else if (centre < 0 && m.Atoms()[i].Symbol != "O")
        centre = static_cast<int>(i);
    if (centre < 0) centre = 0;
    for (size_t i = 0, k = 0; i < m.Atoms().size(); ++i)
      if (static_cast<int>(i) != centre) model[i] = tetra[k++];
    const std::vector<TVec3> start = m.AtTypicalBondLengths(model);
    std::vector<TVec3> relaxed;
    ASSERT_TRUE(m.RelaxWithMmff(start, relaxed, why)) << why;
    ASSERT_EQ(relaxed.size(), start.size());
    const double angle = Angle(relaxed, hydrogens[0], centre, hydrogens[1]);
    EXPECT_GT(angle, c.Low) << c.List << " " << c.Step;
    EXPECT_LT(angle, c.High) << c.List << " " << c.Step;
  }
}

TEST(Mmff, RefusesAWrongCount) {
  TChemBuilder b;
  b.SetUp(4);
  std::string why;
  ASSERT_TRUE(b.Run("p0 H", why)) << why;
  std::vector<TVec3> out;
  EXPECT_FALSE(Build(b).RelaxWithMmff(std::vector<TVec3>(2), out, why));
  EXPECT_TRUE(out.empty());
}

// A damaged file can bond a hydrogen to two atoms (one child index
// changed: a ring X-H-H). RDKit takes the molecule, and its force field
// then crashes in its set-up: such a molecule never reaches it.
TEST(Mmff, RefusesAHydrogenBetweenTwoAtoms) {
  const struct {
    int Step;  // of the lab sequence
    const char* Name;
  } cases[] = {{4, "water"}, {7, "ammonia"}, {1, "methane"}};
  for (const auto& c : cases) {
    TChemBuilder b;
    b.SetUp(c.Step);
    std::string why;
    ASSERT_TRUE(b.Run("p0 H", why)) << why;
    TIArray<TAtom>& atoms = TStructurePeer::Atoms(b.Window.Structure);
    std::vector<int32_t> hydrogens;
    for (size_t i = 0; i < atoms.size(); ++i)
      if (atoms[i]->Element == ELEMENT_H && atoms[i]->Bonded) hydrogens.push_back(int32_t(i));
    ASSERT_GE(hydrogens.size(), 2u) << c.Name;
    atoms[hydrogens[0]]->Children[0] = hydrogens[1];
    TChemMolecule m;
    ASSERT_TRUE(BuildChemMolecule(b.Source(), m, why)) << c.Name << ": " << why;
    std::vector<TVec3> model(m.Atoms().size());
    for (size_t i = 0; i < model.size(); ++i)
      model[i] = {std::cos(i * 1.1), std::sin(i * 1.1), 0.1 * i};
    std::vector<TVec3> relaxed;
    why.clear();
    EXPECT_FALSE(m.RelaxWithMmff(m.AtTypicalBondLengths(model), relaxed, why)) << c.Name;
    EXPECT_EQ(why, "the force field cannot take a hydrogen bonded to more than one atom") << c.Name;
    EXPECT_TRUE(relaxed.empty()) << c.Name;
  }
}

TEST(Smiles, ReadsAndRefuses) {
  TChemMolecule m;
  std::string why;
  EXPECT_TRUE(ParseSmiles("OCC", m, why));
  EXPECT_EQ(m.Smiles(), "CCO");
  EXPECT_EQ(m.Atoms().size(), 9u);  // hydrogens explicit
  EXPECT_FALSE(ParseSmiles("C(C", m, why));
  EXPECT_FALSE(ParseSmiles("", m, why));
  EXPECT_FALSE(ParseMolBlock("not a molfile", m, why));
}

}  // namespace
