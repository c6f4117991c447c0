// Turning the model as a whole: rotation matrices, and the rotation that
// lays a model over its 2-D drawing as well as a rigid turn can.
#pragma once

#include <vector>

#include "shape/directions.h"

struct TRotation {
  double M[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

  TVec Apply(const TVec& v) const;
  // This rotation followed by next.
  TRotation Then(const TRotation& next) const;
  static TRotation About(const TVec& axis, double angle);
};

// The proper rotation R that brings the model points (about their
// centroid) closest to the drawn ones (about theirs), by least squares.
TRotation FitToDrawing(const std::vector<TVec>& model, const std::vector<TVec>& drawn);

// For model points that lie in one plane: the rotation that turns that
// plane to face the viewer and then, about the line of sight, lays the
// points best over the drawn ones (either face may come to the front).
// A least-squares fit would tip a flat molecule whose drawn angles are
// narrower than its true ones out of the screen instead. False when the
// points are not flat.
bool FitFlatToDrawing(const std::vector<TVec>& model, const std::vector<TVec>& drawn,
                      TRotation& fit);
