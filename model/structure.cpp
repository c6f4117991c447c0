#include "model/structure.h"

TBondStructure::TBondStructure(TWindow* parent) : TWindow(parent) {}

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
    if (settling->X == x) settling->Y = r.Top + d + 10;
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

void TBondStructure::UndoStep() {
  if (History.empty()) return;
  ClearLists();
  Completed = 0;
  std::unique_ptr<TAll> step = std::move(History.back());
  History.pop_back();
  Atoms = CopyList(step->Atoms);
  Bonds = CopyList(step->Bonds);
  Brackets = CopyList(step->Brackets);
  LastBonded = static_cast<int32_t>(Bonds.size());
  Invalidate(true);
}
