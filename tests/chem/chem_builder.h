// A builder window on a recording window system, driven by the student's
// gestures from a short recipe, so the engine sees structures exactly as
// the program leaves them.
#pragma once

#include <string>
#include <vector>

#include "chem/chem_molecule.h"
#include "practice/molecule_lists.h"
#include "practice/practice_window.h"
#include "tests/shape/shape_test_util.h"

class TChemBuilder {
 public:
  explicit TChemBuilder(const std::vector<TMoleculeSetUp>& list = LabMolecules());

  // Step n of the sequence set up by the practice window itself.
  void SetUp(int32_t n);
  // A new atom of the element into the column; returns its recipe index.
  int Supply(int32_t element);
  // Runs the steps, separated by spaces, on the atoms in set-up order:
  //   pN   drop atom N in the middle of the board
  //   A>B  drop atom A onto atom B
  //   A=B  right click on the line between atoms A and B
  //   e+N  Edit|Add Electron and a right click on atom N (e-N subtracts)
  //   H    every other atom, in order, filled with the column's hydrogens
  //   A    Edit|Abbreviate H's
  // False, with the reason, when a step cannot be done.
  bool Run(const std::string& recipe, std::string& why);

  TChemSource Source() const;
  // The whole builder as a molecule file.
  std::vector<uint8_t> FileBytes() const;

  TFakeSystem Sys;
  TPracticeWindow Window;
  std::vector<const TAtom*> Atoms;  // in set-up order

 private:
  bool Drop(const TAtom* atom, int32_t x, int32_t y, std::string& why);
  const TAtom* AtLineEnd(int32_t x, int32_t y) const;
};
