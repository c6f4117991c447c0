#include "model/valence.h"

#include <algorithm>

namespace {

// The shells an element's row may have, every capability included.
constexpr TShell kShells[] = {kDuet, kOctet};

}  // namespace

TShell ShellOf(int32_t element) {
  const TElementInfo& e = ElementInfo(element);
  const int32_t electrons = e.FreeElectrons + e.ElectronsNeeded;
  for (const TShell& s : kShells)
    if (s.Electrons == electrons) return s;
  return kOctet;
}

int32_t WidestShellPairs() {
  int32_t widest = 0;
  for (const TShell& s : kShells) widest = std::max(widest, s.Electrons / 2);
  return widest;
}

// "> 0" rather than "not 0" throughout: a count read from a file may be
// negative, and no change may push one below zero.

bool MayShare(const TAtom& a, const TShell& shell) {
  return a.FreeElectrons > 0 && (a.ElectronsNeeded > 0 || shell.MayExpand);
}
bool MayShare(const TAtom& a) { return MayShare(a, ShellOf(a.Element)); }

bool MayGivePair(const TAtom& a) { return a.FreeElectrons > 1; }

bool MayTakePair(const TAtom& a, const TShell& shell) {
  return a.ElectronsNeeded > 1 || shell.MayExpand;
}
bool MayTakePair(const TAtom& a) { return MayTakePair(a, ShellOf(a.Element)); }

bool PairFillsShell(const TAtom& a) { return a.ElectronsNeeded == 2; }

bool Satisfied(const TAtom& a, const TShell& shell) {
  return a.ElectronsNeeded == 0 || (shell.MayStayBelow && a.FreeElectrons == 0);
}
bool Satisfied(const TAtom& a) { return Satisfied(a, ShellOf(a.Element)); }

bool MayGainElectron(const TAtom& a) { return a.ElectronsNeeded > 0; }
bool MayLoseElectron(const TAtom& a) { return a.FreeElectrons > 0; }

void SharePair(TAtom& a, TAtom& b) {
  --a.FreeElectrons;
  --b.FreeElectrons;
  --a.ElectronsNeeded;
  --b.ElectronsNeeded;
}

void GivePair(TAtom& giver, TAtom& taker) {
  giver.FreeElectrons -= 2;
  taker.ElectronsNeeded -= 2;
}

void GainElectron(TAtom& a) {
  ++a.FreeElectrons;
  --a.ElectronsNeeded;
  --a.Charge;
}

void LoseElectron(TAtom& a) {
  --a.FreeElectrons;
  ++a.ElectronsNeeded;
  ++a.Charge;
}
