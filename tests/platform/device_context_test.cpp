// The device contexts at a screen's resolution: sizes stay in the
// program's pixels, shapes are drawn afresh at every ratio instead of
// enlarged, every ball's outline reads against white, and a context knows
// which part of its image it drew on.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>

#include "model/elements.h"
#include "platform/headless/headless_system.h"
#include "platform/paint/qt_dc.h"
#include "platform/sphere.h"

namespace {

// The element colours of the 3-D view, from the element table.
constexpr auto kElementColours = ElementValues([](const TElement& e) {
  return TColor{e.BallColour.R, e.BallColour.G, e.BallColour.B};
});
const TColor kWhite{255, 255, 255};

TColor At(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return {static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)),
          static_cast<uint8_t>(qBlue(p))};
}

// Pixels along letter edges that stand in 2 x 2 blocks of one value, out
// of all edge pixels: near 1 for a picture enlarged pixel by pixel.
double BlockyEdgeShare(const QImage& image) {
  int edges = 0, blocky = 0;
  for (int y = 0; y + 1 < image.height(); y += 2)
    for (int x = 0; x + 1 < image.width(); x += 2) {
      const QRgb a = image.pixel(x, y);
      const bool same = image.pixel(x + 1, y) == a && image.pixel(x, y + 1) == a &&
                        image.pixel(x + 1, y + 1) == a;
      const bool edge = qGray(a) > 8 && qGray(a) < 247;
      // An edge block: not all white, not all black, or mixed.
      const bool mixed = !same || edge;
      if (!mixed) continue;
      ++edges;
      if (same) ++blocky;
    }
  return edges ? static_cast<double>(blocky) / edges : 0.0;
}

TEST(DeviceContext, ImagesKeepTheProgramsSizeAtEveryRatio) {
  THeadlessSystem system(nullptr);
  for (double ratio : {1.0, 2.0}) {
    system.SetPixelRatio(ratio);
    auto image = system.CreateImage(30, 20);
    EXPECT_EQ(image->Width(), 30) << ratio;
    EXPECT_EQ(image->Height(), 20) << ratio;
    auto picture = image->TakeBitmap();
    EXPECT_EQ(picture->Width(), 30) << ratio;
    const QImage& pixels = static_cast<const TQtBitmap&>(*picture).Image;
    EXPECT_EQ(pixels.width(), static_cast<int>(30 * ratio)) << ratio;
  }
}

TEST(DeviceContext, AtomLettersAndDotsAreDrawnAtTheRatioNotEnlarged) {
  THeadlessSystem system(nullptr);
  for (const char* name : {"carbonatom", "oxygenatom", "chlorineatom", "bitmap_2"}) {
    auto picture = system.LoadPicture(name);
    ASSERT_NE(picture, nullptr) << name;
    auto electron = system.LoadPicture("electron");
    QImage drawn[2];
    for (int i = 0; i < 2; ++i) {
      TQtDC dc(20, 20, i + 1.0);
      dc.DrawBitmap(*picture, 0, 0);
      dc.DrawBitmap(*electron, 17, 6);
      drawn[i] = dc.Image();
    }
    // At 2x the letter is not the 1x letter with every pixel doubled ...
    QImage doubled = drawn[0].scaled(40, 40);
    EXPECT_NE(drawn[1].convertToFormat(QImage::Format_RGB32),
              doubled.convertToFormat(QImage::Format_RGB32))
        << name;
    EXPECT_LT(BlockyEdgeShare(drawn[1]), 0.5) << name;
    EXPECT_GT(BlockyEdgeShare(doubled), 0.99) << name;
    // ... and its ink is where the picture's is: the middle of the cell
    // holds some, the corners none.
    int ink = 0;
    for (int y = 10; y < 30; ++y)
      for (int x = 10; x < 30; ++x) ink += qGray(drawn[1].pixel(x, y)) < 128;
    EXPECT_GT(ink, 20) << name;
    EXPECT_EQ(drawn[1].pixel(0, 39), qRgb(255, 255, 255)) << name;
  }
}

// The letters keep clear of the dot places along the cell's edges, also
// the two-letter symbols.
TEST(DeviceContext, LettersStayClearOfTheDots) {
  THeadlessSystem system(nullptr);
  for (const char* name : {"carbonatom", "chlorineatom", "bromine", "oxygenatom", "fluorine"}) {
    auto picture = system.LoadPicture(name);
    ASSERT_NE(picture, nullptr) << name;
    for (double ratio : {1.0, 2.0}) {
      TQtDC dc(20, 20, ratio);
      dc.DrawBitmap(*picture, 0, 0);
      const QImage& image = dc.Image();
      int outside = 0, inside = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const bool dark = qGray(image.pixel(x, y)) < 160;
          const double lx = x / ratio, ly = y / ratio;
          const bool clear = lx >= 3 && lx < 17 && ly >= 3 && ly < 17;
          (clear ? inside : outside) += dark;
        }
      EXPECT_EQ(outside, 0) << name << " at " << ratio;
      EXPECT_GT(inside, 10 * ratio * ratio) << name << " at " << ratio;
    }
  }
}

