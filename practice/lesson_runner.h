// Runs one of the guided sequences on a structure: which molecule comes
// next, its lesson text, and the set-up of its atoms in the supply column.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/structure.h"
#include "practice/molecule_lists.h"

class TLessonRunner {
 public:
  explicit TLessonRunner(const std::vector<TMoleculeSetUp>& list) : List(list) {}

  int32_t MoleculeIndex = 1;  // the molecule the next set-up shows
  std::array<std::string, kLessonLines> LessonText;

  int32_t Count() const { return static_cast<int32_t>(List.size()); }
  // The name of the molecule set up last; "" for one the student has to
  // identify, and before the first set-up.
  std::string CurrentName() const {
    const int32_t shown = MoleculeIndex - 1;
    return shown >= 1 && shown <= Count() ? List[shown - 1].Name : "";
  }

  // Molecule n on an emptied board: its lesson, its atoms in the column at
  // columnX, the ion's electrons. The set-up is the lesson's, not the
  // student's work, so the structure counts as unchanged.
  void SetUp(int32_t n, TBondStructure& s, int32_t columnX);
  // The first molecule, the structure's flags reset.
  void Start(TBondStructure& s, int32_t columnX);
  // False when the sequence is over and nothing was set up.
  bool Next(TBondStructure& s, int32_t columnX);
  void StartAgain(TBondStructure& s, int32_t columnX);
  void Previous(TBondStructure& s, int32_t columnX);

 private:
  const std::vector<TMoleculeSetUp>& List;
};
