#include "shape/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/vsepr.h"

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
  double d = std::fabs(TorsionOf(t, rounded) - t.Exact);
  if (d > 180.0) d = 360.0 - d;
  return d / 5.0;
}

double LengthHarm(const TRoundingChecks::TLength& t, const std::vector<TVec>& rounded) {
  return std::fabs(Length(rounded[t.B] - rounded[t.A]) - t.Exact) / 1.5;
}

double Cost(double harm) {
  return harm * harm + (harm > 0.5 ? 100.0 * (harm - 0.5) * (harm - 0.5) : 0.0);
}

TVec Rounded(const TVec& v) {
  return {static_cast<double>(RoundToPixel(v.X)), static_cast<double>(RoundToPixel(v.Y)),
          static_cast<double>(RoundToPixel(v.Z))};
}

}  // namespace

void RoundAlongBonds(const TRoundingChecks& c, const std::vector<std::vector<int32_t>>& nb,
                     const std::vector<TVec>& exact, const std::vector<bool>& placed,
                     std::vector<TVec>& rounded) {
  const size_t n = exact.size();
  // Breadth first from each part's first atom: the order atoms get their
  // pixels in, and the atom each is reached from.
  std::vector<int32_t> rank(n, -1), from(n, -1), order;
  for (size_t start = 0; start < n; ++start) {
    if (!placed[start] || rank[start] >= 0) continue;
    rank[start] = static_cast<int32_t>(order.size());
    order.push_back(static_cast<int32_t>(start));
    for (size_t next = order.size() - 1; next < order.size(); ++next) {
      const int32_t a = order[next];
      for (int32_t b : nb[a])
        if (placed[b] && rank[b] < 0) {
          rank[b] = static_cast<int32_t>(order.size());
          from[b] = a;
          order.push_back(b);
        }
    }
  }
  // Each check is judged when its last atom gets its pixel.
  std::vector<std::vector<size_t>> angles(n), torsions(n), lengths(n);
  auto last = [&](std::initializer_list<int32_t> atoms) {
    int32_t l = atoms.begin()[0];
    for (int32_t a : atoms)
      if (rank[a] > rank[l]) l = a;
    return l;
  };
  for (size_t k = 0; k < c.Angles.size(); ++k) {
    const auto& t = c.Angles[k];
    angles[last({t.A, t.B, t.C})].push_back(k);
  }
  for (size_t k = 0; k < c.Torsions.size(); ++k) {
    const auto& t = c.Torsions[k];
    torsions[last({t.A, t.B, t.C, t.D})].push_back(k);
  }
  for (size_t k = 0; k < c.Lengths.size(); ++k) {
    const auto& t = c.Lengths[k];
    lengths[last({t.A, t.B})].push_back(k);
  }
  for (int32_t x : order) {
    const int32_t p = from[x];
    if (p < 0) {
      rounded[x] = Rounded(exact[x]);
      continue;
    }
    // A component a hair from whole (a flat model's depth after its turn)
    // is whole.
    auto snap = [](double v) { return std::fabs(v - std::round(v)) < 1e-6 ? std::round(v) : v; };
    const TVec e = exact[x] - exact[p];
    const TVec d{snap(e.X), snap(e.Y), snap(e.Z)};
    TVec best;
    double bestCost = -1.0;
    for (int32_t corner = 0; corner < 8; ++corner) {
      const TVec v{corner & 1 ? std::ceil(d.X) : std::floor(d.X),
                   corner & 2 ? std::ceil(d.Y) : std::floor(d.Y),
                   corner & 4 ? std::ceil(d.Z) : std::floor(d.Z)};
      if ((corner & 1 && v.X == std::floor(d.X)) || (corner & 2 && v.Y == std::floor(d.Y)) ||
          (corner & 4 && v.Z == std::floor(d.Z)))
        continue;  // a whole coordinate has one pixel only
      rounded[x] = rounded[p] + v;
      double cost = 0.0;
      for (size_t k : angles[x]) cost += Cost(AngleHarm(c.Angles[k], rounded));
      for (size_t k : torsions[x]) cost += Cost(TorsionHarm(c.Torsions[k], rounded));
      for (size_t k : lengths[x]) cost += Cost(LengthHarm(c.Lengths[k], rounded));
      // Among equals, the bond nearest its length.
      cost += 1e-3 * std::fabs(Length(v) - Length(d));
      if (bestCost < 0.0 || cost < bestCost) {
        bestCost = cost;
        best = rounded[x];
      }
    }
    rounded[x] = best;
  }
}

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
    for (int32_t b : nb[a])
      if (b > a && placed[b]) c.Lengths.push_back({a, b, Length(exact[b] - exact[a])});
    // Staggered single bonds and flat planar systems.
    const TElectronGeometry arrangement = ElectronGeometryOf(domains[a]);
    if (arrangement != TElectronGeometry::Tetrahedral &&
        arrangement != TElectronGeometry::TrigonalPlanar)
      continue;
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
  for (const auto& t : c.Lengths) worst = std::max(worst, LengthHarm(t, rounded));
  return worst;
}

