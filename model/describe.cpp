#include "model/describe.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "model/connectivity.h"
#include "model/vsepr.h"

namespace {

// Marks a text for the catalogue; it is looked up where it is put together.
#define N_(text) text

const char* const kNumberWords[] = {N_("no"),   N_("one"),    N_("two"),   N_("three"), N_("four"),
                                    N_("five"), N_("six"),    N_("seven"), N_("eight"), N_("nine"),
                                    N_("ten"),  N_("eleven"), N_("twelve")};

// The words of one description in the user's language.
class TWords {
 public:
  explicit TWords(TTranslate tr) : Lookup(std::move(tr)) {}
  std::string operator()(const char* english) const {
    return Lookup ? Lookup(english) : std::string(english);
  }
  // The text with %1, %2 ... replaced by the arguments.
  std::string Fill(const char* english, const std::vector<std::string>& args) const {
    const std::string pattern = (*this)(english);
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
      const char c = pattern[i];
      if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
        const size_t n = static_cast<size_t>(pattern[i + 1] - '1');
        if (n < args.size()) out += args[n];
        ++i;
      } else {
        out += c;
      }
    }
    return out;
  }
  std::string Element(int32_t element) const {
    return (*this)(IsElement(element) ? kElements[element].Noun : N_("unknown atom"));
  }
  // "one hydrogen", "two hydrogens".
  std::string CountOf(int32_t n, int32_t element) const {
    if (n == 1) return Fill(N_("one %1"), {Element(element)});
    return Number(n) + " " +
           (*this)(IsElement(element) ? kElements[element].Plural : N_("unknown atoms"));
  }
  std::string Count(int32_t n, const char* one, const char* many) const {
    return n == 1 ? Fill(N_("one %1"), {(*this)(one)}) : Number(n) + " " + (*this)(many);
  }
  std::string Number(int32_t n) const {
    return n >= 0 && n <= 12 ? (*this)(kNumberWords[n]) : std::to_string(n);
  }
  // "a", "a and b", "a, b and c".
  std::string JoinAnd(const std::vector<std::string>& parts) const {
    if (parts.empty()) return "";
    std::string s = parts[0];
    for (size_t i = 1; i + 1 < parts.size(); ++i) s += ", " + parts[i];
    return parts.size() == 1 ? s : Fill(N_("%1 and %2"), {s, parts.back()});
  }
  // Degrees to one decimal, with the language's decimal mark.
  std::string Degrees(double degrees) const {
    const long tenths = std::lround(degrees * 10);
    // TRANSLATORS: the decimal mark of the angles read out, "." or ",".
    return std::to_string(tenths / 10) + (*this)(N_(".")) + std::to_string(std::abs(tenths % 10));
  }
  // An ideal angle: whole degrees without a decimal ("120"), else as above.
  std::string IdealDegrees(double degrees) const {
    const long tenths = std::lround(degrees * 10);
    return tenths % 10 == 0 ? std::to_string(tenths / 10) : Degrees(degrees);
  }

 private:
  TTranslate Lookup;
};

struct TGraph {
  std::vector<TBond> Bonds;
  std::vector<std::vector<std::pair<int32_t, int32_t>>> Next;  // neighbour, order
  std::vector<bool> OnBoard;
  std::vector<std::string> Label;  // how an atom is named

  // An atom in the column waits there unless something is bonded to it.
  TGraph(const TBondStructure& s, int32_t columnX, const TWords& w) : Bonds(BondsOf(s)) {
    const auto atoms = s.Atoms();
    const size_t n = atoms.size();
    Next.resize(n);
    OnBoard.resize(n);
    for (const TBond& b : Bonds) {
      Next[b.A].push_back({b.B, b.Order});
      Next[b.B].push_back({b.A, b.Order});
    }
    std::map<int32_t, int32_t> centres;  // element -> atoms with two or more neighbours
    for (size_t i = 0; i < n; ++i) {
      OnBoard[i] = atoms[i].Bonded || !Next[i].empty() || atoms[i].X != columnX;
      if (Central(i)) ++centres[atoms[i].Element];
    }
    std::map<int32_t, int32_t> seen;
    Label.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const int32_t e = atoms[i].Element;
      Label[i] = w.Element(e);
      if (Central(i) && centres[e] > 1) Label[i] += " " + std::to_string(++seen[e]);
    }
  }
  bool Central(size_t i) const { return Next[i].size() >= 2; }
};

