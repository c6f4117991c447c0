#include "shape/shape_model.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "model/vsepr.h"
#include "shape/directions.h"
#include "shape/geometry.h"
#include "shape/orientation.h"
#include "shape/rounding.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The angle about a spin axis of a place at offset d from the centre along
// the axis' circle and depth dz, in 0..2 pi. It grows the way Left (or Up)
// turns: d = radius cos(angle), dz = -radius sin(angle); a place on the
// axis gets the angle of its side.
float SpinAngle(double d, double dz) {
  if (d == 0) return static_cast<float>(dz <= 0 ? kPi / 2 : 3 * kPi / 2);
  double angle = std::atan2(-dz, d);
  if (angle < 0) angle += 2 * kPi;
  return static_cast<float>(angle);
}

// A pixel coordinate of an exact one: halves away from zero, and a place
// beyond the pixel range (only a damaged file gives one) held at its end.
int32_t PixelOf(double v) {
  if (!std::isfinite(v)) return 0;
  constexpr double kEnd = 2147483520.0;
  return static_cast<int32_t>(std::round(std::clamp(v, -kEnd, kEnd)));
}

// The ring template cells, relative to the anchor (300, 150) of the builder.
constexpr int32_t kSixRing[6][2] = {{0, 0}, {30, 30}, {30, 60}, {0, 90}, {-30, 60}, {-30, 30}};
constexpr int32_t kFiveRing[5][2] = {{0, 0}, {30, 30}, {30, 60}, {-30, 60}, {-30, 30}};
constexpr int32_t kFourRing[4][2] = {{0, 0}, {30, 0}, {30, 30}, {0, 30}};

// How far a lone pair's point lies from its atom's centre, in diameters.
constexpr double kLonePairReach = 0.75;

}  // namespace

void TModelAtom::SetExact(double x, double y, double z) {
  ExactX = x;
  ExactY = y;
  ExactZ = z;
  RoundExact();
}

void TModelAtom::RoundExact() {
  X = PixelOf(ExactX);
  Y = PixelOf(ExactY);
  Z = PixelOf(ExactZ);
}

TShapeModel::TShapeModel(uint32_t seed) : Random(seed) {}

int32_t TShapeModel::SizeOf(int32_t element) const {
  return IsElement(element) ? AtomSize[element] : 0;
}

int32_t TShapeModel::BondLength(const TModelAtom& a, const TModelAtom& b) const {
  return (SizeOf(a.Element) + SizeOf(b.Element)) / 2;
}

// ---------------------------------------------------------------- construction

void TShapeModel::BuildModel(const TBondStructure& structure, int32_t left, int32_t top,
                             int32_t right, int32_t bottom) {
  Build(structure.Atoms().Owned(), BondsOf(structure), left, top, right, bottom);
}

void TShapeModel::BuildModel(const TIArray<TAtom>& atoms, int32_t left, int32_t top, int32_t right,
                             int32_t bottom) {
  // The tree links alone: every bond single.
  std::vector<TBond> bonds;
  const int32_t n = static_cast<int32_t>(atoms.size());
  for (int32_t i = 0; i < n; ++i)
    for (int32_t c : atoms[i]->Children)
      if (c >= 0 && c < n && c != i) bonds.push_back({std::min(i, c), std::max(i, c), 1});
  Build(atoms, bonds, left, top, right, bottom);
}

