// VSEPR in one table: how the electron domains about a centre (bonded
// neighbours and lone pairs) arrange themselves, and the shape the bonded
// neighbours make within that arrangement, for 2 to 6 domains. The 3-D
// placement, the spoken description and the chemistry engine all ask here.
#pragma once

#include <cstdint>
#include <span>

// The angle between two domains of a tetrahedral centre: acos(-1/3).
constexpr double kTetrahedralAngle = 109.47122063449069;

// How the domains of a centre stand, lone pairs counted like bonds.
enum class TElectronGeometry {
  None,  // fewer than two domains, or more than six
  Linear,
  TrigonalPlanar,
  Tetrahedral,
  TrigonalBipyramidal,
  Octahedral,
};

// A unit direction from the centre; x, y and z at right angles.
struct TDomainDirection {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
};

// One row: a centre with Domains domains, LonePairs of them lone pairs.
struct TVseprShape {
  int32_t Domains = 0;
  int32_t LonePairs = 0;
  TElectronGeometry Geometry = TElectronGeometry::None;
  // The molecular shape, the arrangement of the bonded neighbours only:
  // "bent", "seesaw".
  const char* Name = "";
  // Which of the arrangement's directions the lone pairs take: bit k for
  // the k-th (at five domains equatorial, at six trans to each other).
  uint32_t LonePairSlots = 0;
  // The ideal angles between two bonds, ascending, as a textbook names
  // them: 180 degrees between two bonds on one axis is left out where the
  // shape has smaller angles too ("seesaw": 90 and 120).
  double Angles[2] = {0.0, 0.0};
  int32_t AngleCount = 0;

  int32_t Bonded() const { return Domains - LonePairs; }
  std::span<const double> IdealAngles() const { return {Angles, static_cast<size_t>(AngleCount)}; }
  bool IsLonePairSlot(int32_t k) const { return (LonePairSlots >> k) & 1u; }
};

// Every row, by domains and then lone pairs.
std::span<const TVseprShape> VseprShapes();

// The row of a centre with this many domains of which lonePairs are lone
// pairs; nullptr where none applies (fewer than two bonded neighbours, or
// domains outside 2 to 6).
const TVseprShape* VseprShapeOf(int32_t domains, int32_t lonePairs);

// How this many domains (2 to 6) stand about their centre.
struct TElectronArrangement {
  int32_t Domains = 0;
  TElectronGeometry Geometry = TElectronGeometry::None;
  const char* Name = "";  // "tetrahedral", "trigonal bipyramidal"
  // The ideal directions, in one fixed frame; a row's LonePairSlots index
  // them. At five domains the three equatorial ones come first (in the x-y
  // plane), then the two axial ones along z; at six +x, -x, +y, -y, +z, -z.
  std::span<const TDomainDirection> Directions;
  // The one angle between any two of the domains where all pairs are alike:
  // 180 (2), 120 (3), 109.47 (4); 0 where they are not (five domains stand
  // at 90, 120 and 180 degrees, six at 90 and 180).
  double DomainAngle = 0.0;
};

// The arrangement of this many domains; nullptr outside 2 to 6.
const TElectronArrangement* ElectronArrangementOf(int32_t domains);

// The arrangement's geometry; None outside 2 to 6.
TElectronGeometry ElectronGeometryOf(int32_t domains);
