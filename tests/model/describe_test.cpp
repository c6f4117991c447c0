// The structure and its shape in words, for molecules built as the student
// builds them: each drop onto the centre, multiple bonds by the right
// button, an ion's electrons by the lesson's shift; the formula as students
// write it, the keyboard cursor, the angles of a relaxed model and the
// words of another language.
#include "model/describe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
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
     "bent; ideal angle 109.5 degrees"},
    {"water_unnamed",
     ELEMENT_O,
     {ELEMENT_H, ELEMENT_H},
     0,
     0,
     "",
     "H2O: oxygen bonded to two hydrogens, two lone pairs on oxygen; completed",
     "bent; ideal angle 109.5 degrees"},
    {"methane",
     ELEMENT_C,
     {ELEMENT_H, ELEMENT_H, ELEMENT_H, ELEMENT_H},
     0,
     0,
     "",
     "CH4: carbon bonded to four hydrogens; completed",
     "tetrahedral; ideal angle 109.5 degrees"},
    {"ammonia",
     ELEMENT_N,
     {ELEMENT_H, ELEMENT_H, ELEMENT_H},
     0,
     0,
     "",
     "NH3: nitrogen bonded to three hydrogens, one lone pair on nitrogen; completed",
     "trigonal pyramidal; ideal angle 109.5 degrees"},
    {"dichloromethane",
     ELEMENT_C,
     {ELEMENT_H, ELEMENT_H, ELEMENT_CL, ELEMENT_CL},
     0,
     0,
     "",
     "CH2Cl2: carbon bonded to two hydrogens and two chlorines, three lone pairs on each of "
     "two chlorines; completed",
     "tetrahedral; ideal angle 109.5 degrees"},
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
     "H3O +: oxygen bonded to three hydrogens, one lone pair on oxygen; charge +1; completed",
     "trigonal pyramidal; ideal angle 109.5 degrees"},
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
            "carbon 1 tetrahedral; ideal angle 109.5 degrees; carbon 2 tetrahedral; ideal angle "
            "109.5 degrees");
}

// The line under the 3-D model names the middle one of several centres:
// propane built end first, so that the middle carbon is the second placed,
// and its hydrogens hung on last.
TEST_F(TStructureTest, ShapeLineNamesTheMiddleCentre) {
  TAtom* end1 = Add(ELEMENT_C);
  TAtom* middle = Add(ELEMENT_C);
  TAtom* end2 = Add(ELEMENT_C);
  std::vector<TAtom*> h;
  for (int32_t i = 0; i < 8; ++i) h.push_back(Add(ELEMENT_H));
  Place(end1, 200, 150);
  DropOn(middle, end1);
  DropOn(end2, middle);
  for (int32_t i = 0; i < 3; ++i) DropOn(h[i], end1);
  for (int32_t i = 3; i < 5; ++i) DropOn(h[i], middle);
  for (int32_t i = 5; i < 8; ++i) DropOn(h[i], end2);
  ASSERT_EQ(S.Completed(), 1) << Describe(Shot(S));
  EXPECT_EQ(ShapeCentre(S), S.IndexOf(middle));
  EXPECT_EQ(
      ShapeLine(S, "propane"),
      "Propane at carbon 2: tetrahedral electron geometry, tetrahedral shape; ideal 109.5\u00b0");
}

// Water: the measured angle only where the table of measured geometries
// gave it, never the force field's; a range where the centre's angles
// differ; the formula with its charge where no name is known.
TEST_F(TStructureTest, ShapeLineTellsTheMeasuredAngleOnly) {
  TAtom* o = Add(ELEMENT_O);
  TAtom* h1 = Add(ELEMENT_H);
  TAtom* h2 = Add(ELEMENT_H);
  Place(o, 200, 150);
  DropOn(h1, o);
  DropOn(h2, o);
  ASSERT_EQ(S.Completed(), 1);
  const int32_t c = S.IndexOf(o), a = S.IndexOf(h1), b = S.IndexOf(h2);
  EXPECT_EQ(ShapeCentre(S), c);
  const std::string ideal = "tetrahedral electron geometry, bent shape; ideal 109.5\u00b0";
  EXPECT_EQ(ShapeLine(S, "water"), "Water: " + ideal);
  EXPECT_EQ(ShapeLine(S, "", {}, TAngleSource::Measured, {{c, a, b, 104.48}}),
            "H2O: " + ideal + ", measured 104.5\u00b0");
  EXPECT_EQ(ShapeLine(S, "water", {}, TAngleSource::ForceField, {{c, a, b, 103.9}}),
            "Water: " + ideal);
  EXPECT_EQ(ShapeLine(S, "water", {}, TAngleSource::Measured, {{c, a, b, 104.5}, {c, b, a, 106}}),
            "Water: " + ideal + ", measured 104.5\u00b0 to 106.0\u00b0");
}

// Formulas as students write them, for molecules built atom by atom: each
// atom dropped onto one placed before it (0 is the first).
struct TFormulaCase {
  const char* Name;
  std::vector<std::pair<int32_t, int32_t>> Atoms;  // element, dropped onto
  int32_t Shift;                                   // electrons given to the first atom
  const char* Title;                               // what the description starts with
};

