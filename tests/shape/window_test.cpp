// The view window: painting through the off-screen image, the legend,
// depth order and colours, the clipboard copy, the animation timer and the
// response table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "drop_builds.h"
#include "platform/sphere.h"
#include "resources/translate.h"
#include "shape/shape_window.h"
#include "shape_test_util.h"

namespace {

class ShapeWindowTest : public ::testing::Test {
 protected:
  ShapeWindowTest() { View.Create(); }

  void Build(const TIArray<TAtom>& atoms) { View.BuildModel(atoms, 0, 0, 1000, 700); }

  // Paints the window as the window system would; returns what went into
  // the off-screen images during this paint, in order.
  std::vector<TDrawCall> Paint() {
    for (auto& image : Sys.Images) image->Calls.clear();
    TRecordingDC screen(1000, 700, &Screen);
    View.Paint(screen, true, {0, 0, 1000, 700});
    std::vector<TDrawCall> calls;
    for (const auto& image : Sys.Images)
      calls.insert(calls.end(), image->Calls.begin(), image->Calls.end());
    return calls;
  }

  // A ball's square in the view, with the pixel drawing may smooth around it.
  TRect Box(const TModelAtom& m) const {
    const TRect b = View.BallRect(m);
    return {b.Left - 1, b.Top - 1, b.Right + 1, b.Bottom + 1};
  }
  // The model's extent in the view with a margin of a model's bromine
  // diameter on every side, and every ball seen in depth.
  TRect Extent(int32_t margin) const {
    const TPoint least = View.ViewPoint(View.Shape.MinX, View.Shape.MinY);
    const TPoint most = View.ViewPoint(View.Shape.MaxX, View.Shape.MaxY);
    const int32_t m = static_cast<int32_t>(std::lround(margin * View.Zoom));
    TRect e{least.X - m, least.Y - m, most.X + m, most.Y + m};
    for (const auto& a : View.Shape.Model) e = UnionRect(e, View.BallRect(*a));
    return e;
  }
  // Where an entry of the model is drawn, seen in depth.
  TPoint Seen(const TModelAtom& m) const { return View.ViewPoint(m.ExactX, m.ExactY, m.ExactZ); }

  static std::vector<TDrawCall> Only(const std::vector<TDrawCall>& calls, const std::string& op) {
    std::vector<TDrawCall> out;
    for (const auto& c : calls)
      if (c.Op == op) out.push_back(c);
    return out;
  }

  TFakeSystem Sys;
  TShapeWindow View{nullptr};
  std::vector<TDrawCall> Screen;
};

TIArray<TAtom> Formaldehyde(bool hydrogenFirst) {
  // Oxygen first; the carbon (or a hydrogen) is the next atom in the list.
  TStructureMaker m;
  const int32_t o = m.Start(ELEMENT_O, 185, 135);
  if (hydrogenFirst) {
    // A hand-ordered list: O, H, C, H.
    m.Start(ELEMENT_H, 245, 105);
    const int32_t c = m.Attach(o, ELEMENT_C, TSide::Right, 2);
    m.Link(c, 1);
    m.Attach(c, ELEMENT_H, TSide::Bottom);
  } else {
    const int32_t c = m.Attach(o, ELEMENT_C, TSide::Right, 2);
    m.Attach(c, ELEMENT_H, TSide::Top);
    m.Attach(c, ELEMENT_H, TSide::Bottom);
  }
  return std::move(m.Atoms);
}

// A paint clears the window and draws only the legend and the model
// through the off-screen image, which is as large as they are, not as the
// window: a large screen does not pay for a second picture of its size.
TEST_F(ShapeWindowTest, PaintClearsTheWindowAndDrawsLegendAndModelOffScreen) {
  Build(Water());
  const auto calls = Paint();
  TRect model{};
  for (const auto& m : View.Shape.Model) model = UnionRect(model, Box(*m));
  const TRect legend = View.LegendRect();
  EXPECT_EQ(legend, (TRect{10, 10, 50, 58}));  // two entries of the key
  ASSERT_EQ(Sys.Images.size(), 2u);
  EXPECT_LE(Sys.Images[0]->Width, legend.Width() + 32);
  EXPECT_LE(Sys.Images[1]->Width, model.Width() + 32);
  EXPECT_LE(Sys.Images[1]->Height, model.Height() + 32);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().Op, "fill");
  EXPECT_EQ(calls.front().R.Left, legend.Left);
  EXPECT_EQ(calls.front().R.Top, legend.Top);
  EXPECT_EQ(Only(calls, "sphere").size(), 3u + 2u);  // atoms and legend discs
  ASSERT_EQ(Screen.size(), 3u);
  EXPECT_EQ(Screen[0].Op, "fill");
  EXPECT_EQ(Screen[0].R, (TRect{0, 0, 1000, 700}));
  EXPECT_EQ(Screen[1].Op, "copy");
  EXPECT_EQ(Screen[1].R, legend);
  EXPECT_EQ(Screen[2].Op, "copy");
  EXPECT_EQ(Screen[2].R, model);
  EXPECT_EQ(Screen[2].From, View.OffscreenDC.get());
  EXPECT_EQ(Screen[2].Source.X, model.Left);
  EXPECT_EQ(Screen[2].Source.Y, model.Top);
  EXPECT_EQ(View.ViewWidth, 1000);
  EXPECT_EQ(View.ViewHeight, 700);
  // The view's size follows the window's.
  Sys.Window = {0, 0, 640, 480};
  Paint();
  EXPECT_EQ(View.ViewWidth, 640);
  EXPECT_EQ(View.ViewHeight, 480);
}

// A step renews only the discs' box before and after it: a small image,
// one copy of that box to the window, the legend left alone unless the
// box reaches it. The same holds at any window size.
TEST_F(ShapeWindowTest, AStepRedrawsOnlyTheModelsOldAndNewBox) {
  for (const TRect window : {TRect{0, 0, 1000, 700}, TRect{0, 0, 3840, 2160}}) {
    Sys.Window = window;
    Build(Water());
    Paint();
    TRect before{};
    for (const auto& m : View.Shape.Model) before = UnionRect(before, Box(*m));
    Sys.WindowCalls.clear();
    for (auto& image : Sys.Images) image->Calls.clear();
    const size_t images = Sys.Images.size();
    View.MoveStep(TArrow::Right);
    TRect after{};
    for (const auto& m : View.Shape.Model) after = UnionRect(after, Box(*m));
    EXPECT_NEAR(after.Left - before.Left, 5 * View.Zoom, 1.0);
    const TRect expected = UnionRect(before, after);
    ASSERT_EQ(Sys.WindowCalls.size(), 1u);
    EXPECT_EQ(Sys.WindowCalls[0].Op, "copy");
    EXPECT_EQ(Sys.WindowCalls[0].R, expected);
    EXPECT_EQ(Sys.WindowCalls[0].Source.X, expected.Left);
    // An image as large as the model's two boxes: the paint's, or one a
    // little larger, never one of the window's size.
    EXPECT_LE(Sys.Images.size(), images + 1);
    const auto& drawn = *Sys.Images.back();
    EXPECT_LT(drawn.Width, window.Width() * 2 / 3);
    EXPECT_LT(drawn.Height, window.Height() * 5 / 6);
    ASSERT_FALSE(drawn.Calls.empty());
    EXPECT_EQ(drawn.Calls[0].Op, "fill");
    EXPECT_EQ(Only(drawn.Calls, "sphere").size(), 3u);  // no legend: it lies far away
    EXPECT_TRUE(Only(drawn.Calls, "bitmap").empty());
  }
}

