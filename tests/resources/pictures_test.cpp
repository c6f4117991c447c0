// Every picture the program loads by name, read back from the compiled-in
// resources the way the Qt backends read them.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/elements.h"
#include "resources/toolbox.h"

namespace {

// The kind picks the branch of HoldsWhatItShows that a picture must pass; LoadsAtItsSize ignores
// it.
enum class TKind {
  Symbol,      // black element symbol on white, clear of the electron dots
  SolidBlack,  // the electron dot
  SolidWhite,  // the blank cell
  Cursor,      // black symbol, white rim, transparent elsewhere
  Colour16,    // tool buttons, icon, splash
};

struct TPictureCase {
  // Serves twice: Load appends it to the resource prefix, and the suite uses it as the test's
  // name. It must therefore be unique in the table and hold only letters, digits and underscores.
  const char* Name;
  int32_t Width;
  int32_t Height;
  TKind Kind;
  // Added to picture coordinates before they are compared with kDotOffsets, which count from the
  // corner of the cell. With 3, picture pixel (0, 0) is cell pixel (3, 3). Only the Symbol branch
  // reads it.
  int32_t CellOffset;  // where the picture lands in its atom cell (hydrogen: 3)
};

// Each element's pictures from its row of the element table, then the
// pictures of no element. A builder picture that is not the legend's is the
// small one (hydrogen's), placed 3 pixels into its cell.
std::vector<TPictureCase> Pictures() {
  std::vector<TPictureCase> pictures;
  for (const TElement& e : kElements) {
    pictures.push_back({e.Legend, 20, 20, TKind::Symbol, 0});
    if (std::string_view(e.Picture) != e.Legend)
      pictures.push_back({e.Picture, 14, 14, TKind::Symbol, 3});
    pictures.push_back({e.Cursor, 32, 32, TKind::Cursor, 0});
  }
  for (const TTool& tool : ToolBox())
    pictures.push_back({tool.Picture, 20, 20, TKind::Colour16, 0});
  pictures.push_back({"electron", 3, 3, TKind::SolidBlack, 0});
  pictures.push_back({"blank", 20, 20, TKind::SolidWhite, 0});
  pictures.push_back({"ATOMBOMB", 32, 32, TKind::Colour16, 0});
  pictures.push_back({"BITMAP_1", 200, 200, TKind::Colour16, 0});
  return pictures;
}

// The alpha byte is part of the value, so a comparison with it accepts opaque pixels only.
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;

// A picture that is not in the resources comes back null, which the callers have to test before
// they trust sizes or pixels. The others are brought to one format, so that comparing two images
// compares their pixels and not the way each was stored.
QImage Load(const std::string& name) {
  const QImage raw(QStringLiteral(":/pictures/") + QString::fromStdString(name));
  return raw.isNull() ? raw : raw.convertToFormat(QImage::Format_ARGB32);
}

bool Transparent(QRgb p) { return qAlpha(p) == 0; }

// Inclusive bounding box of the pixels of one colour.
struct TBox {
  // Left and Top start beyond any picture here and Right and Bottom before the first pixel, so the
  // first match sets all four through min and max.
  int Left = 1 << 20, Top = 1 << 20, Right = -1, Bottom = -1;
  bool Empty() const { return Right < 0; }
  // The bounds are inclusive, so the box ends one past Right. Ink in columns 5 to 14 covers 5.0 to
  // 15.0 and gives (5 + 14 + 1) / 2 = 10.0, the middle of a 20 pixel picture.
  double CentreX() const { return (Left + Right + 1) / 2.0; }
  double CentreY() const { return (Top + Bottom + 1) / 2.0; }
};

// Matches the whole ARGB value; with no match the box keeps its start values and Empty() is true.
TBox BoxOf(const QImage& image, QRgb colour) {
  TBox box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == colour) {
        box.Left = std::min(box.Left, x);
        box.Right = std::max(box.Right, x);
        box.Top = std::min(box.Top, y);
        box.Bottom = std::max(box.Bottom, y);
      }
  return box;
}

// An opaque or half-transparent pixel has a non-zero alpha byte, so 0 in the result can only mean
// transparency. The Cursor branch relies on that.
std::set<QRgb> ColoursOf(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      colours.insert(Transparent(p) ? 0u : p);  // every transparent pixel is one colour
    }
  return colours;
}

