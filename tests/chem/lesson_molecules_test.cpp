// Every lesson molecule of both sequences, built to completion with the
// student's gestures, against the textbook: its SMILES and Molfile read
// back by RDKit give the textbook molecule, its InChIKey is the molecule's
// known one, and its formal charges are those of the structure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chem/chem_molecule.h"
#include "chem/engine.h"
#include "shape/shape_model.h"
#include "tests/chem/chem_builder.h"

namespace {

struct TLesson {
  const char* List;
  int Number;
  const char* Recipe;  // see TChemBuilder::Run
  const char* Smiles;  // the textbook molecule, with the Lewis structure's charges
  const char* Key;     // its standard InChIKey
  const char* Formula;
};

const TLesson kLessons[] = {
    {"lab", 1, "p0 H", "C", "VNWKTOKETHGBQD-UHFFFAOYSA-N", "CH4"},
    {"lab", 2, "p0 3>0 4>0 H", "ClCCl", "YMWUJEATGCHHMB-UHFFFAOYSA-N", "CH2Cl2"},
    {"lab", 3, "p0 5>0 H", "CO", "OKKJLVBELUTLKV-UHFFFAOYSA-N", "CH4O"},
    {"lab", 4, "p0 H", "O", "XLYOFNOQVPJJNP-UHFFFAOYSA-N", "H2O"},
    {"lab", 5, "p0 H", "[OH3+]", "XLYOFNOQVPJJNP-UHFFFAOYSA-O", "H3O +"},
    {"lab", 6, "p0 1>0", "F", "KRHYYFGTRYWZRS-UHFFFAOYSA-N",
     "FH"},  // Hill: no carbon, so alphabetical
    {"lab", 7, "p0 H", "N", "QGZKDVFQNNGYKY-UHFFFAOYSA-N", "H3N"},
    {"lab", 8, "p2 3>2 H", "OO", "MHAJPDPJQMAIIY-UHFFFAOYSA-N", "H2O2"},
    {"lab", 9, "p0 1>0 0=1 0=1", "N#N", "IJGRMHOSHXDMSA-UHFFFAOYSA-N", "N2"},
    {"lab", 10, "p0 1>0 0=1 H", "C=C", "VGGSQFUCUMXWEO-UHFFFAOYSA-N", "C2H4"},
    // Both hydrogens drawn above the C=C: the cis isomer.
    {"lab", 11, "p0 1>0 0=1 4>0 5>1 H", "Br/C=C\\Br", "UWTUEMKLYAGTNQ-UPHRSURJSA-N", "C2H2Br2"},
    {"lab", 12, "p0 1>0 0=1 0=1 H", "C#C", "HSFWRNGVRCDJHI-UHFFFAOYSA-N", "C2H2"},
    // Octets only: one S=O and one S-O made from the sulfur's lone pair.
    {"lab", 13, "p0 1>0 0=1 2>0", "O=[S+][O-]", "RAHZWNYVWXNFOC-UHFFFAOYSA-N", "O2S"},
    {"lab", 14, "p0 1>0 2>0 3>0 4>0", "[O-][S+2]([O-])([O-])[O-]", "QAOWNCQODCNURD-UHFFFAOYSA-L",
     "O4S 2-"},
    {"lab", 15, "p0 1>0 2>0 0=1 0=2", "O=C=O", "CURLTUGMZLYLDI-UHFFFAOYSA-N", "CO2"},
    {"lab", 16, "p0 1>0 2>0 3>0", "ClP(Cl)Cl", "FAIAAWCVCHQXDN-UHFFFAOYSA-N", "Cl3P"},
    // The three hydrogens leave the carbon one electron short: only the
    // methanide ion, with an added electron, follows the octet rule.
    {"lab", 17, "e+0 p0 H", "[CH3-]", "LGRLWUINFJPLSH-UHFFFAOYSA-N", "CH3 -"},
    {"lab", 18, "e+0 p0 H", "[OH-]", "XLYOFNOQVPJJNP-UHFFFAOYSA-M", "HO -"},
    {"lab", 19, "p0 1>0 0=1 0=1", "[C-]#[O+]", "UGFAIRIUMAVXCW-UHFFFAOYSA-N", "CO"},
    {"organic", 1, "p0 H", "C", "VNWKTOKETHGBQD-UHFFFAOYSA-N", "CH4"},
    {"organic", 2, "p0 1>0 H", "CC", "OTMSDBZUPAUEDD-UHFFFAOYSA-N", "C2H6"},
    {"organic", 3, "p0 1>0 2>1 H", "CCC", "ATUOYWHBWRKTHZ-UHFFFAOYSA-N", "C3H8"},
    {"organic", 4, "p0 1>0 2>1 3>2 H", "CCCC", "IJDNQMDRQITEOD-UHFFFAOYSA-N", "C4H10"},
    {"organic", 5, "p0 1>0 0=1 H", "C=C", "VGGSQFUCUMXWEO-UHFFFAOYSA-N", "C2H4"},
    {"organic", 6, "p0 1>0 2>1 0=1 H", "C=CC", "QQONPFPTGQHPMA-UHFFFAOYSA-N", "C3H6"},
    {"organic", 7, "p0 1>0 2>1 3>2 0=1 H", "C=CCC", "VXNZUUAINFGPBY-UHFFFAOYSA-N", "C4H8"},
    {"organic", 8, "p0 1>0 0=1 0=1 H", "C#C", "HSFWRNGVRCDJHI-UHFFFAOYSA-N", "C2H2"},
    {"organic", 9, "p0 1>0 2>1 0=1 0=1 H", "C#CC", "MWWATHDPGQKSAR-UHFFFAOYSA-N", "C3H4"},
    {"organic", 10, "p0 1>0 H", "CO", "OKKJLVBELUTLKV-UHFFFAOYSA-N", "CH4O"},
    {"organic", 11, "p0 1>0 2>1 H", "CCO", "LFQSCWFLJHTTHZ-UHFFFAOYSA-N", "C2H6O"},
    {"organic", 12, "p0 1>0 2>1 3>2 H", "CCCO", "BDERNNFJNOPAEC-UHFFFAOYSA-N", "C3H8O"},
    {"organic", 13, "p0 2>0 1>2 H", "COC", "LCGLNKUTAGEVQW-UHFFFAOYSA-N", "C2H6O"},
    {"organic", 14, "p0 1>0 3>1 2>3 H", "CCOC", "XOBKSJJDNFUZPF-UHFFFAOYSA-N", "C3H8O"},
    {"organic", 15, "p0 1>0 4>1 2>4 3>2 H", "CCOCC", "RTZKZFJDLAIYFH-UHFFFAOYSA-N", "C4H10O"},
    {"organic", 16, "p0 1>0 0=1 H", "C=O", "WSFSSNUMVMOOMR-UHFFFAOYSA-N", "CH2O"},
    {"organic", 17, "p0 1>0 2>1 1=2 H", "CC=O", "IKHGUXGNUITLKF-UHFFFAOYSA-N", "C2H4O"},
    {"organic", 18, "p0 1>0 2>1 3>1 1=3 H", "CC(C)=O", "CSCPPACGZOOCGX-UHFFFAOYSA-N", "C3H6O"},
    {"organic", 19, "p0 1>0 2>1 3>2 4>1 1=4 H", "CCC(C)=O", "ZWEHNKRNPOVVGH-UHFFFAOYSA-N", "C4H8O"},
    {"organic", 20, "p0 1>0 2>0 0=1 H", "O=CO", "BDAGIHXWWSANSR-UHFFFAOYSA-N", "CH2O2"},
    {"organic", 21, "p0 1>0 2>1 3>1 1=2 H", "CC(=O)O", "QTBSBXVTEAMEQO-UHFFFAOYSA-N", "C2H4O2"},
    {"organic", 22, "p0 2>0 3>0 1>3 0=2 H", "COC=O", "TZIHFWKZFHZASV-UHFFFAOYSA-N", "C2H4O2"},
    {"organic", 23, "p1 0>1 4>1 3>1 2>4 1=3 H", "COC(C)=O", "KXKVLQRXCPHEJC-UHFFFAOYSA-N",
     "C3H6O2"},
    {"organic", 24, "p1 0>1 5>1 4>1 2>5 3>2 1=4 H", "CCOC(C)=O", "XEKOWRVHYACXOJ-UHFFFAOYSA-N",
     "C4H8O2"},
};

void PrintTo(const TLesson& l, std::ostream* os) {
  *os << l.List << " " << l.Number << " (" << l.Smiles << ")";
}

std::string Canonical(const std::string& smiles) {
  TChemMolecule m;
  std::string why;
  EXPECT_TRUE(ParseSmiles(smiles, m, why)) << why;
  return m.Smiles();
}

std::vector<std::pair<std::string, int32_t>> Charges(const TChemMolecule& m) {
  std::vector<std::pair<std::string, int32_t>> c;
  for (const TChemAtom& a : m.Atoms()) c.push_back({a.Symbol, a.FormalCharge});
  std::sort(c.begin(), c.end());
  return c;
}

class LessonTest : public ::testing::TestWithParam<TLesson> {
 protected:
  void SetUp() override {
    const TLesson& l = GetParam();
    B.SetUp(l.Number);
    std::string why;
    ASSERT_TRUE(B.Run(l.Recipe, why)) << why;
    ASSERT_TRUE(B.Window.Structure.Completed()) << "the recipe does not complete the molecule";
    ASSERT_TRUE(BuildChemMolecule(B.Source(), M, why)) << why;
  }
  TChemBuilder B{std::string(GetParam().List) == "lab" ? LabMolecules() : OrganicMolecules()};
  TChemMolecule M;
};

TEST_P(LessonTest, SmilesIsTheTextbookMolecule) {
  EXPECT_EQ(M.Smiles(), Canonical(GetParam().Smiles));
  EXPECT_EQ(M.Formula(), GetParam().Formula);
  EXPECT_TRUE(M.Completed());
}

TEST_P(LessonTest, MolfileReadsBackAsTheTextbookMolecule) {
  const std::string block = M.MolBlock("lesson");
  ASSERT_NE(block.find("V2000"), std::string::npos) << block;
  TChemMolecule back;
  std::string why;
  ASSERT_TRUE(ParseMolBlock(block, back, why)) << why << "\n" << block;
  EXPECT_EQ(back.Smiles(), Canonical(GetParam().Smiles)) << block;
  EXPECT_EQ(Charges(back), Charges(M));
  EXPECT_EQ(back.Atoms().size(), M.Atoms().size());
}

// The charges the structure carries: the textbook's formal charges atom by
// atom, and a total equal to the electrons the student (or the lesson)
// added and took away.
TEST_P(LessonTest, FormalChargesAreTheStructures) {
  TChemMolecule textbook;
  std::string why;
  ASSERT_TRUE(ParseSmiles(GetParam().Smiles, textbook, why)) << why;
  EXPECT_EQ(Charges(M), Charges(textbook));
  int32_t recorded = 0;
  for (const TAtom& a : B.Window.Structure.Atoms()) recorded += a.Charge;
  EXPECT_EQ(M.Charge(), recorded);
  if (recorded != 0) {
    ASSERT_FALSE(B.Window.Structure.Brackets().empty());
    EXPECT_EQ(B.Window.Structure.Brackets().back().Charge, M.Charge());
  }
}

TEST_P(LessonTest, InChIKeyIsTheKnownOne) {
  std::string inchi, key, why;
  ASSERT_TRUE(M.InChI(inchi, key, why)) << why;
  EXPECT_EQ(key, GetParam().Key) << inchi;
  // The table itself against the library, from the textbook SMILES.
  TChemMolecule textbook;
  ASSERT_TRUE(ParseSmiles(GetParam().Smiles, textbook, why)) << why;
  std::string textbookInchi, textbookKey;
  ASSERT_TRUE(textbook.InChI(textbookInchi, textbookKey, why)) << why;
  EXPECT_EQ(textbookKey, GetParam().Key) << textbookInchi;
}

// Every centre's shape from its neighbours and lone pairs, against the
// textbook's: the bond angles the lessons teach.
TEST_P(LessonTest, ShapesAgreeWithTheTextbook) {
  TChemMolecule textbook;
  std::string why;
  ASSERT_TRUE(ParseSmiles(GetParam().Smiles, textbook, why)) << why;
  auto shapes = [](const TChemMolecule& m) {
    std::vector<std::string> s;
    for (const TChemAtom& a : m.Atoms()) s.push_back(a.Symbol + ":" + a.Shape);
    std::sort(s.begin(), s.end());
    return s;
  };
  EXPECT_EQ(shapes(M), shapes(textbook));
}

// The 3-D coordinates at typical lengths: every bond within 0.1 angstrom
// of its typical length, whatever directions the model gives.
TEST_P(LessonTest, TypicalLengthsFromAModel) {
  std::vector<TVec3> model;
  for (size_t i = 0; i < M.Atoms().size(); ++i)
    model.push_back({std::cos(i * 1.3) * (i + 1), std::sin(i * 0.7) * 2.0, 0.5 * i});
  const std::vector<TVec3> at = M.AtTypicalBondLengths(model);
  ASSERT_EQ(at.size(), M.Atoms().size());
  for (const auto& b : M.Bonds()) {
    const double dx = at[b.A].X - at[b.B].X, dy = at[b.A].Y - at[b.B].Y, dz = at[b.A].Z - at[b.B].Z;
    const double want = TypicalBondLength(M.Atoms()[b.A].Symbol, M.Atoms()[b.B].Symbol, b.Order);
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), want, 1e-9);
  }
}

