#include "shape/shape_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/dialogs.h"
#include "platform/sphere.h"
#include "resources/translate.h"

namespace {

// A drag turns the model half a degree a pixel: an arrow step every 36.
constexpr double kTurnsPerPixel = 1.0 / 720;
// How far the pointer goes before the drag's axis is chosen.
constexpr int32_t kDragSlop = 3;
// One notch of the wheel, or Ctrl+plus, enlarges by this.
constexpr double kNotchZoom = 1.25;
// Lone-pair lobes and angle labels reach this far beyond the balls' box.
constexpr int32_t kOverlayReach = 44;
// A fitted model's turning sphere spans this part of the view's shorter
// side; the wheel and Ctrl+plus/minus go from half of it to the whole side
// (a little less: seen in depth, the turning model reaches up to 2 % further).
constexpr double kFitPart = 2.0 / 3.0;
constexpr double kLeastOfFit = 0.5;
constexpr double kMostOfFit = 1.0 / kFitPart / 1.03;
// The eye stands this many of the model's turning radii in front of its
// centre: the near side is drawn up to a fifth larger than the far side
// smaller, about as gently as PhET's Molecule Shapes and Avogadro show it.
constexpr double kEyeDistance = 6.0;
// The legend's key: one row an element, a small ball and its symbol.
constexpr int32_t kKeyLeft = 10, kKeyTop = 10, kKeyRow = 24, kKeyWidth = 40;

// Ball and stick: the balls at this part of the discs' radius, so that the
// sticks show between bonded atoms.
constexpr double kBallPart = 0.6;
// A lone pair's lobe: its length out from the atom's ball and its greatest
// breadth, in shares of the atom's size.
constexpr double kLobeLength = 0.75;
constexpr double kLobeWidth = 0.46;
// The sticks' grey, lighter than any element's colour but hydrogen's.
constexpr TColor kStickColour{200, 200, 200};

// Van der Waals radii in angstrom, by element code (C, H, O, N, S, Cl, P,
// Br, F): A. Bondi, "van der Waals Volumes and Radii", J. Phys. Chem. 68,
// 441 (1964).
constexpr double kVanDerWaals[ELEMENT_COUNT] = {1.70, 1.20, 1.52, 1.55, 1.80,
                                                1.75, 1.80, 1.85, 1.47};
// The model draws a carbon-carbon bond as two touching carbon discs; that
// length stands for the C-C single bond, 1.54 angstrom (CRC Handbook of
// Chemistry and Physics, bond lengths), which sets angstrom to pixels.
constexpr double kCarbonBondAngstrom = 1.54;

// Cuts the segment a-b down to its part inside r; false when none is.
bool ClipSegment(const TRect& r, TPoint& a, TPoint& b) {
  const double dx = static_cast<double>(b.X) - a.X, dy = static_cast<double>(b.Y) - a.Y;
  double t0 = 0, t1 = 1;
  auto edge = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  if (!edge(-dx, a.X - static_cast<double>(r.Left)) ||
      !edge(dx, static_cast<double>(r.Right) - a.X) ||
      !edge(-dy, a.Y - static_cast<double>(r.Top)) ||
      !edge(dy, static_cast<double>(r.Bottom) - a.Y))
    return false;
  const TPoint from = a;
  a = {static_cast<int32_t>(std::lround(from.X + t0 * dx)),
       static_cast<int32_t>(std::lround(from.Y + t0 * dy))};
  b = {static_cast<int32_t>(std::lround(from.X + t1 * dx)),
       static_cast<int32_t>(std::lround(from.Y + t1 * dy))};
  return true;
}

}  // namespace

TShapeWindow::TShapeWindow(TWindow* parent)
    : TWindow(parent), Shape(static_cast<uint32_t>(WS().NowSeconds())) {
  SetHandler(CM_ROTATELEFT, [this] { RotateStep(TArrow::Left); });
  SetHandler(CM_ROTATERIGHT, [this] { RotateStep(TArrow::Right); });
  SetHandler(CM_ROTATEUP, [this] { RotateStep(TArrow::Up); });
  SetHandler(CM_ROTATEDOWN, [this] { RotateStep(TArrow::Down); });
  SetHandler(CM_MOVELEFT, [this] { MoveStep(TArrow::Left); });
  SetHandler(CM_MOVERIGHT, [this] { MoveStep(TArrow::Right); });
  SetHandler(CM_MOVEUP, [this] { MoveStep(TArrow::Up); });
  SetHandler(CM_MOVEDOWN, [this] { MoveStep(TArrow::Down); });
  SetHandler(CM_COPY3D, [this] { CopyModel(); });
  SetHandler(CM_ZOOMIN, [this] { ZoomBy(kNotchZoom); });
  SetHandler(CM_ZOOMOUT, [this] { ZoomBy(1 / kNotchZoom); });
  SetHandler(CM_SHOWLONEPAIRS, [this] { Toggle(ShowLonePairs, CM_SHOWLONEPAIRS); });
  SetHandler(CM_SHOWANGLES, [this] { Toggle(ShowAngles, CM_SHOWANGLES); });
  SetHandler(CM_STYLEBALLSTICK, [this] { SetStyle(TDrawStyle::BallAndStick); });
  SetHandler(CM_STYLEDISCS, [this] { SetStyle(TDrawStyle::Discs); });
  SetHandler(CM_STYLESPACEFILL, [this] { SetStyle(TDrawStyle::SpaceFilling); });
}

const char* TShapeWindow::StyleName(TDrawStyle style) {
  switch (style) {
    case TDrawStyle::BallAndStick:
      return "ball and stick";
    case TDrawStyle::Discs:
      return "discs";
    case TDrawStyle::SpaceFilling:
      return "space-filling";
  }
  return "";
}

