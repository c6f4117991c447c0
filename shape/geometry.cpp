#include "shape/geometry.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

#include "model/records.h"
#include "model/valence.h"
#include "model/vsepr.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// The atom's placed neighbour or lone pair that a new bond from it should
// be measured against: a heavy atom before a hydrogen before a lone pair;
// for a planar centre its multiple-bond partner first.
struct TDomain {
  int32_t Atom = -1;  // -1 for a lone pair
  TVec Direction;
};

class TPlacer {
 public:
  TPlacer(const TGeometryInput& in) : In(in) {
    const int32_t n = in.Count();
    Out.Position.assign(n, {});
    Out.Placed.assign(n, false);
    Out.Domains.assign(n, 1);
    Taken.assign(n, {});
    Normal.assign(n, {});
    for (int32_t a = 0; a < n; ++a) {
      const int32_t nb = static_cast<int32_t>(in.Neighbours[a].size());
      const int32_t lp = std::clamp(in.LonePairs[a], 0, std::max(0, WidestShellPairs() - nb));
      Pairs.push_back(lp);
      Out.Domains[a] = std::max(1, nb + lp);
    }
  }

  TGeometry Run() {
    std::deque<int32_t> queue;
    if (In.Ring.Shape != TRingShape::None && !In.Ring.Atoms.empty()) {
      const auto shape = RingShape(In.Ring.Shape, static_cast<int32_t>(In.Ring.Atoms.size()),
                                   In.Bond(In.Ring.Atoms[0], In.Ring.Atoms[0]));
      for (size_t i = 0; i < In.Ring.Atoms.size(); ++i) {
        const int32_t a = In.Ring.Atoms[i];
        Out.Position[a] = shape[i];
        Out.Placed[a] = true;
        queue.push_back(a);
      }
      if (In.Ring.Shape == TRingShape::FlatHexagon)
        for (int32_t a : In.Ring.Atoms) Normal[a] = {0, 0, 1};
      // The ring bonds are domains of both ends.
      for (size_t i = 0; i < In.Ring.Atoms.size(); ++i) {
        const int32_t a = In.Ring.Atoms[i];
        for (int32_t b : In.Neighbours[a])
          if (Out.Placed[b]) Taken[a].push_back({b, Unit(Out.Position[b] - Out.Position[a])});
      }
    } else if (In.Count() > 0) {
      Out.Placed[In.Root] = true;
      queue.push_back(In.Root);
    }
    while (!queue.empty()) {
      const int32_t a = queue.front();
      queue.pop_front();
      Expand(a, queue);
    }
    return Out;
  }

 private:
  const TGeometryInput& In;
  TGeometry Out;
  std::vector<std::vector<TDomain>> Taken;  // placed domains around each atom
  std::vector<TVec> Normal;                 // plane normal of a planar system; 0 = free
  std::vector<int32_t> Pairs;
  std::vector<int32_t> From = std::vector<int32_t>(In.Count(), -1);

  bool Heavy(int32_t a) const { return a >= 0 && In.Element[a] != ELEMENT_H; }
  // The arrangement of an atom's domains: linear, trigonal planar.
  bool Linear(int32_t a) const {
    return ElectronGeometryOf(Out.Domains[a]) == TElectronGeometry::Linear;
  }
  bool Planar(int32_t a) const {
    return ElectronGeometryOf(Out.Domains[a]) == TElectronGeometry::TrigonalPlanar;
  }
  int32_t Order(int32_t a, int32_t b) const {
    for (size_t k = 0; k < In.Neighbours[a].size(); ++k)
      if (In.Neighbours[a][k] == b) return k < In.Orders[a].size() ? In.Orders[a][k] : 1;
    return 0;
  }
  // Which side of the line p-a the drawn atom x lies on: +1, -1, 0 unknown.
  int32_t DrawnSide(int32_t p, int32_t a, int32_t x) const {
    if (!In.DrawnTrue[x] || !In.DrawnTrue[a] || !In.DrawnTrue[p]) return 0;
    const TVec d = In.Drawn[a] - In.Drawn[p], e = In.Drawn[x] - In.Drawn[p];
    const double c = d.X * e.Y - d.Y * e.X;
    return c > 1e-9 ? 1 : c < -1e-9 ? -1 : 0;
  }
  // The reference domain of p for a bond to a, other than a itself.
  const TDomain* Reference(int32_t p, int32_t a) const {
    const TDomain* best = nullptr;
    int32_t bestRank = 1 << 30;
    for (const TDomain& d : Taken[p]) {
      if (d.Atom == a) continue;
      int32_t rank = d.Atom < 0 ? 3 : Heavy(d.Atom) ? 1 : 2;
      if (d.Atom >= 0 && Planar(p) && Order(p, d.Atom) > 1) rank = 0;
      if (rank < bestRank) {
        bestRank = rank;
        best = &d;
      }
    }
    return best;
  }

