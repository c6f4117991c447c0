// Bonding by drop: the drop of a picked-up atom, its placement beside the
// target, the tree links and the completion check.
#include <algorithm>
#include <cstdint>

#include "model/structure.h"
#include "resources/commands.h"

namespace {

const char kDropCompleted[] = "This molecule is completed!!!  Go to View for 3-D structure.";

// One side of the target: the target's dot positions for it, the dragged
// atom's positions for the facing side, where the dragged atom goes and the
// bond line, all relative to the target's cell.
struct TSide {
  int32_t TargetDot, DraggedDot;
  int32_t Dx, Dy;
  int32_t X1, Y1, X2, Y2;
};

// Tried in this order: left, right, top, bottom.
constexpr TSide kSides[4] = {
    {2, 0, -30, 0, 0, 10, -10, 10},
    {0, 2, 30, 0, 20, 10, 30, 10},
    {1, 3, 0, -30, 10, 0, 10, -10},
    {3, 1, 0, 30, 10, 20, 10, 30},
};

bool SideFree(const TAtom& a, int32_t dot) {
  return a.DotBlocked[dot] == 0 && a.DotBlocked[dot + 4] == 0;
}

}  // namespace

int32_t TBondStructure::BondedBlockEnd() const {
  int32_t n = 0;
  while (n < static_cast<int32_t>(Atoms.size()) && Atoms[n]->Bonded) ++n;
  return n;
}

TAtom* TBondStructure::AtomUnder(int32_t x, int32_t y) const {
  for (const auto& a : Atoms)
    if (a->X < x && x < a->X + 20 && a->Y < y && y < a->Y + 20) return a.get();
  return nullptr;
}

TAtom* TBondStructure::DropTarget(int32_t x, int32_t y) const {
  for (const auto& a : Atoms) {
    if (a.get() == DraggedAtom) continue;
    const int32_t dx = x - a->X, dy = y - a->Y;
    if (0 < dx && dx < 30 && 0 < dy && dy < 30) return a.get();
  }
  return nullptr;
}

void TBondStructure::MoveAtom(TAtom* atom, int32_t index) {
  const int32_t from = IndexOf(atom);
  if (from < 0 || from == index) return;
  std::unique_ptr<TAtom> owned = std::move(Atoms[from]);
  Atoms.erase(Atoms.begin() + from);
  index = std::clamp(index, 0, static_cast<int32_t>(Atoms.size()));
  Atoms.insert(Atoms.begin() + index, std::move(owned));
}

void TBondStructure::MoveDraggedAtom(TListPlace place) {
  MoveAtom(DraggedAtom, place == TListPlace::Front ? 0 : LastBonded + 1);
}

bool TBondStructure::PlaceNextTo(TAtom* target) {
  TAtom* d = DraggedAtom;
  RecordStep();
  const int32_t lastBefore = LastBonded;
  int32_t end = BondedBlockEnd();
  // A target that is not bonded yet (the first atom placed, or an atom the
  // supply column left behind when the window was resized) joins the block
  // first; the dragged atom then lands right behind it, so only unbonded
  // atoms ever change their index.
  if (!target->Bonded) MoveAtom(target, end++);
  LastBonded = std::max(end - 1, 0);
  MoveDraggedAtom(TListPlace::Behind);

  const int32_t column = ColumnX();
  const TSide* side = nullptr;
  for (const TSide& s : kSides) {
    const int32_t x = target->X + s.Dx, y = target->Y + s.Dy;
    if (!SideFree(*target, s.TargetDot) || !SideFree(*d, s.DraggedDot)) continue;
    // A cell in the supply column would make the bonded atom a column atom.
    if (x == column) continue;
    const bool taken = std::any_of(Atoms.begin(), Atoms.end(),
                                   [&](const auto& a) { return a->X == x && a->Y == y; });
    if (taken) continue;
    side = &s;
    break;
  }
  if (!side) {
    Warn(
        "There is no space for the atom to be bonded.  Use Edit|Abbreviate H''s to make more "
        "space available.");
    LastBonded = lastBefore;
    return false;
  }

  const int32_t tx = target->X, ty = target->Y;
  d->X = tx + side->Dx;
  d->Y = ty + side->Dy;
  target->DotBlocked[side->TargetDot] = target->DotBlocked[side->TargetDot + 4] = 1;
  d->DotBlocked[side->DraggedDot] = d->DotBlocked[side->DraggedDot + 4] = 1;
  ++d->BondCount;
  ++target->BondCount;
  Bonds.push_back(
      std::make_unique<TBonds>(tx + side->X1, tx + side->X2, ty + side->Y1, ty + side->Y2));
  ++LastBonded;
  return true;
}

void TBondStructure::LinkTree(TAtom* target) {
  TAtom* d = DraggedAtom;
  // A lone monovalent first atom hangs from the atom dropped onto it.
  const bool targetIsChild = target->ElectronsNeeded == 1 && !target->Bonded;
  TAtom* parent = targetIsChild ? d : target;
  TAtom* child = targetIsChild ? target : d;
  for (int32_t& slot : parent->Children)
    if (slot == -1) {
      slot = IndexOf(child);
      child->Parent = IndexOf(parent);
      return;
    }
}

