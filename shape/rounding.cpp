#include "shape/rounding.h"

#include <algorithm>
#include <cmath>

namespace {

double AngleOf(const TRoundingChecks::TAngle& t, const std::vector<TVec>& p) {
  return AngleBetween(p[t.B] - p[t.A], p[t.C] - p[t.A]);
}

double TorsionOf(const TRoundingChecks::TTorsion& t, const std::vector<TVec>& p) {
  return Dihedral(p[t.A], p[t.B], p[t.C], p[t.D]);
}

double AngleHarm(const TRoundingChecks::TAngle& t, const std::vector<TVec>& rounded) {
  return std::fabs(AngleOf(t, rounded) - t.Exact) / 2.0;
}

double TorsionHarm(const TRoundingChecks::TTorsion& t, const std::vector<TVec>& rounded) {
  return std::fabs(std::remainder(TorsionOf(t, rounded) - t.Exact, 360.0)) / 5.0;
}

}  // namespace

TRoundingChecks ChecksOf(const std::vector<std::vector<int32_t>>& nb,
                         const std::vector<bool>& placed, const std::vector<int32_t>& domains,
                         const std::vector<bool>& smallRing, const std::vector<TVec>& exact) {
  TRoundingChecks c;
  const int32_t n = static_cast<int32_t>(nb.size());
  for (int32_t a = 0; a < n; ++a) {
    if (!placed[a]) continue;
    for (size_t i = 0; i < nb[a].size(); ++i)
      for (size_t j = i + 1; j < nb[a].size(); ++j)
        if (placed[nb[a][i]] && placed[nb[a][j]]) {
          TRoundingChecks::TAngle t{a, nb[a][i], nb[a][j], 0.0};
          t.Exact = AngleOf(t, exact);
          c.Angles.push_back(t);
        }
    // Staggered single bonds and flat planar systems.
    if (domains[a] != 4 && domains[a] != 3) continue;
    for (int32_t b : nb[a]) {
      if (b < a || !placed[b] || domains[b] != domains[a] || (smallRing[a] && smallRing[b]))
        continue;
      for (int32_t x : nb[a])
        for (int32_t y : nb[b])
          if (x != b && y != a && x != y && placed[x] && placed[y]) {
            TRoundingChecks::TTorsion t{x, a, b, y, 0.0};
            t.Exact = TorsionOf(t, exact);
            c.Torsions.push_back(t);
          }
    }
  }
  return c;
}

double RoundingHarm(const TRoundingChecks& c, const std::vector<TVec>& rounded) {
  double worst = 0.0;
  for (const auto& t : c.Angles) worst = std::max(worst, AngleHarm(t, rounded));
  for (const auto& t : c.Torsions) worst = std::max(worst, TorsionHarm(t, rounded));
  return worst;
}

double SettlePixels(const TRoundingChecks& c, const std::vector<TVec>& exact,
                    const std::vector<bool>& placed, std::vector<TVec>& rounded, double good) {
  const size_t n = exact.size();
  // The checks each atom takes part in, and the atoms that need settling:
  // those of a check that rounding harmed beyond good.
  std::vector<std::vector<size_t>> angles(n), torsions(n);
  std::vector<bool> dirty(n, false);
  double worst = 0.0;
  for (size_t k = 0; k < c.Angles.size(); ++k) {
    const auto& t = c.Angles[k];
    const double h = AngleHarm(t, rounded);
    worst = std::max(worst, h);
    for (int32_t a : {t.A, t.B, t.C}) {
      angles[a].push_back(k);
      if (h > good) dirty[a] = true;
    }
  }
  for (size_t k = 0; k < c.Torsions.size(); ++k) {
    const auto& t = c.Torsions[k];
    const double h = TorsionHarm(t, rounded);
    worst = std::max(worst, h);
    for (int32_t a : {t.A, t.B, t.C, t.D}) {
      torsions[a].push_back(k);
      if (h > good) dirty[a] = true;
    }
  }
  if (worst <= good) return worst;
  // The worst harm first; among equals, the least harm in all.
  auto local = [&](size_t i) {
    double w = 0.0, sum = 0.0;
    for (size_t k : angles[i]) {
      const double h = AngleHarm(c.Angles[k], rounded);
      w = std::max(w, h);
      sum += h * h;
    }
    for (size_t k : torsions[i]) {
      const double h = TorsionHarm(c.Torsions[k], rounded);
      w = std::max(w, h);
      sum += h * h;
    }
    return w + 0.05 * sum;
  };
  for (int32_t pass = 0; pass < 3; ++pass) {
    bool changed = false;
    for (size_t i = 0; i < n; ++i) {
      if (!dirty[i] || !placed[i]) continue;
      const TVec keep = rounded[i];
      TVec best = keep;
      double bestHarm = local(i);
      for (int32_t corner = 0; corner < 8; ++corner) {
        rounded[i] = {corner & 1 ? std::ceil(exact[i].X) : std::floor(exact[i].X),
                      corner & 2 ? std::ceil(exact[i].Y) : std::floor(exact[i].Y),
                      corner & 4 ? std::ceil(exact[i].Z) : std::floor(exact[i].Z)};
        const double h = local(i);
        if (h < bestHarm - 1e-9) {
          bestHarm = h;
          best = rounded[i];
        }
      }
      rounded[i] = best;
      changed = changed || best.X != keep.X || best.Y != keep.Y || best.Z != keep.Z;
    }
    if (!changed) break;
  }
  return RoundingHarm(c, rounded);
}
