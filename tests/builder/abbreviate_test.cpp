// Abbreviate H's: hydrogens beside their partners, their lines removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "resources/commands.h"
#include "tests/builder/builder_fixture.h"

namespace {

using Calls = std::vector<std::string>;
using AbbreviateTest = TBuilderTest<TNamedSystem>;

// ---------------------------------------------------------------- BondTouchesCell

struct TouchCase {
  // Ends point by point, X1,Y1 then X2,Y2. TBondLine's constructor wants both X values first, so
  // the test reorders them.
  int32_t X1, Y1, X2, Y2;
  bool Touches;
};

// googletest finds this by argument lookup; without it a failing case would be listed as raw
// bytes.
void PrintTo(const TouchCase& c, std::ostream* os) {
  *os << "(" << c.X1 << "," << c.Y1 << ")-(" << c.X2 << "," << c.Y2 << ")";
}

class TouchTest : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TouchTest, EitherEndAtTheMiddleOfAnEdge) {
  const TouchCase c = GetParam();
  const TAtom a(100, 100, ELEMENT_H);  // edge middles (100,110) (120,110) (110,100) (110,120)
  EXPECT_EQ(BondTouchesCell(TBondLine(c.X1, c.X2, c.Y1, c.Y2), a), c.Touches)
      << "(" << c.X1 << "," << c.Y1 << ")-(" << c.X2 << "," << c.Y2 << ")";
}

// The last case has the left middle's X (100) in one end and its Y (110) in the other. Neither end
// is (100,110), so a check that mixed coordinates of both ends would fail here.
INSTANTIATE_TEST_SUITE_P(
    Ends, TouchTest,
    ::testing::Values(TouchCase{100, 110, 90, 110, true}, TouchCase{130, 110, 120, 110, true},
                      TouchCase{110, 100, 110, 90, true}, TouchCase{110, 130, 110, 120, true},
                      TouchCase{0, 0, 100, 110, true}, TouchCase{0, 0, 110, 120, true},
                      // corners of the cell, as the diagonal ring lines end
                      TouchCase{100, 100, 90, 90, false}, TouchCase{0, 0, 120, 120, false},
                      // one pixel off, or a mixed end
                      TouchCase{101, 110, 90, 110, false}, TouchCase{100, 111, 90, 111, false},
                      TouchCase{100, 0, 0, 110, false}));

// ---------------------------------------------------------------- methane

TEST_F(AbbreviateTest, MethaneCollapsesToOneSpotAndDrawsCH4) {
  Methane();
  // The run changes atoms in place, so the comparison needs copies of the records themselves.
  const TIArray<TAtom> before = CopyList(Atoms());
  const int32_t lastBonded = Builder.Structure.LastBonded();
  // Cleared so that the 1 expected below can only come from the run.
  TStructurePeer::Modified(Builder.Structure) = 0;
  Builder.AbbreviateHydrogens();
  ExpectAbbreviatedMethane();

  // Only positions, the partner's flags and the lines change.
  for (size_t i = 0; i < Atoms().size(); ++i) {
    // Starts from the old record and takes over just the fields the run may change, so the
    // equality covers all the others, links and electron counts included. The new positions and
    // the carbon's flags are checked by ExpectAbbreviatedMethane.
    TAtom expected = *before[i];
    expected.X = Atoms()[i]->X;
    expected.Y = Atoms()[i]->Y;
    std::copy(std::begin(Atoms()[i]->DotBlocked), std::end(Atoms()[i]->DotBlocked),
              expected.DotBlocked);
    EXPECT_EQ(*Atoms()[i], expected) << "atom " << i;
  }
  EXPECT_EQ(Builder.Structure.LastBonded(), lastBonded);
  EXPECT_EQ(Builder.Structure.Completed(), 1);
  EXPECT_EQ(Builder.Structure.Modified(), 1);
  EXPECT_TRUE(Sys.Messages().empty());
}

