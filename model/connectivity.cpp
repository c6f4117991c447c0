#include "model/connectivity.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "model/cell.h"
#include "model/valence.h"

namespace {

int32_t OrderOf(const TBondLine& line) { return BondOrder(line.Kind); }

// The bond lines an atom's electron counts stand for. Its element's shell
// holds its unshared electrons, the ones it
// still needs and two for every bond line. Every change the builder makes
// keeps the sum: a shared pair takes one unshared and one needed electron,
// a given pair two of the giver's unshared or two of the taker's needed,
// and an added or subtracted electron moves one from needed to unshared or
// back. Nothing when the counts leave no whole number of lines (a damaged
// file).
std::optional<int64_t> LinesOf(const TAtom& a) {
  if (a.FreeElectrons < 0 || a.ElectronsNeeded < 0) return std::nullopt;
  const int64_t twice =
      static_cast<int64_t>(ShellOf(a.Element).Electrons) - a.FreeElectrons - a.ElectronsNeeded;
  if (twice < 0 || twice % 2 != 0) return std::nullopt;
  return twice / 2;
}

// The orders of the tree links no line stands for, bonds[first] on: the
// lines Abbreviate H's took away. Those were each hydrogen's own line and
// the line from its partner to the partner's right-hand neighbour, where
// the hydrogen is written now; that one may be double or triple, and the
// drawing keeps no other trace of it. An atom's lines less the orders of
// its known bonds is what its open links share, so an atom with one open
// link gives that link its order. The open links are part of the drop
// tree, so a hydrogen or a chain's end always has just one: taking those
// in turn orders every link. A link the counts cannot order (a damaged
// file) stays single.
void OrderOpenLinks(const TBondStructure& s, std::vector<TBond>& bonds, size_t first) {
  const auto atoms = s.Atoms();
  const size_t n = atoms.size();
  std::vector<std::optional<int64_t>> left(n);
  for (size_t i = 0; i < n; ++i) left[i] = LinesOf(atoms[i]);
  auto take = [&](int32_t atom, int32_t order) {
    if (left[atom]) *left[atom] -= order;
  };
  for (size_t k = 0; k < first; ++k) {
    take(bonds[k].A, bonds[k].Order);
    take(bonds[k].B, bonds[k].Order);
  }
  std::vector<std::vector<size_t>> open(n);
  for (size_t k = first; k < bonds.size(); ++k) {
    open[bonds[k].A].push_back(k);
    open[bonds[k].B].push_back(k);
  }
  std::vector<int32_t> ready;
  for (size_t i = 0; i < n; ++i)
    if (open[i].size() == 1) ready.push_back(static_cast<int32_t>(i));
  while (!ready.empty()) {
    const int32_t i = ready.back();
    ready.pop_back();
    if (open[i].size() != 1) continue;
    TBond& b = bonds[open[i].front()];
    const int32_t j = b.A == i ? b.B : b.A;
    b.Order = left[i] && *left[i] >= 1 && *left[i] <= 3 ? static_cast<int32_t>(*left[i]) : 1;
    take(i, b.Order);
    take(j, b.Order);
    open[i].clear();
    std::erase(open[j], static_cast<size_t>(&b - bonds.data()));
    if (open[j].size() == 1) ready.push_back(j);
  }
  for (size_t k = first; k < bonds.size(); ++k)
    if (bonds[k].Order == 0) bonds[k].Order = 1;
}

}  // namespace

int32_t AtomAtLineEnd(const TBondStructure& s, int32_t x, int32_t y) {
  const auto atoms = s.Atoms();
  for (size_t i = 0; i < atoms.size(); ++i) {
    if (LineEndReaches(atoms[i], x, y)) return static_cast<int32_t>(i);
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
  const size_t drawn = bonds.size();
  const auto atoms = s.Atoms();
  const int32_t n = static_cast<int32_t>(atoms.size());
  for (int32_t i = 0; i < n; ++i)
    for (int32_t c : atoms[i].Children) {
      if (c < 0 || c >= n || c == i) continue;
      const int32_t a = std::min(i, c), b = std::max(i, c);
      if (!known(a, b)) bonds.push_back({a, b, 0});
    }
  OrderOpenLinks(s, bonds, drawn);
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