// What the program exports, through the module it loads: the Molfile and
// the SMILES read back as the textbook molecule, and the 3-D files from the
// view's own model with every bond within 0.1 angstrom of its typical length
// (C-H 1.09, C-C 1.54, C=O 1.21), ideal or relaxed by MMFF94.
TEST_P(LessonTest, TheProgramsExportsReadBackAsTheTextbookMolecule) {
  std::string why;
  TChemEngine* engine = LoadChemEngine(why);
  ASSERT_NE(engine, nullptr) << why;
  const TChemSource source = B.Source();
  std::string molfile, smiles;
  ASSERT_TRUE(engine->Write(source, TChemFormat::Molfile, "lesson", molfile, why)) << why;
  ASSERT_TRUE(engine->Write(source, TChemFormat::Smiles, "", smiles, why)) << why;
  TChemMolecule fromMolfile, fromSmiles;
  ASSERT_TRUE(ParseMolBlock(molfile, fromMolfile, why)) << why;
  ASSERT_TRUE(ParseSmiles(smiles.substr(0, smiles.find_first_of(" \n")), fromSmiles, why)) << why;
  EXPECT_EQ(fromMolfile.Smiles(), Canonical(GetParam().Smiles));
  EXPECT_EQ(fromSmiles.Smiles(), Canonical(GetParam().Smiles));
  EXPECT_EQ(Charges(fromMolfile), Charges(M));

  TShapeModel view;
  view.BuildModel(B.Window.Structure.Atoms().Owned(), 0, 0, 600, 400);
  TPositions model;
  for (const auto& m : view.Model) model.push_back({double(m->X), double(-m->Y), double(-m->Z)});
  for (const bool real : {false, true}) {
    TPositions at;
    TGeometryNote note;
    ASSERT_TRUE(engine->Geometry(source, model, real, at, note, why)) << why;
    std::string block;
    ASSERT_TRUE(engine->Write3D(source, at, TChemFormat::Molfile, "", block, why)) << why;
    TChemMolecule back;
    ASSERT_TRUE(ParseMolBlock(block, back, why)) << why;
    EXPECT_EQ(back.Smiles(), Canonical(GetParam().Smiles));
    for (const auto& b : M.Bonds()) {
      const TVec3 p = at[M.Atoms()[b.A].Source], q = at[M.Atoms()[b.B].Source];
      const double length = std::hypot(p.X - q.X, p.Y - q.Y, p.Z - q.Z);
      const std::string& x = M.Atoms()[b.A].Symbol;
      const std::string& y = M.Atoms()[b.B].Symbol;
      EXPECT_NEAR(length, TypicalBondLength(x, y, b.Order), 0.1)
          << x << "-" << y << " order " << b.Order << (real ? " relaxed" : " ideal");
    }
  }
}