// The lobes reach out with the zoom: a step renews all of each of them.
TEST_F(ShapeWindowTest, AStepRenewsTheWholeOfEveryLobe) {
  Build(Water());
  ASSERT_TRUE(View.Dispatch(CM_SHOWLONEPAIRS));
  Paint();
  for (TArrow way : {TArrow::Left, TArrow::Up, TArrow::Up}) {
    Sys.WindowCalls.clear();
    View.RotateStep(way);
    ASSERT_EQ(Sys.WindowCalls.size(), 1u);
    const TRect& renewed = Sys.WindowCalls[0].R;
    ASSERT_EQ(View.Shape.LonePairs.size(), 2u);
    for (const auto& p : View.Shape.LonePairs) {
      const TRect b = View.LobeRect(*p);
      EXPECT_EQ(UnionRect(renewed, b), renewed) << static_cast<int32_t>(way);
    }
  }
}

// Each lone pair is a see-through lobe from its atom's ball outwards along
// its domain: its base on the ball, its tip beyond it, pointing where the
// domain points on screen, narrow at the base and wide at the far end;
// shorter as the domain turns towards the eye, never longer.
TEST_F(ShapeWindowTest, LobesRunOutFromTheAtomAlongTheirDomain) {
  for (TIArray<TAtom> (*make)() : {+[] { return Water(); }, +[] { return Ammonia(); }}) {
    Build(make());
    View.ShowLonePairs = 0;
    ASSERT_TRUE(View.Dispatch(CM_SHOWLONEPAIRS));
    int32_t sideways = 0;
    for (int step = 0; step < 12; ++step) {
      View.RotateStep(step % 3 == 2 ? TArrow::Up : TArrow::Left);
      const auto calls = Paint();
      const auto lobes = Only(calls, "lobe");
      SCOPED_TRACE(step);
      ASSERT_EQ(lobes.size(), View.Shape.LonePairs.size());
      ASSERT_FALSE(lobes.empty());
      const TModelAtom* centre = nullptr;
      for (const auto& m : View.Shape.Model)
        if (m->Atom == View.Shape.LonePairs[0]->Atom) centre = m.get();
      ASSERT_TRUE(centre);
      const TRect ball = View.BallRect(*centre);
      const double cx = (ball.Left + ball.Right) / 2.0, cy = (ball.Top + ball.Bottom) / 2.0;
      const double radius = ball.Width() / 2.0;
      for (const auto& d : lobes) {
        EXPECT_GT(d.Alpha, 40);
        EXPECT_LT(d.Alpha, 200);
        EXPECT_NE(d.Colour, View.ElementColour(centre->Element));
        const TPoint base{d.R.Left, d.R.Top}, tip{d.R.Right, d.R.Bottom};
        const double fromBase = std::hypot(base.X - cx, base.Y - cy);
        const double fromTip = std::hypot(tip.X - cx, tip.Y - cy);
        EXPECT_LE(fromBase, radius + 1.5);  // on the ball, seen from wherever
        EXPECT_LE(fromTip, radius * 4 + 2);
        EXPECT_GE(fromTip, fromBase);
        // Base and tip on one line out from the atom's centre.
        EXPECT_NEAR(fromTip * (base.X - cx), fromBase * (tip.X - cx), 2 * fromTip + 2);
        EXPECT_NEAR(fromTip * (base.Y - cy), fromBase * (tip.Y - cy), 2 * fromTip + 2);
        // The domain as seen: from the atom's place through the lone
        // pair's.
        const TLonePair* pair = nullptr;
        for (const auto& p : View.Shape.LonePairs) {
          const auto lobe = View.LobeOf(*p);
          if (TRect{lobe.Base.X, lobe.Base.Y, lobe.Tip.X, lobe.Tip.Y} == d.R) pair = p.get();
        }
        ASSERT_TRUE(pair);
        const TPoint at = Seen(*pair), from = Seen(*centre);
        const double domain = std::hypot(at.X - from.X, at.Y - from.Y);
        const double length = std::hypot(tip.X - base.X, tip.Y - base.Y);
        if (domain < 6) continue;  // seen end on
        ++sideways;
        // The base on the ball's rim as far as the domain runs across the
        // view: its whole radius out when it lies flat.
        const double full = std::hypot(pair->ExactX - centre->ExactX, pair->ExactY - centre->ExactY,
                                       pair->ExactZ - centre->ExactZ) *
                            View.Zoom;
        EXPECT_GE(fromBase, 0.75 * radius * std::min(1.0, domain / full) - 2);
        const double cross =
            (at.X - from.X) * (tip.Y - base.Y) - (at.Y - from.Y) * (tip.X - base.X);
        EXPECT_LT(std::fabs(cross) / (domain * length), std::sin(8 * std::numbers::pi / 180));
        EXPECT_GT((at.X - from.X) * (tip.X - base.X) + (at.Y - from.Y) * (tip.Y - base.Y), 0);
        // Narrow at the base, wide further out: the breadth across the
        // outline a fifth of the way out and at its widest.
        const TLobeOutline o = LobeOutline(base, tip, d.Width);
        auto breadth = [&](double share) {
          const double px = base.X + (tip.X - base.X) * share,
                       py = base.Y + (tip.Y - base.Y) * share;
          const double nx = -(tip.Y - base.Y) / length, ny = (tip.X - base.X) / length;
          int32_t inside = 0;
          for (int k = -400; k <= 400; ++k)
            if (LobeDistance(o, px + nx * k / 4.0, py + ny * k / 4.0) < 0) ++inside;
          return inside / 4.0;
        };
        if (length > d.Width) {
          EXPECT_LT(breadth(0.2), 0.75 * d.Width);
          double widest = 0;
          for (double share = 0.3; share < 1; share += 0.05)
            widest = std::max(widest, breadth(share));
          EXPECT_NEAR(widest, d.Width, 1.0);
        }
      }
    }
    EXPECT_GT(sideways, 4);
  }
}

