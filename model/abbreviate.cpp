// Abbreviate H's: every hydrogen moves beside its partner and its line goes,
// so the drawing reads as a condensed formula and the cells it held are free.
#include <cstdlib>

#include "model/structure.h"

namespace {

// The one template line this long, the bottom of the cyclopentane ring,
// must survive a hydrogen collapsing beside the ring atom at its left end.
constexpr int32_t kRingBottomLength = 40;

void Unblock(TAtom& atom, int32_t side) {
  atom.DotBlocked[side] = 0;
  atom.DotBlocked[side + 4] = 0;
}

}  // namespace

bool BondTouchesCell(const TBondLine& bond, const TAtom& atom) {
  struct TMid {
    int32_t X, Y;
  };
  const TMid mids[4] = {
      {atom.X, atom.Y + 10},
      {atom.X + 20, atom.Y + 10},
      {atom.X + 10, atom.Y},
      {atom.X + 10, atom.Y + 20},
  };
  for (const TMid& m : mids)
    if ((bond.X1 == m.X && bond.Y1 == m.Y) || (bond.X2 == m.X && bond.Y2 == m.Y)) return true;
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

namespace {

// Written beside its partner: where a collapse puts a hydrogen.
bool CollapsedBeside(const TAtom& h, const TAtom& p) { return h.X == p.X + 15 && h.Y == p.Y; }

}  // namespace

void TBondStructure::CollapseHydrogen(TAtom& h) {
  if (h.Element != ELEMENT_H) return;
  // Already written beside its partner, or the partner (the other half of
  // an H2) is written beside it: moving it again would walk the pair across
  // the board on every run.
  if (const TAtom* p = PartnerOf(h); p && (CollapsedBeside(h, *p) || CollapsedBeside(*p, h)))
    return;
  for (auto it = BondList.begin(); it != BondList.end(); ++it)
    if (BondTouchesCell(**it, h)) {
      BondList.erase(it);
      break;
    }

  TAtom* p = PartnerOf(h);
  if (!p) return;
  // The side the hydrogen sat on shows dots again; a hydrogen on the right
  // keeps that side blocked, as all hydrogens are drawn there now.
  if (h.X == p->X - 30 && h.Y == p->Y)
    Unblock(*p, SIDE_LEFT);
  else if (h.X == p->X && h.Y == p->Y - 30)
    Unblock(*p, SIDE_TOP);
  else if (h.X == p->X && h.Y == p->Y + 30)
    Unblock(*p, SIDE_BOTTOM);
  h.X = p->X + 15;
  h.Y = p->Y;
  p->DotBlocked[SIDE_RIGHT] = 1;
  p->DotBlocked[SIDE_RIGHT + 4] = 1;
}

void TBondStructure::ClearRightBond(const TAtom& h) {
  if (h.Element != ELEMENT_H) return;
  // For a collapsed hydrogen this is the middle of its partner's right edge.
  const int32_t x = h.X + 5, y = h.Y + 10;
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