std::string Capitalised(std::string s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

// What atom i is bonded to, leaving out the central atoms already told.
std::string BondClause(const TBondStructure& s, const TGraph& g, const TWords& w, size_t i,
                       const std::vector<bool>& told) {
  static const char* const kHow[] = {"", N_("bonded to %1"), N_("double-bonded to %1"),
                                     N_("triple-bonded to %1")};
  std::vector<std::string> parts;
  for (int32_t order = 1; order <= 3; ++order) {
    std::vector<std::string> named;
    std::map<int32_t, int32_t> ends;  // element -> terminal atoms
    for (const auto& [j, o] : g.Next[i]) {
      if (o != order || (g.Central(j) && told[j])) continue;
      if (g.Central(j))
        named.push_back(g.Label[j]);
      else
        ++ends[s.Atoms()[j].Element];
    }
    for (const auto& [element, n] : ends)
      named.push_back(n == 1 ? w.Element(element) : w.CountOf(n, element));
    if (!named.empty()) parts.push_back(w.Fill(kHow[order], {w.JoinAnd(named)}));
  }
  return parts.empty() ? "" : g.Label[i] + " " + w.JoinAnd(parts);
}

// The electrons each atom keeps to itself: lone pairs once the structure is
// completed and its dots are paired, unshared electrons before.
std::string LonePairClauses(const TBondStructure& s, const TGraph& g, const TWords& w) {
  const auto atoms = s.Atoms();
  const bool paired = s.Completed() != 0;
  auto countOf = [&](size_t i) {
    const int32_t free = std::max(atoms[i].FreeElectrons, 0);
    return paired ? free / 2 : free;
  };
  auto told = [&](int32_t n) {
    return paired ? w.Count(n, N_("lone pair"), N_("lone pairs"))
                  : w.Count(n, N_("unshared electron"), N_("unshared electrons"));
  };
  std::vector<std::string> clauses;
  // Terminal atoms alike in element and count are told together.
  std::map<std::pair<int32_t, int32_t>, int32_t> ends;
  for (size_t i = 0; i < atoms.size(); ++i) {
    if (!g.OnBoard[i] || countOf(i) == 0) continue;
    if (g.Central(i) || g.Next[i].empty())
      clauses.push_back(w.Fill(N_("%1 on %2"), {told(countOf(i)), g.Label[i]}));
    else
      ++ends[{atoms[i].Element, countOf(i)}];
    if (paired && atoms[i].FreeElectrons % 2)
      clauses.push_back(w.Fill(N_("an unpaired electron on %1"), {g.Label[i]}));
  }
  for (const auto& [key, n] : ends) {
    const std::string on =
        n == 1 ? w.Element(key.first) : w.Fill(N_("each of %1"), {w.CountOf(n, key.first)});
    clauses.push_back(w.Fill(N_("%1 on %2"), {told(key.second), on}));
  }
  return w.JoinAnd(clauses);
}

// Where an element stands in the order of citation of inorganic formulas,
// the less electronegative first: the element sequence of IUPAC,
// Nomenclature of Inorganic Chemistry, Recommendations 2005, IR-4.4.3.1
// and Table VI (... C, P, N, H, S, Br, Cl, O, F).
int32_t CitationRank(int32_t element) {
  switch (element) {
    case ELEMENT_C:
      return 0;
    case ELEMENT_P:
      return 1;
    case ELEMENT_N:
      return 2;
    case ELEMENT_H:
      return 3;
    case ELEMENT_S:
      return 4;
    case ELEMENT_BR:
      return 5;
    case ELEMENT_CL:
      return 6;
    case ELEMENT_O:
      return 7;
    case ELEMENT_F:
      return 8;
    default:
      return 9;
  }
}

// " 2-", " +": an ion's charge as written after its formula.
std::string ChargeSuffix(int32_t charge) { return charge == 0 ? "" : " " + ChargeText(charge); }

}  // namespace

