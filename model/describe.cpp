#include "model/describe.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <vector>

#include "model/connectivity.h"
#include "model/vsepr.h"

namespace {

const char* const kElementWords[ELEMENT_COUNT] = {
    "carbon",   "hydrogen",   "oxygen",  "nitrogen", "sulfur",
    "chlorine", "phosphorus", "bromine", "fluorine",
};
const char* const kNumberWords[] = {"no",    "one",   "two",  "three", "four",   "five",  "six",
                                    "seven", "eight", "nine", "ten",   "eleven", "twelve"};

std::string ElementWord(int32_t element) {
  return IsElement(element) ? kElementWords[element] : "unknown atom";
}

std::string Count(int32_t n, const std::string& word) {
  const std::string number = n >= 0 && n <= 12 ? kNumberWords[n] : std::to_string(n);
  return number + " " + word + (n == 1 ? "" : "s");
}

// "a", "a and b", "a, b and c".
std::string JoinAnd(const std::vector<std::string>& parts) {
  std::string s;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) s += i + 1 == parts.size() ? " and " : ", ";
    s += parts[i];
  }
  return s;
}

struct TGraph {
  std::vector<TBond> Bonds;
  std::vector<std::vector<std::pair<int32_t, int32_t>>> Next;  // neighbour, order
  std::vector<bool> OnBoard;
  std::vector<std::string> Label;  // how a central atom is named

  // An atom in the column waits there unless something is bonded to it.
  TGraph(const TBondStructure& s, int32_t columnX) : Bonds(BondsOf(s)) {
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
      Label[i] = ElementWord(e);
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
std::string BondClause(const TBondStructure& s, const TGraph& g, size_t i,
                       const std::vector<bool>& told) {
  static const char* const kHow[] = {"", "bonded to", "double-bonded to", "triple-bonded to"};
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
      named.push_back(n == 1 ? ElementWord(element) : Count(n, ElementWord(element)));
    if (!named.empty()) parts.push_back(std::string(kHow[order]) + " " + JoinAnd(named));
  }
  return parts.empty() ? "" : g.Label[i] + " " + JoinAnd(parts);
}

// The electrons each atom keeps to itself: lone pairs once the structure is
// completed and its dots are paired, unshared electrons before.
std::string LonePairClauses(const TBondStructure& s, const TGraph& g) {
  const auto atoms = s.Atoms();
  const bool paired = s.Completed() != 0;
  auto countOf = [&](size_t i) {
    const int32_t free = std::max(atoms[i].FreeElectrons, 0);
    return paired ? free / 2 : free;
  };
  auto told = [&](int32_t n) { return Count(n, paired ? "lone pair" : "unshared electron"); };
  std::vector<std::string> clauses;
  // Terminal atoms alike in element and count are told together.
  std::map<std::pair<int32_t, int32_t>, int32_t> ends;
  for (size_t i = 0; i < atoms.size(); ++i) {
    if (!g.OnBoard[i] || countOf(i) == 0) continue;
    if (g.Central(i) || g.Next[i].empty())
      clauses.push_back(told(countOf(i)) + " on " + g.Label[i]);
    else
      ++ends[{atoms[i].Element, countOf(i)}];
    if (paired && atoms[i].FreeElectrons % 2)
      clauses.push_back("an unpaired electron on " + g.Label[i]);
  }
  for (const auto& [key, n] : ends) {
    const std::string on =
        n == 1 ? ElementWord(key.first) : "each of " + Count(n, ElementWord(key.first));
    clauses.push_back(told(key.second) + " on " + on);
  }
  return JoinAnd(clauses);
}

// A shape's ideal bond angles in degrees to one decimal, a whole number
// without it: "109.5", "90 and 120".
std::string AngleWords(const TVseprShape& row) {
  std::vector<std::string> words;
  for (double angle : row.IdealAngles()) {
    const int32_t tenths = static_cast<int32_t>(std::lround(angle * 10.0));
    words.push_back(std::to_string(tenths / 10) +
                    (tenths % 10 ? "." + std::to_string(tenths % 10) : ""));
  }
  return JoinAnd(words);
}

}  // namespace