  void Expand(int32_t a, std::deque<int32_t>& queue) {
    std::vector<int32_t> items;  // unplaced neighbours, then -1 per lone pair
    for (int32_t b : In.Neighbours[a])
      if (!Out.Placed[b]) items.push_back(b);
    // Heavy neighbours take the first slots (anti, eclipsing or as drawn).
    std::stable_sort(items.begin(), items.end(),
                     [&](int32_t x, int32_t y) { return Heavy(x) && !Heavy(y); });
    for (int32_t k = 0; k < Pairs[a]; ++k) items.push_back(-1);
    if (items.empty()) return;

    const int32_t e = Out.Domains[a];
    const TElectronGeometry arrangement = ElectronGeometryOf(e);
    std::vector<TVec> taken;
    for (const TDomain& d : Taken[a]) taken.push_back(d.Direction);
    const int32_t p = From[a];
    TVec normal{0, 0, 1}, reference{0, -1, 0};
    const TDomain* y = p >= 0 ? Reference(p, a) : nullptr;
    const TVec u = p >= 0 ? Unit(Out.Position[p] - Out.Position[a]) : TVec{};
    if (arrangement == TElectronGeometry::TrigonalPlanar) {
      if (Length(Normal[a]) > 0)
        normal = Normal[a];
      else if (p >= 0 && y)
        normal = Cross(u, y->Direction);
      if (p >= 0) normal = PerpendicularTo(u, normal);
      Normal[a] = Unit(normal);
    } else if (arrangement == TElectronGeometry::Tetrahedral && p >= 0 && y) {
      // Staggered after a tetrahedral centre (the first slot anti to its
      // reference), eclipsing the multiple bond after a planar one.
      reference = Planar(p) ? y->Direction : -y->Direction;
    }
    std::vector<TVec> slots;
    if (e == 1 && taken.empty())
      slots = {{-1, 0, 0}};
    else
      slots = FreeDomains(e, taken, normal, reference);
    if (arrangement == TElectronGeometry::TrigonalPlanar && p >= 0 && taken.size() == 1 &&
        slots.size() == 2 && items.size() == 2)
      OrderAsDrawn(a, p, u, items, slots);

    for (size_t k = 0; k < items.size() && k < slots.size(); ++k) {
      const TVec d = Unit(slots[k]);
      const int32_t x = items[k];
      Taken[a].push_back({x, d});
      if (x < 0) {
        Out.LonePairs.push_back({a, d});
        continue;
      }
      Out.Position[x] = Out.Position[a] + d * In.Bond(a, x);
      Out.Placed[x] = true;
      From[x] = a;
      Taken[x].push_back({a, -d});
      PassNormal(a, x, d);
      queue.push_back(x);
    }
  }

  // A planar system goes on through a planar neighbour; a cumulated
  // double bond (C=C=C) turns the plane by a right angle at every linear
  // atom.
  void PassNormal(int32_t a, int32_t x, const TVec& d) {
    const bool order2 = Order(a, x) == 2;
    const bool hasNormal = Length(Normal[a]) > 0;
    if (Planar(x) && Planar(a) && hasNormal)
      Normal[x] = Normal[a];
    else if (Planar(x) && Linear(a) && order2 && hasNormal)
      Normal[x] = Normal[a];
    else if (Planar(x) && Linear(a) && order2 && From[a] < 0) {
      // A linear first atom between two double bonds (allene's middle):
      // the first end's plane is free, the other end's at right angles.
      Normal[x] = PerpendicularTo(d, {0, 0, 1});
      Normal[a] = Unit(Cross(d, Normal[x]));
    } else if (Linear(x) && order2 && hasNormal && Out.Domains[a] >= 2)
      Normal[x] = Unit(Cross(d, Normal[a]));
  }

