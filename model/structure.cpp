#include "model/structure.h"

#include <algorithm>

#include "resources/commands.h"

TBondStructure::TBondStructure(TWindow* parent) : TWindow(parent) {
  SetHandler(CM_ADDELECTRON, [this] {
    GainElectron = 1;
    ElectronMode = 1;
    Inform("Click the right mouse button on the atom which is to gain the electron.");
  });
  SetHandler(CM_SUBELECTRON, [this] {
    GainElectron = 0;
    ElectronMode = 1;
    Inform("Click the right mouse button on the atom which is to lose the electron.");
  });
}

TBondStructure::~TBondStructure() {
  if (DragCursor) WS().DestroyCursor(DragCursor);
}

TAnswer TBondStructure::Message(const std::string& text, const std::string& caption,
                                TMessageKind kind) {
  return WS().MessageBox(this, text, caption, kind);
}

int32_t TBondStructure::ColumnX() const { return GetClientRect().Right - kColumnInset; }

bool TBondStructure::InColumn(const TAtom& a) const { return a.X == ColumnX(); }

int32_t TBondStructure::IndexOf(const TAtom* atom) const {
  for (size_t i = 0; i < Atoms.size(); ++i)
    if (Atoms[i].get() == atom) return static_cast<int32_t>(i);
  return -1;
}

bool TBondStructure::CanAddAtom() {
  if (Completed) {
    Warn("You must start a new molecule before using this command!!!");
    return false;
  }
  if (Atoms.size() < kMaxAtoms) return true;
  Warn("You can have no more than 26 total atoms!!!");
  return false;
}

void TBondStructure::AddAtom(int32_t element) {
  const TRect r = GetClientRect();
  const int32_t x = r.Right - kColumnInset;
  int32_t d = 0;
  for (bool taken = true; taken;) {
    taken = false;
    for (const auto& a : Atoms)
      if (a->X == x && a->Y == r.Top + d + 10) {
        taken = true;
        d += 30;
        break;
      }
  }
  if (Atoms.empty()) RingLock = 0;
  RecordStep();
  Atoms.push_back(std::make_unique<TAtom>(x, r.Top + d + 10, element));
  Invalidate(false);
}

void TBondStructure::CompactColumn() {
  for (const auto& settling : Atoms) {
    const TRect r = GetClientRect();
    const int32_t x = r.Right - kColumnInset;
    int32_t d = 0;
    for (bool taken = true; taken;) {
      taken = false;
      for (const auto& other : Atoms)
        if (other.get() != settling.get() && other->X == x && other->Y == r.Top + d + 10) {
          taken = true;
          d += 30;
          break;
        }
    }
    // A bonded atom is never a supply: after a resize it may stand at the
    // column's x, and moving it would tear it from its bond lines.
    if (settling->X == x && !settling->Bonded) settling->Y = r.Top + d + 10;
  }
  Invalidate(true);
}

void TBondStructure::RecordStep() {
  auto step = std::make_unique<TAll>();
  step->Atoms = CopyList(Atoms);
  step->Bonds = CopyList(Bonds);
  step->Brackets = CopyList(Brackets);
  Modified = 1;
  History.push_back(std::move(step));
}

void TBondStructure::ClearLists() {
  Atoms.clear();
  Bonds.clear();
  Brackets.clear();
}

void TBondStructure::CancelDrag() {
  if (!Dragging) return;
  FinishDrag();
  Invalidate(true);
}

void TBondStructure::UndoStep() {
  if (History.empty()) return;
  // The dragged atom is about to be deleted with the list: the drag ends
  // here, and the coming button release finds nothing to drop.
  if (Dragging) FinishDrag();
  ClearLists();
  Completed = 0;
  std::unique_ptr<TAll> step = std::move(History.back());
  History.pop_back();
  Atoms = CopyList(step->Atoms);
  Bonds = CopyList(step->Bonds);
  Brackets = CopyList(step->Brackets);
  // The bond count is not the block's end after a ring template or
  // Abbreviate H's; the restored atoms say where the block ends.
  LastBonded = std::max(BondedBlockEnd() - 1, 0);
  Invalidate(true);
}