void TShapeModel::Build(const TIArray<TAtom>& atoms, const std::vector<TBond>& bonds, int32_t left,
                        int32_t top, int32_t right, int32_t bottom) {
  BuildRect = {left, top, right, bottom};
  YawTurns = 0.0f;
  PitchTurns = 0.0f;
  Model.clear();
  AtomCopies.clear();
  LonePairs.clear();
  Angles.clear();
  SpinSteps = 1;
  StepsPerDirection = 10;
  LastSpinYaw = 1;
  Animating = 0;
  TransformsEnabled = 1;
  RealGeometry = 0;
  MeasuredGeometry = 0;

  for (const auto& a : atoms) AtomCopies.push_back(std::make_unique<TAtom>(*a));

  // A link outside the list (only a damaged file has one) counts as none.
  const int32_t n = static_cast<int32_t>(AtomCopies.size());
  auto link = [n](int32_t i) { return i >= 0 && i < n ? i : -1; };
  for (int32_t i = 0; i < n; ++i) {
    const TAtom& c = *AtomCopies[i];
    auto m = std::make_unique<TModelAtom>();
    m->Element = c.Element;
    const int32_t half = SizeOf(c.Element) / 2;
    m->SetExact(static_cast<double>(c.X) + half, static_cast<double>(c.Y) + half, 0.0);
    m->Parent = link(c.Parent);
    for (int s = 0; s < 4; ++s) m->Children[s] = link(c.Children[s]);
    m->Domains = c.BondCount == 1 ? 1 : c.BondCount + c.FreeElectrons / 2;
    m->Atom = i;
    Model.push_back(std::move(m));
  }
  Place(bonds, right, bottom);
  ComputeExtent();
  for (auto& m : Model) ComputeSpin(*m);
  for (auto& p : LonePairs) ComputeSpin(*p);
}