std::string Name(const ::testing::TestParamInfo<TLesson>& info) {
  return std::string(info.param.List) + "_" + std::to_string(info.param.Number);
}

INSTANTIATE_TEST_SUITE_P(BothSequences, LessonTest, ::testing::ValuesIn(kLessons), Name);

// Real geometry: the angles the lessons tell of.
TEST(RealGeometry, WaterAndAmmoniaCloseTheirAngles) {
  const struct {
    int Step;
    const char* Recipe;
    double Angle;
  } cases[] = {{4, "p0 H", 104.5}, {7, "p0 H", 107.0}};
  std::string why;
  TChemEngine* engine = LoadChemEngine(why);
  ASSERT_NE(engine, nullptr) << why;
  for (const auto& c : cases) {
    TChemBuilder b;
    b.SetUp(c.Step);
    ASSERT_TRUE(b.Run(c.Recipe, why)) << why;
    TShapeModel view;
    view.BuildModel(b.Window.Structure.Atoms().Owned(), 0, 0, 600, 400);
    TPositions model;
    for (const auto& m : view.Model) model.push_back({double(m->X), double(-m->Y), double(-m->Z)});
    TPositions ideal, real;
    TGeometryNote note;
    ASSERT_TRUE(engine->Geometry(b.Source(), model, false, ideal, note, why)) << why;
    ASSERT_TRUE(engine->Geometry(b.Source(), model, true, real, note, why)) << why;
    auto angle = [](const TPositions& p, int a, int centre, int z) {
      const TVec3 u{p[a].X - p[centre].X, p[a].Y - p[centre].Y, p[a].Z - p[centre].Z};
      const TVec3 v{p[z].X - p[centre].X, p[z].Y - p[centre].Y, p[z].Z - p[centre].Z};
      return std::acos((u.X * v.X + u.Y * v.Y + u.Z * v.Z) / std::hypot(u.X, u.Y, u.Z) /
                       std::hypot(v.X, v.Y, v.Z)) *
             180 / M_PI;
    };
    // The centre is the first atom; its hydrogens follow.
    EXPECT_NEAR(angle(real, 1, 0, 2), c.Angle, 2.5) << c.Step;
    EXPECT_GT(std::fabs(angle(ideal, 1, 0, 2) - angle(real, 1, 0, 2)), 1.0) << c.Step;
  }
}

