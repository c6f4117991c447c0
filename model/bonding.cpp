// Bonding by drop: the drop of a picked-up atom, its placement beside the
// target, the tree links and the completion check.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "model/cell.h"
#include "model/structure.h"
#include "model/valence.h"

namespace {

// The target's sides a dropped atom is tried on, in this order.
constexpr int32_t kDropSides[kSideCount] = {SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM};

}  // namespace

int32_t TBondStructure::BondedBlockEnd() const {
  int32_t n = 0;
  while (n < static_cast<int32_t>(AtomList.size()) && AtomList[n]->Bonded) ++n;
  return n;
}

const TAtom* TBondStructure::AtomUnder(int32_t x, int32_t y) const {
  for (const auto& a : AtomList)
    if (CellHolds(*a, x, y)) return a.get();
  return nullptr;
}

TAtom* TBondStructure::DropTarget(const TAtom* dragged, int32_t x, int32_t y) const {
  for (const auto& a : AtomList) {
    if (a.get() != dragged && InDropReach(*a, x, y)) return a.get();
  }
  return nullptr;
}

void TBondStructure::MoveAtom(const TAtom* atom, int32_t index) {
  const int32_t from = IndexOf(atom);
  if (from < 0 || from == index) return;
  std::unique_ptr<TAtom> owned = std::move(AtomList[from]);
  AtomList.erase(AtomList.begin() + from);
  index = std::clamp(index, 0, static_cast<int32_t>(AtomList.size()));
  AtomList.insert(AtomList.begin() + index, std::move(owned));
}

void TBondStructure::MoveDraggedAtom(const TAtom* dragged, TListPlace place) {
  MoveAtom(dragged, place == TListPlace::Front ? 0 : LastBondedIndex + 1);
}

bool TBondStructure::PlaceNextTo(TAtom* d, TAtom* target, int32_t columnX) {
  RecordStep();
  const int32_t lastBefore = LastBondedIndex;
  int32_t end = BondedBlockEnd();
  // A target that is not bonded yet (the first atom placed, or an atom the
  // supply column left behind when the window was resized) joins the block
  // first; the dragged atom then lands right behind it, so only unbonded
  // atoms ever change their index.
  if (!target->Bonded) MoveAtom(target, end++);
  LastBondedIndex = std::max(end - 1, 0);
  MoveDraggedAtom(d, TListPlace::Behind);

  int32_t side = -1;
  for (const int32_t s : kDropSides) {
    const int32_t x = target->X + NeighbourOffset(s).X, y = target->Y + NeighbourOffset(s).Y;
    if (!SideFree(*target, s) || !SideFree(*d, FacingSide(s))) continue;
    // A cell in the supply column would make the bonded atom a column atom.
    if (x == columnX) continue;
    const bool taken = std::any_of(AtomList.begin(), AtomList.end(),
                                   [&](const auto& a) { return a->X == x && a->Y == y; });
    if (taken) continue;
    side = s;
    break;
  }
  if (side < 0) {
    LastBondedIndex = lastBefore;
    return false;
  }

  const int32_t tx = target->X, ty = target->Y;
  d->X = tx + NeighbourOffset(side).X;
  d->Y = ty + NeighbourOffset(side).Y;
  SetSideBlocked(*target, side, true);
  SetSideBlocked(*d, FacingSide(side), true);
  ++d->BondCount;
  ++target->BondCount;
  const TCellOffset from = SideMiddle(side), to = BondLineFarEnd(side);
  BondList.push_back(std::make_unique<TBondLine>(tx + from.X, tx + to.X, ty + from.Y, ty + to.Y));
  ++LastBondedIndex;
  return true;
}

