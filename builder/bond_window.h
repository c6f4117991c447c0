// The builder window: the student's Lewis structure with its mouse
// handling, ring templates, Abbreviate H's and drawing.
#pragma once

#include "builder/ring_templates.h"
#include "files/document_window.h"
#include "platform/window_system.h"

// Drawing routines: they use nothing but the records and the context, so
// the screen and the clipboard copy draw the same picture.
void DrawAtomCell(TDC& dc, const TAtom& atom);
void DrawBond(TDC& dc, const TBonds& bond);
void DrawBracket(TDC& dc, const TBrackett& bracket);
void DrawHydrogenCount(TDC& dc, const TAtom& atom, const TIArray<TAtom>& atoms);
void EraseAtomCell(TDC& dc, const TAtom& atom);

// Top-left corner of electron dot position 0..7, relative to the atom's cell.
TPoint DotOffset(int32_t position);

// True when an end of the bond is the middle of one of the cell's edges.
bool BondTouchesCell(const TBonds& bond, const TAtom& atom);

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
  void PlaceRingTemplate(const TRingTemplate& ring);

  // Abbreviate H's.
  void AbbreviateHydrogens();
  void CollapseHydrogen(TAtom& atom);
  void ClearRightBond(TAtom& atom);

 private:
  void StartRing(const TRingTemplate& ring);
  // The atom a hydrogen is drawn beside, or nullptr.
  TAtom* PartnerOf(const TAtom& hydrogen);
};
