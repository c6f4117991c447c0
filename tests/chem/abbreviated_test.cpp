// Abbreviate H's changes the drawing only: molecules built with the
// student's drops, their hydrogens abbreviated, saved and opened again,
// are the same molecule to every reader of the bonds (the RDKit molecule
// behind the checker and the exports, the formal charges, the bonds the
// 3-D model is built from), even where the line Abbreviate H's takes away
// was a double or triple bond.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "chem/chem_molecule.h"
#include "files/document.h"
#include "model/connectivity.h"
#include "resources/commands.h"
#include "tests/chem/chem_builder.h"
#include "tests/files/temp_folder.h"
#include "tests/shape/drop_builds.h"

void PrintTo(const TBond& b, std::ostream* os) {
  *os << b.A << (b.Order == 1 ? "-" : b.Order == 2 ? "=" : b.Order == 3 ? "#" : "?") << b.B;
}

namespace {

struct TCase {
  const char* Name;
  int Step;              // the organic lesson whose atoms are used; 0: the elements below
  const char* Elements;  // C H O N, one letter an atom, for Step 0
  const char* Recipe;    // see TChemBuilder::Run
  const char* Smiles;    // the textbook molecule
};

void PrintTo(const TCase& c, std::ostream* os) { *os << c.Name; }

// Where a multiple bond leaves an atom with hydrogens to the right, the
// line Abbreviate H's takes away is that bond's: the carbon dropped onto
// the first goes to its left, so ethene's left carbon has the double bond
// on its right.
const TCase kCases[] = {
    {"ethene", 5, "", "p0 1>0 0=1 H", "C=C"},
    {"ethyne", 8, "", "p0 1>0 0=1 0=1 H", "C#C"},
    {"propene", 6, "", "p0 1>0 2>1 0=1 H", "C=CC"},
    // The CH end on the left of the triple bond.
    {"propyne", 9, "", "p0 1>0 2>0 0=1 0=1 H", "C#CC"},
    // The oxygen on the right of the carbonyl carbon, which has a hydrogen.
    {"acetaldehyde", 0, "CCOHHHH", "p0 1>0 2>0 0=2 H", "CC=O"},
    {"formaldehyde", 0, "COHH", "p1 0>1 0=1 H", "C=O"},
    {"acetic acid", 21, "", "p0 1>0 2>1 3>1 1=2 H", "CC(=O)O"},
    {"hydrogen cyanide", 0, "HCN", "p1 0>1 2>1 1=2 1=2", "C#N"},
    {"ethane", 2, "", "p0 1>0 H", "CC"},
    // The methyl groups above and below the double bond. For cis, both
    // above: the two methyl carbons are neighbours, so the second has room
    // for its third hydrogen only once Abbreviate H's has freed a side.
    {"trans-2-butene", 0, "CCCCHHHHHHHH", "p0 1>0 0=1 4>1 5>0 2>1 6>2 7>2 8>2 3>0 9>3 10>3 11>3",
     "C/C=C/C"},
    {"cis-2-butene", 0, "CCCCHHHHHHHH", "p0 1>0 0=1 5>0 3>0 6>3 7>3 8>3 A 4>1 2>1 9>2 10>2 A 11>2",
     "C/C=C\\C"},
};

int32_t ElementOf(char c) {
  switch (c) {
    case 'C':
      return ELEMENT_C;
    case 'H':
      return ELEMENT_H;
    case 'O':
      return ELEMENT_O;
    default:
      return ELEMENT_N;
  }
}

// What a reader of the structure sees.
struct TSeen {
  std::string Smiles, Key;
  std::vector<int32_t> Charges;  // Edit|Formal Charges, atom by atom
  std::vector<TBond> Bonds;      // what the 3-D model and the description are built from
};

TSeen See(const TBondStructure& s, int32_t columnX) {
  TSeen seen;
  TChemMolecule m;
  std::string why, inchi;
  EXPECT_TRUE(BuildChemMolecule(TChemSource{s, columnX}, m, why)) << why;
  seen.Smiles = m.Smiles();
  EXPECT_TRUE(m.InChI(inchi, seen.Key, why)) << why;
  seen.Charges = FormalCharges(s);
  for (const TChemAtom& a : m.Atoms()) EXPECT_EQ(a.FormalCharge, 0) << a.Symbol;
  seen.Bonds = BondsOf(s);
  std::sort(seen.Bonds.begin(), seen.Bonds.end(),
            [](const TBond& x, const TBond& y) { return x.A != y.A ? x.A < y.A : x.B < y.B; });
  return seen;
}

// The canonical SMILES without cis and trans.
std::string FlatSmiles(std::string smiles) {
  std::erase_if(smiles, [](char ch) { return ch == '/' || ch == '\\'; });
  TChemMolecule m;
  std::string why;
  EXPECT_TRUE(ParseSmiles(smiles, m, why)) << why;
  return m.Smiles();
}

void ExpectSame(const TSeen& got, const TSeen& want, const std::string& when) {
  EXPECT_EQ(got.Smiles, want.Smiles) << when;
  EXPECT_EQ(got.Key, want.Key) << when;
  EXPECT_EQ(got.Charges, want.Charges) << when;
  EXPECT_EQ(got.Bonds, want.Bonds) << when;
}

class AbbreviatedTest : public ::testing::TestWithParam<TCase> {};

TEST_P(AbbreviatedTest, SameMoleculeAbbreviatedSavedAndOpened) {
  const TCase& c = GetParam();
  TChemBuilder b(OrganicMolecules());
  if (c.Step > 0)
    b.SetUp(c.Step);
  else
    for (const char* e = c.Elements; *e; ++e) b.Supply(ElementOf(*e));
  std::string why;
  ASSERT_TRUE(b.Run(c.Recipe, why)) << why;
  ASSERT_TRUE(b.Window.Structure.Completed());
  const int32_t columnX = b.Window.ColumnX();
  const TSeen before = See(b.Window.Structure, columnX);
  TChemMolecule textbook;
  ASSERT_TRUE(ParseSmiles(c.Smiles, textbook, why)) << why;
  EXPECT_EQ(before.Smiles, textbook.Smiles());

  const size_t lines = b.Window.Structure.Bonds().size();
  b.Window.Dispatch(CM_ABBREVIATE);
  EXPECT_LT(b.Window.Structure.Bonds().size(), lines);
  ExpectSame(See(b.Window.Structure, columnX), before, "abbreviated");

  TTempFolder folder;
  TMoleculeDocument doc;
  doc.FileName = folder / "abbreviated.bnd";
  ASSERT_EQ(doc.Save(b.Window.Structure), TSaveOutcome::Written);
  TBondStructure opened;
  ASSERT_EQ(TMoleculeDocument().Open(doc.FileName, opened), TReadOutcome::Read);
  // A file keeps no column: the checker reads it without one.
  ExpectSame(See(opened, kColumnUnknown), before, "saved and opened");
}

std::string Name(const ::testing::TestParamInfo<TCase>& info) {
  std::string name = info.param.Name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Molecules, AbbreviatedTest, ::testing::ValuesIn(kCases), Name);

// Every order of drops: each molecule built in the orders a seeded
// generator picks (making room with Abbreviate H's where the lattice is
// crowded, as the warning tells the student), then abbreviated. Each
// atom's bond lines are what its electron counts leave, the rule the
// orders of the lines taken away are recovered by, and the abbreviated
// molecule is the one built.
TEST(AbbreviatedOrders, EveryBuildOrderKeepsItsBonds) {
  const TDropMolecule molecules[] = {
      Parse("ethene", "C=C"),
      Parse("ethyne", "C#C"),
      Parse("propene", "C=CC"),
      Parse("propyne", "C#CC"),
      Parse("acetaldehyde", "CC=O"),
      Parse("formaldehyde", "C=O"),
      Parse("acetic acid", "CC(=O)O"),
      Parse("hydrogen cyanide", "C#N"),
      Parse("ethane", "CC"),
      Parse("2-butene", "CC=CC"),
      Parse("butadiene", "C=CC=C"),
      Parse("acetonitrile", "CC#N"),
      Parse("methanimine", "C=N"),
      Parse("acetone", "CC(C)=O"),
      Parse("carbon dioxide", "O=C=O"),
      Parse("nitrogen", "N#N"),
      RingMolecule("benzene", 6),
      RingMolecule("cyclohexane", 60),
      RingMolecule("cyclopentane", 5),
      RingMolecule("cyclobutane", 4),
  };
  const int32_t columnX = ColumnXFor(600);
  int32_t built = 0, multipleLinesTaken = 0;
  for (const TDropMolecule& m : molecules)
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      std::mt19937 rng(seed);
      TBuild b;
      if (!b.Make(m, rng)) continue;
      ++built;
      const std::string where = m.Name + ", seed " + std::to_string(seed);
      const std::vector<int32_t> lines = BondLineCounts(b.S, BondsOf(b.S));
      for (size_t i = 0; i < lines.size(); ++i) {
        const TAtom& a = b.S.Atoms()[i];
        const TElementInfo& e = ElementInfo(a.Element);
        EXPECT_EQ(2 * lines[i],
                  e.FreeElectrons + e.ElectronsNeeded - a.FreeElectrons - a.ElectronsNeeded)
            << where << ", atom " << i;
      }
      TSeen before = See(b.S, columnX);
      TBondStructure copy;
      copy.Load(CopyList(b.S.Atoms().Owned()), CopyList(b.S.Bonds().Owned()),
                CopyList(b.S.Brackets().Owned()), b.S.LastBonded(), b.S.Completed());
      copy.AbbreviateHydrogens();
      TSeen after = See(copy, columnX);
      // A random order may draw a chain straight through a double bond, so
      // that only the hydrogens' places say cis or trans; abbreviated, they
      // sit beside their carbons and say nothing, and the configuration is
      // gone with the drawing. The molecule is the same otherwise, and a
      // configuration the abbreviated drawing does show is kept.
      if (after.Key != before.Key && after.Key.substr(0, 14) == before.Key.substr(0, 14) &&
          after.Key.find("-UHFFFAOYSA-") != std::string::npos) {
        before.Smiles = FlatSmiles(before.Smiles);
        before.Key = after.Key;
      }
      ExpectSame(after, before, where);
      for (const TBondLine& line : b.S.Bonds())
        if (line.Kind != TBondKind::Single &&
            std::find(copy.Bonds().begin(), copy.Bonds().end(), line) == copy.Bonds().end())
          ++multipleLinesTaken;
      if (HasFailure()) return;
    }
  // Most orders can be built, and many take a double or triple line away.
  EXPECT_GT(built, 400);
  EXPECT_GT(multipleLinesTaken, 50);
}

}  // namespace
