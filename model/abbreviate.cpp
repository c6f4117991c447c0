// Abbreviate H's: every hydrogen moves beside its partner and its line goes,
// so the drawing reads as a condensed formula and the cells it held are free.
#include <cstdlib>

#include "model/cell.h"
#include "model/structure.h"

namespace {

// The one template line this long, the bottom of the cyclopentane ring,
// must survive a hydrogen collapsing beside the ring atom at its left end.
constexpr int32_t kRingBottomLength = 40;

}  // namespace

bool BondTouchesCell(const TBondLine& bond, const TAtom& atom) {
  for (int32_t side = 0; side < kSideCount; ++side) {
    const int32_t x = atom.X + SideMiddle(side).X, y = atom.Y + SideMiddle(side).Y;
    if ((bond.X1 == x && bond.Y1 == y) || (bond.X2 == x && bond.Y2 == y)) return true;
  }
  return false;
}

TAtom* TBondStructure::PartnerOf(const TAtom& hydrogen) const {
  // A link read from a damaged file may point anywhere: treat it as none.
  auto at = [this](int32_t index) -> TAtom* {
    return index >= 0 && static_cast<size_t>(index) < AtomList.size() ? AtomList[index].get()
                                                                      : nullptr;
  };
  if (hydrogen.Parent != -1) return at(hydrogen.Parent);
  if (hydrogen.Children[0] != -1) return at(hydrogen.Children[0]);
  return nullptr;
}

void TBondStructure::CollapseHydrogen(TAtom& h) {
  if (h.Element != ELEMENT_H) return;
  // Already written beside its partner, or the partner (the other half of
  // an H2) is written beside it: moving it again would walk the pair across
  // the board on every run.
  if (const TAtom* p = PartnerOf(h); p && (WrittenBeside(h, *p) || WrittenBeside(*p, h))) return;
  for (auto it = BondList.begin(); it != BondList.end(); ++it)
    if (BondTouchesCell(**it, h)) {
      BondList.erase(it);
      break;
    }

  TAtom* p = PartnerOf(h);
  if (!p) return;
  // The side the hydrogen sat on shows dots again; a hydrogen on the right
  // keeps that side blocked, as all hydrogens are drawn there now.
  for (const int32_t side : {SIDE_LEFT, SIDE_TOP, SIDE_BOTTOM})
    if (h.X == p->X + NeighbourOffset(side).X && h.Y == p->Y + NeighbourOffset(side).Y) {
      SetSideBlocked(*p, side, false);
      break;
    }
  h.X = p->X + kBesidePartner.X;
  h.Y = p->Y + kBesidePartner.Y;
  SetSideBlocked(*p, SIDE_RIGHT, true);
}

void TBondStructure::ClearRightBond(const TAtom& h) {
  if (h.Element != ELEMENT_H) return;
  // For a collapsed hydrogen this is the middle of its partner's right edge.
  constexpr TCellOffset kEdge = SideMiddle(SIDE_RIGHT);
  const int32_t x = h.X + (kEdge.X - kBesidePartner.X), y = h.Y + (kEdge.Y - kBesidePartner.Y);
  for (auto it = BondList.begin(); it != BondList.end(); ++it) {
    const TBondLine& b = **it;
    if (std::abs(static_cast<int64_t>(b.X1) - b.X2) == kRingBottomLength) continue;
    if ((b.X1 == x && b.Y1 == y) || (b.X2 == x && b.Y2 == y)) {
      BondList.erase(it);
      return;
    }
  }
}

TOutcome TBondStructure::AbbreviateHydrogens() {
  RecordStep();
  for (const auto& a : AtomList) CollapseHydrogen(*a);
  for (const auto& a : AtomList) ClearRightBond(*a);
  ModifiedFlag = 1;
  TOutcome outcome;
  outcome.Action = TAction::Abbreviated;
  outcome.StepRecorded = true;
  return outcome;
}
