// The 44 placement directions of the model and the one operation that
// puts a neighbour at a bond length from a centre atom.
#pragma once

#include <cstdint>

#include "shape/model_atom.h"

constexpr int32_t kDirectionCount = 44;

// A unit vector in model space; a zero component is exactly 0.
struct TDirection {
  double Dx = 0.0;
  double Dy = 0.0;
  double Dz = 0.0;
  int32_t Opposite = 0;  // the direction from the neighbour back to the centre
};

// k = 1..44. The components come from sines and cosines of 60, 19.5, 30 and
// 54.75 degrees, evaluated once at run time.
const TDirection& Direction(int32_t k);

// Moves the neighbour to the centre plus distance in direction k and marks
// the direction on both atoms. Each coordinate is rounded as a magnitude
// before the sign is applied, so opposite placements mirror exactly.
void PlaceNeighbour(TList& centre, TList& neighbour, float distance, int32_t k);

// The direction for the next child of an atom with e electron domains
// (2, 3 or 4), from the directions already taken around it; 0 when the
// child cannot be placed.
int32_t NextChildDirection(const TList& atom, int32_t e);