void TShapeModel::Place(const std::vector<TBond>& bonds, int32_t right, int32_t bottom) {
  const int32_t n = static_cast<int32_t>(Model.size());
  Neighbours.assign(n, {});
  std::vector<std::vector<int32_t>> orders(n);
  auto bond = [&](int32_t a, int32_t b, int32_t order) {
    if (a < 0 || b < 0 || a >= n || b >= n || a == b) return;
    if (std::find(Neighbours[a].begin(), Neighbours[a].end(), b) != Neighbours[a].end()) return;
    if (Neighbours[a].size() >= 4 || Neighbours[b].size() >= 4) return;
    Neighbours[a].push_back(b);
    Neighbours[b].push_back(a);
    orders[a].push_back(order);
    orders[b].push_back(order);
  };
  for (const TBond& b : bonds) bond(b.A, b.B, std::clamp(b.Order, 1, 3));

  TGeometryInput in;
  // The ring a template started with; its closing bond may be a line only.
  const int32_t ringSize = SixRingTest() ? 6 : FiveRingTest() ? 5 : FourRingTest() ? 4 : 0;
  if (ringSize) {
    for (int32_t i = 0; i < ringSize; ++i) in.Ring.Atoms.push_back(i);
    bond(ringSize - 1, 0, 1);
  }
  for (int32_t i = 0; i < n; ++i) {
    const TAtom& c = *AtomCopies[i];
    in.Element.push_back(c.Element);
    in.Size.push_back(SizeOf(c.Element));
    in.LonePairs.push_back(std::max(0, c.FreeElectrons / 2));
    in.Drawn.push_back({c.X + 10.0, c.Y + 10.0, 0.0});
  }
  in.Neighbours = Neighbours;
  Orders = orders;
  in.Orders = std::move(orders);
  for (int32_t i = 0; i < n; ++i) {
    bool trueToLife = Neighbours[i].size() != 1;
    if (!trueToLife) {
      // Beside its partner on the 30-pixel lattice, as a drop leaves it.
      const TAtom &a = *AtomCopies[i], &b = *AtomCopies[Neighbours[i][0]];
      const int64_t dx = std::abs(static_cast<int64_t>(a.X) - b.X),
                    dy = std::abs(static_cast<int64_t>(a.Y) - b.Y);
      trueToLife = (dx == 30 && dy == 0) || (dx == 0 && dy == 30);
    }
    in.DrawnTrue.push_back(trueToLife);
  }
  if (ringSize == 6)
    in.Ring.Shape =
        Neighbours[0].size() + in.LonePairs[0] == 3 ? TRingShape::FlatHexagon : TRingShape::Chair;
  else if (ringSize == 5)
    in.Ring.Shape = TRingShape::Envelope;
  else if (ringSize == 4)
    in.Ring.Shape = TRingShape::Puckered;
  in.Root = 0;
  for (int32_t i = 0; i < n; ++i)
    if (Model[i]->Parent == -1) {
      in.Root = i;
      break;
    }
  if (n == 0) return;
  const TGeometry g = PlaceByDomains(in);

  // Face the viewer as drawn: the turn that lays the placed atoms best over
  // their drawing (heavy atoms when there are enough of them).
  std::vector<int32_t> fit;
  for (int32_t i = 0; i < n; ++i)
    if (g.Placed[i] && in.DrawnTrue[i] && in.Element[i] != ELEMENT_H) fit.push_back(i);
  if (fit.size() < 3) {
    fit.clear();
    for (int32_t i = 0; i < n; ++i)
      if (g.Placed[i] && in.DrawnTrue[i]) fit.push_back(i);
  }
  std::vector<TVec> from, to;
  for (int32_t i : fit) {
    from.push_back(g.Position[i]);
    to.push_back(in.Drawn[i]);
  }
  TRotation base;
  if (!FitFlatToDrawing(from, to, base)) base = FitToDrawing(from, to);
  // A puckered ring seen face on looks flat: tip it towards the viewer.
  if (in.Ring.Shape == TRingShape::Chair || in.Ring.Shape == TRingShape::Envelope ||
      in.Ring.Shape == TRingShape::Puckered)
    base = base.Then(TRotation::About({1, 0, 0}, -25.0 * std::numbers::pi / 180.0));

  std::vector<bool> smallRing(n, false);
  if (ringSize && ringSize < 6)
    for (int32_t a : in.Ring.Atoms) smallRing[a] = true;
  const TRoundingChecks checks = ChecksOf(Neighbours, g.Placed, g.Domains, smallRing, g.Position);

  // Rounding to whole pixels bends short bonds by up to a few degrees. The
  // pixels are laid out along the bonds, each bond choosing its best
  // pixel vector; that almost always keeps every angle at the drawing's
  // own turn, and otherwise the atoms it harms are settled one pixel at a
  // time, and small turns of the whole model tried last.
  constexpr double kEnough = 0.75;  // 1.5 degrees of angle, 3.75 of dihedral
  TRotation chosen = base;
  std::vector<TVec> exact(n), rounded(n);
  auto attempt = [&](const TRotation& r, std::vector<TVec>& e, std::vector<TVec>& p) {
    TVec lo{1e18, 1e18, 1e18}, hi{-1e18, -1e18, -1e18};
    for (int32_t i = 0; i < n; ++i) {
      if (!g.Placed[i]) continue;
      e[i] = r.Apply(g.Position[i]);
      lo = {std::min(lo.X, e[i].X), std::min(lo.Y, e[i].Y), std::min(lo.Z, e[i].Z)};
      hi = {std::max(hi.X, e[i].X), std::max(hi.Y, e[i].Y), std::max(hi.Z, e[i].Z)};
    }
    const TVec mid = (lo + hi) * 0.5;
    for (int32_t i = 0; i < n; ++i)
      if (g.Placed[i]) e[i] = e[i] - mid;
    RoundAlongBonds(checks, Neighbours, e, g.Placed, p);
    return SettlePixels(checks, Neighbours, e, g.Placed, p, kEnough);
  };
  double harm = attempt(base, exact, rounded);
  std::minstd_rand tries(12345);
  std::uniform_real_distribution<double> small(-6.0, 6.0);
  std::vector<TVec> e2(n), p2(n);
  for (int32_t k = 0; k < 24 && harm > kEnough; ++k) {
    const double d = std::numbers::pi / 180.0;
    const TRotation r = base.Then(TRotation::About({1, 0, 0}, small(tries) * d))
                            .Then(TRotation::About({0, 1, 0}, small(tries) * d))
                            .Then(TRotation::About({0, 0, 1}, small(tries) * d));
    const double h = attempt(r, e2, p2);
    if (h < harm) {
      harm = h;
      chosen = r;
      std::swap(exact, e2);
      std::swap(rounded, p2);
    }
  }
  // Laid out along the bonds, the pixels may have drifted from the exact
  // centre: shift them back by whole pixels, which bends nothing.
  TVec lo{1e18, 1e18, 1e18}, hi{-1e18, -1e18, -1e18}, elo = lo, ehi = hi;
  for (int32_t i = 0; i < n; ++i)
    if (g.Placed[i]) {
      const TVec& r = rounded[i];
      const TVec& e = exact[i];
      lo = {std::min(lo.X, r.X), std::min(lo.Y, r.Y), std::min(lo.Z, r.Z)};
      hi = {std::max(hi.X, r.X), std::max(hi.Y, r.Y), std::max(hi.Z, r.Z)};
      elo = {std::min(elo.X, e.X), std::min(elo.Y, e.Y), std::min(elo.Z, e.Z)};
      ehi = {std::max(ehi.X, e.X), std::max(ehi.Y, e.Y), std::max(ehi.Z, e.Z)};
    }
  const TVec drift = (lo + hi - elo - ehi) * 0.5;
  const TVec shift{std::round(drift.X), std::round(drift.Y), std::round(drift.Z)};
  const int32_t cx = right / 2, cy = bottom / 3;
  for (int32_t i = 0; i < n; ++i) {
    if (!g.Placed[i]) continue;
    TModelAtom& m = *Model[i];
    rounded[i] = rounded[i] - shift;
    m.SetExact(cx + rounded[i].X, cy + rounded[i].Y, rounded[i].Z);
    m.Placed = 1;
    m.Domains = g.Domains[i];
  }
  for (int32_t a = 0; a < n; ++a) {
    const auto& nb = Neighbours[a];
    for (size_t i = 0; i < nb.size(); ++i)
      for (size_t j = i + 1; j < nb.size(); ++j)
        if (g.Placed[a] && g.Placed[nb[i]] && g.Placed[nb[j]])
          Angles.push_back(
              {a, nb[i], nb[j],
               AngleBetween(g.Position[nb[i]] - g.Position[a], g.Position[nb[j]] - g.Position[a])});
  }
  // Each lobe's pixel is chosen as a bond's is: its direction from its
  // atom's pixel keeps the domain's angles to the bonds as drawn and to
  // the lobes before it, and a trigonal atom's lobes stay in its plane.
  std::vector<std::vector<std::pair<TVec, TVec>>> lobes(n);  // exact direction, pixel offset
  for (const TLoneDomain& l : g.LonePairs) {
    const int32_t a = l.Atom;
    const TVec d = chosen.Apply(l.Direction);
    const double reach = kLonePairReach * SizeOf(in.Element[a]);
    TLobeAim aim;
    for (int32_t x : Neighbours[a])
      if (g.Placed[x])
        aim.Angles.push_back(
            {rounded[x] - rounded[a], AngleBetween(l.Direction, g.Position[x] - g.Position[a])});
    for (const auto& [direction, offset] : lobes[a])
      aim.Angles.push_back({offset, AngleBetween(l.Direction, direction)});
    if (ElectronGeometryOf(g.Domains[a]) == TElectronGeometry::TrigonalPlanar) {
      // The plane the lobe lies in: of its atom's two bonds, or the one
      // that holds its one bond and lies best through the bonds of the
      // neighbour (rounding leaves them a degree or two out of one plane).
      std::vector<int32_t> bonded;
      for (int32_t x : Neighbours[a])
        if (g.Placed[x]) bonded.push_back(x);
      TVec exactNormal, normal;
      auto add = [&](int32_t p, int32_t q, int32_t r, int32_t t) {
        const TVec e = Unit(Cross(g.Position[q] - g.Position[p], g.Position[t] - g.Position[r]));
        const TVec v = Unit(Cross(rounded[q] - rounded[p], rounded[t] - rounded[r]));
        const double sign = Dot(e, exactNormal) < 0 ? -1.0 : 1.0;
        exactNormal = exactNormal + e * sign;
        normal = normal + v * (Dot(v, chosen.Apply(e)) < 0 ? -sign : sign);
      };
      if (bonded.size() >= 2)
        add(a, bonded[0], a, bonded[1]);
      else if (bonded.size() == 1)
        for (int32_t y : Neighbours[bonded[0]])
          if (y != a && g.Placed[y]) add(a, bonded[0], bonded[0], y);
      if (Length(exactNormal) > 1e-6 && Length(normal) > 1e-6 &&
          std::fabs(90.0 - AngleBetween(l.Direction, exactNormal)) < 1e-3)
        aim.Normals.push_back(normal);
    }
    const TVec at = LobePixel(rounded[a], rounded[a] + d * reach, aim);
    lobes[a].push_back({l.Direction, at - rounded[a]});
    auto p = std::make_unique<TLonePair>();
    p->Element = in.Element[a];
    p->Atom = a;
    p->SetExact(cx + at.X, cy + at.Y, at.Z);
    p->Placed = 1;
    LonePairs.push_back(std::move(p));
  }
}