// A lone atom of each element: its ball and its legend ball in the colour
// and at the size of its row of the element table.
TEST_F(ShapeWindowTest, ElementColoursAndDiameters) {
  View.Style = TDrawStyle::Discs;  // the discs are as large as the bonds
  for (const TElement& e : kElements) {
    const TColor colour{e.BallColour.R, e.BallColour.G, e.BallColour.B};
    TStructureMaker m;
    m.Start(e.Code, 100, 100);
    Build(m.Atoms);
    const auto discs = Only(Paint(), "sphere");
    ASSERT_EQ(discs.size(), 2u) << e.Symbol;  // legend, then the atom
    EXPECT_EQ(discs[1].Colour, colour) << e.Symbol;
    EXPECT_EQ(discs[0].Colour, colour) << e.Symbol;
    // A lone atom is the model's centre: the middle of the view, fitted
    // to two thirds of its height.
    const int32_t r = static_cast<int32_t>(std::lround(e.BallSize / 2 * View.Zoom));
    EXPECT_NEAR(2 * r, 700 * 2 / 3, 2) << e.Symbol;
    EXPECT_EQ(discs[1].R, (TRect{500 - r, 350 - r, 500 + r, 350 + r})) << e.Symbol;
    EXPECT_EQ(TShapeWindow::ElementColour(e.Code), colour);
  }
  EXPECT_EQ(TShapeWindow::ElementColour(ELEMENT_COUNT), TColor{});
  EXPECT_EQ(TShapeWindow::ElementColour(-1), TColor{});
}

TEST_F(ShapeWindowTest, NearerDiscsAreDrawnLater) {
  struct TCase {
    std::string Name;
    TIArray<TAtom> (*Make)();
  };
  const TCase cases[] = {
      {"ammonia", [] { return Ammonia(); }},
      {"methane", [] { return Methane(); }},
      {"water", [] { return Water(); }},
  };
  for (const auto& c : cases) {
    Build(c.Make());
    std::vector<TPoint> centres;
    for (const auto& a : View.Shape.Model) centres.push_back(Seen(*a));
    // Farthest first; equal depths in build order.
    std::vector<int32_t> order;
    for (int32_t i = 0; i < static_cast<int32_t>(View.Shape.Model.size()); ++i) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
      return View.Shape.Model[a]->ExactZ > View.Shape.Model[b]->ExactZ;
    });
    const auto discs = Only(Paint(), "sphere");
    const size_t legend = discs.size() - centres.size();
    ASSERT_EQ(discs.size() - legend, order.size()) << c.Name;
    for (size_t i = 0; i < order.size(); ++i) {
      const TRect& r = discs[legend + i].R;
      EXPECT_EQ((r.Left + r.Right) / 2, centres[order[i]].X) << c.Name << " disc " << i;
      EXPECT_EQ((r.Top + r.Bottom) / 2, centres[order[i]].Y) << c.Name << " disc " << i;
    }
  }
}

TEST_F(ShapeWindowTest, TurnedModelsAreDrawnFarthestFirst) {
  Build(Cyclohexane());
  for (int step = 0; step < 12; ++step) {
    View.RotateStep(step % 3 == 2 ? TArrow::Up : TArrow::Left);
    const auto discs = Only(Sys.Images.back()->Calls, "sphere");
    ASSERT_GE(discs.size(), View.Shape.Model.size());
    const size_t first = discs.size() - View.Shape.Model.size();
    // The model is sorted, farthest first, and drawn in that order.
    for (size_t i = 0; i < View.Shape.Model.size(); ++i) {
      if (i > 0) {
        EXPECT_GE(View.Shape.Model[i - 1]->Z, View.Shape.Model[i]->Z) << "step " << step;
      }
      const TRect& r = discs[first + i].R;
      const TModelAtom& m = *View.Shape.Model[i];
      EXPECT_EQ((r.Left + r.Right) / 2, Seen(m).X) << "step " << step;
    }
  }
}

TEST_F(ShapeWindowTest, LegendShowsEachElementOnceInOrderOfItsFirstAtom) {
  struct TEntry {
    TRect Disc;
    std::string Picture;
    TPoint At;
  };
  const std::vector<TEntry> oxygenCarbonHydrogen = {
      {{10, 12, 26, 28}, "oxygenatom", {30, 10}},
      {{10, 36, 26, 52}, "carbonatom", {30, 34}},
      {{13, 63, 23, 73}, "hydrogenatom", {30, 58}},
  };
  const std::vector<TEntry> oxygenHydrogenCarbon = {
      {{10, 12, 26, 28}, "oxygenatom", {30, 10}},
      {{13, 39, 23, 49}, "hydrogenatom", {30, 34}},
      {{10, 60, 26, 76}, "carbonatom", {30, 58}},
  };
  for (bool hydrogenFirst : {false, true}) {
    Build(Formaldehyde(hydrogenFirst));
    const auto calls = Paint();
    const auto& expected = hydrogenFirst ? oxygenHydrogenCarbon : oxygenCarbonHydrogen;
    const auto discs = Only(calls, "sphere");
    const auto pictures = Only(calls, "bitmap");
    ASSERT_EQ(pictures.size(), expected.size());
    ASSERT_EQ(discs.size(), expected.size() + View.Shape.Model.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(discs[i].R, expected[i].Disc) << hydrogenFirst << " entry " << i;
      EXPECT_EQ(pictures[i].Picture, expected[i].Picture) << hydrogenFirst << " entry " << i;
      EXPECT_EQ(pictures[i].R.Left, expected[i].At.X) << hydrogenFirst << " entry " << i;
      EXPECT_EQ(pictures[i].R.Top, expected[i].At.Y) << hydrogenFirst << " entry " << i;
    }
    EXPECT_EQ(View.LegendDrawn[ELEMENT_O], 1);
    EXPECT_EQ(View.LegendDrawn[ELEMENT_N], 0);
  }
}

TEST_F(ShapeWindowTest, LegendPicturesByElement) {
  for (const TElement& e : kElements) {
    TStructureMaker m;
    m.Start(e.Code, 100, 100);
    Build(m.Atoms);
    const auto pictures = Only(Paint(), "bitmap");
    ASSERT_EQ(pictures.size(), 1u) << e.Symbol;
    EXPECT_EQ(pictures[0].Picture, e.Legend);
  }
  EXPECT_EQ(TShapeWindow::LegendPicture(ELEMENT_COUNT), nullptr);
}

