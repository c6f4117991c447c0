#include "practice/molecule_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/records.h"
#include "model/structure.h"

namespace {

// One expected step of a sequence. Atoms are written as a formula in
// placement order ("C,4H,O" = a carbon, four hydrogens, an oxygen).
// BeyondTree: bond lines needed beyond the n - 1 that join n atoms (one
// per extra line of a double or triple bond); -1 where the electrons needed
// add up to an odd number, so no structure of these atoms can satisfy all.
struct TExpected {
  int Number;
  const char* Name;
  const char* Formula;
  int TextLines;
  int EmptyLines;
  const char* FirstLine;
  int ElectronChange;
  int BeyondTree;
};

const char* const kOctet = "If every atom can reach an octet, they form an ordinary molecule;";

const TExpected kLab[] = {
    {1, "methane", "C,4H", 5, 0, "This first molecule is methane.  Click the left mouse button", 0,
     0},
    {2, "dichloromethane", "C,2H,2Cl", 5, 0, "This second molecule is dichloromethane.", 0, 0},
    {3, "methanol", "C,4H,O", 5, 0, "This third molecule is methanol or methyl alcohol.", 0, 0},
    {4, "water", "O,2H", 5, 0, "This is good old water.", 0, 0},
    {5, "hydronium ion", "O,3H", 5, 0, "This is not a compound but rather an ion that", -1, 0},
    {6, "hydrogen fluoride", "H,F", 3, 2, "This is hydrogen fluoride which can be dissolved", 0, 0},
    {7, "ammonia", "N,3H", 5, 0, "This compound is ammonia which is a gas at", 0, 0},
    {8, "hydrogen peroxide", "2H,2O", 5, 0, "This compound is called hydrogen peroxide. It is", 0,
     0},
    {9, "nitrogen", "2N", 5, 0, "This is the most abundant gas found in air.", 0, 2},
    {10, "ethene", "2C,4H", 4, 1, "This is the first member of the hydrocarbon series", 0, 1},
    {11, "dibromoethene", "2C,2H,2Br", 3, 2, "This molecule is similar to ethene except two of", 0,
     1},
    {12, "ethyne", "2C,2H", 5, 0, "This is the first member of the hydrocarbon series", 0, 2},
    {13, "sulfur dioxide", "S,2O", 5, 0, "This compound is formed when sulfur is burned and is", 0,
     1},
    {14, "sulfate ion", "S,4O", 5, 0, "This is sulfate, a polyatomic anion. It is found in", +2, 0},
    {15, "carbon dioxide", "C,2O", 4, 1, "This is carbon dioxide which can be formed when carbon",
     0, 2},
    {16, "", "P,3Cl", 2, 3, kOctet, 0, 0},
    {17, "", "C,3H", 2, 3, kOctet, 0, -1},
    {18, "", "O,H", 2, 3, kOctet, 0, -1},
    {19, "", "C,O", 2, 3, kOctet, 0, 2},
};

const TExpected kOrganic[] = {
    {1, "methane", "C,4H", 5, 0, "This first molecule is methane.  Click the left mouse button", 0,
     0},
    {2, "ethane", "2C,6H", 5, 0, "This second member of the alkane series of", 0, 0},
    {3, "propane", "3C,8H", 5, 0, "This third member of the alkane series of", 0, 0},
    {4, "butane", "4C,10H", 5, 0, "This fourth member of the alkane series of", 0, 0},
    {5, "ethene", "2C,4H", 5, 0, "This simplest member of the alkene series of", 0, 1},
    {6, "propene", "3C,6H", 4, 1, "This next member of the alkene series of", 0, 1},
    {7, "butene", "4C,8H", 5, 0, "This next member of the alkene series of", 0, 1},
    {8, "ethyne", "2C,2H", 5, 0, "This simplest member of the alkyne series of", 0, 2},
    {9, "propyne", "3C,4H", 4, 1, "This next member of the alkyne series of", 0, 2},
    {10, "methanol", "C,O,4H", 5, 0, "This molecule is methanol or methyl alcohol.", 0, 0},
    {11, "ethanol", "2C,O,6H", 5, 0, "This molecule is ethanol or ethyl alcohol.", 0, 0},
    {12, "propanol", "3C,O,8H", 5, 0,
     "This molecule is propan-1-ol (1-propanol) or propyl alcohol.", 0, 0},
    {13, "dimethyl ether", "2C,O,6H", 5, 0, "This molecule is dimethyl ether (methoxymethane).", 0,
     0},
    {14, "ethyl methyl ether", "3C,O,8H", 5, 0,
     "This molecule is ethyl methyl ether (methoxyethane).", 0, 0},
    {15, "diethyl ether", "4C,O,10H", 5, 0, "This molecule is diethyl ether (ethoxyethane).", 0, 0},
    {16, "formaldehyde", "C,O,2H", 5, 0, "This molecule is formaldehyde which is", 0, 1},
    {17, "acetaldehyde", "2C,O,4H", 4, 1, "This molecule is acetaldehyde or ethanal.", 0, 1},
    {18, "acetone", "3C,O,6H", 5, 0, "This molecule is acetone which is", 0, 1},
    {19, "butanone", "4C,O,8H", 2, 3, "This molecule is butanone.", 0, 1},
    {20, "formic acid", "C,2O,2H", 4, 1, "This molecule is formic acid which is", 0, 1},
    {21, "acetic acid", "2C,2O,4H", 4, 1, "This molecule is acetic acid which is", 0, 1},
    {22, "methyl formate", "2C,2O,4H", 5, 0, "This molecule is methyl formate which is", 0, 1},
    {23, "methyl acetate", "3C,2O,6H", 5, 0, "This molecule is methyl acetate which is", 0, 1},
    {24, "ethyl acetate", "4C,2O,8H", 5, 0, "This molecule is ethyl acetate which is", 0, 1},
};

int32_t ElementOfSymbol(const std::string& symbol) {
  static const char* const kSymbols[] = {"C", "H", "O", "N", "S", "Cl", "P", "Br", "F"};
  for (int32_t e = 0; e < ELEMENT_COUNT; ++e)
    if (symbol == kSymbols[e]) return e;
  ADD_FAILURE() << "unknown symbol in expected formula: " << symbol;
  return -1;
}

std::vector<int32_t> AtomsOfFormula(const char* formula) {
  std::vector<int32_t> atoms;
  std::stringstream in(formula);
  std::string part;
  while (std::getline(in, part, ',')) {
    size_t digits = 0;
    while (digits < part.size() && std::isdigit(static_cast<unsigned char>(part[digits]))) ++digits;
    const int count = digits ? std::stoi(part.substr(0, digits)) : 1;
    const int32_t element = ElementOfSymbol(part.substr(digits));
    atoms.insert(atoms.end(), count, element);
  }
  return atoms;
}

struct TCase {
  const char* List;
  const std::vector<TMoleculeSetUp>* SetUps;
  const TExpected* Expected;
};

void PrintTo(const TCase& c, std::ostream* os) {
  *os << c.List << " molecule " << c.Expected->Number << " (" << c.Expected->Name << ")";
}

std::vector<TCase> AllCases() {
  std::vector<TCase> cases;
  for (const auto& e : kLab) cases.push_back({"lab", &LabMolecules(), &e});
  for (const auto& e : kOrganic) cases.push_back({"organic", &OrganicMolecules(), &e});
  return cases;
}

class SetUpTest : public ::testing::TestWithParam<TCase> {
 protected:
  const TExpected& Want() const { return *GetParam().Expected; }
  const TMoleculeSetUp& Got() const { return GetParam().SetUps->at(Want().Number - 1); }
};

std::string CaseName(const ::testing::TestParamInfo<TCase>& info) {
  return std::string(info.param.List) + "_" + std::to_string(info.param.Expected->Number);
}

TEST(MoleculeLists, SequenceLengths) {
  EXPECT_EQ(LabMolecules().size(), 19u);
  EXPECT_EQ(OrganicMolecules().size(), 24u);
  EXPECT_EQ(std::size(kLab), LabMolecules().size());
  EXPECT_EQ(std::size(kOrganic), OrganicMolecules().size());
}

TEST_P(SetUpTest, NameAndFirstLine) {
  EXPECT_STREQ(Got().Name, Want().Name);
  EXPECT_STREQ(Got().Lesson[0], Want().FirstLine);
}

TEST_P(SetUpTest, AtomsInPlacementOrder) {
  EXPECT_EQ(Got().Atoms, AtomsOfFormula(Want().Formula)) << Want().Formula;
}

TEST_P(SetUpTest, ElectronChange) { EXPECT_EQ(Got().ElectronChange, Want().ElectronChange); }

// Text lines first, then the empty ones, so the window shows no gap.
TEST_P(SetUpTest, TextThenEmptyLines) {
  ASSERT_EQ(Want().TextLines + Want().EmptyLines, kLessonLines);
  for (int i = 0; i < kLessonLines; ++i) {
    ASSERT_NE(Got().Lesson[i], nullptr) << "line " << i;
    if (i < Want().TextLines)
      EXPECT_GT(std::strlen(Got().Lesson[i]), 0u) << "line " << i << " should hold text";
    else
      EXPECT_STREQ(Got().Lesson[i], "") << "line " << i << " should be empty";
  }
}

TEST_P(SetUpTest, LinesFitTheTextFields) {
  for (const char* line : Got().Lesson) {
    ASSERT_NE(line, nullptr);
    EXPECT_LE(LessonLineLength(line), kLessonLineMax) << line;
    char ansi[kLessonLineMax + 1];
    ASSERT_TRUE(LessonLineToAnsi(line, ansi, sizeof ansi)) << line;
    EXPECT_EQ(static_cast<int32_t>(std::strlen(ansi)), LessonLineLength(line)) << line;
    for (const char* p = line; *p; ++p)
      EXPECT_GE(static_cast<unsigned char>(*p), 0x20) << "control character in: " << line;
  }
}

TEST_P(SetUpTest, OnlyKnownElementsBelowTheBuilderLimit) {
  for (int32_t e : Got().Atoms) EXPECT_TRUE(e >= 0 && e < ELEMENT_COUNT) << e;
  EXPECT_GE(Got().Atoms.size(), 2u);
  // The steps place their atoms without the tool buttons' guard.
  EXPECT_LT(static_cast<int32_t>(Got().Atoms.size()), kMaxAtoms);
}

// Each bond line, shared or from a lone pair, lowers the electrons needed
// by two in all; the electron change lowers them by one per added electron.
TEST_P(SetUpTest, ElectronsNeededAllowTheStructure) {
  int32_t needed = -Got().ElectronChange;
  for (int32_t e : Got().Atoms) needed += ElementInfo(e).ElectronsNeeded;
  const int32_t tree = static_cast<int32_t>(Got().Atoms.size()) - 1;
  const int32_t beyond = needed % 2 ? -1 : needed / 2 - tree;
  EXPECT_EQ(beyond, Want().BeyondTree) << "electrons needed " << needed;
}

INSTANTIATE_TEST_SUITE_P(BothLists, SetUpTest, ::testing::ValuesIn(AllCases()), CaseName);

// The change falls on the first atom placed, one electron at a time, as
// Add or Subtract Electron would make it.
TEST(MoleculeLists, ElectronChangesGiveTheIons) {
  struct {
    int Number;
    int32_t Element, Free, Needed, Charge;
  } const cases[] = {{5, ELEMENT_O, 5, 3, +1}, {14, ELEMENT_S, 8, 0, -2}};
  for (const auto& c : cases) {
    const TMoleculeSetUp& s = LabMolecules()[c.Number - 1];
    ASSERT_FALSE(s.Atoms.empty());
    TAtom first(0, 0, s.Atoms[0]);
    const int32_t step = s.ElectronChange > 0 ? 1 : -1;
    for (int32_t i = 0; i != s.ElectronChange; i += step) {
      first.FreeElectrons += step;
      first.ElectronsNeeded -= step;
      first.Charge -= step;
    }
    EXPECT_EQ(first.Element, c.Element) << "molecule " << c.Number;
    EXPECT_EQ(first.FreeElectrons, c.Free) << "molecule " << c.Number;
    EXPECT_EQ(first.ElectronsNeeded, c.Needed) << "molecule " << c.Number;
    EXPECT_EQ(first.Charge, c.Charge) << "molecule " << c.Number;
  }
  for (const auto& s : OrganicMolecules()) EXPECT_EQ(s.ElectronChange, 0) << s.Name;
}

TEST(MoleculeLists, LargestSteps) {
  auto largest = [](const std::vector<TMoleculeSetUp>& list) {
    size_t n = 0;
    for (const auto& s : list) n = std::max(n, s.Atoms.size());
    std::vector<std::string> names;
    for (const auto& s : list)
      if (s.Atoms.size() == n) names.push_back(s.Name);
    return std::make_pair(n, names);
  };
  EXPECT_EQ(
      largest(LabMolecules()),
      std::make_pair(size_t{6}, std::vector<std::string>{"methanol", "ethene", "dibromoethene"}));
  EXPECT_EQ(largest(OrganicMolecules()),
            std::make_pair(size_t{15}, std::vector<std::string>{"diethyl ether"}));
}

TEST(MoleculeLists, OrganicStepsPlaceCarbonsThenOxygensThenHydrogens) {
  auto rank = [](int32_t e) {
    return e == ELEMENT_C ? 0 : e == ELEMENT_O ? 1 : e == ELEMENT_H ? 2 : 3;
  };
  for (const auto& s : OrganicMolecules()) {
    for (size_t i = 0; i < s.Atoms.size(); ++i) {
      EXPECT_LT(rank(s.Atoms[i]), 3) << s.Name << " atom " << i;
      if (i > 0) {
        EXPECT_LE(rank(s.Atoms[i - 1]), rank(s.Atoms[i])) << s.Name << " atom " << i;
      }
    }
  }
}

TEST(MoleculeLists, UnnamedStepsShareOneLesson) {
  const auto& lab = LabMolecules();
  for (int n = 17; n <= 19; ++n)
    for (int i = 0; i < kLessonLines; ++i)
      EXPECT_STREQ(lab[n - 1].Lesson[i], lab[15].Lesson[i]) << "molecule " << n << " line " << i;
}

TEST(MoleculeLists, WaterLessonUsesTheDegreeSign) {
  int degrees = 0;
  for (const char* line : LabMolecules()[3].Lesson)
    for (const char* p = std::strstr(line, "\xC2\xB0"); p; p = std::strstr(p + 2, "\xC2\xB0"))
      ++degrees;
  EXPECT_GT(degrees, 0);
}

// LessonLineToAnsi and LessonLineLength on lines that are not in the lists.
struct TAnsiCase {
  const char* Utf8;
  size_t Size;
  bool Ok;
  const char* Ansi;
};

TEST(LessonLineToAnsi, ConvertsOrRefuses) {
  const TAnsiCase cases[] = {
      {"", 80, true, ""},
      {"109.5\xC2\xB0", 80, true, "109.5\xB0"},
      {"\xC3\xA9t\xC3\xA9", 80, true, "\xE9t\xE9"},
      {"\xE2\x82\xAC 5", 80, true, "\x80 5"},  // euro sign
      {"a\xE2\x80\x94z", 80, true, "a\x97z"},  // em dash
      {"\xC5\xB8", 80, true, "\x9F"},          // Y with diaeresis
      {"abc", 4, true, "abc"},                 // exactly fills the field
      {"abcd", 4, false, ""},                  // one too long
      {"x", 0, false, nullptr},                // no room even for the NUL
      {"\xC2\x81", 80, false, ""},             // U+0081 has no byte
      {"\xE2\x84\xAB", 80, false, ""},         // U+212B outside the code page
      {"\xF0\x9F\x98\x80", 80, false, ""},     // outside the BMP
      {"ab\xC2", 80, false, ""},               // cut short by the NUL
      {"\xC0\xB0", 80, false, ""},             // overlong form
      {"\xE0\x82\xB0", 80, false, ""},         // overlong form, three bytes
      {"\xED\xA0\x80", 80, false, ""},         // surrogate
      {"\xB0", 80, false, ""},                 // lone continuation byte
      {"\xF5\x80\x80\x80", 80, false, ""},     // beyond U+10FFFF
  };
  for (const auto& c : cases) {
    char out[80];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(LessonLineToAnsi(c.Utf8, out, c.Size), c.Ok) << "input: " << c.Utf8;
    if (c.Ansi) {
      EXPECT_STREQ(out, c.Ansi) << "input: " << c.Utf8;
    } else {
      EXPECT_EQ(out[0], '#') << "nothing may be written to an empty field";
    }
  }
}

TEST(LessonLineLength, CountsCharactersNotBytes) {
  const struct {
    const char* Line;
    int32_t Length;
  } cases[] = {{"", 0}, {"abc", 3}, {"105\xC2\xB0", 4}, {"\xE2\x82\xAC\xC2\xB0x", 3}};
  for (const auto& c : cases) EXPECT_EQ(LessonLineLength(c.Line), c.Length) << c.Line;
}

}  // namespace
