#include "practice/practice_window.h"

#include "resources/commands.h"

TSequenceWindow::TSequenceWindow(TWindow* parent, const std::vector<TMoleculeSetUp>& list,
                                 const char* endMessage)
    : TBondWindow(parent), List(list), EndMessage(endMessage) {
  SetHandler(CM_NEXT, [this] { Next(); });
  SetHandler(CM_STARTAGAIN, [this] { StartAgain(); });
  SetHandler(CM_PREVIOUS, [this] { Previous(); });
}

void TSequenceWindow::ClearStructure() {
  CancelDrag();
  LastBonded = 0;
  ClearLists();
  Completed = 0;
}

void TSequenceWindow::StartSequence() {
  CancelDrag();
  Dragging = 0;
  Completed = 0;
  GainElectron = 0;
  ElectronMode = 0;
  Modified = 0;
  DragDC.reset();
  LastBonded = 0;
  MoleculeIndex = 1;
  ClearLists();
  SetUpMolecule(1);
}

void TSequenceWindow::SetUpMolecule(int32_t n) {
  if (n < 1 || n > Count()) return;
  const TMoleculeSetUp& setUp = List[n - 1];
  for (int32_t i = 0; i < kLessonLines; ++i) LessonText[i] = setUp.Lesson[i];
  for (int32_t element : setUp.Atoms) AddAtom(element);
  if (setUp.ElectronChange != 0 && !Atoms.empty()) {
    // As Add or Subtract Electron would, once per electron, without their checks.
    TAtom& first = *Atoms.front();
    const int32_t step = setUp.ElectronChange > 0 ? 1 : -1;
    for (int32_t i = 0; i != setUp.ElectronChange; i += step) {
      first.FreeElectrons += step;
      first.ElectronsNeeded -= step;
      first.Charge -= step;
    }
  }
  ++MoleculeIndex;
  // The set-up is the lesson's, not the student's work: closing the program
  // right after it has nothing to offer to save.
  Modified = 0;
  Invalidate(true);
}

void TSequenceWindow::Next() {
  ClearStructure();
  if (MoleculeIndex >= 2 && MoleculeIndex <= Count())
    SetUpMolecule(MoleculeIndex);
  else
    Inform(EndMessage);
  Invalidate(true);
}

void TSequenceWindow::StartAgain() {
  ClearStructure();
  if (MoleculeIndex > 1) --MoleculeIndex;
  if (MoleculeIndex >= 1 && MoleculeIndex <= Count()) SetUpMolecule(MoleculeIndex);
  Invalidate(true);
}

void TSequenceWindow::Previous() {
  --MoleculeIndex;
  if (MoleculeIndex != 1) --MoleculeIndex;
  ClearStructure();
  if (MoleculeIndex >= 1 && MoleculeIndex <= Count()) SetUpMolecule(MoleculeIndex);
  Invalidate(true);
}

void TSequenceWindow::Paint(TDC& dc, bool erase, const TRect& area) {
  (void)erase;
  (void)area;
  DrawStructure(dc);
  const TRect r = GetClientRect();
  for (int32_t i = 0; i < kLessonLines; ++i)
    dc.TextOut(r.Left + 5, r.Bottom - 100 + 15 * i, LessonText[i]);
}

TPracticeWindow::TPracticeWindow(TWindow* parent)
    : TSequenceWindow(parent, LabMolecules(),
                      "You have completed the practice molecules.  Click on Quit Practice") {}

TOrganicWindow::TOrganicWindow(TWindow* parent)
    : TSequenceWindow(parent, OrganicMolecules(),
                      "You have completed the organic molecules.  Go to Practice|Quit") {}
