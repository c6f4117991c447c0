// The view painted by the headless backend: what reaches the pixels.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <memory>

#include "platform/headless/headless_system.h"
#include "platform/paint/qt_dc.h"
#include "shape/shape_window.h"
#include "shape_test_util.h"

namespace {

class HeadlessPaintTest : public ::testing::Test {
 protected:
  HeadlessPaintTest() {
    System.SetClientSize(1000, 700);
    View = std::make_unique<TShapeWindow>(nullptr);
    View->Create();
  }

  static QColor Colour(int32_t element) {
    const TColor c = TShapeWindow::ElementColour(element);
    return QColor(c.R, c.G, c.B);
  }

  // Halfway between the centres of two model atoms.
  static QPoint Between(const TList& a, const TList& b) {
    return QPoint((a.X + b.X) / 2, (a.Y + b.Y) / 2);
  }

  THeadlessSystem System{nullptr};
  std::unique_ptr<TShapeWindow> View;
};

TEST_F(HeadlessPaintTest, TheNearerOfTwoOverlappingDiscsShows) {
  struct TCase {
    const char* Name;
    TIArray<TAtom> (*Make)();
    int32_t Centre, Hydrogen, Shown;  // build indices; the element seen between them
  };
  const TCase cases[] = {
      // Ammonia's hydrogen in direction 21 lies behind the nitrogen.
      {"ammonia", [] { return Ammonia(); }, 0, 3, ELEMENT_N},
      // Methane's hydrogen in direction 22 lies in front of the carbon.
      {"methane", [] { return Methane(); }, 0, 4, ELEMENT_H},
  };
  for (const auto& c : cases) {
    View->BuildModel(c.Make(), 0, 0, 1000, 700);
    const TList& centre = *View->Shape.Model[c.Centre];
    const QPoint p = Between(centre, *View->Shape.Model[c.Hydrogen]);
    const QPoint middle(centre.X, centre.Y);
    const QColor centreColour = Colour(centre.Element);
    const QImage image = System.PaintWindow(*View);  // sorts the model
    EXPECT_EQ(image.pixelColor(p), Colour(c.Shown)) << c.Name;
    EXPECT_EQ(image.pixelColor(middle), centreColour) << c.Name;
  }
}

TEST_F(HeadlessPaintTest, LegendAndStepsReachTheWindow) {
  View->BuildModel(Water(), 0, 0, 1000, 700);
  const QImage image = System.PaintWindow(*View);
  EXPECT_EQ(image.pixelColor(35, 35), Colour(ELEMENT_O));  // first legend disc
  EXPECT_EQ(image.pixelColor(36, 82), Colour(ELEMENT_H));  // hydrogen's, offset (8, 4)
  EXPECT_EQ(image.pixelColor(500, 233), Colour(ELEMENT_O));

  // A step is drawn on the window at once, without a paint.
  for (int i = 0; i < 3; ++i) View->MoveStep(TArrow::Right);
  const QImage& shown = System.Backing(*View);
  EXPECT_EQ(shown.pixelColor(515, 233), Colour(ELEMENT_O));
  EXPECT_EQ(shown.pixelColor(515 - 16, 233), QColor(Qt::white));
}

TEST_F(HeadlessPaintTest, CopyHandsTheClipboardTheModelsArea) {
  View->BuildModel(Water(), 0, 0, 1000, 700);
  System.PaintWindow(*View);
  View->CopyModel();
  const auto* picture = dynamic_cast<const TQtBitmap*>(System.Clipboard());
  ASSERT_NE(picture, nullptr);
  const TRect& r = View->CopyRect;
  ASSERT_EQ(picture->Image.width(), r.Width());
  EXPECT_EQ(picture->Image.pixelColor(500 - r.Left, 233 - r.Top), Colour(ELEMENT_O));
  ASSERT_EQ(System.Messages().size(), 1u);
  EXPECT_EQ(System.Messages()[0].Caption, "Information");
}

}  // namespace
