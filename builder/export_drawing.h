// The structure drawn for export and print: the same lines, brackets and
// counts as the screen, but the atoms as letters and the electrons as dots
// the context draws itself, so a picture at any scale or in vectors is
// sharp. The supply column's unbonded atoms are left out, as they are from
// the chemistry formats.
#pragma once

#include <cstdint>
#include <string>

#include "model/structure.h"
#include "platform/drawing.h"

// Whether the atom belongs to the drawing rather than to the supply column.
bool IsDrawnAtom(const TBondStructure& structure, const TAtom& atom, int32_t columnX);

// The box the drawing takes, with a margin; empty when nothing is drawn.
TRect DrawingArea(const TBondStructure& structure, int32_t columnX);

void DrawStructureSharp(TDC& dc, const TBondStructure& structure, int32_t columnX);

// A line of text under the drawing, as a print puts the formula and name.
void DrawCaption(TDC& dc, const TRect& area, const std::string& text);
constexpr int32_t kCaptionHeight = 24;
