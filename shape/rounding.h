// Whole pixels for the exact places of a model without bending what the
// student is meant to see: rounding moves an atom by up to 0.87 pixel,
// which on a 23-pixel bond is a few degrees, so the atoms whose angles or
// dihedrals rounding harms get the pixel corner that harms them least.
#pragma once

#include <cstdint>
#include <utility>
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
  struct TLength {
    int32_t A, B;  // bonded
    double Exact;
  };
  std::vector<TAngle> Angles;
  std::vector<TTorsion> Torsions;
  std::vector<TLength> Lengths;
};

// Every angle between two bonds of a placed centre, the dihedrals about
// bonds between two centres with the same number of domains (3 or 4)
// except those inside a small ring, and every bond's length, with their
// exact values.
TRoundingChecks ChecksOf(const std::vector<std::vector<int32_t>>& neighbours,
                         const std::vector<bool>& placed, const std::vector<int32_t>& domains,
                         const std::vector<bool>& smallRing, const std::vector<TVec>& exact);

// The share of its tolerance (2 degrees of angle, 5 of dihedral, 1.5
// pixels of length) that the worst check loses at these rounded places.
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
// to it alone, and returns the worst harm. A move is judged by every check
// of the atoms moved, lengths included, so it never buys an angle with a
// stretched bond.
double SettlePixels(const TRoundingChecks& c, const std::vector<std::vector<int32_t>>& neighbours,
                    const std::vector<TVec>& exact, const std::vector<bool>& placed,
                    std::vector<TVec>& rounded, double good);

// What a lone pair's lobe must keep: its angle to each of its atom's other
// domains (a direction from the atom and the angle wanted to it), and the
// planes it lies in (their normals).
struct TLobeAim {
  std::vector<std::pair<TVec, double>> Angles;
  std::vector<TVec> Normals;
};
// How far, in degrees, the direction v misses what aim asks.
double LobeMiss(const TVec& v, const TLobeAim& aim);
// A whole-pixel point for a lone pair's lobe near exact: the one whose
// direction from its atom's pixel centre misses aim least, so the lobe
// points along its domain as a bonded neighbour would.
TVec LobePixel(const TVec& centre, const TVec& exact, const TLobeAim& aim);
