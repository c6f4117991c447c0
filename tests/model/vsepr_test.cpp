// The VSEPR table checked against geometry: every arrangement's directions
// and every shape's name, angles and lone pair places follow from the
// directions by the textbook definitions, not from a second copy of the
// table.
#include "model/vsepr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

using TDir = TDomainDirection;

double Dot(const TDir& a, const TDir& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
TDir Cross(const TDir& a, const TDir& b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
double Angle(const TDir& a, const TDir& b) {
  return std::acos(std::clamp(Dot(a, b), -1.0, 1.0)) * 180.0 / std::numbers::pi;
}
bool Near(double a, double b) { return std::fabs(a - b) < 1e-6; }

// The distinct angles between two of the directions, ascending.
std::vector<double> DistinctAngles(const std::vector<TDir>& d) {
  std::vector<double> angles;
  for (size_t i = 0; i < d.size(); ++i)
    for (size_t j = i + 1; j < d.size(); ++j) {
      const double a = Angle(d[i], d[j]);
      if (std::none_of(angles.begin(), angles.end(), [&](double b) { return Near(a, b); }))
        angles.push_back(a);
    }
  std::sort(angles.begin(), angles.end());
  return angles;
}

bool Has(const std::vector<double>& angles, double a) {
  return std::any_of(angles.begin(), angles.end(), [&](double b) { return Near(a, b); });
}

// Whether every direction lies in one plane through the centre.
bool Coplanar(const std::vector<TDir>& d) {
  for (size_t i = 0; i < d.size(); ++i)
    for (size_t j = i + 1; j < d.size(); ++j) {
      const TDir n = Cross(d[i], d[j]);
      if (Dot(n, n) < 1e-12) continue;  // on one line: no plane yet
      return std::all_of(d.begin(), d.end(),
                         [&](const TDir& v) { return std::fabs(Dot(n, v)) < 1e-9; });
    }
  return true;
}

// The textbook name of the figure that bonds along these directions make.
std::string NameOf(const std::vector<TDir>& d) {
  const std::vector<double> a = DistinctAngles(d);
  const bool only = a.size() == 1;
  switch (d.size()) {
    case 2:
      return Near(a[0], 180) ? "linear" : "bent";
    case 3:
      if (!Coplanar(d)) return "trigonal pyramidal";
      if (only && Near(a[0], 120)) return "trigonal planar";
      if (a.size() == 2 && Near(a[0], 90) && Near(a[1], 180)) return "T-shaped";
      break;
    case 4:
      if (only && Near(a[0], std::acos(-1.0 / 3) * 180.0 / std::numbers::pi)) return "tetrahedral";
      if (Coplanar(d) && a.size() == 2 && Near(a[0], 90) && Near(a[1], 180)) return "square planar";
      // Two along one axis, two at 120 degrees to each other across it.
      if (a.size() == 3 && Near(a[0], 90) && Near(a[1], 120) && Near(a[2], 180)) return "seesaw";
      break;
    case 5:
      // Three at 120 degrees in a plane and two along its normal; or a
      // square with one at right angles to it.
      if (a.size() == 3 && Near(a[0], 90) && Near(a[1], 120) && Near(a[2], 180))
        return "trigonal bipyramidal";
      if (a.size() == 2 && Near(a[0], 90) && Near(a[1], 180)) return "square pyramidal";
      break;
    case 6:
      if (a.size() == 2 && Near(a[0], 90) && Near(a[1], 180)) return "octahedral";
      break;
  }
  return "no textbook shape";
}

std::vector<TDir> DirectionsOf(int32_t domains) {
  const TElectronArrangement* a = ElectronArrangementOf(domains);
  return a ? std::vector<TDir>(a->Directions.begin(), a->Directions.end()) : std::vector<TDir>{};
}

// For lone pairs on these slots: how many lone pair pairs, then how many
// lone pair and bond pairs, stand at the arrangement's smallest angle. The
// closest neighbours repel most, lone pairs more than bonds.
std::pair<int32_t, int32_t> Crowding(const std::vector<TDir>& d, uint32_t slots) {
  const double least = DistinctAngles(d).front();
  std::pair<int32_t, int32_t> c{0, 0};
  for (size_t i = 0; i < d.size(); ++i)
    for (size_t j = i + 1; j < d.size(); ++j) {
      if (!Near(Angle(d[i], d[j]), least)) continue;
      const int32_t pairs = static_cast<int32_t>(((slots >> i) & 1) + ((slots >> j) & 1));
      if (pairs == 2) ++c.first;
      if (pairs == 1) ++c.second;
    }
  return c;
}

int32_t Bits(uint32_t v) {
  int32_t n = 0;
  for (; v; v &= v - 1) ++n;
  return n;
}

// Every count of domains from two to six has its arrangement, and every
// count of lone pairs that leaves two bonds its row; nothing else has one.
TEST(VseprTable, CoversTwoToSixDomains) {
  for (int32_t domains = -1; domains <= 8; ++domains) {
    const bool known = domains >= 2 && domains <= 6;
    EXPECT_EQ(ElectronArrangementOf(domains) != nullptr, known) << domains;
    EXPECT_EQ(ElectronGeometryOf(domains) != TElectronGeometry::None, known) << domains;
    for (int32_t pairs = -1; pairs <= 8; ++pairs) {
      const TVseprShape* row = VseprShapeOf(domains, pairs);
      const bool has = known && pairs >= 0 && domains - pairs >= 2;
      ASSERT_EQ(row != nullptr, has) << domains << " domains, " << pairs << " lone pairs";
      if (!row) continue;
      EXPECT_EQ(row->Domains, domains);
      EXPECT_EQ(row->LonePairs, pairs);
      EXPECT_EQ(row->Geometry, ElectronGeometryOf(domains));
    }
  }
  size_t rows = 0;
  for (int32_t domains = 2; domains <= 6; ++domains) rows += static_cast<size_t>(domains - 1);
  EXPECT_EQ(VseprShapes().size(), rows);
}

// The directions are unit vectors that balance; the arrangement's name is
// what they make, and its one angle is the one between every two of them.
TEST(VseprTable, ArrangementsAreTheirDirections) {
  for (int32_t domains = 2; domains <= 6; ++domains) {
    SCOPED_TRACE(std::to_string(domains) + " domains");
    const TElectronArrangement& a = *ElectronArrangementOf(domains);
    const std::vector<TDir> d = DirectionsOf(domains);
    ASSERT_EQ(static_cast<int32_t>(d.size()), domains);
    TDir sum;
    for (const TDir& v : d) {
      EXPECT_NEAR(Dot(v, v), 1.0, 1e-12);
      sum = {sum.X + v.X, sum.Y + v.Y, sum.Z + v.Z};
    }
    EXPECT_NEAR(Dot(sum, sum), 0.0, 1e-12);
    EXPECT_EQ(a.Name, NameOf(d));
    const std::vector<double> angles = DistinctAngles(d);
    EXPECT_NEAR(a.DomainAngle, angles.size() == 1 ? angles[0] : 0.0, 1e-9);
  }
}

// Each row: its name is the figure its bonds make, its angles the ones
// between them (180 left out beside smaller ones), and its lone pairs sit
// where they crowd least.
TEST(VseprTable, ShapesFollowFromTheirBonds) {
  for (const TVseprShape& row : VseprShapes()) {
    SCOPED_TRACE(std::to_string(row.Domains) + " domains, " + std::to_string(row.LonePairs) +
                 " lone pairs: " + row.Name);
    const std::vector<TDir> d = DirectionsOf(row.Domains);
    ASSERT_EQ(Bits(row.LonePairSlots), row.LonePairs);
    ASSERT_LT(row.LonePairSlots, 1u << row.Domains);
    std::vector<TDir> bonds;
    for (int32_t k = 0; k < row.Domains; ++k)
      if (!row.IsLonePairSlot(k)) bonds.push_back(d[k]);
    ASSERT_EQ(static_cast<int32_t>(bonds.size()), row.Bonded());

    EXPECT_EQ(row.Name, NameOf(bonds));
    std::vector<double> named = DistinctAngles(bonds);
    if (named.size() > 1 && Has(named, 180)) named.pop_back();
    const std::span<const double> angles = row.IdealAngles();
    ASSERT_EQ(angles.size(), named.size());
    for (size_t i = 0; i < named.size(); ++i) EXPECT_NEAR(angles[i], named[i], 1e-9);

    const auto crowding = Crowding(d, row.LonePairSlots);
    for (uint32_t other = 0; other < (1u << row.Domains); ++other) {
      if (Bits(other) != row.LonePairs) continue;
      EXPECT_LE(crowding, Crowding(d, other)) << "lone pairs on slots " << other;
    }
  }
}

}  // namespace