void TShapeWindow::SetStyle(TDrawStyle style) {
  Style = style;
  if (TFrameWindow* frame = Frame()) {
    frame->SetChecked(CM_STYLEBALLSTICK, style == TDrawStyle::BallAndStick);
    frame->SetChecked(CM_STYLEDISCS, style == TDrawStyle::Discs);
    frame->SetChecked(CM_STYLESPACEFILL, style == TDrawStyle::SpaceFilling);
  }
  // The balls change size: the turning model stays within the view, and
  // everything is drawn anew.
  Zoom = std::min(Zoom, MaxZoom());
  DrawnArea = {};
  Redraw();
}

void TShapeWindow::Toggle(int32_t& setting, int32_t command) {
  setting = setting ? 0 : 1;
  if (TFrameWindow* frame = Frame()) frame->SetChecked(command, setting != 0);
  // The overlays reach beyond the balls: everything is drawn anew.
  DrawnArea = {};
  Redraw();
}

TShapeWindow::~TShapeWindow() {
  if (Shape.Animating) WS().KillTimer(*this, kAnimationTimer);
}

TColor TShapeWindow::ElementColour(int32_t element) {
  const TElement* e = FindElement(element);
  return e ? TColor{e->BallColour.R, e->BallColour.G, e->BallColour.B} : TColor{};
}

const char* TShapeWindow::LegendPicture(int32_t element) {
  const TElement* e = FindElement(element);
  return e ? e->Legend : nullptr;
}

void TShapeWindow::BuildModel(const TBondStructure& structure, int32_t left, int32_t top,
                              int32_t right, int32_t bottom) {
  if (Shape.Animating) WS().KillTimer(*this, kAnimationTimer);
  Shape.BuildModel(structure, left, top, right, bottom);
  ModelBuilt();
}

void TShapeWindow::BuildModel(const TIArray<TAtom>& atoms, int32_t left, int32_t top, int32_t right,
                              int32_t bottom) {
  if (Shape.Animating) WS().KillTimer(*this, kAnimationTimer);
  Shape.BuildModel(atoms, left, top, right, bottom);
  ModelBuilt();
}

void TShapeWindow::ModelBuilt() {
  AnchorX = Shape.CentreX;
  AnchorY = Shape.CentreY;
  // A new entry to the view starts fitted; a Size step keeps the zoom's
  // part of the fitted size, so the larger size shows larger.
  const double part = IsVisible() && Fit > 0 ? Zoom / Fit : 1.0;
  Fit = FitZoom();
  Zoom = Fit * std::clamp(part, kLeastOfFit, kMostOfFit);
  Pressed = false;
  DrawnArea = {};
  ShowRealMark();
}

void TShapeWindow::ShowRealMark() {
  // A new model is the ideal one until Real Geometry moves it, and the
  // entry's mark says so; the style's marks say the style.
  if (TFrameWindow* frame = Frame()) {
    frame->SetChecked(CM_REALGEOMETRY, Shape.RealGeometry != 0);
    frame->SetChecked(CM_STYLEBALLSTICK, Style == TDrawStyle::BallAndStick);
    frame->SetChecked(CM_STYLEDISCS, Style == TDrawStyle::Discs);
    frame->SetChecked(CM_STYLESPACEFILL, Style == TDrawStyle::SpaceFilling);
  }
}

// ---------------------------------------------------------------- the view

double TShapeWindow::ModelReach() const {
  // The sphere the model turns in, balls included, about its centre.
  double reach = 0;
  for (const auto& m : Shape.Model) {
    const double dx = m->ExactX - Shape.CentreX, dy = m->ExactY - Shape.CentreY,
                 dz = m->ExactZ - Shape.CentreZ;
    reach = std::max(reach, std::sqrt(dx * dx + dy * dy + dz * dz) +
                                std::max(Shape.SizeOf(m->Element) / 2.0, BallRadius(m->Element)));
  }
  return reach;
}

double TShapeWindow::DepthScale(double z) const {
  // Nearer is larger; a place at the eye or behind it (only a damaged
  // file puts one there) is held a little in front of it.
  const double eye = kEyeDistance * std::max(ModelReach(), 1.0);
  const double from = std::max(eye + (z - Shape.CentreZ), eye / 8);
  return eye / from;
}

TPoint TShapeWindow::ViewPoint(double x, double y) const {
  const TRect r = GetClientRect();
  auto place = [this](double v, int32_t anchor, int32_t middle) {
    const double p = middle + (v - anchor) * Zoom;
    return static_cast<int32_t>(std::lround(std::clamp(p, -1e9, 1e9)));
  };
  return {place(x, AnchorX, r.Width() / 2), place(y, AnchorY, r.Height() / 2)};
}

double TShapeWindow::BallRadius(int32_t element) const {
  if (!IsElement(element)) return 0;
  switch (Style) {
    case TDrawStyle::BallAndStick:
      return Shape.SizeOf(element) / 2 * kBallPart;
    case TDrawStyle::Discs:
      return Shape.SizeOf(element) / 2;
    case TDrawStyle::SpaceFilling:
      return kVanDerWaals[element] * Shape.SizeOf(ELEMENT_C) / kCarbonBondAngstrom;
  }
  return 0;
}

TPoint TShapeWindow::ViewPoint(double x, double y, double z) const {
  // Seen from the eye: about the model's centre, what is nearer spreads.
  const double k = DepthScale(z);
  return ViewPoint(Shape.CentreX + (x - Shape.CentreX) * k,
                   Shape.CentreY + (y - Shape.CentreY) * k);
}