TEST(LessonTable, CoversBothSequences) {
  int lab = 0, organic = 0;
  for (const TLesson& l : kLessons) (std::string(l.List) == "lab" ? lab : organic) += 1;
  EXPECT_EQ(lab, static_cast<int>(LabMolecules().size()));
  EXPECT_EQ(organic, static_cast<int>(OrganicMolecules().size()));
}

// Show|Real Geometry gives the measured geometry where it is known: the
// references' figures (water 104.5 degrees, sulfur dioxide 119.5 where
// MMFF94 gives 113, the methyl anion pyramidal where MMFF94 makes it
// flat), every such angle and bond of the molecule at its value.
TEST(RealGeometry, MeasuredWhereKnown) {
  const struct {
    bool Organic;
    int32_t Step;
    const char* Recipe;
    const char* Angle;  // "H-O-H": every angle at an O between two H
    double Degrees;
    const char* Bond;  // "O-H"
    double Length;
  } cases[] = {
      {false, 4, "p0 H", "H-O-H", 104.5, "O-H", 0.958},
      {false, 7, "p0 H", "H-N-H", 106.7, "N-H", 1.012},
      {false, 8, "p2 3>2 H", "O-O-H", 94.8, "O-O", 1.475},
      {false, 12, "p0 1>0 0=1 0=1 H", "C-C-H", 180.0, "C-C", 1.203},
      {false, 13, "p0 1>0 0=1 2>0", "O-S-O", 119.5, "S-O", 1.434},
      {false, 14, "p0 1>0 2>0 3>0 4>0", "O-S-O", 109.47, "S-O", 1.49},
      {false, 15, "p0 1>0 2>0 0=1 0=2", "O-C-O", 180.0, "C-O", 1.160},
      {false, 16, "p0 1>0 2>0 3>0", "Cl-P-Cl", 100.1, "P-Cl", 2.043},
      {false, 17, "e+0 p0 H", "H-C-H", 108.0, "C-H", 1.079},        // the methyl anion
      {false, 17, "p0 1>0 2>0 3>0", "H-C-H", 120.0, "C-H", 1.079},  // the radical, planar
      {true, 3, "p0 1>0 2>1 H", "C-C-C", 112.4, "C-C", 1.526},
      {true, 16, "p0 1>0 0=1 H", "H-C-H", 116.1, "C-O", 1.205},
  };
  std::string why;
  TChemEngine* engine = LoadChemEngine(why);
  ASSERT_NE(engine, nullptr) << why;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Step) + " " + c.Recipe);
    TChemBuilder b(c.Organic ? OrganicMolecules() : LabMolecules());
    b.SetUp(c.Step);
    ASSERT_TRUE(b.Run(c.Recipe, why)) << why;
    TChemMolecule m;
    ASSERT_TRUE(BuildChemMolecule(b.Source(), m, why)) << why;
    TShapeModel view;
    view.BuildModel(b.Window.Structure.Atoms().Owned(), 0, 0, 600, 400);
    TPositions model;
    for (const auto& a : view.Model) model.push_back({double(a->X), double(-a->Y), double(-a->Z)});
    TPositions at;
    TGeometryNote note;
    ASSERT_TRUE(engine->Geometry(b.Source(), model, true, at, note, why)) << why;
    EXPECT_EQ(note.Source, TGeometrySource::Measured);
    auto symbol = [&](int32_t i) { return m.Atoms()[i].Symbol; };
    auto pos = [&](int32_t i) { return at[m.Atoms()[i].Source]; };
    std::vector<std::vector<int32_t>> next(m.Atoms().size());
    int32_t bonds = 0, angles = 0;
    for (const auto& bond : m.Bonds()) {
      next[bond.A].push_back(bond.B);
      next[bond.B].push_back(bond.A);
      const std::string name = symbol(bond.A) + "-" + symbol(bond.B);
      const std::string back = symbol(bond.B) + "-" + symbol(bond.A);
      if (name != c.Bond && back != c.Bond) continue;
      const TVec3 p = pos(bond.A), q = pos(bond.B);
      EXPECT_NEAR(std::hypot(p.X - q.X, p.Y - q.Y, p.Z - q.Z), c.Length, 0.005) << name;
      ++bonds;
    }
    double sum = 0;
    for (size_t centre = 0; centre < next.size(); ++centre)
      for (size_t i = 0; i < next[centre].size(); ++i)
        for (size_t j = i + 1; j < next[centre].size(); ++j) {
          const int32_t x = next[centre][i], y = next[centre][j];
          const std::string name = symbol(x) + "-" + symbol(centre) + "-" + symbol(y);
          const std::string back = symbol(y) + "-" + symbol(centre) + "-" + symbol(x);
          if (name != c.Angle && back != c.Angle) continue;
          const TVec3 o = pos(centre), p = pos(x), q = pos(y);
          const TVec3 u{p.X - o.X, p.Y - o.Y, p.Z - o.Z}, v{q.X - o.X, q.Y - o.Y, q.Z - o.Z};
          const double degrees =
              std::acos(std::clamp((u.X * v.X + u.Y * v.Y + u.Z * v.Z) / std::hypot(u.X, u.Y, u.Z) /
                                       std::hypot(v.X, v.Y, v.Z),
                                   -1.0, 1.0)) *
              180 / M_PI;
          EXPECT_NEAR(degrees, c.Degrees, 0.5) << name;
          sum += degrees;
          ++angles;
        }
    EXPECT_GT(bonds, 0);
    EXPECT_GT(angles, 0);
    // Three angles of 120 degrees make a plane; of 108, a pyramid.
    if (angles == 3) EXPECT_NEAR(sum, 3 * c.Degrees, 1.5);
  }
}