std::string ChargeText(int32_t charge) {
  if (charge == 0) return "";
  const int64_t size = std::llabs(static_cast<int64_t>(charge));  // INT32_MIN from a file too
  return (size == 1 ? std::string() : std::to_string(size)) + (charge > 0 ? "+" : "-");
}

std::string BoardFormula(const TBondStructure& s, int32_t columnX) {
  const TGraph g(s, columnX, TWords({}));
  const auto atoms = s.Atoms();
  std::map<int32_t, int32_t> counts;
  bool carbonHydrogen = false;  // an organic formula: Hill order
  bool hydride = false;         // hydrogen on nitrogen or phosphorus: NH3, PH3, NH4
  for (size_t i = 0; i < atoms.size(); ++i) {
    if (!g.OnBoard[i]) continue;
    ++counts[atoms[i].Element];
    if (atoms[i].Element != ELEMENT_H) continue;
    for (const auto& [j, order] : g.Next[i]) {
      const int32_t e = atoms[j].Element;
      carbonHydrogen = carbonHydrogen || e == ELEMENT_C;
      hydride = hydride || e == ELEMENT_N || e == ELEMENT_P;
    }
  }
  const bool hill = carbonHydrogen || (counts.count(ELEMENT_C) && !counts.count(ELEMENT_H));
  auto rank = [&](int32_t element) {
    if (hill) return element == ELEMENT_C ? 0 : element == ELEMENT_H ? 1 : 2;
    if (element == ELEMENT_H) return hydride ? CitationRank(element) : -1;
    return CitationRank(element);
  };
  std::vector<std::pair<int32_t, int32_t>> parts(counts.begin(), counts.end());
  std::sort(parts.begin(), parts.end(), [&](const auto& a, const auto& b) {
    const std::string sa = ElementInfo(a.first).Symbol, sb = ElementInfo(b.first).Symbol;
    return std::make_pair(rank(a.first), sa) < std::make_pair(rank(b.first), sb);
  });
  // Hydroxide is written OH.
  if (parts.size() == 2 && counts[ELEMENT_H] == 1 && counts[ELEMENT_O] == 1) return "OH";
  std::string formula;
  for (const auto& [element, n] : parts)
    formula += std::string(ElementInfo(element).Symbol) + (n > 1 ? std::to_string(n) : "");
  return formula;
}