TRect TShapeWindow::BallRect(const TModelAtom& atom) const {
  const TPoint c = ViewPoint(atom.ExactX, atom.ExactY, atom.ExactZ);
  const int32_t r =
      static_cast<int32_t>(std::lround(BallRadius(atom.Element) * Zoom * DepthScale(atom.ExactZ)));
  return {c.X - r, c.Y - r, c.X + r, c.Y + r};
}

TRect TShapeWindow::LegendRect() const {
  int32_t entries = 0;
  bool seen[ELEMENT_COUNT] = {};
  for (const auto& a : Shape.AtomCopies) {
    if (!IsElement(a->Element) || seen[a->Element]) continue;
    seen[a->Element] = true;
    ++entries;
  }
  if (Shape.SizeFactor != 1 || entries == 0) return {};
  return {kKeyLeft, kKeyTop, kKeyLeft + kKeyWidth, kKeyTop + kKeyRow * entries};
}

double TShapeWindow::FitZoom() const {
  // The size-1 model's sphere across two thirds of the shorter side, and
  // clear of the legend's key in the corner.
  const double reach = ModelReach() / std::max(Shape.SizeFactor, 1);
  const TRect r = GetClientRect();
  double radius = kFitPart * std::min(r.Width(), r.Height()) / 2;
  const TRect key = LegendRect();
  if (key.Width() > 0) {
    const double dx = std::max(0.0, r.Width() / 2.0 - key.Right),
                 dy = std::max(0.0, r.Height() / 2.0 - key.Bottom);
    const double clear = std::max(dx, dy) > 0 ? std::hypot(dx, dy) : 0.0;
    // The near side is drawn larger: keep the key clear of it too.
    if (clear > 0) radius = std::min(radius, clear * (kEyeDistance - 1) / kEyeDistance - 4);
  }
  return reach > 0 && radius > 0 ? radius / reach : 1.0;
}

double TShapeWindow::MaxZoom() const { return Fit * kMostOfFit; }

void TShapeWindow::ZoomBy(double factor) {
  const double zoom = std::clamp(Zoom * factor, Fit * kLeastOfFit, MaxZoom());
  if (zoom == Zoom) return;
  Zoom = zoom;
  Redraw();
}

void TShapeWindow::RestoreView() {
  // Not while the animation turns it, as with the arrow keys.
  if (!Shape.TransformsEnabled) return;
  TIArray<TAtom> atoms;
  for (const auto& a : Shape.AtomCopies) atoms.push_back(std::make_unique<TAtom>(*a));
  const TBox r = Shape.BuildRect;
  // The atoms alone make every bond single; the sticks keep their lines.
  const std::vector<TBond> bonds = Shape.Bonds();
  Shape.BuildModel(atoms, r.Left, r.Top, r.Right, r.Bottom);
  Shape.KeepBondOrders(bonds);
  ShowRealMark();
  Fit = FitZoom();
  Zoom = Fit;
  Redraw();
}

void TShapeWindow::EvLButtonDown(int32_t x, int32_t y) {
  Pressed = true;
  AxisChosen = false;
  DragFrom = {x, y};
}

void TShapeWindow::EvMouseMove(int32_t x, int32_t y) {
  if (!Pressed) return;
  const int32_t dx = x - DragFrom.X;
  const int32_t dy = y - DragFrom.Y;
  if (!AxisChosen) {
    // One axis a drag, so its turns add up in one place: a left-right drag
    // turns about the vertical axis, an up-down one about the horizontal.
    if (std::max(std::abs(dx), std::abs(dy)) < kDragSlop) return;
    DragAxis = std::abs(dx) >= std::abs(dy) ? TSpinAxis::Vertical : TSpinAxis::Horizontal;
    AxisChosen = true;
  }
  const int32_t along = DragAxis == TSpinAxis::Vertical ? dx : dy;
  if (along == 0) return;
  DragFrom = {x, y};
  // The front follows the pointer: right and down are the Right and Down
  // arrows' way, the negative one.
  if (Shape.TurnBy(DragAxis, -along * kTurnsPerPixel)) Redraw();
}

void TShapeWindow::EvLButtonUp(int32_t x, int32_t y) {
  EvMouseMove(x, y);
  Pressed = false;
}

void TShapeWindow::EvLButtonDblClk(int32_t x, int32_t y) {
  (void)x;
  (void)y;
  Pressed = false;
  RestoreView();
}

void TShapeWindow::EvMouseWheel(int32_t x, int32_t y, int32_t delta) {
  (void)x;
  (void)y;
  ZoomBy(std::pow(kNotchZoom, delta / 120.0));
}

void TShapeWindow::EvSize() {
  // The model stays in the middle, fitted to the new view.
  Fit = FitZoom();
  Zoom = Fit;
  DrawnArea = {};
}

// ---------------------------------------------------------------- drawing

void TShapeWindow::Paint(TDC& dc, bool erase, const TRect& area) {
  (void)erase;
  (void)area;
  DrawnArea = {};
  DrawModel(dc);
}

