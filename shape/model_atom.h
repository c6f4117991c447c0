// One atom of the three-dimensional model, and the rounding every computed
// length of the model goes through on its way to pixels.
#pragma once

#include <cstdint>

// x to the right and y downwards as on the screen; z grows away from the
// viewer and only decides the drawing order.
class TModelAtom {
 public:
  // Places the atom at a point and rounds its pixels from it.
  void SetExact(double x, double y, double z);
  // The pixels from the exact place: halves away from zero.
  void RoundExact();
  int32_t Element = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Z = 0;
  // The exact place: turning and moving change these, and X, Y and Z are
  // them rounded to whole pixels, so the shape never drifts step by step.
  double ExactX = 0.0;
  double ExactY = 0.0;
  double ExactZ = 0.0;
  float YawRadius = 0.0f;    // from the vertical spin axis
  float PitchRadius = 0.0f;  // from the horizontal spin axis
  float Distance = 0.0f;     // from the model centre
  float YawAngle = 0.0f;
  float PitchAngle = 0.0f;
  int32_t Domains = 0;  // electron domains: neighbours plus lone pairs
  int32_t Children[4] = {-1, -1, -1, -1};
  int32_t Parent = -1;
  int32_t Placed = 0;
  // The builder atom whose place this entry holds; DepthSort moves it with
  // the coordinates while the links stay.
  int32_t Atom = -1;
};

// A lone pair's domain: a point a short way out from its atom along the
// domain's direction, turned and moved with the model.
class TLonePair : public TModelAtom {
 public:
  // Atom is the builder index of the atom that holds the pair.
};

// v - 0.5 in single precision, rounded up: 2.6 -> 3, 2.5 -> 2, -2.5 -> -3.
int32_t RoundToPixel(double v);
