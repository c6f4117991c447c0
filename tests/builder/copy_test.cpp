// Edit|Copy to Clipboard of the two-dimensional drawing, through real
// image contexts.
#include <gtest/gtest.h>

#include <QImage>
#include <utility>
#include <vector>

#include "platform/paint/qt_dc.h"
#include "tests/builder/builder_fixture.h"

namespace {

// Remembers the size of every image context asked for.
class TImageSystem : public THeadlessSystem {
 public:
  TImageSystem() : THeadlessSystem(nullptr) {}
  std::unique_ptr<TImageDC> CreateImage(int32_t width, int32_t height) override {
    Sizes.push_back({width, height});
    return THeadlessSystem::CreateImage(width, height);
  }
  std::vector<std::pair<int32_t, int32_t>> Sizes;
};

using CopyTest = TBuilderTest<TImageSystem>;

const QImage& ClipboardImage(const THeadlessSystem& sys) {
  return static_cast<const TQtBitmap*>(sys.Clipboard())->Image;
}

// Lines are smoothed: a stroke's pixel is dark, if not always pure black.
bool Black(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 64; }

TEST_F(CopyTest, ASingleAtomCopiesAsThirtyByThirty) {
  Put(100, 100, ELEMENT_C);
  Builder.CopyStructure();
  ASSERT_NE(Sys.Clipboard(), nullptr);
  EXPECT_EQ(Sys.Clipboard()->Width(), 30);
  EXPECT_EQ(Sys.Clipboard()->Height(), 30);
  // A working picture of the window's outer size, then the box.
  const TRect outer = Builder.GetWindowRect();
  ASSERT_EQ(Sys.Sizes.size(), 2u);
  EXPECT_EQ(Sys.Sizes[0], std::make_pair(outer.Width(), outer.Height()));
  EXPECT_EQ(Sys.Sizes[1], std::make_pair(30, 30));
}

TEST_F(CopyTest, TheCopyIsThePaintedBoxFrom95And95) {
  TAtom& c = Put(100, 100, ELEMENT_C);
  c.FreeElectrons = 4;
  c.Bonded = 1;
  Put(130, 100, ELEMENT_O).Bonded = 1;
  Line(120, 110, 130, 110, TBondKind::Double);
  Builder.CopyStructure();
  ASSERT_NE(Sys.Clipboard(), nullptr);
  const QImage screen = Sys.PaintWindow(Builder).copy(95, 95, 60, 30);
  EXPECT_EQ(ClipboardImage(Sys), screen);
}

TEST_F(CopyTest, TheBracketKeepsItsLeftAndTopStrokes) {
  TAtom& cl = Put(100, 100, ELEMENT_CL);
  cl.FreeElectrons = 8;
  cl.Charge = -1;
  Brackets().push_back(std::make_unique<TBrackett>(95, 125, 95, 125, -1));
  Builder.CopyStructure();
  ASSERT_NE(Sys.Clipboard(), nullptr);
  const QImage& image = ClipboardImage(Sys);
  ASSERT_EQ(image.size(), QSize(30, 30));
  for (int y = 0; y < 30; ++y) EXPECT_TRUE(Black(image, 0, y)) << "left stroke, row " << y;
  for (int x = 0; x <= 10; ++x) EXPECT_TRUE(Black(image, x, 0)) << "left serif, column " << x;
  for (int x = 20; x < 30; ++x) EXPECT_TRUE(Black(image, x, 0)) << "right serif, column " << x;
  // The right stroke and the bottom serifs lie on the excluded edges.
  for (int y = 1; y < 30; ++y) EXPECT_FALSE(Black(image, 29, y)) << "right edge, row " << y;
  for (int x = 1; x < 30; ++x) EXPECT_FALSE(Black(image, x, 29)) << "bottom edge, column " << x;
}

TEST_F(CopyTest, ABoxPastTheWindowEdgeStillCopiesWhole) {
  Put(2, 1, ELEMENT_H).Bonded = 1;
  Put(560, 380, ELEMENT_H).Bonded = 1;
  Builder.CopyStructure();
  ASSERT_NE(Sys.Clipboard(), nullptr);
  EXPECT_EQ(Sys.Clipboard()->Width(), 588);
  EXPECT_EQ(Sys.Clipboard()->Height(), 409);
  // What lies outside the working picture comes out white.
  EXPECT_EQ(ClipboardImage(Sys).pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(ClipboardImage(Sys).pixel(587, 408), qRgb(255, 255, 255));
}

// The atoms still waiting in the column stay out of the copy; with no
// other atom the column is what is copied. Each case: the atoms, bonded or
// not, and the box copied.
TEST_F(CopyTest, TheCopyLeavesTheWaitingAtomsOut) {
  struct TPut {
    int32_t X, Y, Bonded;
  };
  const struct {
    const char* Name;
    std::vector<TPut> Atoms;
    int32_t Width, Height;
  } cases[] = {
      {"a molecule and its column",
       {{100, 100, 1}, {130, 100, 1}, {550, 10, 0}, {550, 40, 0}},
       60,
       30},
      {"an atom put down and the column", {{100, 100, 0}, {550, 10, 0}, {550, 40, 0}}, 30, 30},
      {"the column alone", {{550, 10, 0}, {550, 40, 0}, {550, 70, 0}}, 30, 90},
      {"one atom in the column's top slot", {{550, 10, 0}}, 30, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Builder.Structure.Clear();
    for (const TPut& p : c.Atoms) Put(p.X, p.Y, ELEMENT_H).Bonded = p.Bonded;
    Builder.CopyStructure();
    ASSERT_NE(Sys.Clipboard(), nullptr);
    EXPECT_EQ(Sys.Clipboard()->Width(), c.Width);
    EXPECT_EQ(Sys.Clipboard()->Height(), c.Height);
  }
}

// An ion's bracket is part of the molecule's box.
TEST_F(CopyTest, TheBracketWidensTheBox) {
  Put(100, 100, ELEMENT_CL).Bonded = 1;
  Put(550, 10, ELEMENT_H);
  Brackets().push_back(std::make_unique<TBrackett>(80, 140, 90, 150, -1));
  Builder.CopyStructure();
  ASSERT_NE(Sys.Clipboard(), nullptr);
  EXPECT_EQ(Sys.Clipboard()->Width(), 60);
  EXPECT_EQ(Sys.Clipboard()->Height(), 60);
}

TEST_F(CopyTest, AnEmptyBoardCopiesNothing) {
  Builder.CopyStructure();
  EXPECT_EQ(Sys.Clipboard(), nullptr);
}

}  // namespace

namespace {

// A file may hold atoms a million pixels apart; the copy then takes only the
// window's picture instead of asking for a picture of that size.
TEST_F(CopyTest, AStructureFarLargerThanTheWindowCopiesOnlyTheWindow) {
  Put(100, 100, ELEMENT_H);
  Put(1000000, 1000000, ELEMENT_H);
  Builder.CopyStructure();
  ASSERT_NE(Sys.Clipboard(), nullptr);
  EXPECT_LE(Sys.Clipboard()->Width(), 600);
  EXPECT_LE(Sys.Clipboard()->Height(), 400);
}

}  // namespace
