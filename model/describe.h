// The structure in words, for a screen reader: what is bonded to what and
// how, the lone pairs, the charge and whether it is completed; and the
// shape the 3-D model gives it. All the texts are plain English here, in
// one place.
#pragma once

#include <string>

#include "model/structure.h"

// A formula in Hill order (carbon, hydrogen, then the others by symbol) of
// the atoms on the board, not those waiting in the supply column at
// columnX: "H2O".
std::string BoardFormula(const TBondStructure& structure, int32_t columnX);

// "Water: oxygen bonded to two hydrogens, two lone pairs on oxygen;
// completed". The name leads when known; otherwise the board's formula.
std::string DescribeStructure(const TBondStructure& structure, const std::string& name,
                              int32_t columnX);

// The shape about each atom with two or more neighbours, as the 3-D model
// lays it out by electron domains: "bent, 109.5 degrees"; with more than
// one such atom each is named: "carbon 1 tetrahedral, 109.5 degrees; ...".
std::string DescribeShape(const TBondStructure& structure);
