// Whole pixels for the exact places of a model without bending what the
// student is meant to see: rounding moves an atom by up to 0.87 pixel,
// which on a 23-pixel bond is a few degrees, so the atoms whose angles or
// dihedrals rounding harms get the pixel corner that harms them least.
#pragma once

#include <cstdint>
#include <vector>

#include "shape/directions.h"

struct TRoundingChecks {
  struct TAngle {
    int32_t A, B, C;  // the angle B-A-C
    double Exact;
  };
  struct TTorsion {
    int32_t A, B, C, D;
    double Exact;
  };
  std::vector<TAngle> Angles;
  std::vector<TTorsion> Torsions;
};

// Every angle between two bonds of a placed centre, and the dihedrals
// about bonds between two centres with the same number of domains (3 or 4)
// except those inside a small ring, with their exact values.
TRoundingChecks ChecksOf(const std::vector<std::vector<int32_t>>& neighbours,
                         const std::vector<bool>& placed, const std::vector<int32_t>& domains,
                         const std::vector<bool>& smallRing, const std::vector<TVec>& exact);

// The share of its tolerance (2 degrees of angle, 5 of dihedral) that the
// worst check loses at these rounded places.
double RoundingHarm(const TRoundingChecks& c, const std::vector<TVec>& rounded);

// Whole-pixel places built outwards along the bonds from the first placed
// atom: each atom's bond from the atom that reached it becomes the pixel
// vector, of the corners around the exact one, that harms the checks it
// completes least. A bond is then off by at most one rounding, not two.
void RoundAlongBonds(const TRoundingChecks& c, const std::vector<std::vector<int32_t>>& neighbours,
                     const std::vector<TVec>& exact, const std::vector<bool>& placed,
                     std::vector<TVec>& rounded);

// rounded: whole-pixel places near the exact ones. Moves to
// another corner of its pixel cube only the atoms of the checks that lose
// more than a share good of their tolerance, each with the atoms bonded
// to it alone, and returns the worst harm.
double SettlePixels(const TRoundingChecks& c, const std::vector<std::vector<int32_t>>& neighbours,
                    const std::vector<TVec>& exact, const std::vector<bool>& placed,
                    std::vector<TVec>& rounded, double good);
