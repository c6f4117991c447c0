#include "shape/directions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

}  // namespace

int32_t RoundToPixel(double v) {
  const float f = static_cast<float>(v - 0.5);
  return static_cast<int32_t>(std::ceil(f));
}

double Dot(const TVec& a, const TVec& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

TVec Cross(const TVec& a, const TVec& b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

double Length(const TVec& v) { return std::sqrt(Dot(v, v)); }

TVec Unit(const TVec& v) {
  const double l = Length(v);
  return l > 0.0 ? v * (1.0 / l) : TVec{};
}

TVec PerpendicularTo(const TVec& u, const TVec& hint) {
  const TVec n = Unit(u);
  for (const TVec& h : {hint, TVec{0, 0, 1}, TVec{0, 1, 0}, TVec{1, 0, 0}}) {
    const TVec p = h - n * Dot(h, n);
    if (Length(p) > 1e-6 * std::max(1.0, Length(h))) return Unit(p);
  }
  return {1, 0, 0};
}

TVec Turn(const TVec& v, const TVec& axis, double angle) {
  // Rodrigues: v cos + (k x v) sin + k (k . v)(1 - cos).
  const TVec k = Unit(axis);
  const double c = std::cos(angle), s = std::sin(angle);
  return v * c + Cross(k, v) * s + k * (Dot(k, v) * (1.0 - c));
}

double AngleBetween(const TVec& a, const TVec& b) {
  const double la = Length(a), lb = Length(b);
  if (la == 0.0 || lb == 0.0) return 0.0;
  return std::acos(std::clamp(Dot(a, b) / (la * lb), -1.0, 1.0)) / kDegree;
}

double Dihedral(const TVec& a, const TVec& b, const TVec& c, const TVec& d) {
  const TVec b1 = b - a, b2 = c - b, b3 = d - c;
  const TVec n1 = Cross(b1, b2), n2 = Cross(b2, b3);
  return std::atan2(Length(b2) * Dot(b1, n2), Dot(n1, n2)) / kDegree;
}

double IdealAngle(int32_t domains) {
  const TElectronArrangement* a = ElectronArrangementOf(domains);
  return a ? a->DomainAngle : 0.0;
}

std::vector<TVec> FreeDomains(int32_t domains, const std::vector<TVec>& taken, const TVec& normal,
                              const TVec& reference) {
  std::vector<TVec> free;
  const TElectronGeometry geometry = ElectronGeometryOf(domains);
  const bool linear = geometry == TElectronGeometry::Linear;
  const bool trigonal = geometry == TElectronGeometry::TrigonalPlanar;
  const bool tetrahedral = geometry == TElectronGeometry::Tetrahedral;
  if ((!linear && !trigonal && !tetrahedral) || taken.size() >= static_cast<size_t>(domains))
    return free;
  const double tetra = kTetrahedralAngle * kDegree;
  if (taken.empty()) {
    if (linear) {
      for (const TDomainDirection& d : ElectronArrangementOf(domains)->Directions)
        free.push_back({d.X, d.Y, d.Z});
      return free;
    }
    if (trigonal) {
      const TVec n = Unit(Length(normal) > 0 ? normal : TVec{0, 0, 1});
      const TVec first = PerpendicularTo(n, reference);
      return {first, Turn(first, n, 2 * std::numbers::pi / 3),
              Turn(first, n, -2 * std::numbers::pi / 3)};
    }
    // A tetrahedron with one vertex along the reference.
    const TVec first = Unit(Length(reference) > 0 ? reference : TVec{0, -1, 0});
    const TVec side = PerpendicularTo(first, normal);
    free.push_back(first);
    const TVec second = Turn(first, Cross(first, side), tetra);
    for (int32_t k = 0; k < 3; ++k)
      free.push_back(Turn(second, first, k * 2 * std::numbers::pi / 3));
    return free;
  }
  if (taken.size() == 1) {
    const TVec u = Unit(taken[0]);
    if (linear) return {-u};
    if (trigonal) {
      const TVec n = PerpendicularTo(u, normal);
      return {Turn(u, n, 2 * std::numbers::pi / 3), Turn(u, n, -2 * std::numbers::pi / 3)};
    }
    // First of the three on the side of the reference, the others 120
    // degrees about u from it.
    const TVec r = PerpendicularTo(u, reference);
    const TVec first = u * std::cos(tetra) + r * std::sin(tetra);
    for (int32_t k = 0; k < 3; ++k) free.push_back(Turn(first, u, k * 2 * std::numbers::pi / 3));
    return free;
  }
  TVec sum;
  for (const TVec& t : taken) sum = sum + Unit(t);
  const TVec back = Length(sum) > 1e-9 ? Unit(-sum) : PerpendicularTo(taken[0], normal);
  if (taken.size() == 2 && tetrahedral) {
    // The pair 109.47 degrees apart, symmetric about the taken bonds' plane.
    const TVec across = Length(Cross(taken[0], taken[1])) > 1e-9 ? Unit(Cross(taken[0], taken[1]))
                                                                 : PerpendicularTo(back, normal);
    const double half = tetra / 2;
    return {back * std::cos(half) + across * std::sin(half),
            back * std::cos(half) - across * std::sin(half)};
  }
  return {back};
}
