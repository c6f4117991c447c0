// The structure and its shape in words, for molecules built as the student
// builds them: each drop onto the centre, multiple bonds by the right
// button, an ion's electrons by the lesson's shift.
#include "model/describe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "structure_fixture.h"

namespace {

struct TMoleculeCase {
  const char* Name;
  int32_t Centre;                 // the atom placed first
  std::vector<int32_t> Attached;  // dropped onto the centre in turn
  int32_t Upgrades;               // right clicks on the first bond line
  int32_t Shift;                  // electrons given to the centre first
  const char* Known;              // the name the window knows, or ""
  const char* Text;
  const char* Shape;
};

const TMoleculeCase kMolecules[] = {
    {"water",
     ELEMENT_O,
     {ELEMENT_H, ELEMENT_H},
     0,
     0,
     "water",
     "Water: oxygen bonded to two hydrogens, two lone pairs on oxygen; completed",
     "bent, 109.5 degrees"},
    {"water_unnamed",
     ELEMENT_O,
     {ELEMENT_H, ELEMENT_H},
     0,
     0,
     "",
     "H2O: oxygen bonded to two hydrogens, two lone pairs on oxygen; completed",
     "bent, 109.5 degrees"},
    {"methane",
     ELEMENT_C,
     {ELEMENT_H, ELEMENT_H, ELEMENT_H, ELEMENT_H},
     0,
     0,
     "",
     "CH4: carbon bonded to four hydrogens; completed",
     "tetrahedral, 109.5 degrees"},
    {"ammonia",
     ELEMENT_N,
     {ELEMENT_H, ELEMENT_H, ELEMENT_H},
     0,
     0,
     "",
     "H3N: nitrogen bonded to three hydrogens, one lone pair on nitrogen; completed",
     "trigonal pyramidal, 109.5 degrees"},
    {"dichloromethane",
     ELEMENT_C,
     {ELEMENT_H, ELEMENT_H, ELEMENT_CL, ELEMENT_CL},
     0,
     0,
     "",
     "CH2Cl2: carbon bonded to two hydrogens and two chlorines, three lone pairs on each of "
     "two chlorines; completed",
     "tetrahedral, 109.5 degrees"},
    {"nitrogen",
     ELEMENT_N,
     {ELEMENT_N},
     2,
     0,
     "",
     "N2: nitrogen triple-bonded to nitrogen, one lone pair on each of two nitrogens; completed",
     "linear, two atoms"},
    {"hydronium",
     ELEMENT_O,
     {ELEMENT_H, ELEMENT_H, ELEMENT_H},
     0,
     -1,
     "",
     "H3O: oxygen bonded to three hydrogens, one lone pair on oxygen; charge +1; completed",
     "trigonal pyramidal, 109.5 degrees"},
    {"half_built",
     ELEMENT_C,
     {ELEMENT_H},
     0,
     0,
     "methane",
     "Methane: carbon bonded to hydrogen, three unshared electrons on carbon; not completed",
     ""},
};

class DescribeTest : public TStructureTest, public ::testing::WithParamInterface<TMoleculeCase> {};

TEST_P(DescribeTest, TellsBondsLonePairsChargeAndShape) {
  const TMoleculeCase& c = GetParam();
  TAtom* centre = Add(c.Centre);
  std::vector<TAtom*> others;
  for (int32_t e : c.Attached) others.push_back(Add(e));
  if (c.Shift) S.ShiftFirstAtomElectrons(c.Shift);
  Place(centre, 200, 150);
  for (TAtom* a : others) DropOn(a, centre);
  for (int32_t i = 0; i < c.Upgrades; ++i) {
    const TBondLine& b = *Bonds().front();
    RightClick((b.X1 + b.X2) / 2, (b.Y1 + b.Y2) / 2);
  }
  EXPECT_EQ(DescribeStructure(S, c.Known, ColumnX()), c.Text);
  if (*c.Shape) EXPECT_EQ(DescribeShape(S), c.Shape);
}

INSTANTIATE_TEST_SUITE_P(Molecules, DescribeTest, ::testing::ValuesIn(kMolecules),
                         [](const auto& info) { return std::string(info.param.Name); });

// The atoms still in the supply column are told apart from the board's,
// and the first atom put down counts as on the board though not bonded.
TEST_F(TStructureTest, SupplyColumnAndEmptyBoard) {
  EXPECT_EQ(DescribeStructure(S, "", ColumnX()), "The board is empty");
  TAtom* c = Add(ELEMENT_C);
  Add(ELEMENT_H);
  Add(ELEMENT_H);
  EXPECT_EQ(DescribeStructure(S, "", ColumnX()),
            "In the supply column one carbon and two hydrogens; not completed");
  Place(c, 200, 150);
  EXPECT_EQ(DescribeStructure(S, "", ColumnX()),
            "C: carbon, not bonded, four unshared electrons on carbon; in the supply column two "
            "hydrogens; not completed");
}

// Ethane: each carbon is named, the bond between them told once.
TEST_F(TStructureTest, TwoCentresAreNumbered) {
  TAtom* c1 = Add(ELEMENT_C);
  TAtom* c2 = Add(ELEMENT_C);
  std::vector<TAtom*> h;
  for (int32_t i = 0; i < 6; ++i) h.push_back(Add(ELEMENT_H));
  Place(c1, 200, 150);
  DropOn(c2, c1);
  for (int32_t i = 0; i < 3; ++i) DropOn(h[i], c1);
  for (int32_t i = 3; i < 6; ++i) DropOn(h[i], c2);
  ASSERT_EQ(S.Completed(), 1);
  EXPECT_EQ(DescribeStructure(S, "ethane", ColumnX()),
            "Ethane: carbon 1 bonded to carbon 2 and three hydrogens, carbon 2 bonded to three "
            "hydrogens; completed");
  EXPECT_EQ(DescribeShape(S),
            "carbon 1 tetrahedral, 109.5 degrees; carbon 2 tetrahedral, 109.5 degrees");
}

// Lone pairs shape a centre of five or six domains as they do a smaller
// one: methane's carbon given one or two lone pairs, record by record (no
// drop builds it), is a seesaw or square planar.
TEST_F(TStructureTest, LonePairsShapeFiveAndSixDomains) {
  TAtom* c = Add(ELEMENT_C);
  std::vector<TAtom*> h;
  for (int32_t i = 0; i < 4; ++i) h.push_back(Add(ELEMENT_H));
  Place(c, 200, 150);
  for (TAtom* a : h) DropOn(a, c);
  ASSERT_EQ(S.Completed(), 1);
  c->FreeElectrons = 2;
  EXPECT_EQ(DescribeShape(S), "seesaw, 90 and 120 degrees");
  c->FreeElectrons = 4;
  EXPECT_EQ(DescribeShape(S), "square planar, 90 degrees");
}

}  // namespace
