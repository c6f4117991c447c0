#include "practice/practice_window.h"

#include "resources/commands.h"
#include "resources/translate.h"

TPracticeWindow::TPracticeWindow(TWindow* parent, const std::vector<TMoleculeSetUp>& list,
                                 const char* endMessage)
    : TBondWindow(parent), Lessons(list), EndMessage(endMessage) {
  SetHandler(CM_NEXT, [this] { Next(); });
  SetHandler(CM_STARTAGAIN, [this] { StartAgain(); });
  SetHandler(CM_PREVIOUS, [this] { Previous(); });
}

void TPracticeWindow::StartSequence() {
  CancelDrag();
  // A change armed before the lessons began is not the first lesson's.
  DisarmElectronChange();
  Lessons.Start(Structure, ColumnX());
  Invalidate(true);
}

void TPracticeWindow::Next() {
  CancelDrag();
  if (!Lessons.Next(Structure, ColumnX())) Inform(EndMessage);
  Invalidate(true);
}

void TPracticeWindow::StartAgain() {
  CancelDrag();
  Lessons.StartAgain(Structure, ColumnX());
  Invalidate(true);
}

void TPracticeWindow::Previous() {
  CancelDrag();
  Lessons.Previous(Structure, ColumnX());
  Invalidate(true);
}

void TPracticeWindow::Paint(TDC& dc, bool erase, const TRect& area) {
  (void)erase;
  (void)area;
  PaintBoard(dc);
  const TRect r = GetClientRect();
  for (int32_t i = 0; i < kLessonLines; ++i)
    dc.TextOut(r.Left + 5, r.Bottom - 100 + 15 * i, Tr(Lessons.LessonText[i]));
}

std::string TPracticeWindow::MoleculeName() const { return Lessons.CurrentName(); }

std::unique_ptr<TPracticeWindow> MakeLabWindow(TWindow* parent) {
  return std::make_unique<TPracticeWindow>(
      parent, LabMolecules(),
      N_("You have completed the practice molecules.  Click on Quit Practice"));
}

std::unique_ptr<TPracticeWindow> MakeOrganicWindow(TWindow* parent) {
  return std::make_unique<TPracticeWindow>(
      parent, OrganicMolecules(),
      N_("You have completed the organic molecules.  Go to Practice|Quit"));
}
