// A guided sequence's window: a builder whose structure a lesson runner sets
// up one molecule after another, with the lesson under the structure. The
// lab and the organic sequence are two of these with different lists.
#pragma once

#include <string>
#include <vector>

#include "builder/bond_window.h"
#include "practice/lesson_runner.h"

class TPracticeWindow : public TBondWindow {
 public:
  TPracticeWindow(TWindow* parent, const std::vector<TMoleculeSetUp>& list, const char* endMessage);

  TLessonRunner Lessons;

  void StartSequence();
  void Next();
  void StartAgain();
  void Previous();

  void Paint(TDC& dc, bool erase, const TRect& area) override;
  std::string MoleculeName() const override;

 private:
  const char* EndMessage;
};

// The two sequences.
std::unique_ptr<TPracticeWindow> MakeLabWindow(TWindow* parent);
std::unique_ptr<TPracticeWindow> MakeOrganicWindow(TWindow* parent);
