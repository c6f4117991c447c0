// The two guided sequences: builder windows that set up one molecule after
// another and show its lesson under the structure.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "builder/bond_window.h"
#include "practice/molecule_lists.h"

class TSequenceWindow : public TBondWindow {
 public:
  TSequenceWindow(TWindow* parent, const std::vector<TMoleculeSetUp>& list, const char* endMessage);

  int32_t MoleculeIndex = 1;  // the molecule the next set-up shows
  std::array<std::string, kLessonLines> LessonText;

  void StartSequence();
  void SetUpMolecule(int32_t n);
  void Next();
  void StartAgain();
  void Previous();
  int32_t Count() const { return static_cast<int32_t>(List.size()); }

  void Paint(TDC& dc, bool erase, const TRect& area) override;

 private:
  void ClearStructure();
  const std::vector<TMoleculeSetUp>& List;
  const char* EndMessage;
};

class TPracticeWindow : public TSequenceWindow {
 public:
  explicit TPracticeWindow(TWindow* parent);
};

class TOrganicWindow : public TSequenceWindow {
 public:
  explicit TOrganicWindow(TWindow* parent);
};