const std::vector<int32_t>& TShapeModel::NeighboursOf(int32_t atom) const {
  static const std::vector<int32_t> kNone;
  return atom >= 0 && atom < static_cast<int32_t>(Neighbours.size()) ? Neighbours[atom] : kNone;
}

int32_t TShapeModel::BondOrder(int32_t a, int32_t b) const {
  if (a < 0 || a >= static_cast<int32_t>(Neighbours.size()) ||
      a >= static_cast<int32_t>(Orders.size()))
    return 0;
  const std::vector<int32_t>& n = Neighbours[a];
  for (size_t i = 0; i < n.size() && i < Orders[a].size(); ++i)
    if (n[i] == b) return Orders[a][i];
  return 0;
}

std::vector<TBond> TShapeModel::Bonds() const {
  std::vector<TBond> bonds;
  for (size_t a = 0; a < Neighbours.size() && a < Orders.size(); ++a)
    for (size_t i = 0; i < Neighbours[a].size() && i < Orders[a].size(); ++i)
      if (Neighbours[a][i] > static_cast<int32_t>(a)) {
        TBond b;
        b.A = static_cast<int32_t>(a);
        b.B = Neighbours[a][i];
        b.Order = Orders[a][i];
        bonds.push_back(b);
      }
  return bonds;
}