std::string DescribeStructure(const TBondStructure& s, const std::string& name, int32_t columnX,
                              const TTranslate& tr) {
  const TWords w(tr);
  const auto atoms = s.Atoms();
  if (atoms.empty()) return w(N_("The board is empty"));
  const TGraph g(s, columnX, w);
  std::vector<std::string> clauses;
  std::vector<bool> told(atoms.size(), false);
  bool anyCentre = false;
  for (size_t i = 0; i < atoms.size(); ++i)
    if (g.OnBoard[i] && g.Central(i)) anyCentre = true;
  for (size_t i = 0; i < atoms.size(); ++i) {
    if (!g.OnBoard[i]) continue;
    if (g.Next[i].empty()) {
      clauses.push_back(w.Fill(N_("%1, not bonded"), {g.Label[i]}));
    } else if (g.Central(i) || (!anyCentre && g.Next[i][0].first > static_cast<int32_t>(i))) {
      // A pair of atoms alone is told once, from its first atom.
      const std::string clause = BondClause(s, g, w, i, told);
      if (!clause.empty()) clauses.push_back(clause);
    }
    told[i] = true;
  }
  const std::string pairs = LonePairClauses(s, g, w);
  if (!pairs.empty()) clauses.push_back(pairs);

  std::map<int32_t, int32_t> waiting;
  int32_t charge = 0, chargeOnBoard = 0;
  for (size_t i = 0; i < atoms.size(); ++i) {
    if (!g.OnBoard[i]) ++waiting[atoms[i].Element];
    charge += atoms[i].Charge;
    if (g.OnBoard[i]) chargeOnBoard += atoms[i].Charge;
  }
  std::string text;
  for (size_t i = 0; i < clauses.size(); ++i) text += (i ? ", " : "") + clauses[i];
  if (!waiting.empty()) {
    std::vector<std::string> supply;
    for (const auto& [element, n] : waiting) supply.push_back(w.CountOf(n, element));
    text += std::string(text.empty() ? "" : "; ") +
            w.Fill(N_("in the supply column %1"), {w.JoinAnd(supply)});
  }
  if (charge != 0)
    text += "; " +
            w.Fill(N_("charge %1"), {std::string(charge > 0 ? "+" : "") + std::to_string(charge)});
  text += "; " + w(s.Completed() ? N_("completed") : N_("not completed"));
  const std::string formula = BoardFormula(s, columnX);
  const std::string title = name.empty()
                                ? (formula.empty() ? "" : formula + ChargeSuffix(chargeOnBoard))
                                : Capitalised(name);
  return title.empty() ? Capitalised(text) : w.Fill(N_("%1: %2"), {title, text});
}

std::string DescribeCursor(const TBondStructure& s, int32_t columnX, int32_t x, int32_t y,
                           int32_t held, const TTranslate& tr) {
  const TWords w(tr);
  const TGraph g(s, columnX, w);
  const auto atoms = s.Atoms();
  if (held >= 0 && held < static_cast<int32_t>(atoms.size()))
    return w.Fill(N_("Holding %1"), {g.Label[held]});
  if (const TAtom* under = s.AtomUnder(x, y)) {
    const int32_t i = s.IndexOf(under);
    if (!g.OnBoard[i]) return w.Fill(N_("Cursor on %1 in the supply column"), {g.Label[i]});
    if (g.Next[i].empty()) return w.Fill(N_("Cursor on %1, not bonded"), {g.Label[i]});
    return w.Fill(N_("Cursor on %1"),
                  {BondClause(s, g, w, i, std::vector<bool>(atoms.size(), false))});
  }
  static const char* const kBond[] = {"", N_("Cursor on the single bond between %1 and %2"),
                                      N_("Cursor on the double bond between %1 and %2"),
                                      N_("Cursor on the triple bond between %1 and %2")};
  for (const TBondLine& line : s.Bonds()) {
    if ((line.X1 + line.X2) / 2 != x || (line.Y1 + line.Y2) / 2 != y) continue;
    const int32_t a = AtomAtLineEnd(s, line.X1, line.Y1), b = AtomAtLineEnd(s, line.X2, line.Y2);
    const int32_t order = BondOrder(line.Kind);
    if (a < 0 || b < 0 || order < 1 || order > 3) continue;
    return w.Fill(kBond[order], {g.Label[std::min(a, b)], g.Label[std::max(a, b)]});
  }
  return w(N_("Cursor on an empty place"));
}

