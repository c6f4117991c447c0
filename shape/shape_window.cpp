#include "shape/shape_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/dialogs.h"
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
  // entry's mark says so.
  if (TFrameWindow* frame = Frame()) frame->SetChecked(CM_REALGEOMETRY, Shape.RealGeometry != 0);
}

// ---------------------------------------------------------------- the view

double TShapeWindow::ModelReach() const {
  // The sphere the model turns in, balls included, about its centre.
  double reach = 0;
  for (const auto& m : Shape.Model) {
    const double dx = m->ExactX - Shape.CentreX, dy = m->ExactY - Shape.CentreY,
                 dz = m->ExactZ - Shape.CentreZ;
    reach =
        std::max(reach, std::sqrt(dx * dx + dy * dy + dz * dz) + Shape.SizeOf(m->Element) / 2.0);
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

TPoint TShapeWindow::ViewPoint(double x, double y, double z) const {
  // Seen from the eye: about the model's centre, what is nearer spreads.
  const double k = DepthScale(z);
  return ViewPoint(Shape.CentreX + (x - Shape.CentreX) * k,
                   Shape.CentreY + (y - Shape.CentreY) * k);
}

TRect TShapeWindow::BallRect(const TModelAtom& atom) const {
  const TPoint c = ViewPoint(atom.ExactX, atom.ExactY, atom.ExactZ);
  const int32_t r = static_cast<int32_t>(
      std::lround(Shape.SizeOf(atom.Element) / 2 * Zoom * DepthScale(atom.ExactZ)));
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
  Shape.BuildModel(atoms, r.Left, r.Top, r.Right, r.Bottom);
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
  OffscreenDC->FillWhite(area);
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
  // Lone pairs go in among the atoms by depth, farthest first, each just
  // before the first atom nearer than it.
  std::vector<const TLonePair*> pairs;
  if (ShowLonePairs)
    for (const auto& p : Shape.LonePairs) pairs.push_back(p.get());
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const TLonePair* a, const TLonePair* b) { return a->ExactZ > b->ExactZ; });
  size_t next = 0;
  for (const auto& m : Shape.Model) {
    for (; next < pairs.size() && pairs[next]->ExactZ > m->ExactZ; ++next)
      if (overlaps(LobeRect(*pairs[next]))) DrawLonePair(*pairs[next]);
    if (overlaps(BallRect(*m))) DrawAtom(*m);
  }
  for (; next < pairs.size(); ++next)
    if (overlaps(LobeRect(*pairs[next]))) DrawLonePair(*pairs[next]);
  // The labels go with the model, not with the legend's part of the view.
  if (ShowAngles && !Shape.Model.empty() && overlaps(BallRect(*Shape.Model.front()))) DrawAngles();
  if (Shape.RealGeometry && overlaps(GeometryNoteRect())) {
    const TRect note = GeometryNoteRect();
    OffscreenDC->SmallTextOut(note.Left, note.Top, GeometryNote());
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

std::string TShapeWindow::GeometryNote() const {
  if (!Shape.RealGeometry) return "";
  return Shape.MeasuredGeometry ? Tr("Real geometry: measured lengths and angles")
                                : Tr("Real geometry: computed with the MMFF94 force field");
}

TRect TShapeWindow::GeometryNoteRect() const {
  const TRect r = GetWindowRect();
  return {10, r.Height() - 38, r.Width() - 10, r.Height() - 24};
}

TRect TShapeWindow::LobeRect(const TLonePair& pair) const {
  if (!IsElement(pair.Element)) return {};
  const TPoint c = ViewPoint(pair.ExactX, pair.ExactY, pair.ExactZ);
  const int32_t r = static_cast<int32_t>(
      std::lround(Shape.AtomSize[pair.Element] * 3 / 10 * Zoom * DepthScale(pair.ExactZ)));
  return {c.X - r, c.Y - r, c.X + r, c.Y + r};
}

void TShapeWindow::DrawLonePair(const TLonePair& pair) {
  if (!IsElement(pair.Element)) return;
  OffscreenDC->TranslucentDisc(LobeRect(pair), kLonePairColour, kLonePairAlpha);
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
    const TPoint cv = ViewPoint(c->ExactX, c->ExactY, c->ExactZ),
                 pv = ViewPoint(p->ExactX, p->ExactY, p->ExactZ),
                 qv = ViewPoint(q->ExactX, q->ExactY, q->ExactZ);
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
    const double reach = Shape.AtomSize[c->Element] / 2.0 * Zoom * DepthScale(c->ExactZ) + 10.0;
    const int32_t x = cv.X + static_cast<int32_t>(std::lround(bx * reach)) - 14;
    const int32_t y = cv.Y + static_cast<int32_t>(std::lround(by * reach)) - 5;
    OffscreenDC->SmallTextOut(x, y, a.Text);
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
  OffscreenDC->Sphere(BallRect(atom), ElementColour(atom.Element));
}

void TShapeWindow::DrawLegendEntry(int32_t element, int32_t x, int32_t y) {
  // A small ball, hydrogen's smaller as in the model, beside the symbol.
  const int32_t s = element == ELEMENT_H ? 10 : 16;
  const int32_t inset = (16 - s) / 2;
  OffscreenDC->Sphere({x + inset, y + 2 + inset, x + inset + s, y + 2 + inset + s},
                      ElementColour(element));
  if (auto picture = WS().LoadPicture(LegendPicture(element)))
    OffscreenDC->DrawBitmap(*picture, x + 20, y);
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