void TBondStructure::BondTo(TAtom* t, bool& noSpace) {
  TAtom* d = DraggedAtom;
  const bool shared = t->FreeElectrons > 0 && d->FreeElectrons > 0 && t->ElectronsNeeded > 0 &&
                      d->ElectronsNeeded > 0;
  // The pair comes from whichever atom has it; both can never hold here,
  // since then a shared pair would have been possible.
  const bool draggedGives = t->ElectronsNeeded == 2 && d->FreeElectrons > 1;
  const bool targetGives = t->FreeElectrons > 1 && d->ElectronsNeeded == 2;
  if (!shared && !draggedGives && !targetGives) {
    Warn("You cannot bond these atoms together!!!");
    return;
  }
  if (!PlaceNextTo(t)) {
    noSpace = true;
    return;
  }
  LinkTree(t);
  if (shared) {
    --t->FreeElectrons;
    --d->FreeElectrons;
    --t->ElectronsNeeded;
    --d->ElectronsNeeded;
  } else if (draggedGives) {
    d->FreeElectrons -= 2;
    t->ElectronsNeeded -= 2;
  } else {
    t->FreeElectrons -= 2;
    d->ElectronsNeeded -= 2;
  }
  t->Bonded = 1;
  d->Bonded = 1;
}

void TBondStructure::FinishDrag() {
  WS().ReleaseCapture();
  Dragging = 0;
  DragDC.reset();
  WS().SetCursor(PrevCursor);
  if (DragCursor) WS().DestroyCursor(DragCursor);
  DragCursor = 0;
  DraggedAtom = nullptr;
}

void TBondStructure::DropAtom(int32_t x, int32_t y) {
  if (!Dragging) return;
  const TRect r = GetClientRect();
  const bool inside = r.Left <= x && x <= r.Right && r.Top <= y && y <= r.Bottom;
  // Only an unbonded atom of the list can be dropped; anything else would
  // move a bonded atom or one that is gone.
  const bool movable = IndexOf(DraggedAtom) >= 0 && !DraggedAtom->Bonded;
  bool noSpace = false;
  bool check = false;

  if (!inside || !movable) {
    Dragging = 0;
    Invalidate(true);
  } else if (TAtom* t = DropTarget(x, y)) {
    if (InColumn(*t)) {
      Warn("You cannot bond atoms in this area.  Move them to the center of the screen!!");
      Dragging = 0;
      Invalidate(false);
    } else {
      BondTo(t, noSpace);
      check = true;
    }
  } else {
    const bool allInColumn =
        std::all_of(Atoms.begin(), Atoms.end(), [&](const auto& a) { return InColumn(*a); });
    // With a bond on the board the front of the list is taken, even when a
    // resize has put the bonded atoms at the column's x.
    if (!allInColumn || BondedBlockEnd() > 0) {
      Warn("You must release the atom on top of another to tarvik!!");
    } else {
      RecordStep();
      MoveDraggedAtom(TListPlace::Front);
      DraggedAtom->X = x - 15;
      DraggedAtom->Y = y - 15;
    }
    check = true;
  }

  if (check) {
    Invalidate(true);
    CheckCompleted(kDropCompleted, true);
  }

  FinishDrag();
  // The refused drop leaves no step behind. It never completes the
  // structure (one of the two atoms still needs electrons), so its step is
  // the last one.
  if (noSpace && !History.empty()) History.pop_back();
  CompactColumn();
  Invalidate(true);
}

TRect TBondStructure::StructureBounds() const {
  if (Atoms.empty()) return {};
  int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
  for (const auto& a : Atoms) {
    minX = std::min(minX, a->X);
    maxX = std::max(maxX, a->X);
    minY = std::min(minY, a->Y);
    maxY = std::max(maxY, a->Y);
  }
  return {minX - 5, minY - 5, maxX + 25, maxY + 25};
}

void TBondStructure::PairElectrons() {
  for (const auto& a : Atoms) {
    int32_t pairs = a->FreeElectrons / 2;
    int32_t blocked[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    for (int32_t side = 0; side < 4; ++side)
      if (a->DotBlocked[side] == 0 && pairs > 0) {
        blocked[side] = blocked[side + 4] = 0;
        --pairs;
      }
    std::copy(std::begin(blocked), std::end(blocked), std::begin(a->DotBlocked));
  }
  if (TFrameWindow* frame = Frame()) WS().GreyMenuEntry(*frame, CM_ABBREVIATE);
}

void TBondStructure::CheckCompleted(const std::string& text, bool stepAfterBracket) {
  Completed =
      std::all_of(Atoms.begin(), Atoms.end(), [](const auto& a) { return a->ElectronsNeeded == 0; })
          ? 1
          : 0;
  if (!Completed) return;
  int32_t charge = 0;
  for (const auto& a : Atoms) charge += a->Charge;
  if (charge != 0) {
    const TRect box = StructureBounds();
    Brackets.push_back(
        std::make_unique<TBrackett>(box.Left, box.Right, box.Top, box.Bottom, charge));
    if (stepAfterBracket) RecordStep();
  }
  PairElectrons();
  Inform(text);
  Invalidate(true);
}
