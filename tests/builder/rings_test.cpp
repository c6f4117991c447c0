// The four ring templates, placed on an empty board.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/builder/builder_fixture.h"

namespace {

using RingTest = TBuilderTest<TNamedSystem>;
using Start = void (TBondWindow::*)();

// One expected carbon. Atoms are compared by index, so the rows of a ring stand in creation order.
// The letters of FreeSides may come in any order, since the tests look each one up.
struct ExpectedAtom {
  int32_t X, Y;
  const char* FreeSides;  // letters R, T, L, B
};

// Bonds are compared by index and by end point, so direction matters. Ends lie on the edge of the
// 20-pixel atom cells: between atoms at (300, 150) and (330, 180) the line runs from corner (320,
// 170) to corner (330, 180), and between (330, 180) and (330, 210) from (340, 200) to (340, 210).
struct ExpectedBond {
  int32_t X1, Y1, X2, Y2;
  TBondKind Kind;
};

// Electrons is checked against both the free and the needed electrons of every carbon. Of a
// carbon's four, two single ring bonds leave 2; a single and a double bond, as in the aromatic
// ring, leave 1.
struct RingCase {
  const char* Name;
  Start Press;
  int32_t Electrons;
  std::vector<ExpectedAtom> Atoms;
  std::vector<ExpectedBond> Bonds;
  const char* Refusal;
};

// Every letter other than R, T and L counts as the bottom, so the table must keep to the four
// letters.
int32_t SideOf(char letter) {
  switch (letter) {
    case 'R':
      return SIDE_RIGHT;
    case 'T':
      return SIDE_TOP;
    case 'L':
      return SIDE_LEFT;
    default:
      return SIDE_BOTTOM;
  }
}

// Coordinates as they land in a client area starting at (0, 0).
const RingCase kRings[] = {
    {"aromatic ring",
     &TBondWindow::StartAromaticRing,
     1,
     {{300, 150, "T"},
      {330, 180, "R"},
      {330, 210, "R"},
      {300, 240, "B"},
      {270, 210, "L"},
      {270, 180, "L"}},
     {{320, 170, 330, 180, TBondKind::Single},
      {340, 200, 340, 210, TBondKind::Double},
      {330, 230, 320, 240, TBondKind::Single},
      {290, 230, 300, 240, TBondKind::Double},
      {280, 200, 280, 210, TBondKind::Single},
      {290, 180, 300, 170, TBondKind::Double}},
     "You must start with the aromatic ring!!!"},
    {"cyclohexane",
     &TBondWindow::StartCyclohexane,
     2,
     {{300, 150, "RT"},
      {330, 180, "RT"},
      {330, 210, "RB"},
      {300, 240, "LB"},
      {270, 210, "LB"},
      {270, 180, "TL"}},
     {{320, 170, 330, 180, TBondKind::Single},
      {340, 200, 340, 210, TBondKind::Single},
      {330, 230, 320, 240, TBondKind::Single},
      {290, 230, 300, 240, TBondKind::Single},
      {280, 200, 280, 210, TBondKind::Single},
      {290, 180, 300, 170, TBondKind::Single}},
     "You must start with the cyclohexane!!!"},
    {"cyclopentane",
     &TBondWindow::StartCyclopentane,
     2,
     {{300, 150, "RT"}, {330, 180, "RT"}, {330, 210, "RB"}, {270, 210, "LB"}, {270, 180, "TL"}},
     {{320, 170, 330, 180, TBondKind::Single},
      {340, 200, 340, 210, TBondKind::Single},
      {330, 220, 290, 220, TBondKind::Single},
      {280, 200, 280, 210, TBondKind::Single},
      {290, 180, 300, 170, TBondKind::Single}},
     "You must start with the cyclopentane!!!"},
    {"cyclobutane",
     &TBondWindow::StartCyclobutane,
     2,
     {{300, 150, "TL"}, {330, 150, "RT"}, {330, 180, "RB"}, {300, 180, "LB"}},
     {{320, 160, 330, 160, TBondKind::Single},
      {340, 170, 340, 180, TBondKind::Single},
      {320, 190, 330, 190, TBondKind::Single},
      {310, 170, 310, 180, TBondKind::Single}},
     "You must start with the cyclobutane!!!"},
};

// GoogleTest finds this by argument-dependent lookup and prints the ring's name for a failed case
// instead of its raw bytes.
void PrintTo(const RingCase& c, std::ostream* os) { *os << c.Name; }

class RingTemplateTest : public RingTest, public ::testing::WithParamInterface<RingCase> {};

// Checks every field the template sets, atom by atom and bond by bond, against the table row.
TEST_P(RingTemplateTest, PlacesTheWholeRingBonded) {
  const RingCase& c = GetParam();
  (Builder.*c.Press)();
  EXPECT_TRUE(Sys.Messages().empty()) << c.Name;

  const int32_t n = static_cast<int32_t>(c.Atoms.size());
  // Fatal on purpose: the loop below indexes both lists with the same i.
  ASSERT_EQ(Atoms().size(), c.Atoms.size()) << c.Name;
  for (int32_t i = 0; i < n; ++i) {
    const TAtom& a = *Atoms()[i];
    const ExpectedAtom& e = c.Atoms[i];
    SCOPED_TRACE(std::string(c.Name) + ", atom " + std::to_string(i));
    EXPECT_EQ(a.X, e.X);
    EXPECT_EQ(a.Y, e.Y);
    EXPECT_EQ(a.Element, ELEMENT_C);
    EXPECT_EQ(a.FreeElectrons, c.Electrons);
    EXPECT_EQ(a.ElectronsNeeded, c.Electrons);
    EXPECT_EQ(a.Charge, 0);
    EXPECT_EQ(a.Bonded, 1);
    // Two for the aromatic carbons as well, so a double bond counts once, and the closing bond
    // counts at both of its ends.
    EXPECT_EQ(a.BondCount, 2);
    // A chain in creation order, not a closed ring.
    EXPECT_EQ(a.Parent, i - 1);
    // With six atoms, atom 0 has parent -1 and child 1, and atom 5 has parent 4 and child -1. The
    // bond that closes the ring shows up in no link.
    EXPECT_EQ(a.Children[0], i + 1 < n ? i + 1 : -1);
    for (int32_t k = 1; k < 4; ++k) EXPECT_EQ(a.Children[k], -1);
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(a.Links3D[k], -1);
    // Each side has two dot places, s and s + 4. All eight start blocked and both places of a free
    // side are opened, so "RT" leaves four blocked and the aromatic "T" leaves six.
    int32_t blocked[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    for (const char* s = e.FreeSides; *s; ++s) blocked[SideOf(*s)] = blocked[SideOf(*s) + 4] = 0;
    for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(a.DotBlocked[k], blocked[k]) << "position " << k;
  }

  ASSERT_EQ(Bonds().size(), c.Bonds.size()) << c.Name;
  for (size_t i = 0; i < c.Bonds.size(); ++i) {
    const TBondLine& b = *Bonds()[i];
    const ExpectedBond& e = c.Bonds[i];
    SCOPED_TRACE(std::string(c.Name) + ", bond " + std::to_string(i));
    EXPECT_EQ(b.X1, e.X1);
    EXPECT_EQ(b.Y1, e.Y1);
    EXPECT_EQ(b.X2, e.X2);
    EXPECT_EQ(b.Y2, e.Y2);
    EXPECT_EQ(b.Kind, e.Kind);
  }

  // The ring is exactly the bonded block.
  EXPECT_EQ(Builder.Structure.LastBonded(), n - 1) << c.Name;
  EXPECT_EQ(Builder.Structure.RingLock(), 1) << c.Name;
  EXPECT_EQ(Builder.Structure.Modified(), 1) << c.Name;
  EXPECT_EQ(Builder.Structure.Completed(), 0) << c.Name;
  // The one saved step is the board as it was before the ring, which is why it holds no atoms.
  ASSERT_EQ(Builder.Structure.HistorySize(), 1u) << c.Name;
  EXPECT_TRUE(History()[0]->Atoms.empty()) << c.Name;
}

// The whole ring is one step: a single undo takes away all its atoms and bonds, and uses up the
// history entry instead of adding one.
TEST_P(RingTemplateTest, OneUndoBackEmptiesTheBoard) {
  const RingCase& c = GetParam();
  (Builder.*c.Press)();
  Builder.UndoStep();
  EXPECT_TRUE(Atoms().empty()) << c.Name;
  EXPECT_TRUE(Bonds().empty()) << c.Name;
  EXPECT_TRUE(History().empty()) << c.Name;
}

// Compares the complete list of drawing calls, so the carbon picture must come first and nothing
// but the expected dots may follow. The number of letters in FreeSides equals the row's Electrons,
// one dot for each free side.
TEST_P(RingTemplateTest, EachCarbonShowsItsDotsOnItsFreeSides) {
  const RingCase& c = GetParam();
  (Builder.*c.Press)();
  for (size_t i = 0; i < c.Atoms.size(); ++i) {
    const TAtom& a = *Atoms()[i];
    // A new recorder for each atom, so the calls of the atoms before it do not mix in.
    TRecordingDC dc;
    DrawAtomCell(dc, a);
    // Sides in dot order: the first place of each free side, right, top, left, bottom.
    std::vector<std::string> expected{"bitmap carbonatom " + std::to_string(a.X) + " " +
                                      std::to_string(a.Y)};
    for (int32_t side = 0; side < 4; ++side) {
      const std::string sides = c.Atoms[i].FreeSides;
      if (sides.find("RTLB"[side]) == std::string::npos) continue;
      const TPoint o = DotOffset(side);
      expected.push_back("bitmap electron " + std::to_string(a.X + o.X) + " " +
                         std::to_string(a.Y + o.Y));
    }
    EXPECT_EQ(dc.Calls(), expected) << c.Name << ", atom " << i;
  }
}

// Even a lone hydrogen that is not bonded to anything blocks the template, and the refusal leaves
// atoms, bonds, history and ring lock as they were.
TEST_P(RingTemplateTest, AnyAtomOnTheBoardRefusesTheRing) {
  const RingCase& c = GetParam();
  Builder.AddAtom(ELEMENT_H);  // unbonded, in the supply column
  Sys.ClearMessages();
  // Taken after AddAtom, so the comparison holds whether or not adding the atom saved a step of
  // its own.
  const size_t steps = Builder.Structure.HistorySize();
  (Builder.*c.Press)();
  ASSERT_EQ(Sys.Messages().size(), 1u) << c.Name;
  EXPECT_EQ(Sys.Messages()[0].Text, c.Refusal);
  EXPECT_EQ(Sys.Messages()[0].Caption, "Warning");
  EXPECT_EQ(Sys.Messages()[0].Kind, TMessageKind::Exclamation);
  EXPECT_EQ(Atoms().size(), 1u);
  EXPECT_TRUE(Bonds().empty());
  EXPECT_EQ(Builder.Structure.HistorySize(), steps);
  EXPECT_EQ(Builder.Structure.RingLock(), 0);
}

// The board is both completed and not empty, so two refusals would fit. Exactly one message shows
// that the completed check comes first and ends the command. The five atoms are the methane's
// carbon and four hydrogens.
TEST_P(RingTemplateTest, ACompletedBoardAsksForANewMolecule) {
  const RingCase& c = GetParam();
  Methane();
  (Builder.*c.Press)();
  ASSERT_EQ(Sys.Messages().size(), 1u) << c.Name;
  EXPECT_EQ(Sys.Messages()[0].Text, "You must start a new molecule before using this command!!!");
  EXPECT_EQ(Atoms().size(), 5u);
}

TEST_P(RingTemplateTest, TwentySixAtomsRefuseBeforeTheRingMessage) {
  const RingCase& c = GetParam();
  // Rows of ten, 30 pixels apart, so the 20-pixel cells do not overlap; the last atom, i = 25,
  // lands at (250, 60).
  for (int32_t i = 0; i < 26; ++i) Put(100 + 30 * (i % 10), 30 * (i / 10), ELEMENT_H);
  (Builder.*c.Press)();
  ASSERT_EQ(Sys.Messages().size(), 1u) << c.Name;
  EXPECT_EQ(Sys.Messages()[0].Text, "You can have no more than 26 total atoms!!!");
}

// The first atom must land on the table's coordinates in a 900 by 700 client area too, so the
// position is fixed and not worked out from the window.
TEST_P(RingTemplateTest, TheAnchorDoesNotFollowTheWindowSize) {
  const RingCase& c = GetParam();
  Sys.SetClientSize(900, 700);
  (Builder.*c.Press)();
  ASSERT_FALSE(Atoms().empty());
  EXPECT_EQ(Atoms()[0]->X, c.Atoms[0].X) << c.Name;
  EXPECT_EQ(Atoms()[0]->Y, c.Atoms[0].Y) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Templates, RingTemplateTest, ::testing::ValuesIn(kRings),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in a test
                           // name, so "aromatic ring" becomes "aromatic_ring". The names must also
                           // differ from each other.
                           std::string n = info.param.Name;
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

}  // namespace
