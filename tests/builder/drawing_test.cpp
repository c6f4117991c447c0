// The drawing routines, checked call by call on a recording context.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "builder/bond_window.h"
#include "tests/builder/test_support.h"

namespace {

using Calls = std::vector<std::string>;

class DrawingTest : public ::testing::Test {
 protected:
  TNamedSystem System;
  TRecordingDC Dc;
};

TAtom Carbon(int32_t x, int32_t y, int32_t freeElectrons) {
  TAtom a(x, y, ELEMENT_C);
  a.FreeElectrons = freeElectrons;
  return a;
}

// ---------------------------------------------------------------- dots

struct DotCase {
  int32_t Position;
  int32_t Dx, Dy;
};

void PrintTo(const DotCase& c, std::ostream* os) { *os << "position " << c.Position; }

class DotPositionTest : public DrawingTest, public ::testing::WithParamInterface<DotCase> {};

TEST_P(DotPositionTest, OneFreePositionGetsTheDot) {
  const DotCase c = GetParam();
  TAtom a = Carbon(100, 200, 1);
  for (int32_t k = 0; k < 8; ++k) a.DotBlocked[k] = k == c.Position ? 0 : 1;
  DrawAtomCell(Dc, a);
  EXPECT_EQ(Dc.CallsOf("bitmap"),
            (Calls{"bitmap carbonatom 100 200", "bitmap electron " + std::to_string(100 + c.Dx) +
                                                    " " + std::to_string(200 + c.Dy)}))
      << "position " << c.Position;
}

INSTANTIATE_TEST_SUITE_P(EightPlaces, DotPositionTest,
                         ::testing::Values(DotCase{0, 17, 6}, DotCase{1, 6, 0}, DotCase{2, 0, 11},
                                           DotCase{3, 11, 17}, DotCase{4, 17, 11},
                                           DotCase{5, 11, 0}, DotCase{6, 0, 6}, DotCase{7, 6, 17}));

struct FillCase {
  const char* Name;
  int32_t FreeElectrons;
  std::vector<int32_t> Blocked;   // positions with DotBlocked set
  std::vector<int32_t> Expected;  // positions drawn, in drawing order
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.Name; }

class DotFillTest : public DrawingTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(DotFillTest, DotsFillTheFreePositionsInIndexOrder) {
  const FillCase& c = GetParam();
  TAtom a = Carbon(40, 60, c.FreeElectrons);
  for (int32_t k : c.Blocked) a.DotBlocked[k] = 1;
  DrawAtomCell(Dc, a);
  Calls expected{"bitmap carbonatom 40 60"};
  for (int32_t k : c.Expected) {
    const TPoint o = DotOffset(k);
    expected.push_back("bitmap electron " + std::to_string(40 + o.X) + " " +
                       std::to_string(60 + o.Y));
  }
  EXPECT_EQ(Dc.CallsOf("bitmap"), expected) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DotFillTest,
    ::testing::Values(FillCase{"no electrons", 0, {}, {}},
                      FillCase{"four, one per side", 4, {}, {0, 1, 2, 3}},
                      FillCase{"fifth goes right", 5, {}, {0, 1, 2, 3, 4}},
                      FillCase{"eight fill every place", 8, {}, {0, 1, 2, 3, 4, 5, 6, 7}},
                      FillCase{"a ninth is not drawn", 9, {}, {0, 1, 2, 3, 4, 5, 6, 7}},
                      FillCase{"blocked places use up no electron", 2, {0, 1}, {2, 3}},
                      FillCase{"fewer free places than electrons", 6, {0, 4, 2, 6}, {1, 3, 5, 7}},
                      FillCase{"all blocked", 4, {0, 1, 2, 3, 4, 5, 6, 7}, {}},
                      FillCase{"negative count draws nothing", -3, {}, {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// ---------------------------------------------------------------- pictures

struct PictureCase {
  int32_t Element;
  const char* Picture;  // nullptr: none
  int32_t Inset;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << "element " << c.Element; }

class PictureTest : public DrawingTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureTest, ElementPictureAtTheCell) {
  const PictureCase& c = GetParam();
  TAtom a(70, 90, c.Element);
  a.FreeElectrons = 1;
  a.DotBlocked[0] = 1;  // the dot goes to position 1, (6, 0)
  DrawAtomCell(Dc, a);
  Calls expected;
  if (c.Picture)
    expected.push_back(std::string("bitmap ") + c.Picture + " " + std::to_string(70 + c.Inset) +
                       " " + std::to_string(90 + c.Inset));
  expected.push_back("bitmap electron 76 90");
  EXPECT_EQ(Dc.Calls(), expected) << "element " << c.Element;
}

// Every element's builder picture from its row of the element table; the
// small one (hydrogen's, not the legend's) sits 3 pixels into the cell. A
// code past the table has no picture.
std::vector<PictureCase> PictureCases() {
  std::vector<PictureCase> cases;
  for (const TElement& e : kElements)
    cases.push_back({e.Code, e.Picture, std::string_view(e.Picture) == e.Legend ? 0 : 3});
  cases.push_back({ELEMENT_COUNT, nullptr, 0});
  cases.push_back({-1, nullptr, 0});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Elements, PictureTest, ::testing::ValuesIn(PictureCases()));

TEST_F(DrawingTest, EraseCopiesTheBlankPictureOverTheCell) {
  EraseAtomCell(Dc, TAtom(550, 40, ELEMENT_H));
  EXPECT_EQ(Dc.Calls(), (Calls{"bitmap blank 550 40"}));
}

TEST_F(DrawingTest, MissingPicturesDrawNothing) {
  System.PicturesMissing = true;
  TAtom a = Carbon(10, 10, 4);
  DrawAtomCell(Dc, a);
  EraseAtomCell(Dc, a);
  EXPECT_TRUE(Dc.Calls().empty());
}

// ---------------------------------------------------------------- bonds

struct BondCase {
  TBondKind Kind;
  int32_t X1, Y1, X2, Y2;
  std::vector<TSegment> Lines;
};

void PrintTo(const BondCase& c, std::ostream* os) {
  *os << BondKindName(c.Kind) << " (" << c.X1 << "," << c.Y1 << ")-(" << c.X2 << "," << c.Y2 << ")";
}

class BondTest : public DrawingTest, public ::testing::WithParamInterface<BondCase> {};

TEST_P(BondTest, LinesOfTheKind) {
  const BondCase& c = GetParam();
  TBondLine b(c.X1, c.X2, c.Y1, c.Y2);
  b.Kind = c.Kind;
  DrawBond(Dc, b);
  EXPECT_EQ(Dc.Segments, c.Lines) << BondKindName(c.Kind) << " (" << c.X1 << "," << c.Y1 << ")-("
                                  << c.X2 << "," << c.Y2 << ")";
  // Every line is a move to its first point and a line to its second.
  ASSERT_EQ(Dc.Calls().size(), 2 * c.Lines.size());
  for (size_t i = 0; i < c.Lines.size(); ++i)
    EXPECT_EQ(Dc.Calls()[2 * i],
              "move " + std::to_string(c.Lines[i].X1) + " " + std::to_string(c.Lines[i].Y1));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BondTest,
    ::testing::Values(
        BondCase{TBondKind::Single, 185, 145, 175, 145, {{185, 145, 175, 145}}},
        BondCase{TBondKind::Single, 320, 170, 330, 180, {{320, 170, 330, 180}}},
        BondCase{
            TBondKind::Double, 110, 120, 110, 130, {{107, 120, 107, 130}, {113, 120, 113, 130}}},
        BondCase{
            TBondKind::Double, 120, 110, 130, 110, {{120, 107, 130, 107}, {120, 113, 130, 113}}},
        BondCase{
            TBondKind::Double, 290, 230, 300, 240, {{292, 228, 302, 238}, {288, 232, 298, 242}}},
        BondCase{
            TBondKind::Double, 330, 230, 320, 240, {{332, 228, 322, 238}, {328, 232, 318, 242}}},
        BondCase{
            TBondKind::Double, 290, 180, 300, 170, {{292, 182, 302, 172}, {288, 178, 298, 168}}},
        BondCase{TBondKind::Triple,
                 110,
                 120,
                 110,
                 130,
                 {{110, 120, 110, 130}, {105, 120, 105, 130}, {115, 120, 115, 130}}},
        BondCase{TBondKind::Triple,
                 120,
                 110,
                 130,
                 110,
                 {{120, 110, 130, 110}, {120, 105, 130, 105}, {120, 115, 130, 115}}},
        // Not vertical: the outer lines stay level with the first end.
        BondCase{TBondKind::Triple,
                 320,
                 170,
                 330,
                 180,
                 {{320, 170, 330, 180}, {320, 165, 330, 165}, {320, 175, 330, 175}}},
        // A value outside the three draws nothing.
        BondCase{static_cast<TBondKind>(0), 120, 110, 130, 110, {}},
        BondCase{static_cast<TBondKind>(4), 120, 110, 130, 110, {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// ---------------------------------------------------------------- brackets

struct BracketCase {
  int32_t Charge;
  const char* Text;
};

void PrintTo(const BracketCase& c, std::ostream* os) { *os << "charge " << c.Charge; }

class BracketTest : public DrawingTest, public ::testing::WithParamInterface<BracketCase> {};

TEST_P(BracketTest, SerifsInwardAndChargeBesideTheTop) {
  const BracketCase& c = GetParam();
  DrawBracket(Dc, TBrackett(95, 155, 65, 125, c.Charge));
  EXPECT_EQ(Dc.Calls(),
            (Calls{"polyline 105,65 95,65 95,125 105,125", "polyline 145,65 155,65 155,125 145,125",
                   std::string("text 160 65 ") + c.Text}))
      << "charge " << c.Charge;
}

INSTANTIATE_TEST_SUITE_P(Charges, BracketTest,
                         ::testing::Values(BracketCase{-1, "1-"}, BracketCase{1, "1+"},
                                           BracketCase{2, "2+"}, BracketCase{-3, "3-"},
                                           BracketCase{0, "0-"}, BracketCase{12, "12+"},
                                           BracketCase{INT32_MIN, "2147483648-"}));

// ---------------------------------------------------------------- subscripts

struct CountCase {
  const char* Name;
  int32_t Collapsed;     // children of the carbon standing at (X + 15, Y)
  int32_t Elsewhere;     // hydrogen children standing elsewhere
  bool ParentCollapsed;  // a collapsed hydrogen that is the carbon's parent
  const char* Text;      // nullptr: nothing written
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.Name; }

class HydrogenCountTest : public DrawingTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(HydrogenCountTest, SubscriptCountsCollapsedChildren) {
  const CountCase& c = GetParam();
  TIArray<TAtom> atoms;
  atoms.push_back(std::make_unique<TAtom>(100, 100, ELEMENT_C));
  int32_t slot = 0;
  auto addChild = [&](int32_t x, int32_t y) {
    const int32_t index = static_cast<int32_t>(atoms.size());
    atoms.push_back(std::make_unique<TAtom>(x, y, ELEMENT_H));
    atoms.back()->Parent = 0;
    atoms[0]->Children[slot++] = index;
  };
  for (int32_t i = 0; i < c.Collapsed; ++i) addChild(115, 100);
  for (int32_t i = 0; i < c.Elsewhere; ++i) addChild(130, 100);
  if (c.ParentCollapsed) {
    atoms.push_back(std::make_unique<TAtom>(115, 100, ELEMENT_H));
    atoms.back()->Children[0] = 0;
    atoms[0]->Parent = static_cast<int32_t>(atoms.size()) - 1;
  }
  DrawHydrogenCount(Dc, *atoms[0], TListView<TAtom>(atoms));
  Calls expected;
  if (c.Text) expected.push_back(std::string("text 130 110 ") + c.Text);
  EXPECT_EQ(Dc.Calls(), expected) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HydrogenCountTest,
    ::testing::Values(CountCase{"none", 0, 0, false, nullptr},
                      CountCase{"one is no subscript", 1, 0, false, nullptr},
                      CountCase{"two", 2, 0, false, "2"}, CountCase{"three", 3, 0, false, "3"},
                      CountCase{"four", 4, 0, false, "4"},
                      CountCase{"hydrogens in their own cells", 0, 2, false, nullptr},
                      CountCase{"only the collapsed ones", 2, 2, false, "2"},
                      CountCase{"the parent is not counted", 3, 0, true, "3"},
                      CountCase{"a lone parent is not counted", 1, 0, true, nullptr}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(DrawingTest, SubscriptIgnoresOtherElementsAndBadIndices) {
  TIArray<TAtom> atoms;
  atoms.push_back(std::make_unique<TAtom>(100, 100, ELEMENT_C));
  atoms.push_back(std::make_unique<TAtom>(115, 100, ELEMENT_CL));
  atoms.push_back(std::make_unique<TAtom>(115, 100, ELEMENT_H));
  atoms[0]->Children[0] = 1;   // a chlorine at the collapsed spot
  atoms[0]->Children[1] = 2;   // one real collapsed hydrogen
  atoms[0]->Children[2] = 7;   // past the end of the list
  atoms[0]->Children[3] = -5;  // negative but not -1
  DrawHydrogenCount(Dc, *atoms[0], TListView<TAtom>(atoms));
  EXPECT_TRUE(Dc.Calls().empty());
}

// ---------------------------------------------------------------- formal charges

TEST(FormalCharges, AreWrittenAsTheLessonsWriteThem) {
  struct TCase {
    int32_t Charge;
    const char* Text;
  };
  const TCase cases[] = {{1, "+"}, {-1, "-"}, {2, "2+"}, {-2, "2-"}, {3, "3+"}, {-4, "4-"}};
  for (const auto& c : cases) EXPECT_EQ(FormalChargeText(c.Charge), c.Text) << c.Charge;
}

// Whatever the atom's place in its bracket, the charge keeps two free
// pixels from the bracket's sides and hooks, and stays at the atom's
// upper right.
TEST(FormalCharges, StayClearOfTheBracket) {
  for (const char* text : {"+", "-", "2+", "2-"})
    for (int32_t dx : {0, 30, 60})
      for (int32_t dy : {0, 30, 60}) {
        const TAtom atom(100 + dx, 100 + dy, ELEMENT_O);
        TIArray<TBrackett> brackets;
        brackets.push_back(std::make_unique<TBrackett>());
        TBrackett& b = *brackets[0];
        b.Left = 95;
        b.Top = 95;
        b.Right = 100 + 60 + 25;
        b.Bottom = 100 + 60 + 25;
        const TBox box = FormalChargeBox(atom, text, TListView<TBrackett>(brackets));
        SCOPED_TRACE(std::string(text) + " at " + std::to_string(dx) + "," + std::to_string(dy));
        EXPECT_LE(box.Right + 2, b.Right);
        const bool underHook = box.Right > b.Right - 10 || box.Left < b.Left + 10;
        if (underHook) {
          EXPECT_GE(box.Top - 2, b.Top);
        }
        EXPECT_GE(box.Left, atom.X + 8);  // the right half of the cell and beyond
        EXPECT_LE(box.Top, atom.Y + 2);
      }
}

TEST(FormalCharges, DrawnOnlyWhenAskedAndOnlyWhereNonZero) {
  TNamedSystem system;
  TIArray<TAtom> atoms;
  auto add = [&](int32_t x, int32_t element, int32_t freeElectrons) {
    atoms.push_back(std::make_unique<TAtom>(x, 100, element));
    atoms.back()->FreeElectrons = freeElectrons;
  };
  add(100, ELEMENT_O, 8);  // oxide: 6 - 8 = -2
  add(200, ELEMENT_N, 4);  // 5 - 4 = +1
  add(300, ELEMENT_C, 4);  // 4 - 4 = 0
  TBondStructure s;
  s.Load(std::move(atoms), {}, {}, 0, 0);
  TRecordingDC plain, shown;
  DrawStructure(plain, s);
  DrawStructure(shown, s, true);
  EXPECT_TRUE(plain.CallsOf("small").empty());
  EXPECT_EQ(shown.CallsOf("small"), (Calls{"small 118 92 2-", "small 218 92 +"}));
}

}  // namespace
