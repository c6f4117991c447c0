// The 3-D model of every molecule the lessons ask for, and of a table of
// others, built by drops in many random orders, at both sizes: every bond
// angle at its ideal and every bond at its length after rounding to
// pixels, every lone pair's lobe along its domain, single bonds between
// tetrahedral centres staggered, no atoms crowding each other, planar
// double bonds cis or trans as drawn, the small rings in their own shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "drop_builds.h"
#include "practice/molecule_lists.h"
#include "shape/directions.h"
#include "shape/shape_model.h"

namespace {

// ---------------------------------------------------------------- molecules

// The lessons' molecules by name, with the lesson's electron change.
const std::map<std::string, std::string>& LessonNotation() {
  static const std::map<std::string, std::string> m = {
      {"methane", "C"},
      {"dichloromethane", "ClCCl"},
      {"methanol", "CO"},
      {"water", "O"},
      {"hydronium ion", "O!(H)(H)H"},
      {"hydrogen fluoride", "F"},
      {"ammonia", "N"},
      {"hydrogen peroxide", "OO"},
      {"nitrogen", "N#N"},
      {"ethene", "C=C"},
      {"dibromoethene", "BrC=CBr"},
      {"ethyne", "C#C"},
      {"sulfur dioxide", "O!=SO!"},
      {"sulfate ion", "S(O!)(O!)(O!)O!"},
      {"carbon dioxide", "O=C=O"},
      {"ethane", "CC"},
      {"propane", "CCC"},
      {"butane", "CCCC"},
      {"propene", "C=CC"},
      {"butene", "C=CCC"},
      {"propyne", "C#CC"},
      {"ethanol", "CCO"},
      {"propanol", "CCCO"},
      {"dimethyl ether", "COC"},
      {"ethyl methyl ether", "COCC"},
      {"diethyl ether", "CCOCC"},
      {"formaldehyde", "C=O"},
      {"acetaldehyde", "CC=O"},
      {"acetone", "CC(=O)C"},
      {"butanone", "CC(=O)CC"},
      {"formic acid", "O=CO"},
      {"acetic acid", "CC(=O)O"},
      {"methyl formate", "O=COC"},
      {"methyl acetate", "CC(=O)OC"},
      {"ethyl acetate", "CC(=O)OCC"},
  };
  return m;
}

// The unnamed octet puzzles that can be finished.
TDropMolecule Puzzle(const TMoleculeSetUp& s) {
  std::multiset<int32_t> e(s.Atoms.begin(), s.Atoms.end());
  if (e == std::multiset<int32_t>{ELEMENT_P, ELEMENT_CL, ELEMENT_CL, ELEMENT_CL})
    return Parse("PCl3", "ClP!(Cl)Cl");
  if (e == std::multiset<int32_t>{ELEMENT_C, ELEMENT_O}) return Parse("CO", "C!#O!");
  return {};
}

std::vector<TDropMolecule> AllMolecules() {
  std::vector<TDropMolecule> all;
  for (const auto* list : {&LabMolecules(), &OrganicMolecules()})
    for (const TMoleculeSetUp& s : *list) {
      TDropMolecule m;
      const auto it = LessonNotation().find(s.Name);
      if (it != LessonNotation().end())
        m = Parse(s.Name, it->second, s.ElectronChange);
      else
        m = Puzzle(s);
      if (m.Element.empty()) continue;  // CH3 and OH cannot be finished
      // The table must stay the lesson's molecule.
      std::multiset<int32_t> want(s.Atoms.begin(), s.Atoms.end()),
          got(m.Element.begin(), m.Element.end());
      EXPECT_EQ(got, want) << s.Name;
      all.push_back(m);
    }
  all.push_back(Parse("ethane", "CC"));
  all.push_back(Parse("butane", "CCCC"));
  all.push_back(Parse("2-butene", "CC=CC"));
  all.push_back(Parse("hydrogen peroxide", "OO"));
  all.push_back(Parse("allene", "C=C=C"));
  all.push_back(Parse("hydrogen cyanide", "C#N"));
  // Long chains, where pixel errors add up along the zigzag.
  all.push_back(Parse("heptylammonium", "NCCCCCCC", -1));
  all.push_back(Parse("oct-1-en-8-amine", "C=CCCCCCCN"));
  all.push_back(RingMolecule("benzene", 6));
  all.push_back(RingMolecule("cyclohexane", 60));
  all.push_back(RingMolecule("cyclopentane", 5));
  all.push_back(RingMolecule("cyclobutane", 4));
  return all;
}

// ---------------------------------------------------------------- building

// ---------------------------------------------------------------- checks

// The model's own place of an atom: as built, its pixel; after a turn,
// the exact place that the pixels are rounded from.
TVec ExactOf(const TModelAtom& m) { return {m.ExactX, m.ExactY, m.ExactZ}; }
TVec At(const TShapeModel& s, int32_t atom) { return ExactOf(*s.EntryOf(atom)); }

struct TFigures {
  double WorstAngle = 0.0;     // off the ideal, degrees
  double WorstStagger = 0.0;   // off 60 / 180, degrees
  double WorstRing = 0.0;      // off the ring's shape
  double WorstLength = 0.0;    // a bond off its length, pixels
  double WorstLonePair = 0.0;  // a lone pair off its domain, degrees
  int32_t Builds = 0, Refused = 0, Cis = 0, Trans = 0;
};

// Everything that must hold of one model; failures name the molecule.
void Check(const std::string& what, const TDropMolecule& mol, const TBuild& b, const TShapeModel& s,
           TFigures& f) {
  const int32_t n = static_cast<int32_t>(b.S.Atoms().size());
  // Builder indices of the molecule's atoms, and the bonds between them.
  std::vector<std::vector<int32_t>> nb(n);
  for (const TMolBond& bond : mol.Bonds) {
    const int32_t x = b.IndexOf(b.Atom[bond.A]), y = b.IndexOf(b.Atom[bond.B]);
    nb[x].push_back(y);
    nb[y].push_back(x);
  }
  const int32_t ringSize = mol.Ring == 60 ? 6 : mol.Ring;
  std::vector<bool> smallRing(n, false);
  for (int32_t i = 0; i < ringSize; ++i) {
    const int32_t j = (i + 1) % ringSize;
    nb[i].push_back(j);
    nb[j].push_back(i);
    smallRing[i] = ringSize < 6;
  }
  std::vector<int32_t> domains(n);
  for (int32_t i = 0; i < n; ++i)
    domains[i] = static_cast<int32_t>(nb[i].size()) + b.S.Atoms()[i].FreeElectrons / 2;
  // The envelope's flap is the template's first atom: 103.3 degrees there,
  // 104.5 beside it, 106.5 at the two across; the puckered square 88.
  auto ringAngle = [&](int32_t a) {
    if (ringSize == 4) return 88.0;
    return a == 0 ? 103.26 : a == 1 || a == 4 ? 104.5 : 106.5;
  };
  for (int32_t a = 0; a < n; ++a) {
    ASSERT_TRUE(s.EntryOf(a)) << what;
    for (size_t i = 0; i < nb[a].size(); ++i)
      for (size_t j = i + 1; j < nb[a].size(); ++j) {
        const int32_t x = nb[a][i], y = nb[a][j];
        const double got = AngleBetween(At(s, x) - At(s, a), At(s, y) - At(s, a));
        if (smallRing[a] && smallRing[x] && smallRing[y]) {
          EXPECT_NEAR(got, ringAngle(a), 3.0) << what << " ring angle at " << a;
          f.WorstRing = std::max(f.WorstRing, std::fabs(got - ringAngle(a)));
        } else if (smallRing[a] && (smallRing[x] || smallRing[y])) {
          // Both substituents make the same angle with each ring bond.
          const int32_t r = smallRing[x] ? x : y, sub = smallRing[x] ? y : x;
          for (int32_t other : nb[a])
            if (other != r && other != sub && !smallRing[other]) {
              const double mirror = AngleBetween(At(s, r) - At(s, a), At(s, other) - At(s, a));
              EXPECT_NEAR(got, mirror, 3.0) << what << " substituents at ring atom " << a;
            }
        } else {
          const double ideal = IdealAngle(domains[a]);
          EXPECT_NEAR(got, ideal, 2.0) << what << " angle " << x << "-" << a << "-" << y;
          f.WorstAngle = std::max(f.WorstAngle, std::fabs(got - ideal));
        }
      }
  }
  // Every bond at its length: the discs touch.
  for (int32_t a = 0; a < n; ++a)
    for (int32_t x : nb[a]) {
      if (x < a) continue;
      const double want = s.BondLength(*s.EntryOf(a), *s.EntryOf(x));
      const double got = Length(At(s, x) - At(s, a));
      EXPECT_NEAR(got, want, 1.5) << what << " bond " << a << "-" << x;
      f.WorstLength = std::max(f.WorstLength, std::fabs(got - want));
    }
  // Every lone pair along its electron domain: at the centre's ideal angle
  // to each other domain (bonds and lone pairs alike), and in the plane of
  // a trigonal atom's system.
  std::vector<std::vector<TVec>> pairs(n);
  for (const auto& p : s.LonePairs) {
    ASSERT_TRUE(p->Atom >= 0 && p->Atom < n) << what;
    pairs[p->Atom].push_back(ExactOf(*p) - At(s, p->Atom));
  }
  for (int32_t a = 0; a < n; ++a) {
    ASSERT_EQ(static_cast<int32_t>(pairs[a].size()), b.S.Atoms()[a].FreeElectrons / 2)
        << what << " lone pairs of atom " << a;
    if (pairs[a].empty() || smallRing[a]) continue;
    const double ideal = IdealAngle(domains[a]);
    std::vector<TVec> others;
    for (int32_t x : nb[a]) others.push_back(At(s, x) - At(s, a));
    for (size_t i = 0; i < pairs[a].size(); ++i) {
      auto off = [&](const TVec& v) {
        const double d = std::fabs(AngleBetween(pairs[a][i], v) - ideal);
        f.WorstLonePair = std::max(f.WorstLonePair, d);
        return d;
      };
      for (const TVec& v : others)
        EXPECT_LE(off(v), 2.0) << what << " lone pair " << i << " of atom " << a << " to a bond";
      for (size_t j = 0; j < pairs[a].size(); ++j) {
        if (j == i) continue;
        EXPECT_LE(off(pairs[a][j]), 2.0)
            << what << " lone pairs " << i << " and " << j << " of atom " << a;
      }
      if (domains[a] != 3) continue;
      // The plane: of the atom's two bonds, or the one through its one
      // bond that lies best through the bonds of its neighbour.
      TVec normal;
      if (others.size() >= 2) {
        normal = Cross(others[0], others[1]);
      } else {
        const int32_t x = nb[a][0];
        for (int32_t y : nb[x])
          if (y != a) {
            // Bonds in line (a turned model's are, to a rounding error)
            // give no plane.
            const TVec across = Cross(others[0], At(s, y) - At(s, x));
            if (Length(across) < 1e-6 * Length(others[0]) * Length(At(s, y) - At(s, x))) continue;
            const TVec v = Unit(across);
            normal = normal + v * (Dot(v, normal) < 0 ? -1.0 : 1.0);
          }
      }
      if (Length(normal) == 0) continue;
      const double tilt = std::fabs(90.0 - AngleBetween(pairs[a][i], normal));
      f.WorstLonePair = std::max(f.WorstLonePair, tilt);
      EXPECT_LE(tilt, 2.0) << what << " lone pair " << i << " of atom " << a << " out of plane";
    }
  }
  // Staggered single bonds; double bonds flat and as drawn.
  for (int32_t a = 0; a < n; ++a)
    for (int32_t c : nb[a]) {
      if (c < a) continue;
      for (int32_t x : nb[a])
        for (int32_t y : nb[c]) {
          if (x == c || y == a) continue;
          const double d = Dihedral(At(s, x), At(s, a), At(s, c), At(s, y));
          if (domains[a] == 4 && domains[c] == 4 && !(smallRing[a] && smallRing[c])) {
            const double off = std::fabs(std::remainder(d - 60.0, 120.0));
            EXPECT_LE(off, 5.0) << what << " dihedral " << x << "-" << a << "-" << c << "-" << y
                                << " = " << d;
            f.WorstStagger = std::max(f.WorstStagger, off);
          }
          if (domains[a] == 3 && domains[c] == 3) {
            const double flat = std::min(std::fabs(d), 180.0 - std::fabs(d));
            EXPECT_LE(flat, 5.0) << what << " planar system twisted, dihedral " << d;
            // Same side of the bond's line in the drawing is cis.
            const auto atoms = b.S.Atoms();
            const TAtom &A = atoms[a], &C = atoms[c], &X = atoms[x], &Y = atoms[y];
            auto onLattice = [](const TAtom& p, const TAtom& q) {
              const int32_t dx = std::abs(p.X - q.X), dy = std::abs(p.Y - q.Y);
              return (dx == 30 && dy == 0) || (dx == 0 && dy == 30);
            };
            if (!onLattice(X, A) || !onLattice(Y, C)) continue;
            const double ux = C.X - A.X, uy = C.Y - A.Y;
            const double sx = ux * (X.Y - A.Y) - uy * (X.X - A.X);
            const double sy = ux * (Y.Y - A.Y) - uy * (Y.X - A.X);
            if (sx == 0 || sy == 0) continue;
            const bool cisDrawn = (sx > 0) == (sy > 0);
            (cisDrawn ? f.Cis : f.Trans) += 1;
            EXPECT_EQ(std::fabs(d) < 90.0, cisDrawn)
                << what << " " << x << "-" << a << "=" << c << "-" << y << " dihedral " << d;
          }
        }
    }
  // Atoms not bonded keep apart.
  auto longest = [&](int32_t a) {
    int32_t l = 0;
    for (int32_t x : nb[a]) l = std::max(l, s.BondLength(*s.Model[a], *s.Model[x]));
    return l;
  };
  for (int32_t a = 0; a < n; ++a)
    for (int32_t c = a + 1; c < n; ++c) {
      if (std::find(nb[a].begin(), nb[a].end(), c) != nb[a].end()) continue;
      const double limit = 1.2 * std::max(longest(a), longest(c));
      EXPECT_GE(Length(At(s, a) - At(s, c)), limit) << what << " atoms " << a << " and " << c;
    }
}

TEST(GeometryProperty, EveryMoleculeInManyBuildOrders) {
  TFigures f;
  std::map<std::string, int32_t> made;
  for (const TDropMolecule& mol : AllMolecules()) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      std::mt19937 rng(seed * 7919u + static_cast<uint32_t>(mol.Element.size()));
      TBuild b;
      if (!b.Make(mol, rng)) {
        ++f.Refused;
        continue;
      }
      ++made[mol.Name];
      for (int32_t size = 1; size <= 2; ++size) {
        if (size == 2 && b.S.Atoms().size() > 12) continue;
        TShapeModel s;
        if (size == 2) {
          ASSERT_TRUE(s.IncreaseSize());
        }
        s.BuildModel(b.S, 0, 0, 1000, 700);
        ++f.Builds;
        std::ostringstream what;
        what << mol.Name << " seed " << seed << " size " << size;
        Check(what.str(), mol, b, s, f);
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
  for (const TDropMolecule& mol : AllMolecules()) EXPECT_GT(made[mol.Name], 0) << mol.Name;
  // 2-butene is drawn both ways round in these orders.
  EXPECT_GT(f.Cis, 0);
  EXPECT_GT(f.Trans, 0);
  std::cout << "models " << f.Builds << ", orders refused " << f.Refused << ", worst angle error "
            << f.WorstAngle << ", worst staggering error " << f.WorstStagger
            << ", worst ring angle error " << f.WorstRing << ", worst bond length error "
            << f.WorstLength << ", worst lone pair error " << f.WorstLonePair << ", cis " << f.Cis
            << ", trans " << f.Trans << "\n";
}

// Turns and moves in random orders, arrow steps and the small turns of a
// drag: after every one the model is the built one, turned (every angle
// and bond as before, every lobe along its domain), its pixels are its
// places rounded, and twenty steps one way bring every pixel back.
TEST(GeometryProperty, TurningAndMovingKeepTheShape) {
  TFigures f;
  double worstAngle = 0.0, worstLength = 0.0;
  for (const TDropMolecule& mol : AllMolecules()) {
    int32_t built = 0;
    for (uint32_t seed = 1; seed <= 12 && built < 2; ++seed) {
      std::mt19937 rng(seed * 7919u + static_cast<uint32_t>(mol.Element.size()));
      TBuild b;
      if (!b.Make(mol, rng)) continue;
      ++built;
      for (int32_t size = 1; size <= 2; ++size) {
        if (size == 2 && b.S.Atoms().size() > 12) continue;
        TShapeModel s;
        if (size == 2) {
          ASSERT_TRUE(s.IncreaseSize());
        }
        s.BuildModel(b.S, 0, 0, 1000, 700);
        const int32_t n = static_cast<int32_t>(s.Model.size());
        std::vector<TVec> start(n);
        for (int32_t a = 0; a < n; ++a) start[a] = At(s, a);
        auto pixels = [&s] {
          std::vector<std::array<int32_t, 3>> p;
          for (const auto& m : s.Model) p.push_back({m->X, m->Y, m->Z});
          for (const auto& m : s.LonePairs) p.push_back({m->X, m->Y, m->Z});
          return p;
        };
        std::uniform_int_distribution<int32_t> kind(0, 9);
        std::uniform_real_distribution<double> small(-0.04, 0.04);
        for (int32_t step = 0; step < 40; ++step) {
          const int32_t k = kind(rng);
          std::ostringstream what;
          what << mol.Name << " seed " << seed << " size " << size << " step " << step;
          if (k < 4) {
            ASSERT_TRUE(s.RotateStep(static_cast<TArrow>(k))) << what.str();
          } else if (k < 8) {
            ASSERT_TRUE(s.MoveStep(static_cast<TArrow>(k - 4))) << what.str();
          } else {
            ASSERT_TRUE(s.TurnBy(k == 8 ? TSpinAxis::Vertical : TSpinAxis::Horizontal, small(rng)))
                << what.str();
          }
          Check(what.str(), mol, b, s, f);
          for (int32_t a = 0; a < n; ++a)
            for (int32_t x = 0; x < n; ++x) {
              if (x == a) continue;
              // Every distance, bonded or not, as built: the model is rigid.
              const double d = Length(At(s, x) - At(s, a)) - Length(start[x] - start[a]);
              worstLength = std::max(worstLength, std::fabs(d));
              for (int32_t y = x + 1; y < n; ++y) {
                if (y == a) continue;
                const double now = AngleBetween(At(s, x) - At(s, a), At(s, y) - At(s, a));
                const double then = AngleBetween(start[x] - start[a], start[y] - start[a]);
                worstAngle = std::max(worstAngle, std::fabs(now - then));
              }
            }
          auto rounded = [&](const TModelAtom& m) {
            return std::fabs(m.X - m.ExactX) <= 0.5 && std::fabs(m.Y - m.ExactY) <= 0.5 &&
                   std::fabs(m.Z - m.ExactZ) <= 0.5;
          };
          for (const auto& m : s.Model) EXPECT_TRUE(rounded(*m)) << what.str();
          for (const auto& m : s.LonePairs) EXPECT_TRUE(rounded(*m)) << what.str();
          if (::testing::Test::HasFailure()) return;
        }
        for (TArrow way : {TArrow::Left, TArrow::Right, TArrow::Up, TArrow::Down}) {
          const auto before = pixels();
          for (int32_t i = 0; i < 20; ++i) ASSERT_TRUE(s.RotateStep(way));
          EXPECT_EQ(pixels(), before) << mol.Name << " seed " << seed << " size " << size
                                      << " twenty steps " << static_cast<int32_t>(way);
        }
      }
    }
    EXPECT_GT(built, 0) << mol.Name;
  }
  EXPECT_LE(worstAngle, 2.0);
  EXPECT_LE(worstLength, 1.5);
  std::cout << "after turning: worst angle change " << worstAngle << ", worst distance change "
            << worstLength << ", worst angle error " << f.WorstAngle << ", worst bond error "
            << f.WorstLength << ", worst lone pair error " << f.WorstLonePair << "\n";
}

}  // namespace
