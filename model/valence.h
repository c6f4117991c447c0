// The rule of electron bookkeeping: whether an atom may share, take or give
// one more pair, or gain or lose one electron, and when its shell is
// satisfied; and the counts each of those moves. Every other part asks
// this rule; none writes the octet or the duet itself.
//
// An atom's counters are its unshared electrons (FreeElectrons) and the
// electrons its shell still misses (ElectronsNeeded). A new atom starts
// with its element's valence electrons and what they leave of its shell.
#pragma once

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

// Hydrogen's shell of two, and everyone else's of eight.
inline constexpr TShell kDuet{2, false, false};
inline constexpr TShell kOctet{8, false, false};

// The shell of an element code: its valence electrons and those it needs
// make it whole. A code outside the table gets the octet.
TShell ShellOf(int32_t element);
// The most electron pairs any element's shell holds: the most domains an
// atom may have around it.
int32_t WidestShellPairs();

// ---- the tests, for an atom of the given shell (its element's by default)
// May share one more pair: one of its unshared electrons with one of the
// partner's, which fills one electron of its shell.
bool MayShare(const TAtom& a, const TShell& shell);
bool MayShare(const TAtom& a);
// Holds an unshared pair it may give to a partner.
bool MayGivePair(const TAtom& a);
// Has room for a whole pair given to it.
bool MayTakePair(const TAtom& a, const TShell& shell);
bool MayTakePair(const TAtom& a);
// A pair given to it fills its shell exactly.
bool PairFillsShell(const TAtom& a);
// Its shell needs nothing more.
bool Satisfied(const TAtom& a, const TShell& shell);
bool Satisfied(const TAtom& a);
// Edit|Add Electron and Subtract Electron: whether one electron may come or go.
bool MayGainElectron(const TAtom& a);
bool MayLoseElectron(const TAtom& a);

// ---- the bookkeeping, without the tests
// A shared pair: each atom gives one unshared electron and fills one.
void SharePair(TAtom& a, TAtom& b);
// A given pair: two of the giver's unshared electrons fill two of the taker's.
void GivePair(TAtom& giver, TAtom& taker);
// One electron more (its charge one lower), or one less.
void GainElectron(TAtom& a);
void LoseElectron(TAtom& a);