void TShapeWindow::DrawScene(const TRect& area, bool legend) {
  const TRect r = GetWindowRect();
  ViewWidth = r.Width();
  ViewHeight = r.Height();
  // Only the part that is copied out is cleared and drawn on: the image's
  // spare room would cost four times its pixels at twice the resolution.
  auto overlaps = [&area](const TRect& b) {
    return b.Left < area.Right && area.Left < b.Right && b.Top < area.Bottom && area.Top < b.Bottom;
  };
  Canvas()->FillWhite(area);
  Shape.DepthSort();
  if (legend) {
    std::fill(std::begin(LegendDrawn), std::end(LegendDrawn), 0);
    int32_t y = kKeyTop;
    // Each element once, in the order of its first atom.
    if (Shape.SizeFactor == 1)
      for (const auto& a : Shape.AtomCopies) {
        if (!IsElement(a->Element) || LegendDrawn[a->Element]) continue;
        if (overlaps({kKeyLeft, y, kKeyLeft + kKeyWidth, y + kKeyRow}))
          DrawLegendEntry(a->Element, kKeyLeft, y);
        LegendDrawn[a->Element] = 1;
        y += kKeyRow;
      }
  }
  // Balls, sticks and lone pairs by depth, farthest first.
  for (const TSceneItem& item : SceneItems()) {
    if (!overlaps(item.Box)) continue;
    switch (item.Kind) {
      case TSceneItem::Stick: {
        // Only the part within the area: a model read from a file may
        // stand a million pixels wide.
        TPoint a = item.A, b = item.B;
        const int32_t m = item.Width + 4;
        if (ClipSegment({area.Left - m, area.Top - m, area.Right + m, area.Bottom + m}, a, b))
          Canvas()->Stick(a, b, item.Width, kStickColour);
        break;
      }
      case TSceneItem::Ball:
        DrawAtom(*item.Entry);
        break;
      case TSceneItem::Pair:
        DrawLonePair(static_cast<const TLonePair&>(*item.Entry));
        break;
    }
  }
  // The labels go with the model, not with the legend's part of the view.
  if (ShowAngles && !Shape.Model.empty() && overlaps(BallRect(*Shape.Model.front()))) DrawAngles();
  if (Shape.RealGeometry && overlaps(GeometryNoteRect())) {
    const TRect note = GeometryNoteRect();
    Canvas()->SmallTextOut(note.Left, note.Top, GeometryNote());
  }
  if (legend && !ShapeText.empty() && overlaps(ShapeTextRect())) {
    const TRect line = ShapeTextRect();
    OffscreenDC->SmallTextOut(line.Left, line.Top, ShapeText);
  }
}

void TShapeWindow::SetShapeText(const std::string& text) {
  if (text == ShapeText) return;
  ShapeText = text;
  DrawnArea = {};  // the line is drawn with everything else
  if (IsCreated()) Invalidate(true);
}

TRect TShapeWindow::ShapeTextRect() const {
  const TRect r = GetWindowRect();
  return {10, r.Height() - 22, r.Width() - 10, r.Height() - 8};
}

std::vector<TShapeWindow::TSceneItem> TShapeWindow::SceneItems() const {
  std::vector<TSceneItem> items;
  for (const auto& m : Shape.Model) {
    if (!IsElement(m->Element)) continue;
    TSceneItem ball;
    ball.Kind = TSceneItem::Ball;
    // Space-filling balls of different sizes cut into each other: the one
    // whose front reaches nearer goes over, so a carbon's bulk stays in
    // sight among its hydrogens.
    ball.Z = Style == TDrawStyle::SpaceFilling ? m->ExactZ - BallRadius(m->Element) : m->ExactZ;
    ball.Entry = m.get();
    ball.Box = BallRect(*m);
    items.push_back(ball);
  }
  if (ShowLonePairs)
    for (const auto& p : Shape.LonePairs) {
      if (!IsElement(p->Element)) continue;
      TSceneItem pair;
      pair.Kind = TSceneItem::Pair;
      pair.Z = p->ExactZ;
      pair.Entry = p.get();
      pair.Box = LobeRect(*p);
      items.push_back(pair);
    }
  if (Style == TDrawStyle::BallAndStick) {
    // Where each builder atom stands now (the depth order moves entries).
    std::vector<const TModelAtom*> at(Shape.AtomCopies.size(), nullptr);
    for (const auto& m : Shape.Model)
      if (m->Atom >= 0 && static_cast<size_t>(m->Atom) < at.size()) at[m->Atom] = m.get();
    // The sticks' thickness goes with a carbon ball's, so every bond of
    // the model has the same.
    const double unit = Shape.SizeOf(ELEMENT_C) / 2 * kBallPart / 2 * Zoom;
    for (size_t i = 0; i < at.size(); ++i) {
      const TModelAtom* a = at[i];
      if (!a) continue;
      for (int32_t j : Shape.NeighboursOf(static_cast<int32_t>(i))) {
        if (j <= static_cast<int32_t>(i) || static_cast<size_t>(j) >= at.size() || !at[j]) continue;
        const TModelAtom* b = at[j];
        const int32_t order = std::clamp(Shape.BondOrder(static_cast<int32_t>(i), j), 1, 3);
        // The lines of a multiple bond lie side by side in the plane of
        // the bond and a third atom bonded to either end, as textbooks draw
        // them (ethene's in the plane of the molecule); with no such atom
        // (a linear molecule) across the bond as seen.
        const double bx = b->ExactX - a->ExactX, by = b->ExactY - a->ExactY,
                     bz = b->ExactZ - a->ExactZ;
        const double bl = std::hypot(bx, by, bz);
        double ox = 0, oy = 0, oz = 0;
        if (order > 1 && bl > 0) {
          auto across = [&](const TModelAtom* from, int32_t other) {
            for (int32_t k : Shape.NeighboursOf(from->Atom)) {
              if (k == other || k < 0 || static_cast<size_t>(k) >= at.size() || !at[k]) continue;
              const double cx = at[k]->ExactX - from->ExactX, cy = at[k]->ExactY - from->ExactY,
                           cz = at[k]->ExactZ - from->ExactZ;
              const double along = (cx * bx + cy * by + cz * bz) / bl;
              const double px = cx - along * bx / bl, py = cy - along * by / bl,
                           pz = cz - along * bz / bl;
              const double pl = std::hypot(px, py, pz);
              if (pl > 0.15 * std::hypot(cx, cy, cz)) {
                ox = px / pl, oy = py / pl, oz = pz / pl;
                return true;
              }
            }
            return false;
          };
          if (!across(a, b->Atom) && !across(b, a->Atom)) {
            const double sl = std::hypot(bx, by);
            if (sl > 0) {
              ox = -by / sl, oy = bx / sl;
            } else {
              ox = 1;
            }
          }
        }
        static constexpr double kWidth[4] = {0, 1.0, 0.8, 0.7};
        static constexpr double kSpacing[4] = {0, 0, 1.6, 1.25};
        const int32_t width = std::max(2, static_cast<int32_t>(std::lround(kWidth[order] * unit)));
        const double ra = BallRadius(a->Element), rb = BallRadius(b->Element);
        for (int32_t k = 0; k < order; ++k) {
          // Single: the axis; double: either side of it; triple: the axis
          // and either side.
          const double step = order == 2 ? k - 0.5 : order == 3 ? k - 1.0 : 0.0;
          const double off = step * kSpacing[order] * unit / Zoom;  // the model's pixels
          // A stick starts where it leaves a ball (a little inside, so no
          // gap shows at the rim): the part within a nearer ball's front is
          // hidden by it, also where the stick comes towards the viewer.
          auto leaves = [&](double r) {
            return bl > 0 ? std::max(0.0, std::sqrt(std::max(0.0, r * r - off * off)) - 1.0) / bl
                          : 0.0;
          };
          const double fa = std::min(0.5, leaves(ra)), fb = std::max(0.5, 1.0 - leaves(rb));
          TSceneItem stick;
          stick.Kind = TSceneItem::Stick;
          stick.Z = (a->ExactZ + b->ExactZ) / 2.0 + oz * off;
          stick.A = ViewPoint(a->ExactX + fa * bx + ox * off, a->ExactY + fa * by + oy * off,
                              a->ExactZ + fa * bz + oz * off);
          stick.B = ViewPoint(a->ExactX + fb * bx + ox * off, a->ExactY + fb * by + oy * off,
                              a->ExactZ + fb * bz + oz * off);
          // Seen in depth, a nearer stick is thicker, as its balls are larger.
          stick.Width = std::max(
              2, static_cast<int32_t>(std::lround(width * DepthScale(stick.Z - oz * off))));
          const int32_t reach = width / 2 + 2;
          stick.Box = {
              std::min(stick.A.X, stick.B.X) - reach, std::min(stick.A.Y, stick.B.Y) - reach,
              std::max(stick.A.X, stick.B.X) + reach, std::max(stick.A.Y, stick.B.Y) + reach};
          items.push_back(stick);
        }
      }
    }
  }
  // Farthest first; at one depth the sticks go under the balls, and a
  // lone pair over its atom.
  std::stable_sort(items.begin(), items.end(), [](const TSceneItem& p, const TSceneItem& q) {
    return p.Z != q.Z ? p.Z > q.Z : p.Kind < q.Kind;
  });
  return items;
}