double SettlePixels(const TRoundingChecks& c, const std::vector<std::vector<int32_t>>& neighbours,
                    const std::vector<TVec>& exact, const std::vector<bool>& placed,
                    std::vector<TVec>& rounded, double good) {
  const size_t n = exact.size();
  // The checks each atom takes part in, and the atoms that need settling:
  // those of a check that rounding harmed beyond good.
  std::vector<std::vector<size_t>> angles(n), torsions(n), lengths(n);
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
  for (size_t k = 0; k < c.Lengths.size(); ++k) {
    const auto& t = c.Lengths[k];
    const double h = LengthHarm(t, rounded);
    worst = std::max(worst, h);
    for (int32_t a : {t.A, t.B}) {
      lengths[a].push_back(k);
      if (h > good) dirty[a] = true;
    }
  }
  if (worst <= good) return worst;
  const std::vector<TVec> before = rounded;
  // Harm near the tolerance costs far more than a little harm spread
  // over many checks; the sum over the moved atoms' checks is all that a
  // move changes.
  // The checks a group takes part in, each once.
  std::vector<size_t> groupAngles, groupTorsions, groupLengths;
  auto gather = [&](const std::vector<int32_t>& group) {
    groupAngles.clear();
    groupTorsions.clear();
    groupLengths.clear();
    for (int32_t i : group) {
      groupAngles.insert(groupAngles.end(), angles[i].begin(), angles[i].end());
      groupTorsions.insert(groupTorsions.end(), torsions[i].begin(), torsions[i].end());
      groupLengths.insert(groupLengths.end(), lengths[i].begin(), lengths[i].end());
    }
    for (auto* list : {&groupAngles, &groupTorsions, &groupLengths}) {
      std::sort(list->begin(), list->end());
      list->erase(std::unique(list->begin(), list->end()), list->end());
    }
  };
  auto local = [&]() {
    double sum = 0.0;
    for (size_t k : groupAngles) sum += Cost(AngleHarm(c.Angles[k], rounded));
    for (size_t k : groupTorsions) sum += Cost(TorsionHarm(c.Torsions[k], rounded));
    for (size_t k : groupLengths) sum += Cost(LengthHarm(c.Lengths[k], rounded));
    return sum;
  };
  // An atom moves with the atoms bonded to it alone (its hydrogens), so
  // the short bonds to them keep their angles while it settles.
  std::vector<int32_t> group;
  std::vector<TVec> keep;
  for (int32_t pass = 0; pass < 4; ++pass) {
    bool changed = false;
    for (size_t i = 0; i < n; ++i) {
      if (!dirty[i] || !placed[i]) continue;
      group.assign(1, static_cast<int32_t>(i));
      for (int32_t j : neighbours[i])
        if (placed[j] && neighbours[j].size() == 1) group.push_back(j);
      keep.clear();
      for (int32_t j : group) keep.push_back(rounded[j]);
      gather(group);
      double bestCost = local();
      TVec bestShift;
      // One pixel along one axis at a time: the places were built along
      // the bonds and need not be the rounded exact ones.
      static const TVec kSteps[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                     {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
      for (const TVec& shift : kSteps) {
        for (size_t g = 0; g < group.size(); ++g) rounded[group[g]] = keep[g] + shift;
        const double h = local();
        if (h < bestCost - 1e-9) {
          bestCost = h;
          bestShift = shift;
        }
      }
      for (size_t g = 0; g < group.size(); ++g) rounded[group[g]] = keep[g] + bestShift;
      changed = changed || bestShift.X != 0 || bestShift.Y != 0 || bestShift.Z != 0;
    }
    if (!changed) break;
  }
  // The sum may have bought a smaller total with a worse single check.
  const double after = RoundingHarm(c, rounded);
  if (after <= worst) return after;
  rounded = before;
  return worst;
}

double LobeMiss(const TVec& v, const TLobeAim& aim) {
  double miss = 0.0;
  for (const auto& [w, want] : aim.Angles)
    miss = std::max(miss, std::fabs(AngleBetween(v, w) - want));
  for (const TVec& normal : aim.Normals)
    miss = std::max(miss, std::fabs(90.0 - AngleBetween(v, normal)));
  return miss;
}

TVec LobePixel(const TVec& centre, const TVec& exact, const TLobeAim& aim) {
  // The lobe stands some twenty pixels out, where a pixel is three
  // degrees: of the points a few pixels about the exact one, the nearest
  // that misses by a degree at most, or else the one that misses least.
  constexpr int32_t kReach = 3;
  constexpr double kClose = 1.0;
  const TVec start = Rounded(exact);
  TVec best = start;
  double bestMiss = 0.0, bestDistance = 0.0;
  bool first = true;
  for (int32_t dx = -kReach; dx <= kReach; ++dx)
    for (int32_t dy = -kReach; dy <= kReach; ++dy)
      for (int32_t dz = -kReach; dz <= kReach; ++dz) {
        const TVec p =
            start + TVec{static_cast<double>(dx), static_cast<double>(dy), static_cast<double>(dz)};
        const double miss = std::max(LobeMiss(p - centre, aim), kClose);
        const double distance = Length(p - exact);
        if (first || miss < bestMiss - 1e-9 ||
            (miss < bestMiss + 1e-9 && distance < bestDistance)) {
          first = false;
          best = p;
          bestMiss = miss;
          bestDistance = distance;
        }
      }
  return best;
}