// Size|Increase doubles the fitted model, which then needs the legend's
// corner.
TEST_F(ShapeWindowTest, DoubleSizeHasNoLegend) {
  View.Style = TDrawStyle::Discs;
  Build(Water());
  auto widest = [](const std::vector<TDrawCall>& discs) {
    int32_t w = 0;
    for (const auto& d : discs) w = std::max(w, d.R.Right - d.R.Left);
    return w;
  };
  const int32_t fitted = widest(Only(Paint(), "sphere"));
  ASSERT_TRUE(View.IncreaseSize());
  Build(Water());
  const auto calls = Paint();
  EXPECT_TRUE(Only(calls, "bitmap").empty());
  const auto discs = Only(calls, "sphere");
  ASSERT_EQ(discs.size(), 3u);
  EXPECT_NEAR(widest(discs), 2 * fitted, 3);
}

TEST_F(ShapeWindowTest, CopyPutsTheExtentWithABromineMarginOnTheClipboard) {
  View.Style = TDrawStyle::Discs;  // three balls and nothing else
  Build(Water());
  Paint();
  Screen.clear();
  View.CopyModel();
  const TRect expected = Extent(36);
  EXPECT_EQ(View.CopyRect, expected);
  ASSERT_NE(Sys.Clipboard, nullptr);
  EXPECT_EQ(Sys.Clipboard->Width(), expected.Width());
  EXPECT_EQ(Sys.Clipboard->Height(), expected.Height());
  // The picture is drawn at its own size: the model's area cleared and the
  // atoms drawn without the legend; the window is not drawn on.
  const auto& picture = Sys.Images.back();
  EXPECT_EQ(picture->Width, expected.Width());
  EXPECT_EQ(picture->Height, expected.Height());
  ASSERT_EQ(picture->Calls.size(), 1u + 3u);
  EXPECT_EQ(picture->Calls[0].Op, "fill");
  EXPECT_EQ(picture->Calls[0].R, expected);  // the view's coordinates
  EXPECT_EQ(Only(picture->Calls, "sphere").size(), 3u);
  EXPECT_EQ(View.OffscreenDC, nullptr);
  EXPECT_TRUE(Screen.empty());
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_EQ(Sys.Messages[0].Text,
            "You can now start another application and Paste the molecule by choosing "
            "Edit|Paste from the application's menu.");
  EXPECT_EQ(Sys.Messages[0].Caption, "Information");
  EXPECT_EQ(Sys.Messages[0].Kind, TMessageKind::Exclamation);
}

TEST_F(ShapeWindowTest, CopyFollowsMovesAndSize) {
  ASSERT_TRUE(View.IncreaseSize());
  Build(Water());
  Paint();
  const TRect before = Extent(72);
  View.MoveStep(TArrow::Right);
  View.MoveStep(TArrow::Right);
  View.MoveStep(TArrow::Up);
  View.RotateStep(TArrow::Left);
  View.CopyModel();
  const TRect& r = View.CopyRect;
  EXPECT_EQ(r, Extent(72));
  const double dx = 10 * View.Zoom, dy = -5 * View.Zoom;
  EXPECT_NEAR(r.Left, before.Left + dx, 1.0);
  EXPECT_NEAR(r.Right, before.Right + dx, 1.0);
  EXPECT_NEAR(r.Top, before.Top + dy, 1.0);
  EXPECT_NEAR(r.Bottom, before.Bottom + dy, 1.0);
}

TEST_F(ShapeWindowTest, CopyOfAModelPastTheViewsEdgeKeepsTheWholeModel) {
  Build(Water());
  Paint();
  for (int i = 0; i < 110; ++i) View.MoveStep(TArrow::Left);  // 550 pixels
  View.CopyModel();
  ASSERT_LT(View.CopyRect.Left, 0);
  const auto& picture = Sys.Images.back()->Calls;
  ASSERT_FALSE(picture.empty());
  EXPECT_EQ(picture[0].Op, "fill");
  EXPECT_EQ(picture[0].R, View.CopyRect);
  EXPECT_EQ(Only(picture, "sphere").size(), 3u);
  EXPECT_EQ(Sys.Clipboard->Width(), View.CopyRect.Width());
}

TEST_F(ShapeWindowTest, CopyOfAModelFarWiderThanTheViewTakesOnlyTheView) {
  // Two lone ions a million pixels apart, as only a file can hold them.
  TIArray<TAtom> atoms;
  atoms.push_back(std::make_unique<TAtom>(-500000, 100, ELEMENT_BR));
  atoms.push_back(std::make_unique<TAtom>(500000, 300, ELEMENT_CL));
  Build(atoms);
  // Fitted, the pair spans two thirds of the view; at the model's own
  // scale the copy still asks for no picture larger than the view.
  EXPECT_LT(View.Zoom, 0.001);
  View.Zoom = 1;
  Paint();
  View.CopyModel();
  ASSERT_GT(View.CopyRect.Width(), 400000);
  ASSERT_NE(Sys.Clipboard, nullptr);
  EXPECT_LE(Sys.Clipboard->Width(), 1000);
  EXPECT_LE(Sys.Clipboard->Height(), 700);
  const auto& picture = Sys.Images.back()->Calls;
  ASSERT_FALSE(picture.empty());
  EXPECT_EQ(picture[0].Op, "fill");
  // The part of the model's box that the view holds.
  EXPECT_EQ(picture[0].R.Left, std::max(View.CopyRect.Left, 0));
  EXPECT_EQ(picture[0].R.Right, 1000);
  EXPECT_EQ(Sys.Messages.size(), 1u);
}

TEST_F(ShapeWindowTest, CopyTellsTheUserEvenWhenTheClipboardFails) {
  Build(Water());
  Sys.ClipboardOpens = false;
  View.CopyModel();
  EXPECT_EQ(Sys.Clipboard, nullptr);
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_EQ(Sys.Messages[0].Caption, "Information");
}