namespace {

// The shapes the model gives an atom by its electron domains (bonds, lone
// pairs and an unpaired electron) and how many of them are bonds: the
// arrangement of the domains, the atoms' shape and the ideal angles. The
// one place the names come from.
// A centre's electron arrangement and molecular shape, from the VSEPR table.
struct TDomainShape {
  const char* Electron = nullptr;  // nullptr: no shape the table knows
  const char* Molecular = nullptr;
  std::vector<double> Angles;  // the ideal angles, smallest first
};

TDomainShape ShapeOfDomains(int32_t domains, int32_t bonded) {
  const TVseprShape* row = VseprShapeOf(domains, domains - bonded);
  const TElectronArrangement* arrangement = ElectronArrangementOf(domains);
  if (!row || !arrangement) return {};
  TDomainShape shape{arrangement->Name, row->Name, {}};
  for (double angle : row->IdealAngles()) shape.Angles.push_back(angle);
  return shape;
}

// A lone pair or an unpaired electron is an electron domain too.
int32_t DomainsOf(const TAtom& atom, size_t bonded) {
  return static_cast<int32_t>(bonded) + (std::max(atom.FreeElectrons, 0) + 1) / 2;
}

}  // namespace

std::string DescribeShape(const TBondStructure& s, const TTranslate& tr, TAngleSource source,
                          const std::vector<TShownAngle>& angles) {
  const TWords w(tr);
  const TGraph g(s, INT32_MIN, w);  // a completed structure: every atom is on the board
  const auto atoms = s.Atoms();
  std::vector<std::string> parts;
  size_t centres = 0;
  for (size_t i = 0; i < atoms.size(); ++i) centres += g.Central(i) ? 1 : 0;
  for (size_t i = 0; i < atoms.size(); ++i) {
    if (!g.Central(i)) continue;
    const int32_t bonded = static_cast<int32_t>(g.Next[i].size());
    const int32_t domains = DomainsOf(atoms[i], g.Next[i].size());
    const TVseprShape* row = VseprShapeOf(domains, domains - bonded);
    const char* shape = row ? row->Name : nullptr;
    std::string text;
    if (!shape) {
      text = w.Fill(N_("%1 electron domains"), {std::to_string(domains)});
    } else if (source == TAngleSource::Ideal) {
      std::vector<std::string> ideal;
      for (double angle : row->IdealAngles()) ideal.push_back(w.IdealDegrees(angle));
      text = w.Fill(
          ideal.size() == 1 ? N_("%1; ideal angle %2 degrees") : N_("%1; ideal angles %2 degrees"),
          {w(shape), w.JoinAnd(ideal)});
    } else {
      double least = 360, most = -1;
      for (const TShownAngle& a : angles) {
        if (a.Centre != static_cast<int32_t>(i)) continue;
        least = std::min(least, a.Degrees);
        most = std::max(most, a.Degrees);
      }
      if (most < 0)
        text = w(shape);
      else if (w.Degrees(least) == w.Degrees(most))
        text = w.Fill(source == TAngleSource::Measured
                          ? N_("%1; angle %2 degrees, as measured")
                          : N_("%1; angle %2 degrees, relaxed by the MMFF94 force field"),
                      {w(shape), w.Degrees(least)});
      else
        text = w.Fill(source == TAngleSource::Measured
                          ? N_("%1; angles %2 to %3 degrees, as measured")
                          : N_("%1; angles %2 to %3 degrees, relaxed by the MMFF94 force field"),
                      {w(shape), w.Degrees(least), w.Degrees(most)});
    }
    parts.push_back(centres > 1 ? g.Label[i] + " " + text : text);
  }
  if (!parts.empty()) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) text += (i ? "; " : "") + parts[i];
    return text;
  }
  if (!g.Bonds.empty()) return w(N_("linear, two atoms"));
  return w(atoms.empty() ? N_("no atoms") : N_("a single atom"));
}

