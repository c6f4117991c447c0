// Vectors of model space and the directions of an atom's electron domains:
// linear, trigonal planar and tetrahedral, fitted to the domains already
// taken around the atom.
#pragma once

#include <cstdint>
#include <vector>

#include "model/vsepr.h"

// x to the right, y downwards, z away from the viewer, as the model.
struct TVec {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;

  TVec operator+(const TVec& o) const { return {X + o.X, Y + o.Y, Z + o.Z}; }
  TVec operator-(const TVec& o) const { return {X - o.X, Y - o.Y, Z - o.Z}; }
  TVec operator-() const { return {-X, -Y, -Z}; }
  TVec operator*(double s) const { return {X * s, Y * s, Z * s}; }
};

double Dot(const TVec& a, const TVec& b);
TVec Cross(const TVec& a, const TVec& b);
double Length(const TVec& v);
// v scaled to length 1; the zero vector stays zero.
TVec Unit(const TVec& v);
// A unit vector at right angles to u, as close to hint as there is; when
// hint is (nearly) along u, some other one.
TVec PerpendicularTo(const TVec& u, const TVec& hint);
// v turned about the unit axis by angle (radians), right-handed.
TVec Turn(const TVec& v, const TVec& axis, double angle);
// The angle between two vectors in degrees, 0..180.
double AngleBetween(const TVec& a, const TVec& b);
// The dihedral angle a-b-c-d in degrees, -180..180.
double Dihedral(const TVec& a, const TVec& b, const TVec& c, const TVec& d);

// The ideal angle between two domains of a centre with this many domains,
// from the VSEPR table: 180 (2), 120 (3), 109.47 (4); 0 for other counts.
double IdealAngle(int32_t domains);

// Unit directions of the domains of a centre that are still free, given
// the directions (unit vectors) already taken, for the linear, trigonal
// planar and tetrahedral arrangements (2, 3 or 4 domains):
// - nothing taken: linear along x, trigonal in the plane normal to normal,
//   tetrahedral with one domain along reference;
// - one taken (u): the others opposite (2), at 120 degrees in the plane
//   normal to normal (3), or at 109.47 degrees with the first of them on
//   the side of reference (4); the first free direction is that one;
// - two taken: the rest on the far side of their bisector, a tetrahedral
//   pair symmetric about their plane;
// - three taken: the fourth opposite their sum.
// normal and reference need not be unit vectors or exactly perpendicular.
std::vector<TVec> FreeDomains(int32_t domains, const std::vector<TVec>& taken, const TVec& normal,
                              const TVec& reference);

// v - 0.5 in single precision, rounded up: 2.6 -> 3, 2.5 -> 2, -2.5 -> -3.
int32_t RoundToPixel(double v);
