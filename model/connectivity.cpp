#include "model/connectivity.h"

#include <algorithm>
#include <cstdlib>

namespace {

// How near a line's end must come to a cell's centre.
constexpr int32_t kEndReach = 12;

int32_t OrderOf(const TBondLine& line) { return BondOrder(line.Kind); }

}  // namespace

int32_t AtomAtLineEnd(const TBondStructure& s, int32_t x, int32_t y) {
  const auto atoms = s.Atoms();
  for (size_t i = 0; i < atoms.size(); ++i) {
    const TAtom& a = atoms[i];
    if (std::abs(static_cast<int64_t>(a.X) + kCellSize / 2 - x) < kEndReach &&
        std::abs(static_cast<int64_t>(a.Y) + kCellSize / 2 - y) < kEndReach)
      return static_cast<int32_t>(i);
  }
  return -1;
}

std::vector<TBond> BondsOf(const TBondStructure& s) {
  std::vector<TBond> bonds;
  auto known = [&](int32_t a, int32_t b) {
    return std::any_of(bonds.begin(), bonds.end(),
                       [&](const TBond& k) { return k.A == a && k.B == b; });
  };
  for (const TBondLine& line : s.Bonds()) {
    int32_t a = AtomAtLineEnd(s, line.X1, line.Y1);
    int32_t b = AtomAtLineEnd(s, line.X2, line.Y2);
    if (a < 0 || b < 0 || a == b) continue;
    if (a > b) std::swap(a, b);
    if (!known(a, b)) bonds.push_back({a, b, OrderOf(line)});
  }
  const auto atoms = s.Atoms();
  const int32_t n = static_cast<int32_t>(atoms.size());
  for (int32_t i = 0; i < n; ++i)
    for (int32_t c : atoms[i].Children) {
      if (c < 0 || c >= n || c == i) continue;
      const int32_t a = std::min(i, c), b = std::max(i, c);
      if (!known(a, b)) bonds.push_back({a, b, 1});
    }
  return bonds;
}

std::vector<int32_t> BondLineCounts(const TBondStructure& s, const std::vector<TBond>& bonds) {
  std::vector<int32_t> lines(s.Atoms().size(), 0);
  for (const TBond& b : bonds) {
    lines[b.A] += b.Order;
    lines[b.B] += b.Order;
  }
  return lines;
}

std::vector<int32_t> FormalCharges(const TBondStructure& s) {
  const std::vector<int32_t> lines = BondLineCounts(s, BondsOf(s));
  std::vector<int32_t> charges(lines.size(), 0);
  const auto atoms = s.Atoms();
  for (size_t i = 0; i < atoms.size(); ++i) {
    const TAtom& a = atoms[i];
    if (!IsElement(a.Element)) continue;
    const int64_t fc =
        static_cast<int64_t>(ElementInfo(a.Element).FreeElectrons) - a.FreeElectrons - lines[i];
    charges[i] = static_cast<int32_t>(std::clamp<int64_t>(fc, INT32_MIN, INT32_MAX));
  }
  return charges;
}