TEST_F(ShapeWindowTest, ResponseTableAnswersTheArrowsAndTheCopy) {
  struct TCase {
    int32_t Command;
    int32_t Dx, Dy;
    float Yaw, Pitch;
  };
  const TCase cases[] = {
      {CM_ROTATELEFT, 0, 0, 0.05f, 0.0f}, {CM_ROTATERIGHT, 0, 0, -0.05f, 0.0f},
      {CM_ROTATEUP, 0, 0, 0.0f, 0.05f},   {CM_ROTATEDOWN, 0, 0, 0.0f, -0.05f},
      {CM_MOVELEFT, -5, 0, 0.0f, 0.0f},   {CM_MOVERIGHT, 5, 0, 0.0f, 0.0f},
      {CM_MOVEUP, 0, -5, 0.0f, 0.0f},     {CM_MOVEDOWN, 0, 5, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    Build(Ethane());
    Paint();
    const int32_t cx = View.Shape.CentreX, cy = View.Shape.CentreY;
    Sys.WindowCalls.clear();
    EXPECT_TRUE(View.Dispatch(c.Command)) << c.Command;
    EXPECT_EQ(View.Shape.CentreX, cx + c.Dx) << c.Command;
    EXPECT_EQ(View.Shape.CentreY, cy + c.Dy) << c.Command;
    EXPECT_NEAR(View.Shape.YawTurns, c.Yaw, 1e-6) << c.Command;
    EXPECT_NEAR(View.Shape.PitchTurns, c.Pitch, 1e-6) << c.Command;
    // Every step is drawn at once, through a context of the window.
    ASSERT_EQ(Sys.WindowCalls.size(), 1u) << c.Command;
    EXPECT_EQ(Sys.WindowCalls[0].Op, "copy");
    EXPECT_EQ(Sys.WindowCalls[0].From, View.OffscreenDC.get());
  }
  EXPECT_TRUE(View.Dispatch(CM_COPY3D));
  EXPECT_EQ(Sys.Messages.size(), 1u);
}

TEST_F(ShapeWindowTest, AnimationRunsOnTimerOne) {
  Build(Ethane());
  Paint();
  View.StartAnimation();
  ASSERT_EQ(Sys.Timers.size(), 1u);
  EXPECT_EQ(Sys.Timers[0].Window, &View);
  EXPECT_EQ(Sys.Timers[0].Id, 1);
  EXPECT_EQ(Sys.Timers[0].Milliseconds, 10);
  EXPECT_EQ(View.Shape.Animating, 1);
  EXPECT_EQ(View.Shape.TransformsEnabled, 0);

  // The arrows do nothing while the model spins, and draw nothing.
  const int32_t cx = View.Shape.CentreX;
  Sys.WindowCalls.clear();
  View.Dispatch(CM_MOVELEFT);
  View.Dispatch(CM_ROTATEUP);
  EXPECT_EQ(View.Shape.CentreX, cx);
  EXPECT_EQ(View.Shape.PitchTurns, 0.0f);
  EXPECT_TRUE(Sys.WindowCalls.empty());

  View.EvTimer(2);
  EXPECT_TRUE(Sys.WindowCalls.empty());
  View.EvTimer(1);
  EXPECT_EQ(View.Shape.SpinSteps, 2);
  EXPECT_EQ(Sys.WindowCalls.size(), 1u);
  EXPECT_EQ(View.Shape.TransformsEnabled, 0);
  // Every tick is drawn, the one that draws a new direction too.
  for (int tick = 0; tick < 9; ++tick) View.EvTimer(1);
  EXPECT_EQ(View.Shape.SpinSteps, 1);
  EXPECT_EQ(Sys.WindowCalls.size(), 10u);

  View.StopAnimation();
  EXPECT_TRUE(Sys.Timers.empty());
  EXPECT_EQ(Sys.Killed, std::vector<int32_t>{1});
  EXPECT_EQ(View.Shape.Animating, 0);
  EXPECT_EQ(View.Shape.TransformsEnabled, 1);
  View.Dispatch(CM_MOVELEFT);
  EXPECT_EQ(View.Shape.CentreX, cx - 5);
}

TEST_F(ShapeWindowTest, ANewModelOrTheWindowsEndStopsTheTimer) {
  Build(Ethane());
  View.StartAnimation();
  Build(Water());
  EXPECT_TRUE(Sys.Timers.empty());
  EXPECT_EQ(View.Shape.Animating, 0);
  {
    TShapeWindow other(nullptr);
    other.Create();
    other.StartAnimation();
    EXPECT_EQ(Sys.Timers.size(), 1u);
  }
  EXPECT_TRUE(Sys.Timers.empty());
}

TEST_F(ShapeWindowTest, SizeRefusalsAreWarnings) {
  // Allowed changes say nothing; the largest size refuses to grow.
  ASSERT_TRUE(View.IncreaseSize());
  EXPECT_FALSE(View.IncreaseSize());
  ASSERT_TRUE(View.DecreaseSize());
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_EQ(Sys.Messages[0].Text, "You cannot make the molecule any larger!!!");
  Sys.Messages.clear();

  TIArray<TAtom> atoms;
  for (int32_t i = 0; i < 13; ++i) atoms.push_back(std::make_unique<TAtom>(30 * i, 0, ELEMENT_C));
  Build(atoms);
  EXPECT_FALSE(View.IncreaseSize());
  EXPECT_FALSE(View.DecreaseSize());
  ASSERT_EQ(Sys.Messages.size(), 2u);
  EXPECT_EQ(Sys.Messages[0].Text, "You cannot make the molecule any larger!!!");
  EXPECT_EQ(Sys.Messages[1].Text, "You cannot make the molecule any smaller!!!");
  for (const auto& m : Sys.Messages) {
    EXPECT_EQ(m.Caption, "Warning");
    EXPECT_EQ(m.Kind, TMessageKind::Exclamation);
  }
}

TEST_F(ShapeWindowTest, TurningBeforeTheFirstPaintDrawsAnyway) {
  Build(Water());
  View.RotateStep(TArrow::Left);
  // The whole view: cleared, then the legend and the model each copied.
  ASSERT_FALSE(Sys.Images.empty());
  ASSERT_EQ(Sys.WindowCalls.size(), 3u);
  EXPECT_EQ(Sys.WindowCalls[0].Op, "fill");
  EXPECT_EQ(Sys.WindowCalls[0].R, (TRect{0, 0, 1000, 700}));
  EXPECT_EQ(Only(Sys.WindowCalls, "copy").size(), 2u);
}

TEST(ShapeWindow, AWindowNotYetCreatedDrawsNothing) {
  TFakeSystem sys;
  TShapeWindow view(nullptr);
  view.BuildModel(Water(), 0, 0, 1000, 700);
  view.RotateStep(TArrow::Left);
  view.MoveStep(TArrow::Left);
  EXPECT_TRUE(sys.Images.empty());
  EXPECT_TRUE(sys.WindowCalls.empty());
}

// Show|Lone Pairs: one lobe per lone pair, in among the discs so that the
// depths drawn never grow nearer-then-farther; Show|Angles: each distinct
// angle of a centre once, one decimal, on an arc of its own. Both off until chosen, and each choice
// flips its own setting only.
TEST_F(ShapeWindowTest, ShowDrawsLonePairsByDepthAndTheAngles) {
  struct TCase {
    const char* Name;
    TIArray<TAtom> (*Make)();
    size_t Pairs, Angles;
    const char* Text;
  };
  const TCase cases[] = {
      {"water", [] { return Water(); }, 2, 1, "109.5\xC2\xB0"},
      {"ammonia", [] { return Ammonia(); }, 1, 1, "109.5\xC2\xB0"},
      {"methane", [] { return Methane(); }, 0, 1, "109.5\xC2\xB0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    View.ShowLonePairs = View.ShowAngles = 0;
    Build(c.Make());
    EXPECT_TRUE(Only(Paint(), "lobe").empty());
    EXPECT_TRUE(Only(Paint(), "small").empty());
    ASSERT_TRUE(View.Dispatch(CM_SHOWLONEPAIRS));
    EXPECT_EQ(View.ShowLonePairs, 1);
    EXPECT_EQ(View.ShowAngles, 0);
    const auto calls = Paint();
    EXPECT_EQ(Only(calls, "lobe").size(), c.Pairs);
    EXPECT_TRUE(Only(calls, "small").empty());
    // The depth of each drawn disc and lobe, found by its centre.
    std::vector<int32_t> depths;
    std::set<const TModelAtom*> used;
    const size_t legend = Only(calls, "sphere").size() - View.Shape.Model.size();
    size_t discs = 0;
    for (const auto& d : calls) {
      if (d.Op != "sphere" && d.Op != "lobe") continue;
      if (d.Op == "sphere" && discs++ < legend) continue;
      const int32_t x = (d.R.Left + d.R.Right) / 2, y = (d.R.Top + d.R.Bottom) / 2;
      // Two lobes may be drawn alike (water's, in front and behind, seen
      // end on): each takes the farthest one not yet drawn.
      const TModelAtom* found = nullptr;
      auto match = [&](const TModelAtom& m, bool at) {
        if (at && !used.count(&m) && (!found || m.Z > found->Z)) found = &m;
      };
      if (d.Op == "sphere")
        for (const auto& m : View.Shape.Model) match(*m, Seen(*m).X == x && Seen(*m).Y == y);
      else
        for (const auto& p : View.Shape.LonePairs) {
          const auto lobe = View.LobeOf(*p);
          match(*p, TRect{lobe.Base.X, lobe.Base.Y, lobe.Tip.X, lobe.Tip.Y} == d.R &&
                        lobe.Width == d.Width);
        }
      ASSERT_TRUE(found) << d.Op << " at " << x << "," << y;
      used.insert(found);
      depths.push_back(found->Z);
    }
    EXPECT_TRUE(std::is_sorted(depths.rbegin(), depths.rend())) << ::testing::PrintToString(depths);
    const size_t lines = Only(Paint(), "line").size();
    ASSERT_TRUE(View.Dispatch(CM_SHOWANGLES));
    const auto drawn = Paint();
    const auto texts = Only(drawn, "small");
    ASSERT_EQ(texts.size(), c.Angles);
    EXPECT_EQ(Only(drawn, "line").size(), lines + c.Angles);
    for (const auto& t : texts) EXPECT_EQ(t.Text, c.Text);
    ASSERT_TRUE(View.Dispatch(CM_SHOWLONEPAIRS));
    EXPECT_TRUE(Only(Paint(), "lobe").empty());
    EXPECT_EQ(Only(Paint(), "small").size(), c.Angles);
  }
}

// Show|Angles writes the angle of the model on screen: the ideal one as
// built, the angle of the new places once the model is moved to them (as
// Real Geometry does), in the language's decimal mark; the lobes go with
// their atom. Off, it writes none.
TEST_F(ShapeWindowTest, AngleLabelsStateTheAnglesOfTheModelShown) {
  Build(Water());
  EXPECT_TRUE(View.AngleLabels().empty());
  ASSERT_TRUE(View.Dispatch(CM_SHOWANGLES));
  auto labels = View.AngleLabels();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].Centre, 0);
  EXPECT_EQ(std::set<int32_t>({labels[0].A, labels[0].B}), std::set<int32_t>({1, 2}));
  EXPECT_EQ(labels[0].Text, "109.5\xC2\xB0");

  // Water as it is, 104.5 degrees, about the oxygen's place.
  const TModelAtom& o = *View.Shape.Model[0];
  const TVec centre{double(o.X), double(o.Y), double(o.Z)};
  const double half = 104.5 / 2 * std::numbers::pi / 180;
  const std::vector<TVec> at = {centre, centre + TVec{-23 * std::sin(half), 23 * std::cos(half), 0},
                                centre + TVec{23 * std::sin(half), 23 * std::cos(half), 0}};
  std::vector<double> reach;
  for (const auto& p : View.Shape.LonePairs)
    reach.push_back(std::hypot(p->X - o.X, p->Y - o.Y, p->Z - o.Z));
  ASSERT_TRUE(View.Shape.PlaceAt(at));
  labels = View.AngleLabels();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].Text, "104.5\xC2\xB0");
  const auto texts = Only(Paint(), "small");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, "104.5\xC2\xB0");
  ASSERT_EQ(View.Shape.LonePairs.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const TLonePair& p = *View.Shape.LonePairs[i];
    const TVec lobe = TVec{double(p.X), double(p.Y), double(p.Z)} - centre;
    EXPECT_NEAR(Length(lobe), reach[i], 1.0);
    // Away from both bonds, on the far side of the oxygen.
    EXPECT_GT(AngleBetween(lobe, at[1] - centre), 100.0);
    EXPECT_GT(AngleBetween(lobe, at[2] - centre), 100.0);
  }

  for (const char* language : {"de", "fr", "es"}) {
    ASSERT_TRUE(SetLanguage(language));
    EXPECT_EQ(View.AngleLabels()[0].Text, "104,5\xC2\xB0") << language;
  }
  ASSERT_TRUE(SetLanguage("en"));
  Build(Water());
  EXPECT_EQ(View.AngleLabels()[0].Text, "109.5\xC2\xB0");
  ASSERT_TRUE(View.Dispatch(CM_SHOWANGLES));
  EXPECT_TRUE(View.AngleLabels().empty());
}

}  // namespace