// The eight 3 x 3 electron dots round an atom cell, as the builder draws them.
const int kDotOffsets[8][2] = {{17, 6},  {6, 0},  {0, 11}, {11, 17},
                               {17, 11}, {11, 0}, {0, 6},  {6, 17}};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of the type.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const TPictureCase& c, std::ostream* os) { *os << c.Name; }

class PictureTest : public ::testing::TestWithParam<TPictureCase> {};

TEST_P(PictureTest, LoadsAtItsSize) {
  const TPictureCase& c = GetParam();
  const QImage image = Load(c.Name);
  // Ends the test here, since a null image would only add two misleading size failures.
  ASSERT_FALSE(image.isNull()) << c.Name;
  EXPECT_EQ(image.width(), c.Width) << c.Name;
  EXPECT_EQ(image.height(), c.Height) << c.Name;
}

TEST_P(PictureTest, HoldsWhatItShows) {
  const TPictureCase& c = GetParam();
  const QImage image = Load(c.Name);
  ASSERT_FALSE(image.isNull()) << c.Name;
  const std::set<QRgb> colours = ColoursOf(image);

  switch (c.Kind) {
    case TKind::SolidBlack:
      // Equality of the sets says two things at once: the picture has pixels, and not one of them
      // has another colour.
      EXPECT_EQ(colours, std::set<QRgb>{kBlack}) << c.Name;
      break;

    case TKind::SolidWhite:
      EXPECT_EQ(colours, std::set<QRgb>{kWhite}) << c.Name;
      break;

    case TKind::Colour16:
      // Transparency counts as one of the sixteen. The lower bound turns down a picture of one
      // flat colour.
      EXPECT_LE(colours.size(), 16u) << c.Name;
      EXPECT_GE(colours.size(), 2u) << c.Name << " shows nothing";
      break;

    case TKind::Symbol: {
      // Exact equality also rules out grey edge pixels and transparent ones.
      EXPECT_EQ(colours, (std::set<QRgb>{kBlack, kWhite})) << c.Name << ": black on white only";
      const TBox ink = BoxOf(image, kBlack);
      ASSERT_FALSE(ink.Empty()) << c.Name;
      // The tolerance allows for symbols of odd width: ink in columns 4 to 14 has its centre at
      // 9.5, half a pixel off the 10.0 of a 20 pixel picture.
      EXPECT_NEAR(ink.CentreX(), c.Width / 2.0, 1.0) << c.Name << " is not centred";
      EXPECT_NEAR(ink.CentreY(), c.Height / 2.0, 1.0) << c.Name << " is not centred";
      // A dot drawn over the picture must not touch the symbol: one white
      // pixel at least between them.
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          if (image.pixel(x, y) != kBlack) continue;
          const int cx = x + c.CellOffset, cy = y + c.CellOffset;
          for (const auto& dot : kDotOffsets) {
            // A dot covers dot to dot + 2, and one more pixel on each side makes dot - 1 to dot +
            // 3. For the dot at (17, 6) that is columns 16 to 20 and rows 5 to 9: a symbol pixel
            // at (15, 7) passes, one at (16, 7) fails.
            const bool near =
                cx >= dot[0] - 1 && cx <= dot[0] + 3 && cy >= dot[1] - 1 && cy <= dot[1] + 3;
            EXPECT_FALSE(near) << c.Name << ": symbol pixel (" << x << ", " << y
                               << ") touches the dot at (" << dot[0] << ", " << dot[1] << ")";
          }
        }
      break;
    }

    case TKind::Cursor: {
      bool hasTransparent = false;
      for (QRgb p : colours) hasTransparent = hasTransparent || p == 0u;
      EXPECT_TRUE(hasTransparent) << c.Name;
      // Half-transparent pixels fail here too, as their value is none of the three.
      for (QRgb p : colours)
        EXPECT_TRUE(p == 0u || p == kBlack || p == kWhite)
            << c.Name << ": not monochrome, colour " << std::hex << p;
      // Only the black symbol is measured, not its rim. Pixel 15 covers 15.0 to 16.0, so its
      // middle is 15.5 in the units of CentreX.
      const TBox ink = BoxOf(image, kBlack);
      ASSERT_FALSE(ink.Empty()) << c.Name;
      // The hot spot is pixel (15, 15); the symbol is centred on it.
      EXPECT_NEAR(ink.CentreX(), 15.5, 1.0) << c.Name;
      EXPECT_NEAR(ink.CentreY(), 15.5, 1.0) << c.Name;
      // The white rim is closed, so the symbol shows over black too.
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          if (image.pixel(x, y) != kBlack) continue;
          // A symbol pixel on the border has no room for a rim. It needs its own check because the
          // loop below skips neighbours outside the image.
          EXPECT_TRUE(x > 0 && y > 0 && x < image.width() - 1 && y < image.height() - 1)
              << c.Name << ": symbol at the edge, (" << x << ", " << y << ")";
          // Diagonal neighbours count as well, so the rim has no gaps at corners. A neighbour may
          // be black or white: either the symbol goes on there or the rim begins.
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              const int nx = x + dx, ny = y + dy;
              if (nx < 0 || ny < 0 || nx >= image.width() || ny >= image.height()) continue;
              EXPECT_FALSE(Transparent(image.pixel(nx, ny)))
                  << c.Name << ": no rim at (" << nx << ", " << ny << ")";
            }
        }
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Resources, PictureTest, ::testing::ValuesIn(Pictures()),
                         [](const ::testing::TestParamInfo<TPictureCase>& info) {
                           return std::string(info.param.Name);
                         });