// The run moves four hydrogens and removes four lines but records a single step, so one UndoStep
// must bring back both lists and the old history length.
TEST_F(AbbreviateTest, OneUndoBackRestoresEverything) {
  Methane();
  const TIArray<TAtom> atoms = CopyList(Atoms());
  const TIArray<TBondLine> bonds = CopyList(Bonds());
  const size_t steps = Builder.Structure.HistorySize();
  Builder.AbbreviateHydrogens();
  EXPECT_EQ(Builder.Structure.HistorySize(), steps + 1);
  Builder.UndoStep();
  EXPECT_TRUE(SameList(Atoms(), atoms));
  EXPECT_TRUE(SameList(Bonds(), bonds));
  EXPECT_EQ(Builder.Structure.HistorySize(), steps);
}

TEST_F(AbbreviateTest, TheCommandReachesTheHandler) {
  Methane();
  EXPECT_TRUE(Builder.Dispatch(CM_ABBREVIATE));
  EXPECT_TRUE(Bonds().empty());
}

// After the first run the hydrogens stand at (115,100) and no line is left, so the second has
// nothing to change. It still adds a history step and sets Modified.
TEST_F(AbbreviateTest, ASecondRunOnlyRecordsAStep) {
  Methane();
  Builder.AbbreviateHydrogens();
  const TIArray<TAtom> atoms = CopyList(Atoms());
  const size_t steps = Builder.Structure.HistorySize();
  TStructurePeer::Modified(Builder.Structure) = 0;
  Builder.AbbreviateHydrogens();
  EXPECT_TRUE(SameList(Atoms(), atoms));
  EXPECT_TRUE(Bonds().empty());
  EXPECT_EQ(Builder.Structure.HistorySize(), steps + 1);
  EXPECT_EQ(Builder.Structure.Modified(), 1);
}

// ---------------------------------------------------------------- chains

struct ChainCase {
  TBondKind Kind;  // of the line between the carbons
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << BondKindName(c.Kind); }