void TShapeModel::KeepBondOrders(const std::vector<TBond>& bonds) {
  for (const TBond& b : bonds)
    for (auto [from, to] : {std::pair{b.A, b.B}, std::pair{b.B, b.A}}) {
      if (from < 0 || from >= static_cast<int32_t>(Neighbours.size()) ||
          from >= static_cast<int32_t>(Orders.size()))
        continue;
      for (size_t i = 0; i < Neighbours[from].size() && i < Orders[from].size(); ++i)
        if (Neighbours[from][i] == to) Orders[from][i] = b.Order;
    }
}

const TModelAtom* TShapeModel::EntryOf(int32_t atom) const {
  for (const auto& m : Model)
    if (m->Atom == atom) return m.get();
  return nullptr;
}

bool TShapeModel::PlaceAt(const std::vector<TVec>& positions) {
  const size_t n = Model.size();
  if (positions.size() != n) return false;
  std::vector<TVec> before(n);
  for (size_t i = 0; i < n; ++i) before[i] = {Model[i]->ExactX, Model[i]->ExactY, Model[i]->ExactZ};
  for (size_t i = 0; i < n; ++i) Model[i]->SetExact(positions[i].X, positions[i].Y, positions[i].Z);
  // The angles the student reads are those of the new places.
  for (TBondAngle& a : Angles) {
    const size_t c = a.Centre, p = a.First, q = a.Second;
    if (c < n && p < n && q < n)
      a.Degrees = AngleBetween(positions[p] - positions[c], positions[q] - positions[c]);
  }
  // A lobe keeps its place among its atom's bonds: it turns with the best
  // fit of the atoms within two bonds of it, from the old places to the
  // new.
  for (auto& lobe : LonePairs) {
    const size_t a = lobe->Atom;
    if (a >= n) continue;
    std::vector<int32_t> near{static_cast<int32_t>(a)};
    auto add = [&](int32_t x) {
      if (x >= 0 && static_cast<size_t>(x) < n &&
          std::find(near.begin(), near.end(), x) == near.end())
        near.push_back(x);
    };
    for (int32_t x : NeighboursOf(lobe->Atom)) {
      add(x);
      for (int32_t y : NeighboursOf(x)) add(y);
    }
    std::vector<TVec> from, to;
    for (int32_t x : near) {
      from.push_back(before[x]);
      to.push_back(positions[x]);
    }
    const TRotation turn = FitToDrawing(from, to);
    const TVec offset = TVec{lobe->ExactX, lobe->ExactY, lobe->ExactZ} - before[a];
    const TVec at = positions[a] + turn.Apply(offset);
    lobe->SetExact(at.X, at.Y, at.Z);
  }
  ComputeExtent();
  for (auto& m : Model) ComputeSpin(*m);
  for (auto& p : LonePairs) ComputeSpin(*p);
  return true;
}

