#include "builder/bond_window.h"

#include <algorithm>

#include "resources/commands.h"

TBondWindow::TBondWindow(TWindow* parent) : TDocumentWindow(parent) {
  SetHandler(CM_FILESAVEAS, [this] { SaveMoleculeAs(); });
  SetHandler(CM_ABBREVIATE, [this] { AbbreviateHydrogens(); });
}

// ---------------------------------------------------------------- drawing

void TBondWindow::DrawAtoms(TDC& dc) {
  for (const auto& a : Atoms) DrawAtomCell(dc, *a);
}

void TBondWindow::DrawBonds(TDC& dc) {
  for (const auto& b : Bonds) DrawBond(dc, *b);
}

void TBondWindow::DrawBrackets(TDC& dc) {
  for (const auto& b : Brackets) DrawBracket(dc, *b);
}

void TBondWindow::DrawStructure(TDC& dc) {
  const bool wasTransparent = dc.SetTransparent(true);
  DrawAtoms(dc);
  DrawBonds(dc);
  DrawBrackets(dc);
  for (const auto& a : Atoms) DrawHydrogenCount(dc, *a, Atoms);
  dc.SetTransparent(wasTransparent);
}

void TBondWindow::Paint(TDC& dc, bool erase, const TRect& area) {
  (void)erase;
  (void)area;  // the whole structure is drawn whatever needs repainting
  DrawStructure(dc);
}

void TBondWindow::CopyStructure() {
  // Without atoms there is no box to copy.
  if (Atoms.empty()) return;
  const TRect outer = GetWindowRect();
  std::unique_ptr<TImageDC> work = WS().CreateImage(outer.Width(), outer.Height());
  if (!work) return;
  work->FillWhite({0, 0, outer.Width(), outer.Height()});
  DrawStructure(*work);

  // A structure the builder made always lies within a few cells of the
  // window; one read from a file may be spread over a million pixels, whose
  // box would ask for a picture of any size. Such a box keeps only what the
  // working picture holds.
  TRect box = StructureBounds();
  if (box.Width() > 2 * outer.Width() || box.Height() > 2 * outer.Height()) {
    box.Left = std::max(box.Left, 0);
    box.Top = std::max(box.Top, 0);
    box.Right = std::min(box.Right, outer.Width());
    box.Bottom = std::min(box.Bottom, outer.Height());
  }
  if (box.Width() <= 0 || box.Height() <= 0) return;
  std::unique_ptr<TImageDC> part = WS().CreateImage(box.Width(), box.Height());
  if (!part) return;
  part->BlockCopy(0, 0, box.Width(), box.Height(), *work, box.Left, box.Top);
  WS().SetClipboardBitmap(*this, part->TakeBitmap());
}

// ---------------------------------------------------------------- mouse

void TBondWindow::EvLButtonDown(int32_t x, int32_t y) {
  if (Dragging || Atoms.empty()) return;
  TAtom* hit = AtomUnder(x, y);
  if (!hit) return;
  if (hit->Bonded) {
    Warn("You cannot move this bonded atom!!!");
    return;
  }

  DraggedAtom = hit;
  DragDC = GetDC();
  // The release must come back here wherever the pointer is by then.
  WS().SetCapture(*this);
  Dragging = 1;
  DragCursor = 0;
  PrevCursor = 0;
  if (const char* cursor = ElementInfo(hit->Element).Cursor) {
    DragCursor = WS().LoadCursor(cursor);
    if (DragCursor) PrevCursor = WS().SetCursor(DragCursor);
  }
  // The atom stays in its place in the list; only its picture goes.
  if (DragDC) EraseAtomCell(*DragDC, *DraggedAtom);
}

void TBondWindow::EvLButtonUp(int32_t x, int32_t y) { DropAtom(x, y); }

void TBondWindow::EvRButtonDown(int32_t x, int32_t y) { RightButtonDown(x, y); }