void TBondStructure::LinkTree(TAtom* d, TAtom* target) {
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

void TBondStructure::BondTo(TAtom* d, TAtom* t, int32_t columnX, TOutcome& outcome) {
  const bool shared = MayShare(*t) && MayShare(*d);
  // The pair comes from whichever atom has it; both can never hold here,
  // since then a shared pair would have been possible. A drop gives a pair
  // only to an atom it completes.
  const bool draggedGives = PairFillsShell(*t) && MayGivePair(*d);
  const bool targetGives = MayGivePair(*t) && PairFillsShell(*d);
  if (!shared && !draggedGives && !targetGives) {
    outcome.Refusal = TRefusal::CannotBond;
    return;
  }
  if (!PlaceNextTo(d, t, columnX)) {
    outcome.Refusal = TRefusal::NoSpace;
    return;
  }
  outcome.StepRecorded = true;
  LinkTree(d, t);
  if (shared)
    SharePair(*t, *d);
  else if (draggedGives)
    GivePair(*d, *t);
  else
    GivePair(*t, *d);
  t->Bonded = 1;
  d->Bonded = 1;
  outcome.Action = TAction::Bonded;
}

TOutcome TBondStructure::DropAtom(const TAtom* dragged, int32_t x, int32_t y, const TBox& board) {
  TOutcome outcome;
  const int32_t columnX = ColumnXFor(board.Right);
  const bool inside = board.Left <= x && x <= board.Right && board.Top <= y && y <= board.Bottom;
  // Only an unbonded atom of the list can be dropped; anything else would
  // move a bonded atom or one that is gone.
  TAtom* d = Mutable(dragged);
  const bool movable = d && !d->Bonded;
  bool check = false;

  if (!inside || !movable) {
    // Nothing happens: the atom goes back to its place.
  } else if (TAtom* t = DropTarget(d, x, y)) {
    if (InColumn(*t, columnX)) {
      outcome.Refusal = TRefusal::ColumnArea;
    } else {
      BondTo(d, t, columnX, outcome);
      check = true;
    }
  } else {
    const bool allInColumn = std::all_of(AtomList.begin(), AtomList.end(),
                                         [&](const auto& a) { return InColumn(*a, columnX); });
    // With a bond on the board the front of the list is taken, even when a
    // resize has put the bonded atoms at the column's x.
    if (!allInColumn || BondedBlockEnd() > 0) {
      outcome.Refusal = TRefusal::ReleaseOnAtom;
    } else {
      RecordStep();
      MoveDraggedAtom(d, TListPlace::Front);
      d->X = x - kGridStep / 2;
      d->Y = y - kGridStep / 2;
      outcome.Action = TAction::Placed;
      outcome.StepRecorded = true;
    }
    check = true;
  }

  if (check) CheckCompleted(outcome, true);
  // The refused drop leaves no step behind. It never completes the
  // structure (one of the two atoms still needs electrons), so its step is
  // the last one.
  if (outcome.Refusal == TRefusal::NoSpace && !History.empty()) History.pop_back();
  CompactColumn(columnX);
  return outcome;
}

namespace {

// The cells of the atoms `counts` accepts, with the margin; empty for none.
template <class TCounts>
TBox CellBox(const TIArray<TAtom>& atoms, TCounts counts) {
  int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
  for (const auto& a : atoms) {
    if (!counts(*a)) continue;
    minX = std::min(minX, a->X);
    maxX = std::max(maxX, a->X);
    minY = std::min(minY, a->Y);
    maxY = std::max(maxY, a->Y);
  }
  if (minX > maxX) return {};
  return {minX - kBoundsMargin, minY - kBoundsMargin, maxX + kCellSize + kBoundsMargin,
          maxY + kCellSize + kBoundsMargin};
}

// Whether an atom's cell lies inside a bracket.
bool HoldsCell(const TBrackett& b, const TAtom& a) {
  return a.X >= b.Left && a.X + kCellSize <= b.Right && a.Y >= b.Top && a.Y + kCellSize <= b.Bottom;
}

}  // namespace

TBox TBondStructure::StructureBounds() const {
  return CellBox(AtomList, [](const TAtom&) { return true; });
}

TBox TBondStructure::MoleculeBounds() const {
  TBox box = CellBox(AtomList, [this](const TAtom& a) { return !IsSupply(a); });
  if (box == TBox{}) return StructureBounds();
  for (const auto& b : BracketList) {
    box.Left = std::min(box.Left, b->Left);
    box.Top = std::min(box.Top, b->Top);
    box.Right = std::max(box.Right, b->Right);
    box.Bottom = std::max(box.Bottom, b->Bottom);
  }
  return box;
}

void TBondStructure::PairElectrons() {
  for (const auto& a : AtomList) {
    int32_t pairs = a->FreeElectrons / 2;
    // A side shows its pair when its first place is free, as many as the
    // pairs go; every other side is blocked.
    bool shown[kSideCount] = {};
    for (int32_t side = 0; side < kSideCount; ++side)
      if (a->DotBlocked[side] == 0 && pairs > 0) {
        shown[side] = true;
        --pairs;
      }
    for (int32_t side = 0; side < kSideCount; ++side) SetSideBlocked(*a, side, !shown[side]);
  }
}

void TBondStructure::CheckCompleted(TOutcome& outcome, bool stepAfterBracket) {
  CompletedFlag =
      std::all_of(AtomList.begin(), AtomList.end(), [](const auto& a) { return Satisfied(*a); })
          ? 1
          : 0;
  if (!CompletedFlag) return;
  int32_t charge = 0;
  for (const auto& a : AtomList) charge += a->Charge;
  const TBox box = StructureBounds();
  const TBrackett bracket(box.Left, box.Right, box.Top, box.Bottom, charge);
  // An ion checked again already has its bracket: one round an ion is what
  // a student draws, and the list never reaches past what a file holds.
  const bool bracketed = std::any_of(BracketList.begin(), BracketList.end(),
                                     [&](const auto& b) { return *b == bracket; });
  if (charge != 0 && !bracketed) {
    // A bracket that holds no atom any more was the ion's before it moved
    // (a lone ion carried off the column): the new one takes its place.
    std::erase_if(BracketList, [this](const auto& b) {
      return std::none_of(AtomList.begin(), AtomList.end(),
                          [&](const auto& a) { return HoldsCell(*b, *a); });
    });
  }
  if (charge != 0 && !bracketed && BracketList.size() < static_cast<size_t>(kMaxBrackets)) {
    BracketList.push_back(std::make_unique<TBrackett>(bracket));
    outcome.BracketCharge = charge;
    if (stepAfterBracket) RecordStep();
  }
  PairElectrons();
  outcome.Completed = true;
}
