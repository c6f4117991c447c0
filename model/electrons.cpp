// The right mouse button: double and triple bonds, and the electron
// changes armed by Edit|Add Electron and Edit|Subtract Electron.
#include <cstdlib>

#include "model/connectivity.h"
#include "model/structure.h"
#include "model/valence.h"

namespace {

// While a ring template started the structure, its atoms (and the atoms
// right after a short ring) and these bond lines keep their electrons.
constexpr int32_t kLockedAtoms = 6;
constexpr int32_t kLockedBonds = 7;

// single -> double -> triple; false when the kind stays.
bool Upgrade(TBondLine& b) {
  if (b.Kind == TBondKind::Triple) return false;
  b.Kind = b.Kind == TBondKind::Single ? TBondKind::Double : TBondKind::Triple;
  return true;
}

}  // namespace

TOutcome TBondStructure::RightClick(int32_t x, int32_t y, std::optional<TElectronChange>& armed) {
  if (AtomList.empty()) return {};
  if (armed) return ChangeElectron(x, y, armed);
  if (!BondList.empty()) return MakeMultipleBond(x, y);
  return {};
}

TOutcome TBondStructure::ChangeElectron(int32_t x, int32_t y,
                                        std::optional<TElectronChange>& armed) {
  TOutcome outcome;
  if (!armed) return outcome;
  const bool gain = *armed == TElectronChange::Gain;
  TAtom* a = Mutable(AtomUnder(x, y));
  if (!a) {
    outcome.Refusal = TRefusal::NotOnAtom;
    return outcome;
  }
  if (RingLockFlag && IndexOf(a) < kLockedAtoms) {
    outcome.Refusal = TRefusal::LockedAtom;
    return outcome;
  }
  RecordStep();
  outcome.StepRecorded = true;
  if (gain && MayGainElectron(*a)) {
    ::GainElectron(*a);
    outcome.Action = TAction::ElectronChanged;
    CheckCompleted(outcome, false);
  } else if (!gain && MayLoseElectron(*a)) {
    ::LoseElectron(*a);
    CompletedFlag = 0;
    BracketList.clear();
    outcome.Action = TAction::ElectronChanged;
  } else {
    outcome.Refusal = gain ? TRefusal::CannotAddElectron : TRefusal::CannotTakeElectron;
  }
  armed.reset();
  return outcome;
}

TAtom* TBondStructure::AtomAtBondEnd(int32_t x, int32_t y) const {
  const int32_t i = AtomAtLineEnd(*this, x, y);
  return i < 0 ? nullptr : AtomList[i].get();
}

TOutcome TBondStructure::MakeMultipleBond(int32_t x, int32_t y) {
  TOutcome outcome;
  int32_t index = -1;
  for (size_t i = 0; i < BondList.size(); ++i) {
    const TBondLine& b = *BondList[i];
    // Integer halves truncate toward zero, as the midpoint always has.
    if (std::abs((b.X1 + b.X2) / 2 - x) < 5 && std::abs((b.Y1 + b.Y2) / 2 - y) < 5) {
      index = static_cast<int32_t>(i);
      break;
    }
  }
  if (index < 0) return outcome;
  if (RingLockFlag && index < kLockedBonds) {
    outcome.Refusal = TRefusal::LockedBond;
    return outcome;
  }
  RecordStep();
  outcome.StepRecorded = true;
  TBondLine& bond = *BondList[index];
  TAtom* a = AtomAtBondEnd(bond.X1, bond.Y1);
  TAtom* b = AtomAtBondEnd(bond.X2, bond.Y2);
  // A line without an atom at each end (only a damaged file has one)
  // allows no rule.
  const bool ends = a && b && a != b;
  bool upgraded = false;
  // A satisfied atom may still give a pair to a partner that has room.
  if (ends && MayShare(*a) && MayShare(*b)) {
    if ((upgraded = Upgrade(bond))) SharePair(*a, *b);
  } else if (ends && MayGivePair(*b) && MayTakePair(*a) && Satisfied(*b)) {
    if ((upgraded = Upgrade(bond))) GivePair(*b, *a);
  } else if (ends && MayGivePair(*a) && Satisfied(*a) && MayTakePair(*b)) {
    if ((upgraded = Upgrade(bond))) GivePair(*a, *b);
  } else {
    outcome.Refusal = TRefusal::NoMultipleBond;
  }
  if (upgraded) outcome.Action = TAction::BondUpgraded;
  CheckCompleted(outcome, false);
  return outcome;
}
