#include "shape/shape_window.h"

#include <algorithm>

#include "resources/translate.h"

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

void TShapeWindow::BuildModel(const TIArray<TAtom>& atoms, int32_t left, int32_t top, int32_t right,
                              int32_t bottom) {
  if (Shape.Animating) WS().KillTimer(*this, kAnimationTimer);
  Shape.BuildModel(atoms, left, top, right, bottom);
  DrawnArea = {};
}

// ---------------------------------------------------------------- drawing

void TShapeWindow::Paint(TDC& dc, bool erase, const TRect& area) {
  (void)erase;
  (void)area;
  DrawnArea = {};
  DrawModel(dc);
}

void TShapeWindow::DrawScene(bool legend) {
  const TRect r = GetWindowRect();
  ViewWidth = r.Width();
  ViewHeight = r.Height();
  const TPoint o = OffscreenDC->Origin();
  const TRect held{o.X, o.Y, o.X + OffscreenDC->Width(), o.Y + OffscreenDC->Height()};
  auto overlaps = [&held](const TRect& b) {
    return b.Left < held.Right && held.Left < b.Right && b.Top < held.Bottom && held.Top < b.Bottom;
  };
  OffscreenDC->FillWhite(held);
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
  for (const auto& m : Shape.Model) {
    const int32_t d = Shape.SizeOf(m->Element) / 2;
    if (overlaps({m->X - d, m->Y - d, m->X + d, m->Y + d})) DrawAtom(*m);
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
    DrawScene(true);
    dc.BlockCopy(area.Left, area.Top, area.Width(), area.Height(), *OffscreenDC, area.Left,
                 area.Top);
  };
  // What changes with a step is the discs' box before and after it; the
  // rest of the view, legend included, stays as drawn.
  TRect now{};
  for (const auto& m : Shape.Model) {
    const int32_t d = Shape.SizeOf(m->Element) / 2;
    now = UnionRect(now, {m->X - d - 1, m->Y - d - 1, m->X + d + 1, m->Y + d + 1});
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
}

void TShapeWindow::DrawAtom(const TList& atom) {
  if (!IsElement(atom.Element)) return;
  const int32_t r = Shape.AtomSize[atom.Element] / 2;
  OffscreenDC->Sphere({atom.X - r, atom.Y - r, atom.X + r, atom.Y + r},
                      ElementColour(atom.Element));
}

void TShapeWindow::DrawLegendEntry(int32_t element, int32_t x, int32_t y) {
  const int32_t s = Shape.AtomSize[element] / Shape.SizeFactor;
  const bool hydrogen = element == ELEMENT_H;
  if (hydrogen)
    OffscreenDC->Sphere({x + 8, y + 4, x + 8 + s, y + 4 + s}, ElementColour(element));
  else
    OffscreenDC->Sphere({x, y, x + s, y + s}, ElementColour(element));
  if (auto picture = WS().LoadPicture(LegendPicture(element)))
    OffscreenDC->DrawBitmap(*picture, x + 40, hydrogen ? y : y + 5);
}

void TShapeWindow::CopyModel() {
  const TRect view = GetWindowRect();
  const int32_t b = Shape.AtomSize[ELEMENT_BR];
  CopyRect = {Shape.MinX - b, Shape.MinY - b, Shape.MaxX + b, Shape.MaxY + b};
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
      DrawScene(false);
      WS().SetClipboardBitmap(*this, OffscreenDC->TakeBitmap());
      OffscreenDC.reset();
    }
  }
  WS().MessageBox(this,
                  Tr("You can now start another Windows application and Paste the molecule by "
                     "choosing Edit|Paste from the application''s menu."),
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