std::string BoardFormula(const TBondStructure& s, int32_t columnX) {
  const TGraph g(s, columnX);
  std::map<int32_t, int32_t> counts;
  const auto atoms = s.Atoms();
  for (size_t i = 0; i < atoms.size(); ++i)
    if (g.OnBoard[i]) ++counts[atoms[i].Element];
  std::vector<std::pair<std::string, int32_t>> parts;
  for (const auto& [element, n] : counts) parts.push_back({ElementInfo(element).Symbol, n});
  auto rank = [&](const std::string& symbol) {
    if (counts.count(ELEMENT_C) == 0) return 2;  // no carbon: all by symbol
    return symbol == "C" ? 0 : symbol == "H" ? 1 : 2;
  };
  std::sort(parts.begin(), parts.end(), [&](const auto& a, const auto& b) {
    return std::make_pair(rank(a.first), a.first) < std::make_pair(rank(b.first), b.first);
  });
  std::string formula;
  for (const auto& [symbol, n] : parts) formula += symbol + (n > 1 ? std::to_string(n) : "");
  return formula;
}

std::string DescribeStructure(const TBondStructure& s, const std::string& name, int32_t columnX) {
  const auto atoms = s.Atoms();
  if (atoms.empty()) return "The board is empty";
  const TGraph g(s, columnX);
  std::vector<std::string> clauses;
  std::vector<bool> told(atoms.size(), false);
  bool anyCentre = false;
  for (size_t i = 0; i < atoms.size(); ++i)
    if (g.OnBoard[i] && g.Central(i)) anyCentre = true;
  for (size_t i = 0; i < atoms.size(); ++i) {
    if (!g.OnBoard[i]) continue;
    if (g.Next[i].empty()) {
      clauses.push_back(g.Label[i] + ", not bonded");
    } else if (g.Central(i) || (!anyCentre && g.Next[i][0].first > static_cast<int32_t>(i))) {
      // A pair of atoms alone is told once, from its first atom.
      const std::string clause = BondClause(s, g, i, told);
      if (!clause.empty()) clauses.push_back(clause);
    }
    told[i] = true;
  }
  const std::string pairs = LonePairClauses(s, g);
  if (!pairs.empty()) clauses.push_back(pairs);

  std::map<int32_t, int32_t> waiting;
  int32_t charge = 0;
  for (size_t i = 0; i < atoms.size(); ++i) {
    if (!g.OnBoard[i]) ++waiting[atoms[i].Element];
    charge += atoms[i].Charge;
  }
  std::string text;
  for (size_t i = 0; i < clauses.size(); ++i) text += (i ? ", " : "") + clauses[i];
  if (!waiting.empty()) {
    std::vector<std::string> supply;
    for (const auto& [element, n] : waiting) supply.push_back(Count(n, ElementWord(element)));
    text += std::string(text.empty() ? "" : "; ") + "in the supply column " + JoinAnd(supply);
  }
  if (charge != 0)
    text += "; charge " + std::string(charge > 0 ? "+" : "") + std::to_string(charge);
  text += s.Completed() ? "; completed" : "; not completed";
  const std::string title = name.empty() ? BoardFormula(s, columnX) : Capitalised(name);
  return title.empty() ? Capitalised(text) : title + ": " + text;
}

std::string DescribeShape(const TBondStructure& s) {
  const TGraph g(s, INT32_MIN);  // a completed structure: every atom is on the board
  const auto atoms = s.Atoms();
  std::vector<std::string> parts;
  size_t centres = 0;
  for (size_t i = 0; i < atoms.size(); ++i) centres += g.Central(i) ? 1 : 0;
  for (size_t i = 0; i < atoms.size(); ++i) {
    if (!g.Central(i)) continue;
    const int32_t bonded = static_cast<int32_t>(g.Next[i].size());
    // A lone pair or an unpaired electron is an electron domain too.
    const int32_t domains = bonded + (std::max(atoms[i].FreeElectrons, 0) + 1) / 2;
    const TVseprShape* row = VseprShapeOf(domains, domains - bonded);
    const std::string shape = row ? std::string(row->Name) + ", " + AngleWords(*row) + " degrees"
                                  : std::to_string(domains) + " electron domains";
    parts.push_back(centres > 1 ? g.Label[i] + " " + shape : shape);
  }
  if (!parts.empty()) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) text += (i ? "; " : "") + parts[i];
    return text;
  }
  if (!g.Bonds.empty()) return "linear, two atoms";
  return atoms.empty() ? "no atoms" : "a single atom";
}
