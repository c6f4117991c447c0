// Which atoms of a structure are bonded, and how many bond lines each bond
// has. The drawing holds this in two places: the bond lines between cells,
// and the tree links a drop makes (the only trace of a bond whose line
// Abbreviate H's took away: a hydrogen's, now written beside its partner,
// and the partner's bond to its right-hand neighbour).
#pragma once

#include <cstdint>
#include <vector>

#include "model/structure.h"

struct TBond {
  int32_t A = -1;  // atom indices, A < B
  int32_t B = -1;
  int32_t Order = 1;  // 1 single, 2 double, 3 triple
  bool operator==(const TBond&) const = default;
};

// Every bond once, in the order of the bond lines, then the tree links no
// line stands for. A line gives its bond's order; a link without a line
// (Abbreviate H's took it away) gets the order the electron counts of its
// atoms leave for it, so abbreviating changes no bond. A line without an
// atom at each end (only a damaged file has one) is left out.
std::vector<TBond> BondsOf(const TBondStructure& structure);

// The atom whose cell centre lies within reach of a bond line's end, as the
// right button finds a bond's atoms; -1 when none.
int32_t AtomAtLineEnd(const TBondStructure& structure, int32_t x, int32_t y);

// The bond lines of each atom, a double bond counting two.
std::vector<int32_t> BondLineCounts(const TBondStructure& structure,
                                    const std::vector<TBond>& bonds);

// Formal charge of each atom: its valence electrons, less the electrons it
// holds unshared, less its bond lines. Zero for a code outside the table.
std::vector<int32_t> FormalCharges(const TBondStructure& structure);