const TFormulaCase kFormulas[] = {
    {"ammonia", {{ELEMENT_N, -1}, {ELEMENT_H, 0}, {ELEMENT_H, 0}, {ELEMENT_H, 0}}, 0, "NH3"},
    {"phosphine", {{ELEMENT_P, -1}, {ELEMENT_H, 0}, {ELEMENT_H, 0}, {ELEMENT_H, 0}}, 0, "PH3"},
    {"ammonium",
     {{ELEMENT_N, -1}, {ELEMENT_H, 0}, {ELEMENT_H, 0}, {ELEMENT_H, 0}, {ELEMENT_H, 0}},
     -1,
     "NH4 +"},
    {"water", {{ELEMENT_O, -1}, {ELEMENT_H, 0}, {ELEMENT_H, 0}}, 0, "H2O"},
    {"hydronium", {{ELEMENT_O, -1}, {ELEMENT_H, 0}, {ELEMENT_H, 0}, {ELEMENT_H, 0}}, -1, "H3O +"},
    {"hydroxide", {{ELEMENT_O, -1}, {ELEMENT_H, 0}}, 1, "OH -"},
    {"hydrogen_sulfide", {{ELEMENT_S, -1}, {ELEMENT_H, 0}, {ELEMENT_H, 0}}, 0, "H2S"},
    {"hydrogen_chloride", {{ELEMENT_CL, -1}, {ELEMENT_H, 0}}, 0, "HCl"},
    {"sulfur_dioxide", {{ELEMENT_S, -1}, {ELEMENT_O, 0}, {ELEMENT_O, 0}}, 0, "SO2"},
    {"sulfate",
     {{ELEMENT_S, -1}, {ELEMENT_O, 0}, {ELEMENT_O, 0}, {ELEMENT_O, 0}, {ELEMENT_O, 0}},
     2,
     "SO4 2-"},
    {"phosphorus_trichloride",
     {{ELEMENT_P, -1}, {ELEMENT_CL, 0}, {ELEMENT_CL, 0}, {ELEMENT_CL, 0}},
     0,
     "PCl3"},
    {"oxygen_difluoride", {{ELEMENT_O, -1}, {ELEMENT_F, 0}, {ELEMENT_F, 0}}, 0, "OF2"},
    {"hypochlorous_acid", {{ELEMENT_O, -1}, {ELEMENT_H, 0}, {ELEMENT_CL, 0}}, 0, "HClO"},
    {"nitric_acid",
     {{ELEMENT_N, -1}, {ELEMENT_O, 0}, {ELEMENT_O, 0}, {ELEMENT_O, 0}, {ELEMENT_H, 1}},
     0,
     "HNO3"},
    {"phosphoric_acid",
     {{ELEMENT_P, -1},
      {ELEMENT_O, 0},
      {ELEMENT_O, 0},
      {ELEMENT_O, 0},
      {ELEMENT_O, 0},
      {ELEMENT_H, 1},
      {ELEMENT_H, 2},
      {ELEMENT_H, 3}},
     0,
     "H3PO4"},
    {"methane",
     {{ELEMENT_C, -1}, {ELEMENT_H, 0}, {ELEMENT_H, 0}, {ELEMENT_H, 0}, {ELEMENT_H, 0}},
     0,
     "CH4"},
    {"methanol",
     {{ELEMENT_C, -1},
      {ELEMENT_H, 0},
      {ELEMENT_H, 0},
      {ELEMENT_H, 0},
      {ELEMENT_O, 0},
      {ELEMENT_H, 4}},
     0,
     "CH4O"},
    {"carbon_dioxide", {{ELEMENT_C, -1}, {ELEMENT_O, 0}, {ELEMENT_O, 0}}, 0, "CO2"},
    {"carbon_tetrachloride",
     {{ELEMENT_C, -1}, {ELEMENT_CL, 0}, {ELEMENT_CL, 0}, {ELEMENT_CL, 0}, {ELEMENT_CL, 0}},
     0,
     "CCl4"},
};

class FormulaTest : public TStructureTest, public ::testing::WithParamInterface<TFormulaCase> {};

TEST_P(FormulaTest, WritesTheFormulaAsStudentsKnowIt) {
  const TFormulaCase& c = GetParam();
  std::vector<TAtom*> atoms;
  for (const auto& [element, onto] : c.Atoms) atoms.push_back(Add(element));
  if (c.Shift) S.ShiftFirstAtomElectrons(c.Shift);
  Place(atoms[0], 200, 150);
  for (size_t i = 1; i < atoms.size(); ++i) DropOn(atoms[i], atoms[c.Atoms[i].second]);
  ASSERT_EQ(Bonds().size(), atoms.size() - 1) << Describe(Shot(S));
  const std::string text = DescribeStructure(S, "", ColumnX());
  EXPECT_EQ(text.substr(0, text.find(':')), c.Title) << text;
}

INSTANTIATE_TEST_SUITE_P(Formulas, FormulaTest, ::testing::ValuesIn(kFormulas),
                         [](const auto& info) { return std::string(info.param.Name); });