// Pictures of one family must not be copies of each other: each element
// needs its own symbol, each button its own face.
struct TFamily {
  const char* Title;
  std::vector<std::string> Names;
};

void PrintTo(const TFamily& f, std::ostream* os) { *os << f.Title; }

class PictureFamilyTest : public ::testing::TestWithParam<TFamily> {};

TEST_P(PictureFamilyTest, MembersDiffer) {
  const TFamily& f = GetParam();
  std::vector<QImage> images;
  for (const std::string& name : f.Names) images.push_back(Load(name));
  // Starting j at i + 1 compares each pair once and no image with itself; nine atoms make 36
  // pairs.
  for (size_t i = 0; i < images.size(); ++i)
    for (size_t j = i + 1; j < images.size(); ++j)
      EXPECT_FALSE(images[i] == images[j])
          << f.Title << ": " << f.Names[i] << " and " << f.Names[j] << " are the same";
}

std::vector<TFamily> Families() {
  TFamily atoms{"atoms", {}}, cursors{"cursors", {}}, buttons{"buttons", {}};
  for (const TElement& e : kElements) {
    atoms.Names.push_back(e.Legend);
    cursors.Names.push_back(e.Cursor);
  }
  for (const TTool& tool : ToolBox()) buttons.Names.push_back(tool.Picture);
  return {atoms, cursors, buttons};
}

INSTANTIATE_TEST_SUITE_P(Resources, PictureFamilyTest, ::testing::ValuesIn(Families()),
                         [](const ::testing::TestParamInfo<TFamily>& info) {
                           return std::string(info.param.Title);
                         });

// The builder's 14 x 14 hydrogen, placed 3 pixels into its cell, shows the
// same H at the same place as the 3-D legend's 20 x 20 one; so does every
// element's small builder picture.
TEST(SmallPictures, BuilderAndLegendAgree) {
  int32_t small_ones = 0;
  for (const TElement& e : kElements) {
    if (std::string_view(e.Picture) == e.Legend) continue;
    ++small_ones;
    const QImage small = Load(e.Picture);
    const QImage cell = Load(e.Legend);
    ASSERT_FALSE(small.isNull()) << e.Picture;
    ASSERT_FALSE(cell.isNull()) << e.Legend;
    for (int y = 0; y < cell.height(); ++y)
      for (int x = 0; x < cell.width(); ++x) {
        const bool inside = x >= 3 && y >= 3 && x < 3 + small.width() && y < 3 + small.height();
        const QRgb expected = inside ? small.pixel(x - 3, y - 3) : kWhite;
        EXPECT_EQ(cell.pixel(x, y), expected) << e.Symbol << " at (" << x << ", " << y << ")";
      }
  }
  EXPECT_GE(small_ones, 1);  // hydrogen's
}

}  // namespace
