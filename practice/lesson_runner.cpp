#include "practice/lesson_runner.h"

void TLessonRunner::Start(TBondStructure& s, int32_t columnX) {
  s.MarkSaved();
  s.ClearBoard();
  MoleculeIndex = 1;
  SetUp(1, s, columnX);
}

void TLessonRunner::SetUp(int32_t n, TBondStructure& s, int32_t columnX) {
  if (n < 1 || n > Count()) return;
  const TMoleculeSetUp& setUp = List[n - 1];
  for (int32_t i = 0; i < kLessonLines; ++i) LessonText[i] = setUp.Lesson[i];
  for (int32_t element : setUp.Atoms) s.AddAtom(element, columnX);
  s.ShiftFirstAtomElectrons(setUp.ElectronChange);
  ++MoleculeIndex;
  s.MarkSaved();
}

bool TLessonRunner::Next(TBondStructure& s, int32_t columnX) {
  s.ClearBoard();
  if (MoleculeIndex < 2 || MoleculeIndex > Count()) return false;
  SetUp(MoleculeIndex, s, columnX);
  return true;
}

void TLessonRunner::StartAgain(TBondStructure& s, int32_t columnX) {
  s.ClearBoard();
  if (MoleculeIndex > 1) --MoleculeIndex;
  SetUp(MoleculeIndex, s, columnX);
}

void TLessonRunner::Previous(TBondStructure& s, int32_t columnX) {
  --MoleculeIndex;
  if (MoleculeIndex != 1) --MoleculeIndex;
  s.ClearBoard();
  SetUp(MoleculeIndex, s, columnX);
}