void TShapeWindow::DrawPicture(TDC& dc) {
  const TRect r = GetClientRect();
  Target = &dc;
  DrawScene({0, 0, r.Width(), r.Height()}, false);
  Target = nullptr;
}

std::string TShapeWindow::GeometryNote() const {
  if (!Shape.RealGeometry) return "";
  return Shape.MeasuredGeometry ? Tr("Real geometry: measured lengths and angles")
                                : Tr("Real geometry: computed with the MMFF94 force field");
}

TRect TShapeWindow::GeometryNoteRect() const {
  const TRect r = GetWindowRect();
  return {10, r.Height() - 38, r.Width() - 10, r.Height() - 24};
}

TShapeWindow::TLobe TShapeWindow::LobeOf(const TLonePair& pair) const {
  if (!IsElement(pair.Element)) return {};
  const TModelAtom* atom = nullptr;
  for (const auto& m : Shape.Model)
    if (m->Atom == pair.Atom) atom = m.get();
  if (!atom) return {};
  // From the surface of the atom's ball outwards along the domain, which
  // runs from the atom's place through the lobe's.
  const double dx = pair.ExactX - atom->ExactX, dy = pair.ExactY - atom->ExactY,
               dz = pair.ExactZ - atom->ExactZ;
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (!(length > 1e-9)) return {};
  const double ux = dx / length, uy = dy / length, uz = dz / length;
  const double from = BallRadius(pair.Element), size = Shape.SizeOf(pair.Element);
  const double to = from + kLobeLength * size;
  auto at = [&](double reach) {
    return ViewPoint(atom->ExactX + ux * reach, atom->ExactY + uy * reach,
                     atom->ExactZ + uz * reach);
  };
  TLobe lobe;
  lobe.Base = at(from);
  lobe.Tip = at(to);
  const double middle = atom->ExactZ + uz * (from + to) / 2;
  lobe.Width = static_cast<int32_t>(
      std::lround(std::clamp(kLobeWidth * size * Zoom * DepthScale(middle), 0.0, 1e6)));
  return lobe;
}

TRect TShapeWindow::LobeRect(const TLonePair& pair) const {
  const TLobe lobe = LobeOf(pair);
  return LobeBox(lobe.Base, lobe.Tip, lobe.Width);
}

void TShapeWindow::DrawLonePair(const TLonePair& pair) {
  const TLobe lobe = LobeOf(pair);
  if (lobe.Width > 0)
    Canvas()->TranslucentLobe(lobe.Base, lobe.Tip, lobe.Width, kLonePairColour, kLonePairAlpha);
}

