#include "builder/export_drawing.h"

#include <algorithm>

#include "builder/bond_window.h"

namespace {

constexpr int32_t kLetterHeight = 14;  // the atom pictures' letters are about this tall
constexpr int32_t kMargin = 10;

bool Expand(TRect& r, bool any, int32_t l, int32_t t, int32_t rr, int32_t b) {
  if (!any) {
    r = {l, t, rr, b};
    return true;
  }
  r = {std::min(r.Left, l), std::min(r.Top, t), std::max(r.Right, rr), std::max(r.Bottom, b)};
  return true;
}

}  // namespace

bool IsDrawnAtom(const TBondStructure& s, const TAtom& atom, int32_t columnX) {
  return atom.Bonded || !s.InColumn(atom, columnX) || s.Completed();
}

TRect DrawingArea(const TBondStructure& s, int32_t columnX) {
  TRect r{};
  bool any = false;
  for (const TAtom& a : s.Atoms())
    if (IsDrawnAtom(s, a, columnX))
      // Room right of the cell for a hydrogen count.
      any = Expand(r, any, a.X, a.Y, a.X + kCellSize + 12, a.Y + kCellSize);
  if (!any) return {};
  for (const TBrackett& b : s.Brackets())
    // The charge is written right of the bracket.
    any = Expand(r, any, b.Left, b.Top, b.Right + 25, b.Bottom);
  return {r.Left - kMargin, r.Top - kMargin, r.Right + kMargin, r.Bottom + kMargin};
}

void DrawStructureSharp(TDC& dc, const TBondStructure& s, int32_t columnX) {
  const bool wasTransparent = dc.SetTransparent(true);
  for (const TAtom& a : s.Atoms()) {
    if (!IsDrawnAtom(s, a, columnX) || !IsElement(a.Element)) continue;
    const TElementInfo& info = ElementInfo(a.Element);
    dc.TextInBox({a.X, a.Y, a.X + kCellSize, a.Y + kCellSize}, info.Symbol, kLetterHeight);
    int32_t left = a.FreeElectrons;
    for (int32_t k = 0; k < 8 && left > 0; ++k) {
      if (a.DotBlocked[k]) continue;
      const TPoint at = DotOffset(k);
      dc.Disc({a.X + at.X, a.Y + at.Y, a.X + at.X + 3, a.Y + at.Y + 3}, TColor{0, 0, 0});
      --left;
    }
  }
  for (const TBondLine& b : s.Bonds()) DrawBond(dc, b);
  for (const TBrackett& b : s.Brackets()) DrawBracket(dc, b);
  for (const TAtom& a : s.Atoms())
    if (IsDrawnAtom(s, a, columnX)) DrawHydrogenCount(dc, a, s.Atoms());
  dc.SetTransparent(wasTransparent);
}

void DrawCaption(TDC& dc, const TRect& area, const std::string& text) {
  dc.TextInBox({area.Left, area.Bottom - kCaptionHeight, area.Right, area.Bottom}, text, 12);
}