// A ring layout fits only a structure whose first atoms stand on the
// template's cells, every one of them in both coordinates.
bool TShapeModel::RingAt(const int32_t (*cells)[2], size_t count) const {
  if (AtomCopies.size() < count) return false;
  const int32_t ax = BuildRect.Left + kRingAnchorX;
  const int32_t ay = BuildRect.Top + kRingAnchorY;
  for (size_t i = 0; i < count; ++i)
    if (AtomCopies[i]->X != ax + cells[i][0] || AtomCopies[i]->Y != ay + cells[i][1]) return false;
  return true;
}

bool TShapeModel::SixRingTest() const { return RingAt(kSixRing, 6); }
bool TShapeModel::FiveRingTest() const { return RingAt(kFiveRing, 5); }
bool TShapeModel::FourRingTest() const { return RingAt(kFourRing, 4); }

void TShapeModel::ComputeExtent() {
  if (Model.empty()) {
    MaxX = MinX = MaxY = MinY = MaxZ = MinZ = 0;
  } else {
    MaxX = MinX = Model[0]->X;
    MaxY = MinY = Model[0]->Y;
    MaxZ = MinZ = Model[0]->Z;
    for (const auto& m : Model) {
      MaxX = std::max(MaxX, m->X);
      MinX = std::min(MinX, m->X);
      MaxY = std::max(MaxY, m->Y);
      MinY = std::min(MinY, m->Y);
      MaxZ = std::max(MaxZ, m->Z);
      MinZ = std::min(MinZ, m->Z);
    }
  }
  // The whole difference goes on each side of the narrower extent.
  const int32_t dx = MaxX - MinX;
  const int32_t dy = MaxY - MinY;
  if (dx > dy) {
    MaxY += dx - dy;
    MinY -= dx - dy;
  } else {
    MaxX += dy - dx;
    MinX -= dy - dx;
  }
  CentreX = (MaxX + MinX) / 2;
  CentreY = (MaxY + MinY) / 2;
  CentreZ = (MaxZ + MinZ) / 2;
}

void TShapeModel::ComputeSpin(TModelAtom& atom) const {
  // The radii and angles describe the exact place about the centre.
  const double dx = atom.ExactX - CentreX;
  const double dy = atom.ExactY - CentreY;
  const double dz = atom.ExactZ - CentreZ;
  atom.Distance = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
  atom.YawRadius = static_cast<float>(std::hypot(dx, dz));
  atom.PitchRadius = static_cast<float>(std::hypot(dy, dz));
  atom.YawAngle = SpinAngle(dx, dz);
  atom.PitchAngle = SpinAngle(dy, dz);
}

// ---------------------------------------------------------------- transforms

bool TShapeModel::RotateStep(TArrow direction) {
  const bool yaw = direction == TArrow::Left || direction == TArrow::Right;
  const double step = direction == TArrow::Left || direction == TArrow::Up ? 0.05 : -0.05;
  return TurnBy(yaw ? TSpinAxis::Vertical : TSpinAxis::Horizontal, step);
}

