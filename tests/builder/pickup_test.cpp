// Picking an atom up with the left button, and the whole-structure drawing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "resources/commands.h"
#include "tests/builder/builder_fixture.h"

namespace {

using Calls = std::vector<std::string>;
using PickupTest = TBuilderTest<TNamedSystem>;

// A press point and whether it should pick up the one atom, whose cell starts at (550, 10) and is
// 20 units wide and high.
struct ClickCase {
  int32_t X, Y;
  bool Hits;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ClickCase; without it a failing case is shown as raw bytes.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << "click " << c.X << "," << c.Y; }

// The fixture already brings in the GoogleTest base class, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class PickupEdgeTest : public PickupTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(PickupEdgeTest, OnlyTheInsideOfTheCellHits) {
  const ClickCase c = GetParam();
  // The reference is kept so that its address can be compared with DraggedAtom after the press.
  TAtom& h = Put(550, 10, ELEMENT_H);
  Builder.EvLButtonDown(c.X, c.Y);
  EXPECT_EQ(Builder.Drag.Dragging, c.Hits ? 1 : 0) << "click " << c.X << "," << c.Y;
  EXPECT_EQ(Builder.Drag.DraggedAtom, c.Hits ? &h : nullptr) << "click " << c.X << "," << c.Y;
  EXPECT_EQ(Sys.CaptureWindow(), c.Hits ? &Builder : nullptr);
  EXPECT_TRUE(Sys.Messages().empty());
}

// The cell's borders are outside on all four sides: x = 550 and 570 miss, as do y = 10 and 30,
// while the corners just within, (551, 11) and (569, 29), hit.
INSTANTIATE_TEST_SUITE_P(Edges, PickupEdgeTest,
                         ::testing::Values(ClickCase{550, 20, false}, ClickCase{560, 10, false},
                                           ClickCase{551, 11, true}, ClickCase{569, 29, true},
                                           ClickCase{570, 20, false}, ClickCase{560, 30, false},
                                           ClickCase{560, 20, true}, ClickCase{300, 200, false}));

TEST_F(PickupTest, PickUpCapturesShowsTheCursorAndBlanksTheCell) {
  Put(550, 10, ELEMENT_C);
  TAtom& h = Put(550, 40, ELEMENT_H);
  Sys.Current = 7;  // whatever cursor was in use before
  // The middle of the second atom's cell, so the pick-up cannot pass by taking whichever atom
  // comes first.
  Builder.EvLButtonDown(560, 50);

  EXPECT_EQ(Builder.Drag.DraggedAtom, &h);
  EXPECT_EQ(Builder.Drag.Dragging, 1);
  EXPECT_EQ(Sys.CaptureWindow(), &Builder);
  EXPECT_NE(Builder.Drag.DragDC, nullptr);
  EXPECT_EQ(Builder.Drag.DragCursor, 101);
  EXPECT_EQ(Sys.Current, 101);
  // The 7 set above differs from the loaded cursor's 101, which shows that the old cursor was
  // saved before the new one was set. The drop needs it to put the old one back.
  EXPECT_EQ(Builder.Drag.PrevCursor, 7);
  // Only the picked-up atom's cell is wiped, after the capture and cursor.
  EXPECT_EQ(*Sys.Events,
            (Calls{"dc", "capture", "load hydrocursor", "cursor 101", "bitmap blank 550 40"}));
  // The record itself does not move while dragged.
  EXPECT_EQ(h.X, 550);
  EXPECT_EQ(h.Y, 40);
  EXPECT_TRUE(Sys.Messages().empty());
}

// A null Cursor means that the element has no drag cursor and nothing should be loaded.
struct CursorCase {
  int32_t Element;
  const char* Cursor;
};

// Prints the element alone, because Cursor may be null and streaming a null char pointer is
// undefined.
void PrintTo(const CursorCase& c, std::ostream* os) { *os << "element " << c.Element; }

class PickupCursorTest : public PickupTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(PickupCursorTest, EachElementDragsItsOwnCursor) {
  const CursorCase& c = GetParam();
  Put(550, 10, c.Element);
  Builder.EvLButtonDown(560, 20);
  ASSERT_EQ(Builder.Drag.Dragging, 1) << "element " << c.Element;
  if (c.Cursor) {
    EXPECT_EQ(Sys.LoadedCursors, (std::vector<std::string>{c.Cursor})) << "element " << c.Element;
    EXPECT_EQ(Sys.CursorCalls, 1);
  } else {
    // No cursor for an unknown element: the one in use stays.
    EXPECT_TRUE(Sys.LoadedCursors.empty()) << "element " << c.Element;
    EXPECT_EQ(Sys.CursorCalls, 0);
    EXPECT_EQ(Builder.Drag.DragCursor, 0);
  }
  // The cell is blanked last in both branches, so an atom without a cursor of its own is still
  // picked up and dragged.
  EXPECT_EQ(Sys.Events->back(), "bitmap blank 550 10");
}

INSTANTIATE_TEST_SUITE_P(
    Elements, PickupCursorTest,
    ::testing::Values(CursorCase{0, "carboncursor"}, CursorCase{1, "hydrocursor"},
                      CursorCase{2, "oxygencursor"}, CursorCase{3, "nitrogencursor"},
                      CursorCase{4, "sulfurcursor"}, CursorCase{5, "chlorinecursor"},
                      CursorCase{6, "phoscursor"}, CursorCase{7, "brominecursor"},
                      CursorCase{8, "fluorinecursor"}, CursorCase{9, nullptr},
                      CursorCase{-2, nullptr}));