// AbbreviateTest already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class EthaneTest : public AbbreviateTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(EthaneTest, TheLineToTheRightHandNeighbourGoesWhateverItsKind) {
  // Two carbons side by side, three hydrogens each on their outer sides.
  Put(100, 100, ELEMENT_C);
  Put(130, 100, ELEMENT_C);
  // The line starts at (120,110), which is 5 right of and 10 below a hydrogen collapsed to
  // (115,100). That is how a line between two carbons, touching no hydrogen's original cell, comes
  // to be removed.
  Line(120, 110, 130, 110, GetParam().Kind);
  BlockSide(*Atoms()[0], SIDE_RIGHT);
  BlockSide(*Atoms()[1], SIDE_LEFT);
  Link(0, 1);
  TStructurePeer::LastBonded(Builder.Structure) = 1;
  // The order fixes the indices checked below: atoms 2 to 4 hang from carbon 0 and collapse to X
  // 100 + 15, atoms 5 to 7 hang from carbon 1 and collapse to 130 + 15.
  for (int32_t side : {SIDE_LEFT, SIDE_TOP, SIDE_BOTTOM}) HydrogenOn(0, side);
  for (int32_t side : {SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM}) HydrogenOn(1, side);

  Builder.AbbreviateHydrogens();
  EXPECT_TRUE(Bonds().empty()) << BondKindName(GetParam().Kind);
  for (size_t i = 2; i < 5; ++i) EXPECT_EQ(Atoms()[i]->X, 115);
  for (size_t i = 5; i < 8; ++i) EXPECT_EQ(Atoms()[i]->X, 145);

  TRecordingDC dc;
  DrawStructure(dc, Builder.Structure);
  EXPECT_EQ(dc.CallsOf("text"), (Calls{"text 130 110 3", "text 160 110 3"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, EthaneTest,
                         ::testing::Values(ChainCase{TBondKind::Single},
                                           ChainCase{TBondKind::Double},
                                           ChainCase{TBondKind::Triple}));

TEST_F(AbbreviateTest, TheCyclopentaneBottomLineStays) {
  Builder.StartCyclopentane();
  // A hydrogen on the left of atom 3, the left end of the 40-pixel line.
  const int32_t h = HydrogenOn(3, SIDE_LEFT);
  ASSERT_EQ(Atoms()[h]->X, 240);
  // HydrogenOn appended the hydrogen's own line last; dropping it from the copy leaves the ring
  // lines, which must survive unchanged.
  const TIArray<TBondLine> ring = [&] {
    TIArray<TBondLine> r = CopyList(Bonds());
    r.pop_back();
    return r;
  }();

  Builder.AbbreviateHydrogens();
  // Atom 3 is at X 270, since its left hydrogen was at 240, so the collapsed place is 270 + 15.
  // The bottom line's end at (290,220) is again 5 right and 10 down from there, yet its 40-pixel
  // length keeps it.
  EXPECT_EQ(Atoms()[h]->X, 285);
  EXPECT_EQ(Atoms()[h]->Y, 210);
  EXPECT_TRUE(SameList(Bonds(), ring));
}

TEST_F(AbbreviateTest, ALineOfAnotherLengthAtThatPointGoes) {
  Builder.StartCyclopentane();
  Bonds()[2]->X1 = 320;  // the bottom line now 30 pixels long, same end at (290, 220)
  const int32_t h = HydrogenOn(3, SIDE_LEFT);
  Builder.AbbreviateHydrogens();
  EXPECT_EQ(Atoms()[h]->X, 285);
  // Five ring lines and the hydrogen's make six; the hydrogen's own line and the shortened bottom
  // line go, leaving four.
  ASSERT_EQ(Bonds().size(), 4u);
  for (const auto& b : Bonds()) EXPECT_FALSE(b->X2 == 290 && b->Y2 == 220);
}

TEST_F(AbbreviateTest, CollapsingAtomZeroFreesTheCellAboveAtomOne) {
  Builder.StartCyclohexane();
  const int32_t right = HydrogenOn(0, SIDE_RIGHT);  // the cell (330, 150)
  HydrogenOn(0, SIDE_TOP);
  Builder.AbbreviateHydrogens();
  EXPECT_EQ(Atoms()[right]->X, 315);
  for (const auto& a : Atoms()) EXPECT_FALSE(a->X == 330 && a->Y == 150);
  // Atom 1's top side is still free for a hydrogen.
  EXPECT_EQ(Atoms()[1]->DotBlocked[SIDE_TOP], 0);
  EXPECT_EQ(Atoms()[1]->DotBlocked[SIDE_TOP + 4], 0);
  // Both hydrogen lines are gone and the six of the ring remain.
  EXPECT_EQ(Bonds().size(), 6u);
}

// ---------------------------------------------------------------- odd cases

TEST_F(AbbreviateTest, ARootHydrogenFindsItsPartnerThroughItsFirstChild) {
  // Read from a file: the hydrogen first, the carbon hanging from it.
  TAtom& root = Put(70, 100, ELEMENT_H);
  // The reference root survives this Put: the list holds unique_ptrs, so growing it moves the
  // pointers and not the atoms.
  Put(100, 100, ELEMENT_C);
  root.Children[0] = 1;
  Atoms()[1]->Parent = 0;
  Line(100, 110, 90, 110);
  BlockSide(*Atoms()[1], SIDE_LEFT);
  for (int32_t side : {SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM}) HydrogenOn(1, side);

  Builder.AbbreviateHydrogens();
  EXPECT_EQ(root.X, 115);
  EXPECT_EQ(root.Y, 100);
  EXPECT_TRUE(Bonds().empty());
  EXPECT_EQ(Atoms()[1]->DotBlocked[SIDE_LEFT], 0);
  // The subscript counts children only.
  TRecordingDC dc;
  DrawStructure(dc, Builder.Structure);
  // Four hydrogens now share (115,100), but the root is the carbon's parent and not in its
  // Children, so the subscript is 3.
  EXPECT_EQ(dc.CallsOf("text"), (Calls{"text 130 110 3"}));
}

// Two hydrogens that are each other's partner (an H2 from a file): the
// first is written beside the second once, and further runs move nothing,
// whichever side of its partner it stood on.
TEST_F(AbbreviateTest, AnH2CollapsesOnceAndThenStays) {
  const struct {
    int32_t Dx, Dy;  // of the first hydrogen from the second
  } sides[] = {{-30, 0}, {30, 0}, {0, -30}, {0, 30}};
  for (const auto& side : sides) {
    SCOPED_TRACE(std::to_string(side.Dx) + "," + std::to_string(side.Dy));
    Builder.Structure.Clear();
    TAtom& first = Put(200 + side.Dx, 200 + side.Dy, ELEMENT_H);
    TAtom& second = Put(200, 200, ELEMENT_H);
    first.Children[0] = 1;
    second.Parent = 0;
    Builder.AbbreviateHydrogens();
    // Only the first moves, to 200 + 15. If the second were then placed beside the first in turn,
    // the pair would wander to the right with every run.
    EXPECT_EQ(first.X, 215);
    EXPECT_EQ(first.Y, 200);
    EXPECT_EQ(second.X, 200);
    EXPECT_EQ(second.Y, 200);
    const TIArray<TAtom> once = CopyList(Atoms());
    for (int run = 0; run < 3; ++run) Builder.AbbreviateHydrogens();
    EXPECT_TRUE(SameList(Atoms(), once));
  }
}

TEST_F(AbbreviateTest, AHydrogenWithoutPartnerStaysButLosesItsLine) {
  TAtom& h = Put(200, 200, ELEMENT_H);
  Line(190, 210, 200, 210);
  Line(500, 500, 510, 510);
  Builder.AbbreviateHydrogens();
  EXPECT_EQ(h.X, 200);
  EXPECT_EQ(h.Y, 200);
  // The first line ends at (200,210), the middle of the hydrogen's left edge, and goes even though
  // there is no partner to move to. The other line is far off and stays.
  ASSERT_EQ(Bonds().size(), 1u);
  EXPECT_EQ(Bonds()[0]->X1, 500);
}

TEST_F(AbbreviateTest, OnlyOneLinePerHydrogenInEachPass) {
  TAtom& h = Put(200, 200, ELEMENT_H);
  Line(190, 210, 200, 210);
  Line(220, 210, 230, 210);
  Builder.AbbreviateHydrogens();
  // Both lines touch the cell, at (200,210) and (220,210), but one run takes only the one that
  // comes first in the list.
  ASSERT_EQ(Bonds().size(), 1u);
  EXPECT_EQ(Bonds()[0]->X1, 220);
  EXPECT_EQ(h.X, 200);
}

TEST_F(AbbreviateTest, LinksIntoNowhereCountAsNoPartner) {
  TAtom& h = Put(200, 200, ELEMENT_H);
  // 99 is past the end of a two-atom list, and the -7 below is negative without being the -1 of a
  // free slot, so both must fail a range check before they are used as indices.
  h.Parent = 99;
  TAtom& g = Put(300, 200, ELEMENT_H);
  g.Children[0] = -7;
  Builder.AbbreviateHydrogens();
  EXPECT_EQ(h.X, 200);
  EXPECT_EQ(g.X, 300);
}

TEST_F(AbbreviateTest, AStructureWithoutHydrogensOnlyRecordsAStep) {
  Builder.StartCyclobutane();
  const TIArray<TAtom> atoms = CopyList(Atoms());
  const TIArray<TBondLine> bonds = CopyList(Bonds());
  TStructurePeer::Modified(Builder.Structure) = 0;
  Builder.AbbreviateHydrogens();
  EXPECT_TRUE(SameList(Atoms(), atoms));
  EXPECT_TRUE(SameList(Bonds(), bonds));
  // One step from StartCyclobutane and one from the run.
  EXPECT_EQ(Builder.Structure.HistorySize(), 2u);
  EXPECT_EQ(Builder.Structure.Modified(), 1);
}

TEST_F(AbbreviateTest, AnEmptyBoardOnlyRecordsAStep) {
  Builder.AbbreviateHydrogens();
  EXPECT_TRUE(Atoms().empty());
  EXPECT_EQ(Builder.Structure.HistorySize(), 1u);
  EXPECT_EQ(Builder.Structure.Modified(), 1);
}

TEST_F(AbbreviateTest, ThePassesLeaveOtherElementsAlone) {
  Put(100, 100, ELEMENT_C);
  // A carbon where a hydrogen would be collapsed: on the left, with its line.
  Atoms()[HydrogenOn(0, SIDE_LEFT)]->Element = ELEMENT_C;
  Line(105, 110, 95, 140);  // a line from where a collapsed hydrogen would look
  const TIArray<TAtom> atoms = CopyList(Atoms());
  Builder.AbbreviateHydrogens();
  // The new carbon at (70,100) is linked and lined up just like a hydrogen, so only its element
  // protects it. Both its own line and the extra one must stay.
  EXPECT_TRUE(SameList(Atoms(), atoms));
  EXPECT_EQ(Bonds().size(), 2u);
}

}  // namespace