bool TShapeModel::TurnBy(TSpinAxis axis, double turns) {
  if (!TransformsEnabled) return false;
  if (turns == 0.0) return true;
  // The accumulated turn about the axis in use; changing axis starts it
  // over at this turn.
  const bool yaw = axis == TSpinAxis::Vertical;
  if (yaw)
    YawTurns = static_cast<float>(LastSpinYaw == 1 ? YawTurns + turns : turns);
  else
    PitchTurns = static_cast<float>(LastSpinYaw == 1 ? turns : PitchTurns + turns);
  // Every place turns exactly about the centre, and only its pixels are
  // rounded: however many steps, the shape is the one that was built.
  const double angle = 2 * kPi * turns;
  const double c = std::cos(angle), s = std::sin(angle);
  auto turn = [&](TModelAtom& m) {
    const double across = (yaw ? m.ExactX - CentreX : m.ExactY - CentreY);
    const double depth = m.ExactZ - CentreZ;
    const double nextAcross = across * c + depth * s;
    const double nextDepth = depth * c - across * s;
    if (yaw)
      m.ExactX = CentreX + nextAcross;
    else
      m.ExactY = CentreY + nextAcross;
    m.ExactZ = CentreZ + nextDepth;
    m.RoundExact();
    ComputeSpin(m);
  };
  for (auto& m : Model) turn(*m);
  for (auto& p : LonePairs) turn(*p);
  LastSpinYaw = yaw ? 1 : 0;
  return true;
}

bool TShapeModel::MoveStep(TArrow direction) {
  if (!TransformsEnabled) return false;
  // Depth and the spin fields are relative to the centre and stay.
  const int32_t dx = direction == TArrow::Left ? -5 : direction == TArrow::Right ? 5 : 0;
  const int32_t dy = direction == TArrow::Up ? -5 : direction == TArrow::Down ? 5 : 0;
  MaxX += dx;
  MinX += dx;
  CentreX += dx;
  MaxY += dy;
  MinY += dy;
  CentreY += dy;
  for (auto& m : Model) m->SetExact(m->ExactX + dx, m->ExactY + dy, m->ExactZ);
  for (auto& p : LonePairs) p->SetExact(p->ExactX + dx, p->ExactY + dy, p->ExactZ);
  return true;
}

void TShapeModel::AnimationStep() {
  if (SpinSteps < StepsPerDirection) {
    ++SpinSteps;
  } else {
    SpinDirection = static_cast<int32_t>(Random() % 4);
    SpinSteps = 1;
  }
  static constexpr TArrow kSpin[4] = {TArrow::Left, TArrow::Up, TArrow::Down, TArrow::Right};
  TransformsEnabled = 1;
  RotateStep(kSpin[SpinDirection >= 0 && SpinDirection < 4 ? SpinDirection : 0]);
  TransformsEnabled = 0;
}

void TShapeModel::SetSize(int32_t factor) {
  SizeFactor = factor;
  for (int32_t e = 0; e < ELEMENT_COUNT; ++e) AtomSize[e] = BaseAtomSize[e] * factor;
  AtomCopies.clear();
  Model.clear();
  LonePairs.clear();
  Angles.clear();
}

bool TShapeModel::IncreaseSize() {
  // Twice the size of a larger molecule would not fit the window.
  if (SizeFactor >= 2 || AtomCopies.size() > 12) return false;
  SetSize(SizeFactor + 1);
  return true;
}

bool TShapeModel::DecreaseSize() {
  if (SizeFactor <= 1) return false;
  SetSize(SizeFactor - 1);
  return true;
}

void TShapeModel::ResetView() { SetSize(1); }

void TShapeModel::DepthSort() {
  // Farthest first; only what drawing and turning use changes places, the
  // build's links stay with their entries.
  const size_t n = Model.size();
  for (size_t i = 0; i + 1 < n; ++i)
    for (size_t j = 0; j + 1 < n - i; ++j) {
      TModelAtom& a = *Model[j];
      TModelAtom& b = *Model[j + 1];
      if (a.ExactZ < b.ExactZ) {
        std::swap(a.Element, b.Element);
        std::swap(a.ExactX, b.ExactX);
        std::swap(a.ExactY, b.ExactY);
        std::swap(a.ExactZ, b.ExactZ);
        std::swap(a.X, b.X);
        std::swap(a.Y, b.Y);
        std::swap(a.Z, b.Z);
        std::swap(a.YawRadius, b.YawRadius);
        std::swap(a.PitchRadius, b.PitchRadius);
        std::swap(a.Distance, b.Distance);
        std::swap(a.YawAngle, b.YawAngle);
        std::swap(a.PitchAngle, b.PitchAngle);
        std::swap(a.Atom, b.Atom);
      }
    }
}
