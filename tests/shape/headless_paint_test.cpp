// The view painted by the headless backend: what reaches the pixels.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <memory>
#include <vector>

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

  // A ball is shaded, so its pixels are its colour lightened or darkened:
  // the element whose colour lies nearest, white counting as none (-1);
  // only the elements named in `among`, when it names any (a lit blue
  // nitrogen lies nearer phosphorus's paler blue than its own).
  static int32_t ElementAt(const QImage& image, QPoint p, std::vector<int32_t> among = {}) {
    const QColor c = image.pixelColor(p * image.devicePixelRatio());
    auto distance = [&c](const QColor& e) {
      // Compared by direction as well as by value, so a darkened red is red.
      const double r = c.redF(), g = c.greenF(), b = c.blueF();
      const double m = std::max({r, g, b, 1e-6});
      const double er = e.redF(), eg = e.greenF(), eb = e.blueF();
      const double em = std::max({er, eg, eb, 1e-6});
      const double dr = r / m - er / em, dg = g / m - eg / em, db = b / m - eb / em;
      return dr * dr + dg * dg + db * db + 0.2 * (m - em) * (m - em);
    };
    if (c == QColor(Qt::white)) return -1;
    int32_t best = -1;
    double bestDistance = 1e9;
    for (int32_t e = 0; e < ELEMENT_COUNT; ++e) {
      if (!among.empty() && std::find(among.begin(), among.end(), e) == among.end()) continue;
      // Black has no direction: it is near only when dark.
      const double d = e == ELEMENT_C ? (c.valueF() < 0.6 ? 0.0 : 1e6) : distance(Colour(e));
      if (d < bestDistance && (e == ELEMENT_C || c.valueF() >= 0.6 || d < 0.5)) {
        bestDistance = d;
        best = e;
      }
    }
    return best;
  }

  // Where a point of the model is drawn.
  QPoint At(int32_t x, int32_t y) const {
    const TPoint p = View->ViewPoint(x, y);
    return {p.X, p.Y};
  }
  // Halfway between the centres of two model atoms.
  QPoint Between(const TModelAtom& a, const TModelAtom& b) const {
    return At((a.X + b.X) / 2, (a.Y + b.Y) / 2);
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
  View->Style = TDrawStyle::Discs;
  for (const auto& c : cases) {
    View->BuildModel(c.Make(), 0, 0, 1000, 700);
    const TModelAtom& centre = *View->Shape.Model[0];
    // The hydrogen nearest the viewer, or the farthest.
    int32_t hydrogen = 1;
    for (int32_t i = 1; i < static_cast<int32_t>(View->Shape.Model.size()); ++i)
      if ((View->Shape.Model[i]->Z < View->Shape.Model[hydrogen]->Z) == c.Front) hydrogen = i;
    // A point inside both discs on the way to the hydrogen.
    const TModelAtom& h = *View->Shape.Model[hydrogen];
    const int32_t q = c.Front ? 3 : 1;
    const QPoint p = At(centre.X + (h.X - centre.X) * q / 4, centre.Y + (h.Y - centre.Y) * q / 4);
    const QPoint middle = At(centre.X, centre.Y);
    const int32_t centreElement = centre.Element;
    const QImage image = System.PaintWindow(*View);  // sorts the model
    const std::vector<int32_t> drawn = {centreElement, ELEMENT_H};
    EXPECT_EQ(ElementAt(image, p, drawn), c.Shown) << c.Name;
    EXPECT_EQ(ElementAt(image, middle, drawn), centreElement) << c.Name;
  }
}

TEST_F(HeadlessPaintTest, LegendAndStepsReachTheWindow) {
  View->BuildModel(Water(), 0, 0, 1000, 700);
  const QImage image = System.PaintWindow(*View);
  EXPECT_EQ(ElementAt(image, {18, 20}), ELEMENT_O);  // the key's first ball
  EXPECT_EQ(ElementAt(image, {18, 44}), ELEMENT_H);  // hydrogen's, the smaller
  const TModelAtom& oxygenAtom = *View->Shape.EntryOf(0);
  const int32_t x = oxygenAtom.X;
  const QPoint oxygen = At(oxygenAtom.X, oxygenAtom.Y);
  EXPECT_EQ(ElementAt(image, oxygen), ELEMENT_O);

  // A step is drawn on the window at once, without a paint, and only
  // within the model's box: the legend is not drawn again.
  System.ClearDamage();
  for (int i = 0; i < 3; ++i) View->MoveStep(TArrow::Right);
  const QImage& shown = System.Backing(*View);
  EXPECT_EQ(oxygenAtom.X, x + 15);
  EXPECT_EQ(ElementAt(shown, At(oxygenAtom.X, oxygenAtom.Y)), ELEMENT_O);
  const TRect damage = System.Damage();
  EXPECT_GT(damage.Left, 100);
  // The fitted model (two thirds of the height) before and after the steps.
  EXPECT_LT(damage.Width(), 640);
  EXPECT_LT(damage.Height(), 560);
}

TEST_F(HeadlessPaintTest, CopyHandsTheClipboardTheModelsArea) {
  View->BuildModel(Water(), 0, 0, 1000, 700);
  System.PaintWindow(*View);
  View->CopyModel();
  const auto* picture = dynamic_cast<const TQtBitmap*>(System.Clipboard());
  ASSERT_NE(picture, nullptr);
  const TRect& r = View->CopyRect;
  ASSERT_EQ(picture->Image.width(), r.Width());
  const TModelAtom& oxygen = *View->Shape.EntryOf(0);
  EXPECT_EQ(ElementAt(picture->Image, At(oxygen.X, oxygen.Y) - QPoint(r.Left, r.Top)), ELEMENT_O);
  ASSERT_EQ(System.Messages().size(), 1u);
  EXPECT_EQ(System.Messages()[0].Caption, "Information");
}

}  // namespace