int32_t ShapeCentre(const TBondStructure& s) {
  const TWords w({});
  const TGraph g(s, INT32_MIN, w);
  const size_t n = g.Next.size();
  // The centre with the least reach: the most bonds away any atom is
  // from it, counted breadth first.
  int32_t best = -1;
  std::tuple<bool, size_t, size_t> bestRank{};
  const auto atoms = s.Atoms();
  for (size_t i = 0; i < n; ++i) {
    if (!g.Central(i)) continue;
    std::vector<size_t> depth(n, SIZE_MAX);
    std::vector<size_t> queue{i};
    depth[i] = 0;
    size_t reach = 0;
    for (size_t q = 0; q < queue.size(); ++q)
      for (const auto& [next, order] : g.Next[queue[q]]) {
        (void)order;
        const size_t k = static_cast<size_t>(next);
        if (depth[k] != SIZE_MAX) continue;
        depth[k] = depth[queue[q]] + 1;
        // Hydrogens hang at the ends: a heavy atom's reach decides.
        if (atoms[k].Element != ELEMENT_H) reach = std::max(reach, depth[k]);
        queue.push_back(k);
      }
    // Lowest first: a hydrogen last, then the reach, then more neighbours.
    const auto rank = std::make_tuple(atoms[i].Element == ELEMENT_H, reach, n - g.Next[i].size());
    if (best < 0 || rank < bestRank) {
      best = static_cast<int32_t>(i);
      bestRank = rank;
    }
  }
  return best;
}

std::string ShapeLine(const TBondStructure& s, const std::string& name, const TTranslate& tr,
                      TAngleSource source, const std::vector<TShownAngle>& angles) {
  const TWords w(tr);
  const TGraph g(s, INT32_MIN, w);
  const auto atoms = s.Atoms();
  int32_t charge = 0;
  for (const TAtom& a : atoms) charge += a.Charge;
  const std::string formula = BoardFormula(s, INT32_MIN);
  std::string title =
      name.empty() ? (formula.empty() ? "" : formula + ChargeSuffix(charge)) : Capitalised(name);
  auto titled = [&](const std::string& text) {
    return title.empty() ? Capitalised(text) : w.Fill(N_("%1: %2"), {title, text});
  };
  const int32_t centre = ShapeCentre(s);
  if (centre < 0) {
    if (!g.Bonds.empty()) return titled(w(N_("linear, two atoms")));
    return titled(w(atoms.empty() ? N_("no atoms") : N_("a single atom")));
  }
  const size_t c = static_cast<size_t>(centre);
  size_t centres = 0;
  for (size_t i = 0; i < atoms.size(); ++i) centres += g.Central(i) ? 1 : 0;
  if (centres > 1) title = w.Fill(N_("%1 at %2"), {title, g.Label[c]});
  const int32_t bonded = static_cast<int32_t>(g.Next[c].size());
  const TDomainShape shape = ShapeOfDomains(DomainsOf(atoms[c], g.Next[c].size()), bonded);
  if (!shape.Electron)
    return titled(
        w.Fill(N_("%1 electron domains"), {std::to_string(DomainsOf(atoms[c], g.Next[c].size()))}));
  // TRANSLATORS: an angle as the 3-D view writes it, "109.5°".
  auto degrees = [&w](double d) { return w.Fill(N_("%1°"), {w.Degrees(d)}); };
  std::vector<std::string> ideal;
  for (double a : shape.Angles) ideal.push_back(w.Fill(N_("%1°"), {w.IdealDegrees(a)}));
  std::string text =
      w.Fill(N_("%1 electron geometry, %2 shape"), {w(shape.Electron), w(shape.Molecular)});
  text = w.Fill(N_("%1; ideal %2"), {text, w.JoinAnd(ideal)});
  // A measured value only where the table of measured geometries gave one.
  if (source == TAngleSource::Measured) {
    double least = 360, most = -1;
    for (const TShownAngle& a : angles) {
      if (a.Centre != centre) continue;
      least = std::min(least, a.Degrees);
      most = std::max(most, a.Degrees);
    }
    if (most >= 0)
      text = w.Fill(N_("%1, measured %2"),
                    {text, w.Degrees(least) == w.Degrees(most)
                               ? degrees(least)
                               : w.Fill(N_("%1 to %2"), {degrees(least), degrees(most)})});
  }
  return titled(text);
}