  // Two substituents of a planar atom a bonded to a planar p: whichever is
  // drawn on the same side of the a-p line as one of p's, goes cis to it.
  void OrderAsDrawn(int32_t a, int32_t p, const TVec& u, std::vector<int32_t>& items,
                    std::vector<TVec>& slots) {
    if (!Planar(p)) return;
    auto perp = [&](const TVec& v) { return v - u * Dot(v, u); };
    for (int32_t pass = 0; pass < 2; ++pass)
      for (size_t i = 0; i < items.size(); ++i) {
        const int32_t x = items[i];
        if (x < 0 || (pass == 0 && !Heavy(x))) continue;
        for (const TDomain& yd : Taken[p]) {
          if (yd.Atom < 0 || yd.Atom == a || (pass == 0 && !Heavy(yd.Atom))) continue;
          const int32_t sx = DrawnSide(p, a, x), sy = DrawnSide(p, a, yd.Atom);
          if (sx == 0 || sy == 0) continue;
          const bool cis = sx == sy;
          // Seen along the bond, a slot on the same side as y's bond is cis.
          const bool slot0Cis = Dot(perp(slots[0]), perp(yd.Direction)) > 0;
          const size_t want = slot0Cis == cis ? 0 : 1;
          if (want != i) std::swap(slots[0], slots[1]);
          return;
        }
      }
  }
};

}  // namespace

TGeometry PlaceByDomains(const TGeometryInput& in) { return TPlacer(in).Run(); }

std::vector<TVec> RingShape(TRingShape shape, int32_t count, double b) {
  std::vector<TVec> p;
  const double pi = std::numbers::pi;
  switch (shape) {
    case TRingShape::FlatHexagon:
    case TRingShape::Chair:
      if (count != 6) break;
      for (int32_t i = 0; i < 6; ++i) {
        // A chair with every angle tetrahedral: radius r, heights +-r/sqrt(32).
        const bool chair = shape == TRingShape::Chair;
        const double r = chair ? b / std::sqrt(1.125) : b;
        const double h = chair ? (i % 2 ? 1 : -1) * r / std::sqrt(32.0) : 0.0;
        const double t = (-90.0 + 60.0 * i) * kDegree;
        p.push_back({r * std::cos(t), r * std::sin(t), h});
      }
      break;
    case TRingShape::Puckered: {
      if (count != 4) break;
      // Angles of 88 degrees: corners of a square, alternately +-h.
      const double c = std::cos(88.0 * kDegree);
      const double hr = std::sqrt(2.0 * c / (4.0 * (1.0 - c)));
      const double r = b / std::sqrt(2.0 + 4.0 * hr * hr);
      for (int32_t i = 0; i < 4; ++i) {
        const double t = (225.0 + 90.0 * i) * kDegree;
        p.push_back({r * std::cos(t), r * std::sin(t), (i % 2 ? 1 : -1) * hr * r});
      }
      break;
    }
    case TRingShape::Envelope: {
      if (count != 5) break;
      // Four atoms in a plane with 106.5 degrees at the two across from
      // the flap; the flap (the first atom) folded out until the angles
      // beside it are 104.5.
      const double beta = 106.5 * kDegree;
      const TVec p2{0.5, 0, 0}, p3{-0.5, 0, 0};
      const TVec p1{0.5 + std::cos(pi - beta), -std::sin(pi - beta), 0};
      const TVec p4{-p1.X, p1.Y, 0};
      const double r = std::sqrt(1.0 - p1.X * p1.X);
      double lo = 0, hi = 80, fold = 0;
      TVec p0;
      for (int32_t i = 0; i < 60; ++i) {
        fold = (lo + hi) / 2;
        p0 = {0, p1.Y - r * std::cos(fold * kDegree), r * std::sin(fold * kDegree)};
        if (AngleBetween(p0 - p1, p2 - p1) > 104.5)
          lo = fold;
        else
          hi = fold;
      }
      const TVec mid = (p0 + p1 + p2 + p3 + p4) * 0.2;
      for (const TVec& q : {p0, p1, p2, p3, p4}) p.push_back((q - mid) * b);
      return p;
    }
    case TRingShape::None:
      break;
  }
  if (p.empty()) return p;
  TVec mid;
  for (const TVec& q : p) mid = mid + q;
  mid = mid * (1.0 / static_cast<double>(p.size()));
  for (TVec& q : p) q = q - mid;
  return p;
}