std::string TShapeWindow::AngleText(double degrees) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f\xC2\xB0", degrees);
  // snprintf writes the C locale's point, whatever the language.
  if (char* point = std::strchr(text, '.')) *point = DecimalMark();
  return text;
}

std::vector<TShapeWindow::TAngleLabel> TShapeWindow::AngleLabels() const {
  std::vector<TAngleLabel> labels;
  for (const TAngleMark& m : AngleMarks()) labels.push_back(m.Label);
  return labels;
}

namespace {

// The small font's box for a label: 10-pixel bold digits are at most 7
// pixels wide, and its lines 12 high.
constexpr int32_t kLabelCharWidth = 7;
constexpr int32_t kLabelHeight = 12;

int32_t LabelWidth(const std::string& text) {
  int32_t glyphs = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++glyphs;  // one for each UTF-8 character
  return glyphs * kLabelCharWidth + 2;
}

bool RectsMeet(const TRect& a, const TRect& b, int32_t gap) {
  return a.Left < b.Right + gap && b.Left < a.Right + gap && a.Top < b.Bottom + gap &&
         b.Top < a.Bottom + gap;
}

// Whether the box cuts into the disc of centre (x, y) and radius r.
bool RectMeetsDisc(const TRect& box, int32_t x, int32_t y, int32_t r) {
  const double nx = std::clamp<double>(x, box.Left, box.Right);
  const double ny = std::clamp<double>(y, box.Top, box.Bottom);
  return std::hypot(nx - x, ny - y) < r + 1.0;
}

}  // namespace