// Where the table has no entry, the force field: butane's C-C-C from
// MMFF94. Where MMFF94 has no parameters either (the chain O3 2-), the
// code says so, for the window to word it.
TEST(RealGeometry, ComputedElsewhereAndWhyNot) {
  std::string why;
  TChemEngine* engine = LoadChemEngine(why);
  ASSERT_NE(engine, nullptr) << why;
  auto geometry = [&](TChemBuilder& b, TGeometryNote& note) {
    TShapeModel view;
    view.BuildModel(b.Window.Structure.Atoms().Owned(), 0, 0, 600, 400);
    TPositions model, at;
    for (const auto& a : view.Model) model.push_back({double(a->X), double(-a->Y), double(-a->Z)});
    return engine->Geometry(b.Source(), model, true, at, note, why);
  };
  TChemBuilder butane(OrganicMolecules());
  butane.SetUp(4);
  ASSERT_TRUE(butane.Run("p0 1>0 2>1 3>2 H", why)) << why;
  TGeometryNote note;
  ASSERT_TRUE(geometry(butane, note)) << why;
  EXPECT_EQ(note.Source, TGeometrySource::Computed);
  EXPECT_EQ(note.Failure, TGeometryFailure::None);

  TChemBuilder chain;
  for (int i = 0; i < 3; ++i) chain.Supply(ELEMENT_O);
  ASSERT_TRUE(chain.Run("p0 1>0 2>0 e+1 e+2", why)) << why;
  ASSERT_TRUE(chain.Window.Structure.Completed());
  EXPECT_FALSE(geometry(chain, note));
  EXPECT_EQ(note.Failure, TGeometryFailure::NoParameters);
}

