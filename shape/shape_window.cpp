#include "shape/shape_window.h"

#include <algorithm>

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
}

// ---------------------------------------------------------------- drawing

bool TShapeWindow::MakeOffscreen() {
  const TRect r = GetWindowRect();
  OffscreenDC.reset();
  if (r.Width() <= 0 || r.Height() <= 0) return false;
  OffscreenDC = WS().CreateImage(r.Width(), r.Height());
  return OffscreenDC != nullptr;
}

void TShapeWindow::Paint(TDC& dc, bool erase, const TRect& area) {
  (void)erase;
  (void)area;
  MakeOffscreen();
  DrawModel(dc);
}

void TShapeWindow::DrawScene(bool legend) {
  const TRect r = GetWindowRect();
  ViewWidth = r.Width();
  ViewHeight = r.Height();
  OffscreenDC->FillWhite({0, 0, ViewWidth, ViewHeight});
  Shape.DepthSort();
  if (legend) {
    std::fill(std::begin(LegendDrawn), std::end(LegendDrawn), 0);
    int32_t y = 20;
    // Each element once, in the order of its first atom.
    if (Shape.SizeFactor == 1)
      for (const auto& a : Shape.AtomCopies) {
        if (!IsElement(a->Element) || LegendDrawn[a->Element]) continue;
        DrawLegendEntry(a->Element, 20, y);
        LegendDrawn[a->Element] = 1;
        y += 50;
      }
  }
  for (const auto& m : Shape.Model) DrawAtom(*m);
}

void TShapeWindow::DrawModel(TDC& dc) {
  // Rotation before the first paint still has an image to draw into.
  if (!OffscreenDC && !MakeOffscreen()) return;
  DrawScene(true);
  dc.BlockCopy(0, 0, ViewWidth, ViewHeight, *OffscreenDC, 0, 0);
}

void TShapeWindow::DrawAtom(const TList& atom) {
  if (!IsElement(atom.Element)) return;
  const int32_t r = Shape.AtomSize[atom.Element] / 2;
  OffscreenDC->Disc({atom.X - r, atom.Y - r, atom.X + r, atom.Y + r}, ElementColour(atom.Element));
}

void TShapeWindow::DrawLegendEntry(int32_t element, int32_t x, int32_t y) {
  const int32_t s = Shape.AtomSize[element] / Shape.SizeFactor;
  const bool hydrogen = element == ELEMENT_H;
  if (hydrogen)
    OffscreenDC->Disc({x + 8, y + 4, x + 8 + s, y + 4 + s}, ElementColour(element));
  else
    OffscreenDC->Disc({x, y, x + s, y + s}, ElementColour(element));
  if (auto picture = WS().LoadPicture(LegendPicture(element)))
    OffscreenDC->DrawBitmap(*picture, x + 40, hydrogen ? y : y + 5);
}

void TShapeWindow::CopyModel() {
  if (OffscreenDC || MakeOffscreen()) {
    DrawScene(false);
    const int32_t b = Shape.AtomSize[ELEMENT_BR];
    CopyRect = {Shape.MinX - b, Shape.MinY - b, Shape.MaxX + b, Shape.MaxY + b};
    // Only the part inside the off-screen image is copied; the rest of
    // the clipboard picture stays white.
    const int32_t left = std::max(CopyRect.Left, 0);
    const int32_t top = std::max(CopyRect.Top, 0);
    const int32_t right = std::min(CopyRect.Right, OffscreenDC->Width());
    const int32_t bottom = std::min(CopyRect.Bottom, OffscreenDC->Height());
    // A model of a structure the builder made stays near the view; one read
    // from a file may stand a million pixels wide, and its rectangle would
    // ask for a picture of any size. Its picture is the part the view holds.
    TRect picturedArea = CopyRect;
    if (CopyRect.Width() > 2 * OffscreenDC->Width() ||
        CopyRect.Height() > 2 * OffscreenDC->Height())
      picturedArea = right > left && bottom > top
                         ? TRect{left, top, right, bottom}
                         : TRect{0, 0, OffscreenDC->Width(), OffscreenDC->Height()};
    auto picture = WS().CreateImage(picturedArea.Width(), picturedArea.Height());
    if (picture) {
      if (right > left && bottom > top)
        picture->BlockCopy(left - picturedArea.Left, top - picturedArea.Top, right - left,
                           bottom - top, *OffscreenDC, left, top);
      WS().SetClipboardBitmap(*this, picture->TakeBitmap());
    }
  }
  WS().MessageBox(this,
                  "You can now start another application and Paste the molecule by "
                  "choosing Edit|Paste from the application's menu.",
                  "Information", TMessageKind::Exclamation);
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
  WS().MessageBox(this, text, "Warning", TMessageKind::Exclamation);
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
