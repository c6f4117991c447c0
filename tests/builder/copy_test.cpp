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
  Put(130, 100, ELEMENT_O);
  Line(120, 110, 130, 110, "double");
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
  Put(2, 1, ELEMENT_H);
  Put(560, 380, ELEMENT_H);
  Builder.CopyStructure();
  ASSERT_NE(Sys.Clipboard(), nullptr);
  EXPECT_EQ(Sys.Clipboard()->Width(), 588);
  EXPECT_EQ(Sys.Clipboard()->Height(), 409);
  // What lies outside the working picture comes out white.
  EXPECT_EQ(ClipboardImage(Sys).pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(ClipboardImage(Sys).pixel(587, 408), qRgb(255, 255, 255));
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