// Ozone and carbonate, which MMFF94 refuses, from the table: their
// angles from any start.
TEST(MeasuredGeometry, OzoneAndCarbonateWithoutForceFieldParameters) {
  const struct {
    const char* Smiles;
    double Degrees;  // every angle
    double Sum;      // of the angles at the centre
  } cases[] = {{"[O-][O+]=O", 116.8, 116.8}, {"O=C([O-])[O-]", 120.0, 360.0}};
  for (const auto& c : cases) {
    TChemMolecule m;
    std::string why;
    ASSERT_TRUE(ParseSmiles(c.Smiles, m, why)) << why;
    EXPECT_FALSE(m.HasMmffParameters()) << c.Smiles;
    std::vector<TVec3> model;
    for (size_t i = 0; i < m.Atoms().size(); ++i)
      model.push_back({std::cos(i * 1.3) * (i + 1), std::sin(i * 0.7) * 2.0, 0.5 * i});
    std::vector<TVec3> at;
    ASSERT_TRUE(m.MeasuredGeometry(m.AtTypicalBondLengths(model), at)) << c.Smiles;
    std::vector<std::vector<int32_t>> next(at.size());
    for (const auto& b : m.Bonds()) next[b.A].push_back(b.B), next[b.B].push_back(b.A);
    for (size_t centre = 0; centre < next.size(); ++centre) {
      double sum = 0;
      for (size_t i = 0; i < next[centre].size(); ++i)
        for (size_t j = i + 1; j < next[centre].size(); ++j) {
          const TVec3 o = at[centre], p = at[next[centre][i]], q = at[next[centre][j]];
          const TVec3 u{p.X - o.X, p.Y - o.Y, p.Z - o.Z}, v{q.X - o.X, q.Y - o.Y, q.Z - o.Z};
          const double d = std::acos((u.X * v.X + u.Y * v.Y + u.Z * v.Z) /
                                     std::hypot(u.X, u.Y, u.Z) / std::hypot(v.X, v.Y, v.Z)) *
                           180 / M_PI;
          EXPECT_NEAR(d, c.Degrees, 0.5) << c.Smiles;
          sum += d;
        }
      if (next[centre].size() > 1) EXPECT_NEAR(sum, c.Sum, 1.0) << c.Smiles;
    }
  }
}

}  // namespace