// Each symbol's cell is drawn once and then copied: the copy gives the
// pixels of drawing it afresh, over anything, at every ratio and place,
// with the opaque background's reach past the cell and without it, in the
// pixels of an image of ours and of a window's backing store.
TEST(DeviceContext, AKeptSymbolGivesThePixelsOfOneDrawnAfresh) {
  THeadlessSystem system(nullptr);
  const char* const names[] = {"carbonatom",   "hydrogenatom", "bitmap_2",     "oxygenatom",
                               "nitrogenatom", "sulfuratom",   "chlorineatom", "phosphorus",
                               "bromine",      "fluorine"};
  for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
    for (double ratio : {1.0, 1.5, 2.0, 3.0})
      for (bool transparent : {false, true}) {
        QImage drawn[2];
        for (int kept = 0; kept < 2; ++kept) {
          KeepLetterCells(kept == 1);
          drawn[kept] = QImage(static_cast<int>(200 * ratio), static_cast<int>(60 * ratio), format);
          drawn[kept].fill(Qt::white);
          drawn[kept].setDevicePixelRatio(ratio);
          TQtDC dc(&drawn[kept]);
          // Lines and discs all over, so that whatever the symbol's drawing
          // touches shows.
          for (int32_t y = 0; y < 60; y += 3) {
            dc.MoveTo(0, y);
            dc.LineTo(200, y + 7);
          }
          for (int32_t x = 0; x < 200; x += 9) dc.Disc({x, 20, x + 6, 26}, {0, 125, 255});
          dc.SetTransparent(transparent);
          int32_t x = 1;
          for (const char* name : names) {
            auto picture = system.LoadPicture(name);
            ASSERT_NE(picture, nullptr) << name;
            dc.DrawBitmap(*picture, x, 5 + x % 7);
            dc.DrawBitmap(*picture, x + 3, 33);
            x += 19;
          }
          dc.Flush();
        }
        KeepLetterCells(true);
        EXPECT_EQ(drawn[1], drawn[0])
            << "format " << format << ", ratio " << ratio << (transparent ? ", transparent" : "");
      }
}

// An atom picked up leaves its cell blank: the blank over the cell takes
// the whole atom, the smoothed rims of its dots on the cell's edges too.
TEST(DeviceContext, TheBlankOverACellLeavesNothingOfItsAtom) {
  THeadlessSystem system(nullptr);
  auto atom = system.LoadPicture("carbonatom");
  auto electron = system.LoadPicture("electron");
  auto blank = system.LoadPicture("blank");
  ASSERT_TRUE(atom && electron && blank);
  // Dot corners at both ends of every side, as the builder places them.
  const TPoint places[] = {{17, 6}, {6, 0}, {0, 11}, {11, 17}, {17, 11}, {11, 0}, {0, 6}, {6, 17}};
  for (double ratio : {1.0, 2.0}) {
    TQtDC dc(40, 40, ratio);
    dc.FillWhite({0, 0, 40, 40});
    dc.DrawBitmap(*atom, 10, 10);
    for (const TPoint& p : places) dc.DrawBitmap(*electron, 10 + p.X, 10 + p.Y);
    dc.DrawBitmap(*blank, 10, 10);
    const QImage& image = dc.Image();
    int left = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) left += image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(left, 0) << "at " << ratio;
  }
}

TEST(DeviceContext, EveryOutlineStandsThreeToOneAgainstWhite) {
  for (const TColor c : kElementColours) {
    const TColor outline = SphereOutline(c);
    EXPECT_GE(ContrastRatio(outline, kWhite), 4.5)
        << int(c.R) << "," << int(c.G) << "," << int(c.B);
    // Drawn: the darkest pixel on the ball's middle row next to its left
    // edge reaches 3:1 at both ratios.
    for (double ratio : {1.0, 2.0}) {
      TQtDC dc(40, 40, ratio);
      dc.Sphere({2, 2, 38, 38}, c);
      const QImage& image = dc.Image();
      const int row = static_cast<int>(20 * ratio);
      double best = 1;
      for (int x = static_cast<int>(2 * ratio); x < static_cast<int>(4 * ratio); ++x)
        best = std::max(best, ContrastRatio(At(image, x, row), kWhite));
      EXPECT_GE(best, 3.0) << "ratio " << ratio << " colour " << int(c.R) << "," << int(c.G) << ","
                           << int(c.B);
      // Outside the box stays white; the middle is of the colour's hue.
      EXPECT_EQ(At(image, 1, 1), kWhite);
      EXPECT_NE(At(image, row, row), kWhite);
    }
  }
}

TEST(DeviceContext, BallsAreLitFromTheUpperLeft) {
  TQtDC dc(40, 40, 1);
  dc.Sphere({0, 0, 40, 40}, {255, 0, 0});
  const QImage& image = dc.Image();
  EXPECT_GT(qGray(image.pixel(13, 12)), qGray(image.pixel(20, 20)));
  EXPECT_GT(qGray(image.pixel(20, 20)), qGray(image.pixel(30, 30)));
}

