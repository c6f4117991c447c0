// Structures for the benchmarks, built the way a student builds them: an
// atom from the tool box into the supply column, picked up and dropped
// onto the atom it bonds to. So every field (dots, links, bond lines, the
// order of the list) is what the program itself leaves.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "builder/bond_window.h"

// The student's hands on the builder window of a running program: the
// mouse goes to the window, tool buttons and menu commands to the given
// function, which routes them as the program does.
class TGestures {
 public:
  using TCommand = std::function<void(int32_t command)>;
  TGestures(TBondWindow& window, TCommand command);

  // A tool button or a menu command.
  void Command(int32_t command) { Route(command); }
  // A new atom of the element in the supply column.
  const TAtom* Supply(int32_t element);
  // Picks the atom up at the middle of its cell; the release follows.
  void PickUp(const TAtom* atom);
  // Picks the atom up and lets it go at (x, y).
  void Drop(const TAtom* atom, int32_t x, int32_t y);
  // A new atom of the element dropped onto the target; it lands on the
  // target's first free side.
  const TAtom* Bond(int32_t element, const TAtom* target);
  // Hydrogens onto the atom until it needs no more electrons.
  void FillWithHydrogen(const TAtom* atom);
  // Right click in the middle of the atom's cell.
  void RightClick(const TAtom* atom);
  // The first unbonded atom of the list, or nullptr.
  const TAtom* FirstUnbonded() const;
  // Pads the undo history with copies of the current state up to n steps.
  void FillHistory(size_t n);

  TBondWindow& Window;

 private:
  TCommand Route;
};

// A chain of carbons: the first dropped with its cell at (x, y), each next
// one onto the one before, so the chain runs to the left.
std::vector<const TAtom*> CarbonChain(TGestures& g, int32_t carbons, int32_t x, int32_t y);

// Heptylammonium, C7H15-NH3+: 26 atoms, one bracket. With lastHydrogen
// false the nitrogen's third hydrogen waits in the supply column, and its
// drop completes the ion.
void Heptylammonium(TGestures& g, bool lastHydrogen);

// Oct-1-en-8-amine without its double bond: 26 atoms, the bond line
// between the first two carbons still single and both carbons one electron
// short. Returns the middle of that line, where the right click goes.
TPoint OctenamineBeforeDoubleBond(TGestures& g);

// Benzene from the aromatic ring template and six hydrogens.
void Benzene(TGestures& g);
