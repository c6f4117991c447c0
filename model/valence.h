// The rule of electron bookkeeping: whether an atom may share, take or give
// one more pair, or gain or lose one electron, and when its shell is
// satisfied; and the counts each of those moves. Every other part asks
// this rule; none writes the octet or the duet itself.
//
// An atom's counters are its unshared electrons (FreeElectrons) and the
// electrons its shell still misses (ElectronsNeeded). A new atom starts
// with its element's valence electrons and what they leave of its shell.
#pragma once

#include <algorithm>
#include <cstdint>

#include "model/records.h"

// What an element's shell is and what it may do besides filling it. The
// flags are what the element's row says it may do; the rows below are the
// two every element of today's table has.
struct TShell {
  int32_t Electrons = 8;      // a full shell
  bool MayExpand = false;     // may share pairs past a full shell
  bool MayStayBelow = false;  // satisfied short of a full shell once it has nothing left to share
  bool operator==(const TShell&) const = default;
};

// Hydrogen's shell of two, and everyone else's of eight: the rows an
// element's shell may be, every capability included.
inline constexpr TShell kDuet{2, false, false};
inline constexpr TShell kOctet{8, false, false};
inline constexpr TShell kShellRows[] = {kDuet, kOctet};

// The shell of an element code: its valence electrons and those it needs
// make it whole. A code outside the table gets the octet.
TShell ShellOf(int32_t element);
// The most electron pairs any element's shell holds: the most domains an
// atom may have around it.
constexpr int32_t WidestShellPairs() {
  int32_t widest = 0;
  for (const TShell& s : kShellRows) widest = std::max(widest, s.Electrons / 2);
  return widest;
}

// ---- the tests, for an atom of the given shell (its element's by default;
// the element is looked up only where a capability decides). "> 0" rather
// than "not 0" throughout: a count read from a file may be negative, and no
// change may push one below zero.
// May share one more pair: one of its unshared electrons with one of the
// partner's, which fills one electron of its shell.
inline bool MayShare(const TAtom& a, const TShell& shell) {
  return a.FreeElectrons > 0 && (a.ElectronsNeeded > 0 || shell.MayExpand);
}
inline bool MayShare(const TAtom& a) {
  return a.FreeElectrons > 0 && (a.ElectronsNeeded > 0 || ShellOf(a.Element).MayExpand);
}
// Holds an unshared pair it may give to a partner.
inline bool MayGivePair(const TAtom& a) { return a.FreeElectrons > 1; }
// Has room for a whole pair given to it.
inline bool MayTakePair(const TAtom& a, const TShell& shell) {
  return a.ElectronsNeeded > 1 || shell.MayExpand;
}
inline bool MayTakePair(const TAtom& a) {
  return a.ElectronsNeeded > 1 || ShellOf(a.Element).MayExpand;
}
// A pair given to it fills its shell exactly.
inline bool PairFillsShell(const TAtom& a) { return a.ElectronsNeeded == 2; }
// Its shell needs nothing more.
inline bool Satisfied(const TAtom& a, const TShell& shell) {
  return a.ElectronsNeeded == 0 || (shell.MayStayBelow && a.FreeElectrons == 0);
}
inline bool Satisfied(const TAtom& a) {
  return a.ElectronsNeeded == 0 || (a.FreeElectrons == 0 && ShellOf(a.Element).MayStayBelow);
}
// Edit|Add Electron and Subtract Electron: whether one electron may come or go.
inline bool MayGainElectron(const TAtom& a) { return a.ElectronsNeeded > 0; }
inline bool MayLoseElectron(const TAtom& a) { return a.FreeElectrons > 0; }

// ---- the bookkeeping, without the tests
// A shared pair: each atom gives one unshared electron and fills one.
inline void SharePair(TAtom& a, TAtom& b) {
  --a.FreeElectrons;
  --b.FreeElectrons;
  --a.ElectronsNeeded;
  --b.ElectronsNeeded;
}
// A given pair: two of the giver's unshared electrons fill two of the taker's.
inline void GivePair(TAtom& giver, TAtom& taker) {
  giver.FreeElectrons -= 2;
  taker.ElectronsNeeded -= 2;
}
// One electron more (its charge one lower), or one less.
inline void GainElectron(TAtom& a) {
  ++a.FreeElectrons;
  --a.ElectronsNeeded;
  --a.Charge;
}
inline void LoseElectron(TAtom& a) {
  --a.FreeElectrons;
  ++a.ElectronsNeeded;
  ++a.Charge;
}
