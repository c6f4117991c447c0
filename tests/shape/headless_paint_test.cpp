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

  THeadlessSystem System{nullptr};
  std::unique_ptr<TShapeWindow> View;
};

TEST_F(HeadlessPaintTest, TheNearerOfTwoOverlappingDiscsShows) {
  struct TCase {
    const char* Name;
    TIArray<TAtom> (*Make)();
    bool Front;  // the hydrogen nearest the viewer, else the farthest
    int32_t Shown;
  };
  const TCase cases[] = {
      {"ammonia", [] { return Ammonia(); }, false, ELEMENT_N},
      {"methane", [] { return Methane(); }, true, ELEMENT_H},
  };
  for (const auto& c : cases) {
    View->BuildModel(c.Make(), 0, 0, 1000, 700);
    const TList& centre = *View->Shape.Model[0];
    // The hydrogen nearest the viewer, or the farthest.
    int32_t hydrogen = 1;
    for (int32_t i = 1; i < static_cast<int32_t>(View->Shape.Model.size()); ++i)
      if ((View->Shape.Model[i]->Z < View->Shape.Model[hydrogen]->Z) == c.Front) hydrogen = i;
    // A point inside both discs on the way to the hydrogen.
    const TList& h = *View->Shape.Model[hydrogen];
    const int32_t q = c.Front ? 3 : 1;
    const QPoint p(centre.X + (h.X - centre.X) * q / 4, centre.Y + (h.Y - centre.Y) * q / 4);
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
  const TList& oxygen = *View->Shape.EntryOf(0);
  const int32_t x = oxygen.X, y = oxygen.Y;
  EXPECT_EQ(image.pixelColor(x, y), Colour(ELEMENT_O));

  // A step is drawn on the window at once, without a paint.
  for (int i = 0; i < 3; ++i) View->MoveStep(TArrow::Right);
  const QImage& shown = System.Backing(*View);
  EXPECT_EQ(oxygen.X, x + 15);
  EXPECT_EQ(shown.pixelColor(x + 15, y), Colour(ELEMENT_O));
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
