// Where every atom of a finished structure goes in space: each centre's
// electron domains (bonded neighbours and lone pairs) point linear,
// trigonal or tetrahedral; single bonds between tetrahedral centres are
// staggered; planar systems keep the cis/trans of the drawing; the ring
// templates get their textbook shapes. Pure geometry in double precision.
#pragma once

#include <cstdint>
#include <vector>

#include "shape/directions.h"

enum class TRingShape { None, FlatHexagon, Chair, Envelope, Puckered };

// The ring a template starts with: its atoms in ring order, the last one
// bonded to the first.
struct TRing {
  TRingShape Shape = TRingShape::None;
  std::vector<int32_t> Atoms;
};

struct TGeometryInput {
  std::vector<int32_t> Element;
  std::vector<int32_t> Size;  // disc diameters; bond = (a + b) / 2
  std::vector<std::vector<int32_t>> Neighbours;
  // Bond lines of each bond (1, 2 or 3): Orders[a][k] belongs to
  // Neighbours[a][k].
  std::vector<std::vector<int32_t>> Orders;
  std::vector<int32_t> LonePairs;
  std::vector<TVec> Drawn;  // centres in the 2-D drawing
  // Whether an atom's 2-D place says where it sits (Abbreviate H's piles
  // hydrogens beside their partner, and such a place tells nothing).
  std::vector<bool> DrawnTrue;
  TRing Ring;
  int32_t Root = 0;

  int32_t Count() const { return static_cast<int32_t>(Element.size()); }
  int32_t Bond(int32_t a, int32_t b) const { return (Size[a] + Size[b]) / 2; }
};

struct TLoneDomain {
  int32_t Atom = -1;
  TVec Direction;  // unit
};

struct TGeometry {
  std::vector<TVec> Position;
  std::vector<bool> Placed;
  std::vector<int32_t> Domains;  // bonded neighbours plus lone pairs, at most 4
  std::vector<TLoneDomain> LonePairs;
};

TGeometry PlaceByDomains(const TGeometryInput& in);

// Ring atom positions of a template shape for bond length b, in ring order,
// drawn face on: the first atom at the top, going clockwise on the screen.
std::vector<TVec> RingShape(TRingShape shape, int32_t count, double b);
