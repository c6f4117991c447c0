#include "model/vsepr.h"

// Marks a name for the catalogue; it is looked up where it is shown.
#ifndef N_
#define N_(text) text
#endif

#include <array>
#include <initializer_list>

namespace {

// The arrangements, the shapes and where the lone pairs go follow
// R. J. Gillespie and I. Hargittai, "The VSEPR Model of Molecular Geometry"
// (Allyn and Bacon, 1991), and R. J. Gillespie, "The VSEPR model revisited",
// Chem. Soc. Rev. 21 (1992) 59-69: lone pairs repel more than bonds, so at
// five domains they go equatorial (fewest neighbours at 90 degrees), at
// six they stand trans to each other.

constexpr double kHalfRoot3 = 0.86602540378443865;  // sqrt(3) / 2
constexpr double kInvRoot3 = 0.57735026918962576;   // 1 / sqrt(3)

constexpr std::array<TDomainDirection, 2> kLinear = {{{1, 0, 0}, {-1, 0, 0}}};
constexpr std::array<TDomainDirection, 3> kTrigonal = {
    {{1, 0, 0}, {-0.5, kHalfRoot3, 0}, {-0.5, -kHalfRoot3, 0}}};
// Alternate corners of a cube.
constexpr std::array<TDomainDirection, 4> kTetrahedral = {{{kInvRoot3, kInvRoot3, kInvRoot3},
                                                           {kInvRoot3, -kInvRoot3, -kInvRoot3},
                                                           {-kInvRoot3, kInvRoot3, -kInvRoot3},
                                                           {-kInvRoot3, -kInvRoot3, kInvRoot3}}};
// Equatorial first, then axial.
constexpr std::array<TDomainDirection, 5> kBipyramidal = {
    {{1, 0, 0}, {-0.5, kHalfRoot3, 0}, {-0.5, -kHalfRoot3, 0}, {0, 0, 1}, {0, 0, -1}}};
constexpr std::array<TDomainDirection, 6> kOctahedral = {
    {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};

const TElectronArrangement kArrangements[] = {
    {2, TElectronGeometry::Linear, N_("linear"), kLinear, 180.0},
    {3, TElectronGeometry::TrigonalPlanar, N_("trigonal planar"), kTrigonal, 120.0},
    {4, TElectronGeometry::Tetrahedral, N_("tetrahedral"), kTetrahedral, kTetrahedralAngle},
    {5, TElectronGeometry::TrigonalBipyramidal, N_("trigonal bipyramidal"), kBipyramidal, 0.0},
    {6, TElectronGeometry::Octahedral, N_("octahedral"), kOctahedral, 0.0},
};

constexpr uint32_t Slots(std::initializer_list<int32_t> ks) {
  uint32_t bits = 0;
  for (int32_t k : ks) bits |= 1u << k;
  return bits;
}

using G = TElectronGeometry;
constexpr double kTetra = kTetrahedralAngle;

// Domains, lone pairs, arrangement, shape, lone pair slots, bond angles.
constexpr TVseprShape kShapes[] = {
    {2, 0, G::Linear, N_("linear"), 0, {180}, 1},
    {3, 0, G::TrigonalPlanar, N_("trigonal planar"), 0, {120}, 1},
    {3, 1, G::TrigonalPlanar, N_("bent"), Slots({0}), {120}, 1},
    {4, 0, G::Tetrahedral, N_("tetrahedral"), 0, {kTetra}, 1},
    {4, 1, G::Tetrahedral, N_("trigonal pyramidal"), Slots({0}), {kTetra}, 1},
    {4, 2, G::Tetrahedral, N_("bent"), Slots({0, 1}), {kTetra}, 1},
    {5, 0, G::TrigonalBipyramidal, N_("trigonal bipyramidal"), 0, {90, 120}, 2},
    {5, 1, G::TrigonalBipyramidal, N_("seesaw"), Slots({0}), {90, 120}, 2},
    {5, 2, G::TrigonalBipyramidal, N_("T-shaped"), Slots({0, 1}), {90}, 1},
    {5, 3, G::TrigonalBipyramidal, N_("linear"), Slots({0, 1, 2}), {180}, 1},
    {6, 0, G::Octahedral, N_("octahedral"), 0, {90}, 1},
    {6, 1, G::Octahedral, N_("square pyramidal"), Slots({5}), {90}, 1},
    {6, 2, G::Octahedral, N_("square planar"), Slots({4, 5}), {90}, 1},
    {6, 3, G::Octahedral, N_("T-shaped"), Slots({0, 1, 4}), {90}, 1},
    {6, 4, G::Octahedral, N_("linear"), Slots({2, 3, 4, 5}), {180}, 1},
};

}  // namespace

std::span<const TVseprShape> VseprShapes() { return kShapes; }

const TVseprShape* VseprShapeOf(int32_t domains, int32_t lonePairs) {
  for (const TVseprShape& s : kShapes)
    if (s.Domains == domains && s.LonePairs == lonePairs) return &s;
  return nullptr;
}

const TElectronArrangement* ElectronArrangementOf(int32_t domains) {
  for (const TElectronArrangement& a : kArrangements)
    if (a.Domains == domains) return &a;
  return nullptr;
}

TElectronGeometry ElectronGeometryOf(int32_t domains) {
  const TElectronArrangement* a = ElectronArrangementOf(domains);
  return a ? a->Geometry : TElectronGeometry::None;
}