std::vector<TShapeWindow::TAngleMark> TShapeWindow::AngleMarks() const {
  std::vector<TAngleMark> marks;
  if (!ShowAngles) return marks;
  // Where each builder atom stands now (the depth order moves entries).
  std::vector<const TModelAtom*> at(Shape.AtomCopies.size(), nullptr);
  for (const auto& m : Shape.Model)
    if (m->Atom >= 0 && static_cast<size_t>(m->Atom) < at.size()) at[m->Atom] = m.get();
  auto entry = [&](int32_t atom) {
    return atom >= 0 && static_cast<size_t>(atom) < at.size() ? at[atom] : nullptr;
  };
  // The balls as drawn, which no label may cut into, and the part of the
  // view a step renews, which every label must stay within.
  struct TDisc {
    int32_t X, Y, R;
  };
  std::vector<TDisc> discs;
  TRect room{};
  for (const auto& m : Shape.Model) {
    if (!IsElement(m->Element)) continue;
    const TRect b = BallRect(*m);
    discs.push_back({(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2, b.Width() / 2});
    room = UnionRect(room, {b.Left - kOverlayReach, b.Top - kOverlayReach, b.Right + kOverlayReach,
                            b.Bottom + kOverlayReach});
  }
  if (ViewWidth > 0 && ViewHeight > 0)
    room = {std::max(room.Left, 0), std::max(room.Top, 0), std::min(room.Right, ViewWidth),
            std::min(room.Bottom, ViewHeight)};
  constexpr double kPi = 3.14159265358979323846;
  // One label for each distinct angle of a centre, in the order the angles
  // come; its arc goes between the pair of bonds that shows that angle
  // best as seen (least foreshortened), rather between heavy atoms.
  struct TPair {
    double Miss = 0;
    int32_t A = -1, B = -1;
    TPoint P{}, Q{};
  };
  struct TGroup {
    TAngleLabel Label;
    TPoint C{};
    double Radius = 0;
    std::vector<TPair> Pairs;
  };
  std::vector<TGroup> groups;
  for (const auto& a : Shape.Angles) {
    const TModelAtom *c = entry(a.Centre), *p = entry(a.First), *q = entry(a.Second);
    if (!c || !p || !q || !IsElement(c->Element)) continue;
    const std::string text = AngleText(a.Degrees);
    auto g = std::find_if(groups.begin(), groups.end(), [&](const TGroup& x) {
      return x.Label.Centre == a.Centre && x.Label.Text == text;
    });
    if (g == groups.end()) {
      TGroup fresh;
      fresh.Label = {a.Centre, a.First, a.Second, text};
      fresh.C = ViewPoint(c->ExactX, c->ExactY, c->ExactZ);
      fresh.Radius = BallRadius(c->Element) * Zoom * DepthScale(c->ExactZ) + 9.0;
      groups.push_back(fresh);
      g = groups.end() - 1;
    }
    const TPoint pv = ViewPoint(p->ExactX, p->ExactY, p->ExactZ),
                 qv = ViewPoint(q->ExactX, q->ExactY, q->ExactZ);
    const double ux = pv.X - g->C.X, uy = pv.Y - g->C.Y, vx = qv.X - g->C.X, vy = qv.Y - g->C.Y;
    if (std::hypot(ux, uy) < 1 || std::hypot(vx, vy) < 1) continue;  // a bond end-on
    const double seen = std::abs(std::atan2(ux * vy - uy * vx, ux * vx + uy * vy)) * 180 / kPi;
    // At about the same look, the angle between heavy atoms: a ring's own.
    const double miss =
        std::abs(seen - a.Degrees) + 3.0 * ((p->Element == ELEMENT_H) + (q->Element == ELEMENT_H));
    g->Pairs.push_back({miss, a.First, a.Second, pv, qv});
  }
  for (TGroup& g : groups) {
    // The best seen pair first; where its label finds no room, the next.
    std::stable_sort(g.Pairs.begin(), g.Pairs.end(),
                     [](const TPair& x, const TPair& y) { return x.Miss < y.Miss; });
    const int32_t w = LabelWidth(g.Label.Text), h = kLabelHeight;
    bool placed = false;
    for (const TPair& pair : g.Pairs) {
      TAngleMark mark;
      mark.Label = g.Label;
      mark.Label.A = pair.A, mark.Label.B = pair.B;
      mark.Centre = g.C;
      mark.Radius = g.Radius;
      mark.From = std::atan2(pair.P.Y - g.C.Y, pair.P.X - g.C.X);
      const double to = std::atan2(pair.Q.Y - g.C.Y, pair.Q.X - g.C.X);
      mark.Sweep = std::remainder(to - mark.From, 2 * kPi);
      // Out from the arc's middle, then further along it to either side,
      // each a step further out until it is clear, staying near its arc.
      const double middle = mark.From + mark.Sweep / 2;
      const double side = std::abs(mark.Sweep) / 2;
      const double turns[] = {0, side / 3, -side / 3, 2 * side / 3, -2 * side / 3, side, -side};
      for (double out = 2; out <= 32 && !placed; out += 3)
        for (double t : turns) {
          const double dx = std::cos(middle + t), dy = std::sin(middle + t);
          const double d = mark.Radius + out + std::abs(dx) * w / 2 + std::abs(dy) * h / 2;
          const int32_t x = g.C.X + static_cast<int32_t>(std::lround(dx * d)),
                        y = g.C.Y + static_cast<int32_t>(std::lround(dy * d));
          const TRect box{x - w / 2, y - h / 2, x - w / 2 + w, y - h / 2 + h};
          if (box.Left < room.Left || box.Top < room.Top || box.Right > room.Right ||
              box.Bottom > room.Bottom)
            continue;
          if (std::any_of(discs.begin(), discs.end(),
                          [&](const TDisc& b) { return RectMeetsDisc(box, b.X, b.Y, b.R); }))
            continue;
          if (std::any_of(marks.begin(), marks.end(),
                          [&](const TAngleMark& m) { return RectsMeet(box, m.Box, 2); }))
            continue;
          mark.Box = box;
          placed = true;
          break;
        }
      if (placed) {
        marks.push_back(mark);
        break;
      }
    }
  }
  return marks;
}

void TShapeWindow::DrawAngles() {
  for (const TAngleMark& m : AngleMarks()) {
    // The arc: short straight pieces, about four pixels each.
    const int32_t pieces =
        std::max(4, static_cast<int32_t>(std::ceil(std::abs(m.Sweep) * m.Radius / 4)));
    std::vector<TPoint> arc;
    for (int32_t i = 0; i <= pieces; ++i) {
      const double t = m.From + m.Sweep * i / pieces;
      arc.push_back({m.Centre.X + static_cast<int32_t>(std::lround(m.Radius * std::cos(t))),
                     m.Centre.Y + static_cast<int32_t>(std::lround(m.Radius * std::sin(t)))});
    }
    Canvas()->Polyline(arc);
    // The text on white within its box, which is clear of every ball.
    Canvas()->SmallTextOut(m.Box.Left + 1, m.Box.Top, m.Label.Text);
  }
}

void TShapeWindow::DrawModel(TDC& dc) {
  const TRect view = GetWindowRect();
  const TRect whole{0, 0, view.Width(), view.Height()};
  ViewWidth = whole.Right;
  ViewHeight = whole.Bottom;
  // Renews one part of the view through the off-screen image, which is
  // kept about the size of that part: never a second picture of the view.
  auto renew = [&](TRect area) {
    area = {std::max(area.Left, 0), std::max(area.Top, 0), std::min(area.Right, whole.Right),
            std::min(area.Bottom, whole.Bottom)};
    if (area.Width() <= 0 || area.Height() <= 0) return;
    const bool fits = OffscreenDC && OffscreenDC->Width() >= area.Width() &&
                      OffscreenDC->Height() >= area.Height() &&
                      OffscreenDC->Width() <= area.Width() + 64 &&
                      OffscreenDC->Height() <= area.Height() + 64;
    if (!fits) {
      // Some room to spare, so a turning model does not ask for a new
      // image at every step.
      OffscreenDC = WS().CreateImage(std::min(area.Width() + 32, whole.Right),
                                     std::min(area.Height() + 32, whole.Bottom));
      if (!OffscreenDC) return;
    }
    OffscreenDC->SetOrigin(area.Left, area.Top);
    DrawScene(area, true);
    dc.BlockCopy(area.Left, area.Top, area.Width(), area.Height(), *OffscreenDC, area.Left,
                 area.Top);
  };
  // What changes with a step is the discs' box before and after it; the
  // rest of the view, legend included, stays as drawn.
  // What this paint puts on screen, for the dump.
  Shape.DepthSort();
  Drawn = {};
  for (const TSceneItem& item : SceneItems()) {
    if (item.Kind == TSceneItem::Ball) {
      const TRect& b = item.Box;
      Drawn.Balls.push_back(
          {item.Entry->Atom, (b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2, b.Width() / 2});
    }
  }
  if (Style == TDrawStyle::BallAndStick)
    for (size_t i = 0; i < Shape.AtomCopies.size(); ++i)
      for (int32_t j : Shape.NeighboursOf(static_cast<int32_t>(i)))
        if (j > static_cast<int32_t>(i))
          Drawn.Sticks.push_back({static_cast<int32_t>(i), j,
                                  std::clamp(Shape.BondOrder(static_cast<int32_t>(i), j), 1, 3)});
  for (const TAngleMark& m : AngleMarks())
    Drawn.Labels.push_back({m.Label.Text, m.Box.Left, m.Box.Top, m.Box.Right, m.Box.Bottom});
  TRect now{};
  const int32_t reach = ShowLonePairs || ShowAngles ? kOverlayReach : 1;
  for (const auto& m : Shape.Model) {
    const TRect b = BallRect(*m);
    now = UnionRect(now, {b.Left - reach, b.Top - reach, b.Right + reach, b.Bottom + reach});
  }
  // The lobes reach out with the zoom, further than the labels.
  if (ShowLonePairs)
    for (const auto& p : Shape.LonePairs) {
      const TRect b = LobeRect(*p);
      if (b.Width() > 0) now = UnionRect(now, {b.Left - 1, b.Top - 1, b.Right + 1, b.Bottom + 1});
    }
  if (DrawnArea.Width() > 0) {
    const TRect area = UnionRect(DrawnArea, now);
    DrawnArea = now;
    renew(area);
    return;
  }
  // Everything anew: the view is white but for the legend and the model.
  DrawnArea = now;
  dc.FillWhite(whole);
  const TRect legend = LegendRect();
  const bool apart = legend.Right <= now.Left || now.Right <= legend.Left ||
                     legend.Bottom <= now.Top || now.Bottom <= legend.Top;
  if (apart) {
    renew(legend);
    renew(now);
  } else {
    renew(UnionRect(legend, now));
  }
  if (Shape.RealGeometry) renew(GeometryNoteRect());
  if (!ShapeText.empty()) renew(ShapeTextRect());
}

void TShapeWindow::DrawAtom(const TModelAtom& atom) {
  if (!IsElement(atom.Element)) return;
  Canvas()->Sphere(BallRect(atom), ElementColour(atom.Element));
}

void TShapeWindow::DrawLegendEntry(int32_t element, int32_t x, int32_t y) {
  // A small ball, hydrogen's smaller as in the model, beside the symbol.
  const int32_t s = element == ELEMENT_H ? 10 : 16;
  const int32_t inset = (16 - s) / 2;
  Canvas()->Sphere({x + inset, y + 2 + inset, x + inset + s, y + 2 + inset + s},
                   ElementColour(element));
  if (auto picture = WS().LoadPicture(LegendPicture(element)))
    Canvas()->DrawBitmap(*picture, x + 20, y);
}

void TShapeWindow::CopyModel() {
  const TRect view = GetWindowRect();
  // The margin is the largest ball's diameter (bromine's of today's elements).
  const int32_t largest = *std::max_element(Shape.AtomSize.begin(), Shape.AtomSize.end());
  const int32_t b = static_cast<int32_t>(std::lround(largest * Zoom));
  const TPoint least = ViewPoint(Shape.MinX, Shape.MinY);
  const TPoint most = ViewPoint(Shape.MaxX, Shape.MaxY);
  CopyRect = {least.X - b, least.Y - b, most.X + b, most.Y + b};
  // Seen in depth, the near balls may reach beyond that.
  for (const auto& m : Shape.Model) CopyRect = UnionRect(CopyRect, BallRect(*m));
  // A model of a structure the builder made stays near the view; one read
  // from a file may stand a million pixels wide, and its rectangle would
  // ask for a picture of any size. Its picture is the part the view holds.
  TRect picturedArea = CopyRect;
  if (CopyRect.Width() > 2 * view.Width() || CopyRect.Height() > 2 * view.Height()) {
    const TRect inside{std::max(CopyRect.Left, 0), std::max(CopyRect.Top, 0),
                       std::min(CopyRect.Right, view.Width()),
                       std::min(CopyRect.Bottom, view.Height())};
    picturedArea = inside.Width() > 0 && inside.Height() > 0
                       ? inside
                       : TRect{0, 0, view.Width(), view.Height()};
  }
  if (picturedArea.Width() > 0 && picturedArea.Height() > 0) {
    // The picture is drawn at its own size, the model's discs where they
    // are in the view, without the legend.
    OffscreenDC = WS().CreateImage(picturedArea.Width(), picturedArea.Height());
    if (OffscreenDC) {
      OffscreenDC->SetOrigin(picturedArea.Left, picturedArea.Top);
      DrawScene(picturedArea, false);
      WS().SetClipboardBitmap(*this, OffscreenDC->TakeBitmap());
      OffscreenDC.reset();
    }
  }
  WS().MessageBox(this,
                  Tr("You can now start another application and Paste the molecule by "
                     "choosing Edit|Paste from the application's menu."),
                  Tr("Information"), TMessageKind::Exclamation);
}

void TShapeWindow::RotateStep(TArrow direction) {
  if (Shape.RotateStep(direction)) Redraw();
}

void TShapeWindow::MoveStep(TArrow direction) {
  if (Shape.MoveStep(direction)) Redraw();
}

bool TShapeWindow::IncreaseSize() {
  if (Shape.IncreaseSize()) return true;
  Warn("You cannot make the molecule any larger!!!");
  return false;
}

bool TShapeWindow::DecreaseSize() {
  if (Shape.DecreaseSize()) return true;
  Warn("You cannot make the molecule any smaller!!!");
  return false;
}

void TShapeWindow::Redraw() {
  if (!IsCreated()) return;
  auto dc = GetDC();
  if (dc) DrawModel(*dc);
}

void TShapeWindow::Warn(const std::string& text) {
  WS().MessageBox(this, Tr(text), Tr("Warning"), TMessageKind::Exclamation);
}

// ---------------------------------------------------------------- animation

void TShapeWindow::StartAnimation() {
  WS().SetTimer(*this, kAnimationTimer, kAnimationInterval);
  Shape.Animating = 1;
  Shape.TransformsEnabled = 0;
}

void TShapeWindow::StopAnimation() {
  WS().KillTimer(*this, kAnimationTimer);
  Shape.Animating = 0;
  Shape.TransformsEnabled = 1;
}

void TShapeWindow::EvTimer(int32_t id) {
  if (id != kAnimationTimer) return;
  Shape.AnimationStep();
  Redraw();
}