// A lone pair's lobe over black: see-through, narrow at its base, as wide
// as asked further out, round at its tip and nothing outside its box; seen
// end on, a disc as wide.
TEST(DeviceContext, ALobeIsSeeThroughAndWidensFromItsBase) {
  const TColor blue{90, 140, 255};
  for (double ratio : {1.0, 2.0}) {
    SCOPED_TRACE(ratio);
    auto drawn = [&](TPoint base, TPoint tip) {
      TQtDC dc(120, 80, ratio);
      dc.Disc({-200, -200, 320, 280}, {0, 0, 0});
      dc.TranslucentLobe(base, tip, 40, blue, 110);
      return dc.Image();
    };
    auto breadth = [&](const QImage& image, int x) {
      int lit = 0;
      for (int y = 0; y < image.height(); ++y) lit += qBlue(image.pixel(x, y)) > 20;
      return lit / ratio;
    };
    auto px = [&](double v) { return static_cast<int>(v * ratio); };
    const QImage lobe = drawn({10, 40}, {110, 40});
    // Alpha 110 of the colour over black.
    const QRgb middle = lobe.pixel(px(88), px(40));
    EXPECT_NEAR(qRed(middle), 90 * 110 / 255, 3);
    EXPECT_NEAR(qGreen(middle), 140 * 110 / 255, 3);
    EXPECT_NEAR(qBlue(middle), 255 * 110 / 255, 3);
    EXPECT_LE(breadth(lobe, px(14)), 14);  // a third of the width
    EXPECT_NEAR(breadth(lobe, px(90)), 40, 2);
    EXPECT_LT(breadth(lobe, px(108)), 20);            // rounded off at the tip
    EXPECT_LT(qBlue(lobe.pixel(px(8), px(40))), 20);  // not behind the base
    const TRect box = LobeBox({10, 40}, {110, 40}, 40);
    for (int y = 0; y < lobe.height(); ++y)
      for (int x = 0; x < lobe.width(); ++x)
        if (x < px(box.Left) || x >= px(box.Right) || y < px(box.Top) || y >= px(box.Bottom))
          ASSERT_EQ(lobe.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
    const QImage end = drawn({60, 40}, {60, 40});
    EXPECT_NEAR(breadth(end, px(60)), 40, 2);
    EXPECT_NEAR(breadth(end, px(50)), 2 * std::sqrt(20.0 * 20 - 10 * 10), 2);
  }
}

TEST(DeviceContext, ContrastRatioIsTheGuidelinesMeasure) {
  EXPECT_NEAR(ContrastRatio({0, 0, 0}, kWhite), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(kWhite, kWhite), 1.0, 1e-9);
  EXPECT_NEAR(ContrastRatio({255, 255, 0}, kWhite), 1.07, 0.01);
  EXPECT_NEAR(ContrastRatio({0, 0, 255}, kWhite), 8.59, 0.01);
}

TEST(DeviceContext, ACopyKeepsEveryPixelAtTheRatio) {
  for (double ratio : {1.0, 2.0}) {
    TQtDC from(50, 50, ratio);
    from.Sphere({10, 10, 40, 40}, {0, 0, 255});
    TQtDC to(50, 50, ratio);
    to.BlockCopy(0, 0, 50, 50, from, 0, 0);
    EXPECT_EQ(to.Image(), from.Image()) << ratio;
    // With an origin the copy takes the view's coordinates.
    TQtDC part(20, 20, ratio);
    part.SetOrigin(15, 15);
    part.BlockCopy(15, 15, 20, 20, from, 15, 15);
    EXPECT_EQ(part.Image(),
              from.Image().copy(QRect(15 * ratio, 15 * ratio, 20 * ratio, 20 * ratio)))
        << ratio;
  }
}

TEST(DeviceContext, AContextKnowsWhatItDrewOn) {
  struct TCase {
    const char* Name;
    void (*Draw)(TDC&);
    QRect Within;
  };
  const TCase cases[] = {
      {"line",
       [](TDC& dc) {
         dc.MoveTo(10, 10);
         dc.LineTo(30, 10);
       },
       QRect(8, 8, 25, 5)},
      {"sphere",
       [](TDC& dc) {
         dc.Sphere({40, 40, 60, 60}, {255, 0, 0});
       },
       QRect(38, 38, 24, 24)},
      {"fill",
       [](TDC& dc) {
         dc.FillWhite({5, 6, 7, 8});
       },
       QRect(3, 4, 6, 6)},
      {"polyline",
       [](TDC& dc) {
         dc.Polyline({{10, 50}, {10, 70}, {20, 70}});
       },
       QRect(8, 48, 15, 25)},
  };
  for (const auto& c : cases) {
    TQtDC dc(100, 100, 2);
    c.Draw(dc);
    EXPECT_FALSE(dc.Damaged().isEmpty()) << c.Name;
    EXPECT_TRUE(c.Within.contains(dc.Damaged())) << c.Name;
  }
  // With an origin the damage is in the image's own coordinates.
  TQtDC dc(30, 30, 1);
  dc.SetOrigin(100, 100);
  dc.FillWhite({110, 110, 120, 120});
  EXPECT_TRUE(QRect(8, 8, 14, 14).contains(dc.Damaged()));
}

}  // namespace