namespace {

// At the largest zoom the model fills the view and stays inside it however
// it turns, seen in depth; the zoom never goes below half the fitted size.
TEST_F(ShapeWindowTest, ZoomFillsTheViewAndTheTurningModelStaysInside) {
  View.Style = TDrawStyle::Discs;  // the largest balls
  for (TIArray<TAtom> (*make)() : {+[] { return Methane(); }, &Benzene, &Cyclohexane}) {
    Build(make());
    EXPECT_DOUBLE_EQ(View.Zoom, View.Fit);
    View.ZoomBy(0.1);
    EXPECT_DOUBLE_EQ(View.Zoom, View.Fit / 2);
    View.ZoomBy(1000);
    EXPECT_GT(View.Zoom, 2);
    EXPECT_EQ(View.Zoom, View.MaxZoom());
    TRect all{};
    for (int step = 0; step < 40; ++step) {
      View.RotateStep(step < 20 ? TArrow::Left : TArrow::Up);
      for (const auto& m : View.Shape.Model) {
        const TRect b = View.BallRect(*m);
        all = UnionRect(all, b);
        EXPECT_GE(b.Left, -1);
        EXPECT_GE(b.Top, -1);
        EXPECT_LE(b.Right, 1001);
        EXPECT_LE(b.Bottom, 701);
      }
    }
    // Filled: the turning model reaches across most of the shorter side.
    EXPECT_GT(all.Height(), 600);
  }
}

// On every view size a new model, a resized view and the double click give
// the fitted size: the turning sphere across two thirds of the shorter side
// (or less, where the legend's key would be in its way), and the key clear
// of every ball however the model turns; the wheel goes on from there.
TEST_F(ShapeWindowTest, TheModelIsFittedToEveryViewSize) {
  const TRect windows[] = {
      {0, 0, 600, 400}, {0, 0, 960, 750}, {0, 0, 3840, 2160}, {0, 0, 400, 900}, {0, 0, 300, 300}};
  for (TIArray<TAtom> (*make)() : {+[] { return Water(); }, &Benzene, &Cyclohexane}) {
    for (const TRect& w : windows) {
      Sys.Window = {0, 0, 1000, 700};
      View.EvSize();
      Build(make());
      Sys.Window = w;
      const std::string where = std::to_string(w.Width()) + "x" + std::to_string(w.Height());
      auto fitted = [&](const char* when) {
        EXPECT_DOUBLE_EQ(View.Zoom, View.Fit) << where << " " << when;
        const double side = std::min(w.Width(), w.Height());
        const double across = 2 * View.ModelReach() * View.Zoom;
        EXPECT_LE(across, side * 2 / 3 + 1) << where << " " << when;
        EXPECT_GE(across, side * 0.55) << where << " " << when;
      };
      View.EvSize();
      fitted("resized");
      View.ZoomBy(1.25);
      EXPECT_NEAR(View.Zoom, View.Fit * 1.25, 1e-9) << where;
      View.EvLButtonDblClk(10, 10);
      fitted("double click");
      const TRect key = View.LegendRect();
      ASSERT_GT(key.Width(), 0) << where;
      for (int step = 0; step < 40; ++step) {
        View.RotateStep(step < 20 ? TArrow::Left : TArrow::Up);
        for (const auto& m : View.Shape.Model) {
          const TRect b = View.BallRect(*m);
          const bool apart = b.Left >= key.Right || b.Top >= key.Bottom;
          EXPECT_TRUE(apart) << where << " step " << step;
        }
      }
    }
  }
}

// However it is built, from the builder's structure or from a list of
// atoms, a new model stands in the middle of the view at the fitted size.
TEST_F(ShapeWindowTest, ANewModelStandsInTheMiddleOfTheView) {
  TBuild drops;
  std::mt19937 rng(7);
  ASSERT_TRUE(drops.Make(Parse("formaldehyde", "C=O"), rng));
  const std::vector<std::function<void()>> builds = {
      [&] { View.BuildModel(drops.S, 0, 0, 1000, 700); },
      [&] { Build(Formaldehyde(false)); },
  };
  for (size_t i = 0; i < builds.size(); ++i) {
    View.ZoomBy(1000);
    View.Show(false);
    builds[i]();
    EXPECT_GT(View.Fit, 2) << "build " << i;
    EXPECT_DOUBLE_EQ(View.Zoom, View.Fit) << "build " << i;
    const TPoint c = View.ViewPoint(View.Shape.CentreX, View.Shape.CentreY);
    EXPECT_EQ(c.X, 500) << "build " << i;
    EXPECT_EQ(c.Y, 350) << "build " << i;
    View.Show(true);
  }
}

}  // namespace

