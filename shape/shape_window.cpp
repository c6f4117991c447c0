#include "shape/shape_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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
// Ball and stick: the balls at this part of the discs' radius, so that the
// sticks show between bonded atoms.
constexpr double kBallPart = 0.6;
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
  static constexpr TColor kColours[ELEMENT_COUNT] = {
      {0, 0, 0},   {255, 255, 0}, {255, 0, 0},   {0, 0, 255},   {0, 255, 255},
      {0, 255, 0}, {0, 125, 255}, {255, 0, 255}, {255, 125, 0},
  };
  return IsElement(element) ? kColours[element] : TColor{};
}

const char* TShapeWindow::LegendPicture(int32_t element) {
  static constexpr const char* kPictures[ELEMENT_COUNT] = {
      "carbonatom",   "hydrogenatom", "oxygenatom", "nitrogenatom", "sulfuratom",
      "chlorineatom", "phosphorus",   "bromine",    "fluorine",
  };
  return IsElement(element) ? kPictures[element] : nullptr;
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
  // A new entry to the view starts at the natural size; a Size step keeps
  // the zoom as far as the new size allows.
  if (!IsVisible()) Zoom = 1;
  Zoom = std::min(Zoom, MaxZoom());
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

TPoint TShapeWindow::ViewPoint(int32_t x, int32_t y) const { return ViewPointAt(x, y); }

TPoint TShapeWindow::ViewPointAt(double x, double y) const {
  const TRect r = GetClientRect();
  auto place = [this](double v, int32_t anchor, int32_t middle) {
    return middle + static_cast<int32_t>(std::lround((v - anchor) * Zoom));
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

TRect TShapeWindow::BallRect(const TModelAtom& atom) const {
  const TPoint c = ViewPoint(atom.X, atom.Y);
  const int32_t r = static_cast<int32_t>(std::lround(BallRadius(atom.Element) * Zoom));
  return {c.X - r, c.Y - r, c.X + r, c.Y + r};
}

double TShapeWindow::MaxZoom() const {
  // The sphere the model turns in, balls included, across the shorter side.
  double reach = 0;
  for (const auto& m : Shape.Model) {
    const double dx = m->X - Shape.CentreX, dy = m->Y - Shape.CentreY, dz = m->Z - Shape.CentreZ;
    const double distance = std::max(static_cast<double>(m->Distance), std::hypot(dx, dy, dz));
    reach = std::max(reach,
                     distance + std::max(Shape.SizeOf(m->Element) / 2.0, BallRadius(m->Element)));
  }
  // The spin rounds every step to whole pixels, which lets an atom stray a
  // pixel or two from its sphere while it turns.
  if (reach > 0) reach += 2.0;
  const TRect r = GetClientRect();
  const double side = std::min(r.Width(), r.Height());
  return reach > 0 ? std::max(1.0, side / (2 * reach)) : 1.0;
}

void TShapeWindow::ZoomBy(double factor) {
  const double zoom = std::clamp(Zoom * factor, 1.0, MaxZoom());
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
  Zoom = 1;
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
  // The model stays in the middle and within the smaller view.
  Zoom = std::min(Zoom, MaxZoom());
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
    int32_t y = 20;
    // Each element once, in the order of its first atom.
    if (Shape.SizeFactor == 1)
      for (const auto& a : Shape.AtomCopies) {
        if (!IsElement(a->Element) || LegendDrawn[a->Element]) continue;
        if (overlaps({20, y, 20 + 60, y + 50})) DrawLegendEntry(a->Element, 20, y);
        LegendDrawn[a->Element] = 1;
        y += 50;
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
    ball.Z = Style == TDrawStyle::SpaceFilling ? m->Z - BallRadius(m->Element) : m->Z;
    ball.Entry = m.get();
    ball.Box = BallRect(*m);
    items.push_back(ball);
  }
  if (ShowLonePairs)
    for (const auto& p : Shape.LonePairs) {
      if (!IsElement(p->Element)) continue;
      TSceneItem pair;
      pair.Kind = TSceneItem::Pair;
      pair.Z = p->Z;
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
        const double bx = b->X - a->X, by = b->Y - a->Y, bz = b->Z - a->Z;
        const double bl = std::hypot(bx, by, bz);
        double ox = 0, oy = 0, oz = 0;
        if (order > 1 && bl > 0) {
          auto across = [&](const TModelAtom* from, int32_t other) {
            for (int32_t k : Shape.NeighboursOf(from->Atom)) {
              if (k == other || k < 0 || static_cast<size_t>(k) >= at.size() || !at[k]) continue;
              const double cx = at[k]->X - from->X, cy = at[k]->Y - from->Y,
                           cz = at[k]->Z - from->Z;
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
          stick.Z = (a->Z + b->Z) / 2.0 + oz * off;
          stick.A = ViewPointAt(a->X + fa * bx + ox * off, a->Y + fa * by + oy * off);
          stick.B = ViewPointAt(a->X + fb * bx + ox * off, a->Y + fb * by + oy * off);
          stick.Width = width;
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
  return {10, r.Height() - 22, r.Width() - 10, r.Height() - 8};
}

TRect TShapeWindow::LobeRect(const TLonePair& pair) const {
  if (!IsElement(pair.Element)) return {};
  const TPoint c = ViewPoint(pair.X, pair.Y);
  const int32_t r = static_cast<int32_t>(std::lround(Shape.AtomSize[pair.Element] * 3 / 10 * Zoom));
  return {c.X - r, c.Y - r, c.X + r, c.Y + r};
}

void TShapeWindow::DrawLonePair(const TLonePair& pair) {
  if (!IsElement(pair.Element)) return;
  Canvas()->TranslucentDisc(LobeRect(pair), kLonePairColour, kLonePairAlpha);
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
  if (!ShowAngles) return labels;
  for (const auto& a : Shape.Angles)
    labels.push_back({a.Centre, a.First, a.Second, AngleText(a.Degrees)});
  return labels;
}

void TShapeWindow::DrawAngles() {
  // Where each builder atom stands now (the depth order moves entries).
  std::vector<const TModelAtom*> at(Shape.AtomCopies.size(), nullptr);
  for (const auto& m : Shape.Model)
    if (m->Atom >= 0 && static_cast<size_t>(m->Atom) < at.size()) at[m->Atom] = m.get();
  auto entry = [&](int32_t atom) {
    return atom >= 0 && static_cast<size_t>(atom) < at.size() ? at[atom] : nullptr;
  };
  for (const TAngleLabel& a : AngleLabels()) {
    const TModelAtom *c = entry(a.Centre), *p = entry(a.A), *q = entry(a.B);
    if (!c || !p || !q || !IsElement(c->Element)) continue;
    const TPoint cv = ViewPoint(c->X, c->Y), pv = ViewPoint(p->X, p->Y), qv = ViewPoint(q->X, q->Y);
    // Just outside the centre's disc, between the two bonds as seen.
    double ux = pv.X - cv.X, uy = pv.Y - cv.Y, vx = qv.X - cv.X, vy = qv.Y - cv.Y;
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    if (lu > 0) ux /= lu, uy /= lu;
    if (lv > 0) vx /= lv, vy /= lv;
    double bx = ux + vx, by = uy + vy;
    const double lb = std::hypot(bx, by);
    if (lb < 0.2) {
      bx = 0, by = -1;  // the bonds in line as seen: above the centre
    } else {
      bx /= lb, by /= lb;
    }
    const double reach = BallRadius(c->Element) * Zoom + 10.0;
    const int32_t x = cv.X + static_cast<int32_t>(std::lround(bx * reach)) - 14;
    const int32_t y = cv.Y + static_cast<int32_t>(std::lround(by * reach)) - 5;
    Canvas()->SmallTextOut(x, y, a.Text);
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
  TRect now{};
  const int32_t reach = ShowLonePairs || ShowAngles ? kOverlayReach : 1;
  for (const auto& m : Shape.Model) {
    const TRect b = BallRect(*m);
    now = UnionRect(now, {b.Left - reach, b.Top - reach, b.Right + reach, b.Bottom + reach});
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
  int32_t entries = 0;
  bool seen[ELEMENT_COUNT] = {};
  for (const auto& a : Shape.AtomCopies) {
    if (!IsElement(a->Element) || seen[a->Element]) continue;
    seen[a->Element] = true;
    ++entries;
  }
  const TRect legend =
      Shape.SizeFactor == 1 && entries > 0 ? TRect{20, 20, 80, 20 + 50 * entries} : TRect{};
  const bool apart = legend.Right <= now.Left || now.Right <= legend.Left ||
                     legend.Bottom <= now.Top || now.Bottom <= legend.Top;
  if (apart) {
    renew(legend);
    renew(now);
  } else {
    renew(UnionRect(legend, now));
  }
  if (Shape.RealGeometry) renew(GeometryNoteRect());
}

void TShapeWindow::DrawAtom(const TModelAtom& atom) {
  if (!IsElement(atom.Element)) return;
  Canvas()->Sphere(BallRect(atom), ElementColour(atom.Element));
}

void TShapeWindow::DrawLegendEntry(int32_t element, int32_t x, int32_t y) {
  const int32_t s = Shape.AtomSize[element] / Shape.SizeFactor;
  const bool hydrogen = element == ELEMENT_H;
  if (hydrogen)
    Canvas()->Sphere({x + 8, y + 4, x + 8 + s, y + 4 + s}, ElementColour(element));
  else
    Canvas()->Sphere({x, y, x + s, y + s}, ElementColour(element));
  if (auto picture = WS().LoadPicture(LegendPicture(element)))
    Canvas()->DrawBitmap(*picture, x + 40, hydrogen ? y : y + 5);
}

void TShapeWindow::CopyModel() {
  const TRect view = GetWindowRect();
  const int32_t b = static_cast<int32_t>(std::lround(Shape.AtomSize[ELEMENT_BR] * Zoom));
  const TPoint least = ViewPoint(Shape.MinX, Shape.MinY);
  const TPoint most = ViewPoint(Shape.MaxX, Shape.MaxY);
  CopyRect = {least.X - b, least.Y - b, most.X + b, most.Y + b};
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