// Methanal built as the student builds it: carbon, two hydrogens, oxygen
// made double by the right button.
class FormaldehydeTest : public TStructureTest {
 protected:
  void SetUp() override {
    C = Add(ELEMENT_C);
    TAtom* o = Add(ELEMENT_O);
    TAtom* h1 = Add(ELEMENT_H);
    TAtom* h2 = Add(ELEMENT_H);
    Place(C, 200, 150);
    DropOn(o, C);
    const TBondLine& b = *Bonds().front();
    DoubleAt = {(b.X1 + b.X2) / 2, (b.Y1 + b.Y2) / 2};
    RightClick(DoubleAt.X, DoubleAt.Y);
    DropOn(h1, C);
    DropOn(h2, C);
    ASSERT_EQ(S.Completed(), 1) << Describe(Shot(S));
    O = o;
  }
  const TAtom* C = nullptr;
  const TAtom* O = nullptr;
  struct {
    int32_t X = 0, Y = 0;
  } DoubleAt;
};

// The cursor names what stands under it: an atom with its bonds, a bond
// with its order and ends, a held atom, or nothing.
TEST_F(FormaldehydeTest, CursorNamesWhatIsUnderIt) {
  const int32_t half = kCellSize / 2;
  EXPECT_EQ(DescribeCursor(S, ColumnX(), C->X + half, C->Y + half, -1),
            "Cursor on carbon bonded to two hydrogens and double-bonded to oxygen");
  EXPECT_EQ(DescribeCursor(S, ColumnX(), O->X + half, O->Y + half, -1),
            "Cursor on oxygen double-bonded to carbon");
  EXPECT_EQ(DescribeCursor(S, ColumnX(), DoubleAt.X, DoubleAt.Y, -1),
            "Cursor on the double bond between carbon and oxygen");
  EXPECT_EQ(DescribeCursor(S, ColumnX(), 5, 5, -1), "Cursor on an empty place");
  EXPECT_EQ(DescribeCursor(S, ColumnX(), 5, 5, S.IndexOf(O)), "Holding oxygen");
}

// A relaxed model's angles are told as what they are, one per centre when
// they agree and as a range when they do not; a centre without angles
// keeps its shape word alone.
TEST_F(FormaldehydeTest, RelaxedAnglesAreTheModelsOwn) {
  EXPECT_EQ(DescribeShape(S), "trigonal planar; ideal angle 120 degrees");
  const int32_t c = S.IndexOf(C);
  EXPECT_EQ(DescribeShape(S, {}, TAngleSource::ForceField,
                          {{c, 1, 2, 116.04}, {c, 1, 3, 121.98}, {c, 2, 3, 121.98}}),
            "trigonal planar; angles 116.0 to 122.0 degrees, relaxed by the MMFF94 force field");
  EXPECT_EQ(DescribeShape(S, {}, TAngleSource::ForceField, {{c, 1, 2, 119.96}, {c, 1, 3, 120.04}}),
            "trigonal planar; angle 120.0 degrees, relaxed by the MMFF94 force field");
  EXPECT_EQ(DescribeShape(S, {}, TAngleSource::ForceField, {}), "trigonal planar");
}

// Every word goes through the lookup (here one that writes capitals, so a
// small letter is a word that missed it), and the numbers take the decimal
// mark the lookup gives.
TEST_F(FormaldehydeTest, EveryWordIsLookedUp) {
  const TTranslate tr = [](const std::string& english) {
    if (english == ".") return std::string(",");
    std::string upper = english;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return upper;
  };
  const int32_t c = S.IndexOf(C);
  const int32_t half = kCellSize / 2;
  EXPECT_EQ(DescribeShape(S, tr, TAngleSource::ForceField, {{c, 1, 2, 116.04}}),
            "TRIGONAL PLANAR; ANGLE 116,0 DEGREES, RELAXED BY THE MMFF94 FORCE FIELD");
  for (const std::string& text :
       {DescribeStructure(S, "", ColumnX(), tr), DescribeShape(S, tr),
        DescribeCursor(S, ColumnX(), C->X + half, C->Y + half, -1, tr),
        DescribeCursor(S, ColumnX(), DoubleAt.X, DoubleAt.Y, -1, tr),
        DescribeCursor(S, ColumnX(), 5, 5, -1, tr), DescribeCursor(S, ColumnX(), 5, 5, c, tr),
        ShapeLine(S, "", tr, TAngleSource::Measured, {{c, 1, 2, 116.04}})})
    EXPECT_EQ(std::count_if(text.begin(), text.end(), [](char ch) { return std::islower(ch); }), 0)
        << text;
  TBondStructure empty;
  EXPECT_EQ(DescribeStructure(empty, "", ColumnX(), tr), "THE BOARD IS EMPTY");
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
  EXPECT_EQ(DescribeShape(S), "seesaw; ideal angles 90 and 120 degrees");
  c->FreeElectrons = 4;
  EXPECT_EQ(DescribeShape(S), "square planar; ideal angle 90 degrees");
}

}  // namespace
