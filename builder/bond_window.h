// The builder window: the student's Lewis structure with its mouse
// handling, ring templates, Abbreviate H's and drawing.
#pragma once

#include "files/document_window.h"
#include "platform/window_system.h"

// Drawing routines: they use nothing but the records and the context, so
// the screen and the clipboard copy draw the same picture.
void DrawAtomCell(TDC& dc, const TAtom& atom);
void DrawBond(TDC& dc, const TBonds& bond);
void DrawBracket(TDC& dc, const TBrackett& bracket);
void DrawHydrogenCount(TDC& dc, const TAtom& atom, const TIArray<TAtom>& atoms);
void EraseAtomCell(TDC& dc, const TAtom& atom);

class TBondWindow : public TDocumentWindow {
 public:
  explicit TBondWindow(TWindow* parent);

  // Drawing.
  void DrawAtoms(TDC& dc);
  void DrawBonds(TDC& dc);
  void DrawBrackets(TDC& dc);
  void DrawStructure(TDC& dc);
  void CopyStructure();
  void Paint(TDC& dc, bool erase, const TRect& area) override;

  // Mouse: pick up here; the drop and the right button belong to the structure.
  void EvLButtonDown(int32_t x, int32_t y) override;
  void EvLButtonUp(int32_t x, int32_t y) override;
  void EvRButtonDown(int32_t x, int32_t y) override;

  // Ring templates.
  void StartAromaticRing();
  void StartCyclohexane();
  void StartCyclopentane();
  void StartCyclobutane();

  // Abbreviate H's.
  void AbbreviateHydrogens();
};
