// What an editing operation of the structure did. The structure never shows
// a message: the window that called it turns the outcome into the program's
// texts, greying and repaints.
#pragma once

#include <cstdint>

enum class TAction {
  Nothing,          // nothing changed (a click beside every bond, say)
  AtomAdded,        // a new atom in the supply column
  RingPlaced,       // a ring template laid down
  Placed,           // the first atom put down freely on the board
  Bonded,           // the dropped atom bonded to its target
  BondUpgraded,     // a bond line became double or triple
  ElectronChanged,  // an atom gained or lost an electron
  Abbreviated,      // the hydrogens written beside their partners
  Undone,           // one step taken back
  Redone,           // a step taken back applied again
};

enum class TRefusal {
  None,
  StartNewMolecule,    // the structure is completed: no more atoms
  TooManyAtoms,        // the atom limit is reached
  RingNotFirst,        // a ring can only start an empty board
  CannotBond,          // neither a shared pair nor a lone pair fits
  ColumnArea,          // dropped onto an atom of the supply column
  ReleaseOnAtom,       // dropped beside every atom while others are placed
  NoSpace,             // no free side at the target
  NotOnAtom,           // an electron change beside every atom
  LockedAtom,          // a ring template's atom keeps its electrons
  CannotAddElectron,   // the atom needs no electrons
  CannotTakeElectron,  // the atom has none to give
  LockedBond,          // a ring template's bond keeps its kind
  NoMultipleBond,      // the ends cannot share another pair
  BondedAtom,          // a bonded atom cannot be picked up
};

struct TOutcome {
  TAction Action = TAction::Nothing;
  TRefusal Refusal = TRefusal::None;
  // An undo step was recorded for this operation (and kept).
  bool StepRecorded = false;
  // The completion check ran and found every atom satisfied: the dots are
  // paired again and the student is told.
  bool Completed = false;
  // A bracket went round the completed ion with this charge; 0 for none
  // (also when the ion already had that bracket).
  int32_t BracketCharge = 0;

  bool Refused() const { return Refusal != TRefusal::None; }
};
