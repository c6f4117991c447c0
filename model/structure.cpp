#include "model/structure.h"

#include <algorithm>
#include <vector>

#include "model/valence.h"

int32_t TBondStructure::IndexOf(const TAtom* atom) const {
  for (size_t i = 0; i < AtomList.size(); ++i)
    if (AtomList[i].get() == atom) return static_cast<int32_t>(i);
  return -1;
}

// Turns a query's const pointer into an editable one. Only addresses are compared, so null or an
// atom of another structure gives nullptr without being dereferenced.
TAtom* TBondStructure::Mutable(const TAtom* atom) const {
  const int32_t i = IndexOf(atom);
  return i < 0 ? nullptr : AtomList[i].get();
}

TRefusal TBondStructure::AddRefusal() const {
  if (CompletedFlag) return TRefusal::StartNewMolecule;
  if (AtomList.size() >= kMaxAtoms) return TRefusal::TooManyAtoms;
  return TRefusal::None;
}

int32_t TBondStructure::FreeSlotY(int32_t columnX, const TAtom* settling) const {
  int32_t y = kColumnTop;
  // The list is not sorted by y, so every hit restarts the scan. With atoms at 40 and then 10, the
  // first pass moves y from 10 to 40, the second to 70, and the third finds it free.
  for (bool taken = true; taken;) {
    taken = false;
    for (const auto& other : AtomList)
      if (other.get() != settling && other->X == columnX && other->Y == y) {
        taken = true;
        y += kSlotStep;
        break;
      }
  }
  return y;
}

TOutcome TBondStructure::AddAtom(int32_t element, int32_t columnX) {
  TOutcome outcome;
  outcome.Refusal = AddRefusal();
  if (outcome.Refused()) return outcome;
  const int32_t y = FreeSlotY(columnX, nullptr);
  // Undoing a ring empties the board but leaves the lock set; without this reset the first atoms
  // of a hand-built structure would be refused electron changes.
  if (AtomList.empty()) RingLockFlag = 0;
  RecordStep();
  AtomList.push_back(std::make_unique<TAtom>(columnX, y, element));
  outcome.Action = TAction::AtomAdded;
  outcome.StepRecorded = true;
  return outcome;
}

void TBondStructure::CompactColumn(int32_t columnX) {
  for (const auto& settling : AtomList) {
    // The atom's own slot counts as free, so one already in the right place stays there. Atoms at
    // 10 and 70 end at 10 and 40.
    const int32_t y = FreeSlotY(columnX, settling.get());
    // A bonded atom is never a supply: after a resize it may stand at the
    // column's x, and moving it would tear it from its bond lines.
    if (settling->X == columnX && !settling->Bonded) settling->Y = y;
  }
}

bool TBondStructure::IsSupply(const TAtom& a) const {
  if (a.Bonded) return false;
  if (AtomList.empty() || AtomList.front().get() != &a || BondedBlockEnd() > 0) return true;
  // The first atom while none is bonded: put down, unless it stands in the
  // column with the others or, alone, in the column's top slot.
  bool others = false;
  for (const auto& o : AtomList)
    if (o.get() != &a && !o->Bonded) {
      if (o->X == a.X) return true;
      others = true;
    }
  return !others && a.Y == kColumnTop;
}

void TBondStructure::MoveColumn(int32_t columnX) {
  // Chosen before anything moves, because IsSupply looks at positions and would answer differently
  // halfway through.
  std::vector<TAtom*> waiting;
  for (const auto& a : AtomList)
    if (IsSupply(*a)) waiting.push_back(a.get());
  // Each takes the first slot that no atom already settled and no atom
  // staying put holds (a bonded atom may stand at the column's x).
  std::vector<const TAtom*> settled;
  // A slot held by an atom still waiting for its turn counts as free, since that atom will be
  // given a new place too.
  auto taken = [&](int32_t y) {
    return std::any_of(AtomList.begin(), AtomList.end(), [&](const auto& o) {
      if (o->X != columnX || o->Y != y) return false;
      const bool moving = std::find(waiting.begin(), waiting.end(), o.get()) != waiting.end();
      return !moving || std::find(settled.begin(), settled.end(), o.get()) != settled.end();
    });
  };
  for (TAtom* a : waiting) {
    int32_t y = kColumnTop;
    while (taken(y)) y += kSlotStep;
    a->X = columnX;
    a->Y = y;
    settled.push_back(a);
  }
}

