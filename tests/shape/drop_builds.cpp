#include "drop_builds.h"

#include <cctype>
#include <cstdlib>
#include <optional>

#include "model/grid.h"
#include "model/rings.h"

namespace {

constexpr TBox kBoard{0, 0, 600, 400};

int32_t ElementOf(const std::string& s) {
  static const char* const kSymbols[] = {"C", "H", "O", "N", "S", "Cl", "P", "Br", "F"};
  for (int32_t e = 0; e < ELEMENT_COUNT; ++e)
    if (s == kSymbols[e]) return e;
  return -1;
}

}  // namespace

TDropMolecule Parse(const std::string& name, const std::string& text, int32_t change) {
  TDropMolecule m{name, 0, {}, {}, change};
  std::vector<bool> noH;
  std::vector<int32_t> stack;
  int32_t last = -1, order = 1;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '(') {
      stack.push_back(last);
      ++i;
    } else if (c == ')') {
      last = stack.back();
      stack.pop_back();
      ++i;
    } else if (c == '-' || c == '=' || c == '#') {
      order = c == '-' ? 1 : c == '=' ? 2 : 3;
      ++i;
    } else if (c == '!') {
      noH.back() = true;
      ++i;
    } else {
      std::string sym(1, c);
      if (i + 1 < text.size() && std::islower(static_cast<unsigned char>(text[i + 1])))
        sym += text[i + 1];
      i += sym.size();
      m.Element.push_back(ElementOf(sym));
      noH.push_back(sym == "H");
      const int32_t a = static_cast<int32_t>(m.Element.size()) - 1;
      if (last >= 0) m.Bonds.push_back({last, a, order});
      last = a;
      order = 1;
    }
  }
  const int32_t heavy = static_cast<int32_t>(m.Element.size());
  for (int32_t a = 0; a < heavy; ++a) {
    if (noH[a]) continue;
    int32_t need = ElementInfo(m.Element[a]).ElectronsNeeded - (a == 0 ? change : 0);
    for (const TMolBond& b : m.Bonds)
      if (b.A == a || b.B == a) need -= b.Order;
    for (; need > 0; --need) {
      m.Element.push_back(ELEMENT_H);
      m.Bonds.push_back({a, static_cast<int32_t>(m.Element.size()) - 1, 1});
    }
  }
  return m;
}

TDropMolecule RingMolecule(const std::string& name, int32_t ring) {
  TDropMolecule m{name, ring, {}, {}, 0};
  const int32_t size = ring == 60 ? 6 : ring;
  const int32_t hydrogens = ring == 6 ? 1 : 2;
  for (int32_t i = 0; i < size; ++i) m.Element.push_back(ELEMENT_C);
  for (int32_t i = 0; i < size; ++i)
    for (int32_t k = 0; k < hydrogens; ++k) {
      m.Element.push_back(ELEMENT_H);
      m.Bonds.push_back({i, static_cast<int32_t>(m.Element.size()) - 1, 1});
    }
  return m;
}

bool TBuild::Make(const TDropMolecule& m, std::mt19937& rng) {
  const int32_t n = static_cast<int32_t>(m.Element.size());
  Atom.assign(n, nullptr);
  int32_t first = 0;
  if (m.Ring) {
    const TRingTemplate& ring = m.Ring == 6    ? kAromaticRing
                                : m.Ring == 60 ? kCyclohexane
                                : m.Ring == 5  ? kCyclopentane
                                               : kCyclobutane;
    if (S.StartRing(ring, kBoard.Left + kRingAnchorX, kBoard.Top + kRingAnchorY).Refused())
      return false;
    first = m.Ring == 60 ? 6 : m.Ring;
    for (int32_t i = 0; i < first; ++i) Atom[i] = &S.Atoms()[i];
  }
  for (int32_t i = first; i < n; ++i) {
    if (S.AddAtom(m.Element[i], ColumnXFor(kBoard.Right)).Refused()) return false;
    Atom[i] = &S.Atoms().back();
  }
  if (m.Change) S.ShiftFirstAtomElectrons(m.Change);
  std::vector<bool> on(n, false);
  for (int32_t i = 0; i < first; ++i) on[i] = true;
  if (!m.Ring) {
    const int32_t start = std::uniform_int_distribution<int32_t>(0, n - 1)(rng);
    Drop(Atom[start], 270, 170);
    on[start] = true;
  }
  std::vector<int32_t> lines(m.Bonds.size(), 0);
  for (int32_t guard = 0; guard < 200 && !S.Completed(); ++guard) {
    std::vector<size_t> actions;
    for (size_t k = 0; k < m.Bonds.size(); ++k) {
      const bool a = on[m.Bonds[k].A], b = on[m.Bonds[k].B];
      if ((a != b) || (a && b && lines[k] > 0 && lines[k] < m.Bonds[k].Order)) actions.push_back(k);
    }
    if (actions.empty()) return false;
    const size_t k = actions[std::uniform_int_distribution<size_t>(0, actions.size() - 1)(rng)];
    const TAtom* a = Atom[m.Bonds[k].A];
    const TAtom* b = Atom[m.Bonds[k].B];
    if (on[m.Bonds[k].A] != on[m.Bonds[k].B]) {
      const bool aOn = on[m.Bonds[k].A];
      const TAtom* moving = aOn ? b : a;
      const TAtom* onto = aOn ? a : b;
      Drop(moving, onto->X + 10 - 15, onto->Y + 10 - 15);
      if (!moving->Bonded) {
        // A crowded lattice: the student makes room as the warning says.
        S.AbbreviateHydrogens();
        Drop(moving, onto->X + 10 - 15, onto->Y + 10 - 15);
      }
      if (!moving->Bonded) return false;
      on[aOn ? m.Bonds[k].B : m.Bonds[k].A] = true;
      lines[k] = 1;
    } else {
      const TBondLine* line = LineBetween(*a, *b);
      if (!line) return false;
      const TBondKind before = line->Kind;
      std::optional<TElectronChange> unarmed;
      S.RightClick((line->X1 + line->X2) / 2, (line->Y1 + line->Y2) / 2, unarmed);
      if (before == line->Kind) return false;
      ++lines[k];
    }
  }
  return S.Completed() != 0;
}

// Picks the atom up and releases it with its cell's corner at (x, y).
void TBuild::Drop(const TAtom* a, int32_t x, int32_t y) { S.DropAtom(a, x + 15, y + 15, kBoard); }

const TBondLine* TBuild::LineBetween(const TAtom& a, const TAtom& b) const {
  auto at = [](const TAtom& t, int32_t x, int32_t y) {
    return std::abs(t.X + 10 - x) < 12 && std::abs(t.Y + 10 - y) < 12;
  };
  for (const TBondLine& l : S.Bonds())
    if ((at(a, l.X1, l.Y1) && at(b, l.X2, l.Y2)) || (at(b, l.X1, l.Y1) && at(a, l.X2, l.Y2)))
      return &l;
  return nullptr;
}
