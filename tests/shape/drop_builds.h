// Molecules as a student builds them: a small line notation for what the
// drops must make, and the drops themselves on a structure in an order a
// seeded generator picks, so the 3-D model sees what the builder leaves.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model/structure.h"

struct TMolBond {
  int32_t A, B, Order;
};

// A molecule as the drops must make it; a ring template supplies its
// first atoms, already bonded in a ring.
struct TDropMolecule {
  std::string Name;
  int32_t Ring = 0;  // 0, or 6 (aromatic), 60 (cyclohexane), 5, 4
  std::vector<int32_t> Element;
  std::vector<TMolBond> Bonds;
  int32_t Change = 0;  // electrons added to atom 0 (negative: taken away)
};

// Atoms C O N S P F Cl Br H, bonds - = #, branches in parentheses; every
// atom but H and those marked ! gets hydrogens for the electrons it still
// needs.
TDropMolecule Parse(const std::string& name, const std::string& text, int32_t change = 0);
// A ring template with hydrogens on every free electron.
TDropMolecule RingMolecule(const std::string& name, int32_t ring);

class TBuild {
 public:
  TBondStructure S;
  std::vector<const TAtom*> Atom;  // by molecule atom

  // Builds the molecule in an order drawn from rng; false when that order
  // leads nowhere (no space on the lattice, a refused bond).
  bool Make(const TDropMolecule& m, std::mt19937& rng);
  int32_t IndexOf(const TAtom* a) const { return S.IndexOf(a); }

 private:
  void Drop(const TAtom* a, int32_t x, int32_t y);
  const TBondLine* LineBetween(const TAtom& a, const TAtom& b) const;
};