namespace {

std::unique_ptr<TUndoStep> Snapshot(const TIArray<TAtom>& atoms, const TIArray<TBondLine>& bonds,
                                    const TIArray<TBrackett>& brackets) {
  auto step = std::make_unique<TUndoStep>();
  step->Atoms = CopyList(atoms);
  step->Bonds = CopyList(bonds);
  step->Brackets = CopyList(brackets);
  return step;
}

}  // namespace

// Must run before the change it covers. The two redo lists are parallel, one flag per snapshot,
// and have to be cleared together.
void TBondStructure::RecordStep() {
  ModifiedFlag = 1;
  History.push_back(Snapshot(AtomList, BondList, BracketList));
  RedoSteps.clear();
  RedoCompleted.clear();
}

// With six bonded atoms at the front the index becomes 5; with none it is 0, the same as with one.
void TBondStructure::Restore(std::unique_ptr<TUndoStep> step) {
  AtomList = std::move(step->Atoms);
  BondList = std::move(step->Bonds);
  BracketList = std::move(step->Brackets);
  // The bond count is not the block's end after a ring template or
  // Abbreviate H's; the restored atoms say where the block ends.
  LastBondedIndex = std::max(BondedBlockEnd() - 1, 0);
}

TOutcome TBondStructure::UndoStep() {
  TOutcome outcome;
  if (History.empty()) return outcome;
  RedoSteps.push_back(Snapshot(AtomList, BondList, BracketList));
  // A snapshot does not carry the completed flag, so it is kept beside it for RedoStep to put
  // back.
  RedoCompleted.push_back(CompletedFlag);
  CompletedFlag = 0;
  std::unique_ptr<TUndoStep> step = std::move(History.back());
  History.pop_back();
  Restore(std::move(step));
  outcome.Action = TAction::Undone;
  return outcome;
}

TOutcome TBondStructure::RedoStep() {
  TOutcome outcome;
  if (RedoSteps.empty()) return outcome;
  // Pushed directly because RecordStep would clear the redo lists this method is about to read.
  History.push_back(Snapshot(AtomList, BondList, BracketList));
  std::unique_ptr<TUndoStep> step = std::move(RedoSteps.back());
  RedoSteps.pop_back();
  CompletedFlag = RedoCompleted.back();
  RedoCompleted.pop_back();
  Restore(std::move(step));
  ModifiedFlag = 1;
  outcome.Action = TAction::Redone;
  outcome.StepRecorded = true;
  return outcome;
}

void TBondStructure::ForgetRedo() {
  RedoSteps.clear();
  RedoCompleted.clear();
}

void TBondStructure::ClearBoard() {
  AtomList.clear();
  BondList.clear();
  BracketList.clear();
  LastBondedIndex = 0;
  CompletedFlag = 0;
  ForgetRedo();
}

void TBondStructure::Clear() {
  ClearBoard();
  History.clear();
  RingLockFlag = 0;
}

void TBondStructure::Load(TIArray<TAtom> atoms, TIArray<TBondLine> bonds,
                          TIArray<TBrackett> brackets, int32_t lastBonded, int32_t completed) {
  AtomList = std::move(atoms);
  BondList = std::move(bonds);
  BracketList = std::move(brackets);
  History.clear();
  ForgetRedo();
  LastBondedIndex = lastBonded;
  CompletedFlag = completed;
  RingLockFlag = 0;  // a ring read back is no longer protected
  ModifiedFlag = 0;
}

void TBondStructure::ShiftFirstAtomElectrons(int32_t electrons) {
  if (electrons == 0 || AtomList.empty()) return;
  TAtom& first = *AtomList.front();
  const int32_t step = electrons > 0 ? 1 : -1;
  for (int32_t i = 0; i != electrons; i += step) {
    if (step > 0)
      ::GainElectron(first);
    else
      ::LoseElectron(first);
  }
}