namespace {

// What the three styles put on screen, from the record of the last paint.
class StyleTest : public ShapeWindowTest {
 protected:
  // The molecule built as a student builds it, painted in the style.
  void Show(const char* smiles, TDrawStyle style) {
    TBuild drops;
    std::mt19937 rng(3);
    ASSERT_TRUE(drops.Make(Parse(smiles, smiles), rng)) << smiles;
    View.BuildModel(drops.S, 0, 0, 1000, 700);
    View.SetStyle(style);
    Calls = Paint();
  }
  const TShapeWindow::TDrawnBall* Ball(int32_t atom) const {
    for (const auto& b : View.Drawn.Balls)
      if (b.Atom == atom) return &b;
    return nullptr;
  }
  static double Apart(const TShapeWindow::TDrawnBall& a, const TShapeWindow::TDrawnBall& b) {
    return std::hypot(a.X - b.X, a.Y - b.Y);
  }
  // The stick calls that run from within a's ball to within b's.
  std::vector<TDrawCall> SticksOf(int32_t a, int32_t b) const {
    const auto *p = Ball(a), *q = Ball(b);
    std::vector<TDrawCall> out;
    for (const TDrawCall& c : Only(Calls, "stick"))
      if (std::hypot(c.R.Left - p->X, c.R.Top - p->Y) <= p->R + 1 &&
          std::hypot(c.R.Right - q->X, c.R.Bottom - q->Y) <= q->R + 1)
        out.push_back(c);
    return out;
  }
  // How far apart two atoms' centres stand in the view, depth included.
  double Apart3D(int32_t a, int32_t b) const {
    const TModelAtom *p = View.Shape.EntryOf(a), *q = View.Shape.EntryOf(b);
    return std::hypot(p->X - q->X, p->Y - q->Y, p->Z - q->Z) * View.Zoom;
  }
  std::vector<TDrawCall> Calls;
};

// Ball and stick: one stick a line of the bond, the lines of a multiple
// bond side by side across it (ethene's in the plane of the molecule, which
// faces the viewer as built), between balls that stand apart.
TEST_F(StyleTest, BallAndStickDrawsEveryLineOfABondBetweenBallsThatStandApart) {
  struct TCase {
    const char* Smiles;
    int32_t Double, Triple;  // bonds of each order
  };
  for (const TCase c :
       {TCase{"C=C", 1, 0}, TCase{"C#N", 0, 1}, TCase{"O", 0, 0}, TCase{"C=O", 1, 0}}) {
    SCOPED_TRACE(c.Smiles);
    Show(c.Smiles, TDrawStyle::BallAndStick);
    const size_t atoms = View.Shape.AtomCopies.size();
    EXPECT_EQ(View.Drawn.Balls.size(), atoms);
    EXPECT_EQ(View.Drawn.Sticks.size(), atoms - 1);  // none of them has a ring
    int32_t lines = 0, doubles = 0, triples = 0;
    for (const auto& s : View.Drawn.Sticks) {
      EXPECT_EQ(s.Order, View.Shape.BondOrder(s.A, s.B));
      lines += s.Order;
      doubles += s.Order == 2;
      triples += s.Order == 3;
      const auto *a = Ball(s.A), *b = Ball(s.B);
      ASSERT_TRUE(a && b);
      EXPECT_GT(Apart3D(s.A, s.B), a->R + b->R + 3) << s.A << "-" << s.B;
      const auto sticks = SticksOf(s.A, s.B);
      ASSERT_EQ(sticks.size(), static_cast<size_t>(s.Order)) << s.A << "-" << s.B;
      // Side by side across the bond as seen, never on top of each other.
      const double bx = b->X - a->X, by = b->Y - a->Y, bl = std::hypot(bx, by);
      for (size_t i = 1; i < sticks.size(); ++i) {
        // Middles, as the lines are cut where they leave the balls.
        const double sx = (sticks[i].R.Left + sticks[i].R.Right - sticks[0].R.Left -
                           sticks[0].R.Right) /
                          2.0,
                     sy = (sticks[i].R.Top + sticks[i].R.Bottom - sticks[0].R.Top -
                           sticks[0].R.Bottom) /
                          2.0;
        EXPECT_LT(std::abs(sx * bx + sy * by) / bl, 1.5);
        EXPECT_GE(std::hypot(sx, sy), sticks[0].Width);
      }
      // Every line stays within the thinner ball as it leaves it.
      for (const TDrawCall& l : sticks) {
        const double off = std::abs((l.R.Left - a->X) * by - (l.R.Top - a->Y) * bx) / bl;
        EXPECT_LT(off + l.Width / 2.0, std::min(a->R, b->R) + 1.0) << s.A << "-" << s.B;
      }
    }
    EXPECT_EQ(doubles, c.Double);
    EXPECT_EQ(triples, c.Triple);
    EXPECT_EQ(Only(Calls, "stick").size(), static_cast<size_t>(lines));
  }
}

// However the model is turned, a stick goes over its farther ball and
// under its nearer one.
TEST_F(StyleTest, ASticksGoesOverItsFartherBallAndUnderItsNearerOne) {
  Show("C", TDrawStyle::BallAndStick);
  for (int step = 0; step < 12; ++step) {
    View.RotateStep(step % 3 ? TArrow::Left : TArrow::Up);
    Calls = Paint();
    std::vector<size_t> sphereAt(View.Shape.AtomCopies.size(), 0);
    for (size_t i = 0; i < Calls.size(); ++i) {
      if (Calls[i].Op != "sphere") continue;
      const TRect& r = Calls[i].R;
      for (const auto& b : View.Drawn.Balls)
        if (b.X == (r.Left + r.Right) / 2 && b.Y == (r.Top + r.Bottom) / 2 &&
            b.R == r.Width() / 2 && r.Left > 100)  // not the legend's
          sphereAt[b.Atom] = i;
    }
    ASSERT_EQ(Only(Calls, "stick").size(), View.Drawn.Sticks.size());
    for (const auto& s : View.Drawn.Sticks) {
      // The stick whose ends lie nearest the two balls' centres.
      const auto *p = Ball(s.A), *q = Ball(s.B);
      size_t at = 0;
      double best = 1e9;
      for (size_t i = 0; i < Calls.size(); ++i) {
        if (Calls[i].Op != "stick") continue;
        const TRect& r = Calls[i].R;
        const double d =
            std::hypot(r.Left - p->X, r.Top - p->Y) + std::hypot(r.Right - q->X, r.Bottom - q->Y);
        if (d < best) best = d, at = i;
      }
      const int32_t za = View.Shape.EntryOf(s.A)->Z, zb = View.Shape.EntryOf(s.B)->Z;
      const int32_t far = za > zb ? s.A : s.B, near = za > zb ? s.B : s.A;
      if (za != zb) EXPECT_LT(sphereAt[far], at) << "step " << step;
      EXPECT_GT(sphereAt[near], at) << "step " << step;
    }
  }
}

// Discs touch where bonded; space-filling balls have the atoms' van der
// Waals radii in proportion and cut into each other; neither has sticks.
TEST_F(StyleTest, DiscsTouchAndSpaceFillingBallsOverlapAtTheirRadii) {
  for (TDrawStyle style : {TDrawStyle::Discs, TDrawStyle::SpaceFilling}) {
    SCOPED_TRACE(TShapeWindow::StyleName(style));
    Show("C=O", style);
    EXPECT_TRUE(View.Drawn.Sticks.empty());
    EXPECT_TRUE(Only(Calls, "stick").empty());
    for (int32_t a = 0; a < static_cast<int32_t>(View.Shape.AtomCopies.size()); ++a)
      for (int32_t b : View.Shape.NeighboursOf(a)) {
        const auto *p = Ball(a), *q = Ball(b);
        ASSERT_TRUE(p && q);
        if (style == TDrawStyle::Discs)
          EXPECT_NEAR(Apart(*p, *q), p->R + q->R, 2.0);
        else
          EXPECT_LT(Apart(*p, *q), 0.8 * (p->R + q->R));
      }
    if (style != TDrawStyle::SpaceFilling) continue;
    // Bondi's radii: H 1.20, C 1.70, O 1.52 angstrom.
    double c = 0, h = 0, o = 0;
    for (const auto& b : View.Drawn.Balls) {
      const int32_t e = View.Shape.AtomCopies[b.Atom]->Element;
      (e == ELEMENT_C ? c : e == ELEMENT_H ? h : o) = b.R;
    }
    EXPECT_NEAR(h / c, 1.20 / 1.70, 0.03);
    EXPECT_NEAR(o / c, 1.52 / 1.70, 0.03);
  }
}

// The double click builds the model anew from its atoms: the bonds keep
// their lines.
TEST_F(StyleTest, TheViewPutBackKeepsEveryLineOfTheBonds) {
  Show("C#CC=O", TDrawStyle::BallAndStick);
  const auto before = View.Shape.Bonds();
  View.RotateStep(TArrow::Left);
  View.RestoreView();
  EXPECT_EQ(View.Shape.Bonds(), before);
  Calls = Paint();
  int32_t lines = 0;
  for (const auto& s : View.Drawn.Sticks) lines += s.Order;
  EXPECT_EQ(lines, 3 + 1 + 2 + 2);  // C#C, C-C, C=O and the C-H
  EXPECT_EQ(Only(Calls, "stick").size(), static_cast<size_t>(lines));
}

// Show|Style's entries set the style, and its name is what the dump says.
TEST_F(StyleTest, TheEntriesChooseTheStyle) {
  EXPECT_EQ(View.Style, TDrawStyle::BallAndStick);
  const std::pair<int32_t, const char*> entries[] = {{CM_STYLESPACEFILL, "space-filling"},
                                                     {CM_STYLEDISCS, "discs"},
                                                     {CM_STYLEBALLSTICK, "ball and stick"}};
  Build(Water());
  View.ZoomBy(1000);  // filling the view with the small balls
  for (const auto& [command, name] : entries) {
    ASSERT_TRUE(View.Dispatch(command));
    EXPECT_STREQ(TShapeWindow::StyleName(View.Style), name);
    // The larger space-filling balls bring the zoom down with them.
    EXPECT_LE(View.Zoom, View.MaxZoom()) << name;
  }
}

}  // namespace
