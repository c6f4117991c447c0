// The right mouse button: double and triple bonds, and the electron
// changes armed by Edit|Add Electron and Edit|Subtract Electron.
#include <cstdlib>

#include "model/structure.h"

namespace {

const char kElectronCompleted[] = "This molecule is completed!!!  Go to View for 3-D structure.";
const char kBondCompleted[] = "This molecule is completed!!!  Go to View for a 3-D structure.";

// While a ring template started the structure, its atoms (and the atoms
// right after a short ring) and these bond lines keep their electrons.
constexpr int32_t kLockedAtoms = 6;
constexpr int32_t kLockedBonds = 7;

// single -> double -> triple; false when the kind stays.
bool Upgrade(TBonds& b) {
  if (b.IsKind("single")) {
    b.SetKind("double");
    return true;
  }
  if (b.IsKind("double")) {
    b.SetKind("triple");
    return true;
  }
  return false;
}

}  // namespace

void TBondStructure::RightButtonDown(int32_t x, int32_t y) {
  if (Atoms.empty()) return;
  if (ElectronMode)
    ChangeElectron(x, y);
  else if (!Bonds.empty())
    MakeMultipleBond(x, y);
}

void TBondStructure::ChangeElectron(int32_t x, int32_t y) {
  TAtom* a = AtomUnder(x, y);
  if (!a) {
    Warn("You need to click on an atom!!");
    Invalidate(true);
    return;
  }
  if (RingLock && IndexOf(a) < kLockedAtoms) {
    Warn("You cannot change the number of electrons on this atom!!");
    Invalidate(true);
    return;
  }
  RecordStep();
  // "> 0" rather than "not 0": a count read from a file may be negative,
  // and no change may push one below zero.
  if (GainElectron && a->ElectronsNeeded > 0) {
    ++a->FreeElectrons;
    --a->ElectronsNeeded;
    --a->Charge;
    CheckCompleted(kElectronCompleted, false);
  } else if (!GainElectron && a->FreeElectrons > 0) {
    --a->FreeElectrons;
    ++a->ElectronsNeeded;
    ++a->Charge;
    Completed = 0;
    Brackets.clear();
  } else {
    Warn(GainElectron ? "You cannot add electrons to this atom!!!"
                      : "You cannot take electrons away from this atom!!!");
  }
  ElectronMode = 0;
  Invalidate(true);
}

TAtom* TBondStructure::AtomAtBondEnd(int32_t x, int32_t y) const {
  for (const auto& a : Atoms)
    if (std::abs(a->X + 10 - x) < 12 && std::abs(a->Y + 10 - y) < 12) return a.get();
  return nullptr;
}

void TBondStructure::MakeMultipleBond(int32_t x, int32_t y) {
  int32_t index = -1;
  for (size_t i = 0; i < Bonds.size(); ++i) {
    const TBonds& b = *Bonds[i];
    // Integer halves truncate toward zero, as the midpoint always has.
    if (std::abs((b.X1 + b.X2) / 2 - x) < 5 && std::abs((b.Y1 + b.Y2) / 2 - y) < 5) {
      index = static_cast<int32_t>(i);
      break;
    }
  }
  if (index < 0) return;
  if (RingLock && index < kLockedBonds) {
    Warn("You cannot make a mutiple bond in this position!!!");
    return;
  }
  RecordStep();
  TBonds& bond = *Bonds[index];
  TAtom* a = AtomAtBondEnd(bond.X1, bond.Y1);
  TAtom* b = AtomAtBondEnd(bond.X2, bond.Y2);
  // A line without an atom at each end (only a damaged file has one)
  // allows no rule.
  const bool ends = a && b && a != b;
  if (ends && a->FreeElectrons > 0 && b->FreeElectrons > 0 && a->ElectronsNeeded > 0 &&
      b->ElectronsNeeded > 0) {
    if (Upgrade(bond)) {
      --a->FreeElectrons;
      --b->FreeElectrons;
      --a->ElectronsNeeded;
      --b->ElectronsNeeded;
    }
  } else if (ends && b->FreeElectrons > 1 && a->ElectronsNeeded > 1 && b->ElectronsNeeded == 0) {
    if (Upgrade(bond)) {
      a->ElectronsNeeded -= 2;
      b->FreeElectrons -= 2;
    }
  } else if (ends && a->FreeElectrons > 1 && a->ElectronsNeeded == 0 && b->ElectronsNeeded > 1) {
    if (Upgrade(bond)) {
      b->ElectronsNeeded -= 2;
      a->FreeElectrons -= 2;
    }
  } else {
    Warn("You may not form a multiple bond in this position!!!");
  }
  Invalidate(true);
  CheckCompleted(kBondCompleted, false);
}