TEST_F(PickupTest, ABondedAtomCannotBeMoved) {
  Methane();
  Builder.EvLButtonDown(110, 110);
  EXPECT_EQ(Builder.Drag.Dragging, 0);
  EXPECT_EQ(Builder.Drag.DraggedAtom, nullptr);
  EXPECT_EQ(Sys.CaptureWindow(), nullptr);
  // The refusal comes before any device context, capture or cursor is taken, so there is nothing
  // to give back.
  EXPECT_TRUE(Sys.Events->empty());
  ASSERT_EQ(Sys.Messages().size(), 1u);
  EXPECT_EQ(Sys.Messages()[0].Caption, "Warning");
  EXPECT_EQ(Sys.Messages()[0].Text, "You cannot move this bonded atom!!!");
  EXPECT_EQ(Sys.Messages()[0].Kind, TMessageKind::Exclamation);
}

TEST_F(PickupTest, FirstAtomInListOrderIsTaken) {
  TAtom& first = Put(100, 100, ELEMENT_O);
  Put(110, 100, ELEMENT_N);
  // The two cells overlap from x = 110 to 120, and x = 115 lies inside both; the earlier list
  // entry wins.
  Builder.EvLButtonDown(115, 110);
  EXPECT_EQ(Builder.Drag.DraggedAtom, &first);
}

TEST_F(PickupTest, PressesWhileDraggingAreIgnored) {
  TAtom& first = Put(550, 10, ELEMENT_C);
  Put(550, 40, ELEMENT_H);
  Builder.EvLButtonDown(560, 20);
  const size_t events = Sys.Events->size();
  Builder.EvLButtonDown(560, 50);
  EXPECT_EQ(Builder.Drag.DraggedAtom, &first);
  // An unchanged event count shows that the second press took no new capture and blanked no second
  // cell.
  EXPECT_EQ(Sys.Events->size(), events);
}

TEST_F(PickupTest, ALostReleaseLeavesTheDragStanding) {
  TAtom& first = Put(550, 10, ELEMENT_C);
  Put(550, 40, ELEMENT_H);
  Builder.EvLButtonDown(560, 20);
  Sys.ReleaseCapture();  // the system takes the capture away
  Builder.EvLButtonDown(560, 50);
  // The drag is judged by the Dragging flag and not by who holds the capture, so the press at
  // (560, 50) is ignored although the capture is gone.
  EXPECT_EQ(Builder.Drag.Dragging, 1);
  EXPECT_EQ(Builder.Drag.DraggedAtom, &first);
}

TEST_F(PickupTest, NothingHappensOnAnEmptyBoard) {
  Builder.EvLButtonDown(300, 200);
  EXPECT_EQ(Builder.Drag.Dragging, 0);
  EXPECT_TRUE(Sys.Events->empty());
  EXPECT_TRUE(Sys.Messages().empty());
}

TEST_F(PickupTest, BuilderAnswersSaveAsAndAbbreviate) {
  EXPECT_TRUE(Builder.HasHandler(CM_FILESAVEAS));
  EXPECT_TRUE(Builder.HasHandler(CM_ABBREVIATE));
}

// ---------------------------------------------------------------- DrawStructure

TEST_F(PickupTest, StructureDrawsAtomsBondsBracketsThenSubscriptsTransparently) {
  TAtom& c = Put(100, 100, ELEMENT_C);
  c.FreeElectrons = 1;
  c.DotBlocked[0] = c.DotBlocked[4] = 1;  // the dot goes on top
  // Both hydrogens share one cell, as after abbreviating, and this is what yields the subscript 2.
  // The carbon is atom 0, so its children are atoms 1 and 2. The reference c outlives the added
  // atoms because the list holds pointers.
  for (int32_t k = 0; k < 2; ++k) {
    TAtom& h = Put(115, 100, ELEMENT_H);
    h.FreeElectrons = 0;
    h.Parent = 0;
    c.Children[k] = k + 1;
  }
  // A double bond along y = 110 is drawn as two lines, 3 units to either side, at y = 107 and y =
  // 113.
  Line(100, 110, 90, 110, TBondKind::Double);
  // Left 95, right 155, top 95, bottom 125 and charge 2: the charge text lands 5 units right of
  // the bracket, at (160, 95).
  Brackets().push_back(std::make_unique<TBrackett>(95, 155, 95, 125, 2));

  TRecordingDC dc;
  Builder.Paint(dc, true, Builder.GetClientRect());
  // The order matters as well as the content, since later calls paint over earlier ones. The
  // subscript sits 15 right of and 10 below the shared hydrogen cell: (115, 100) gives (130, 110).
  EXPECT_EQ(dc.Calls(),
            (Calls{"transparent 1", "bitmap carbonatom 100 100", "bitmap electron 106 100",
                   "bitmap bitmap_2 118 103", "bitmap bitmap_2 118 103", "move 100 107",
                   "line 90 107", "move 100 113", "line 90 113",
                   "polyline 105,95 95,95 95,125 105,125", "polyline 145,95 155,95 155,125 145,125",
                   "text 160 95 2+", "text 130 110 2", "transparent 0"}));
}

TEST_F(PickupTest, StructureRestoresTheBackgroundModeItFound) {
  // With an atom drawn in between, the last call can be "transparent 1" only if the mode is set
  // again at the end.
  Put(100, 100, ELEMENT_C);
  TRecordingDC dc;
  dc.SetTransparent(true);
  DrawStructure(dc, Builder.Structure);
  EXPECT_EQ(dc.Calls().back(), "transparent 1");
  EXPECT_TRUE(dc.Transparent);
}

TEST_F(PickupTest, EmptyStructureOnlySetsAndRestoresTheMode) {
  TRecordingDC dc;
  DrawStructure(dc, Builder.Structure);
  // A new recording context starts out opaque, hence the closing 0.
  EXPECT_EQ(dc.Calls(), (Calls{"transparent 1", "transparent 0"}));
}

}  // namespace
