// The structure state of a builder-type window and the operations that
// change it: the supply column, the undo history, bonding by drop, multiple
// bonds, electron changes and the completion check.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/records.h"
#include "platform/window_system.h"

// Distance between the right edge of the client area and the supply column.
constexpr int32_t kColumnInset = 50;
constexpr int32_t kMaxAtoms = 26;

class TBondStructure : public TWindow {
 public:
  explicit TBondStructure(TWindow* parent);
  ~TBondStructure() override;

  TIArray<TAtom> Atoms;
  TIArray<TBonds> Bonds;
  TIArray<TBrackett> Brackets;
  TIArray<TAll> History;

  int32_t Modified = 0;
  int32_t Completed = 0;
  int32_t RingLock = 0;
  int32_t LastBonded = 0;
  int32_t ElectronMode = 0;
  int32_t GainElectron = 0;

  // Drag state: the picked-up atom stays in Atoms; DraggedAtom keeps its
  // address while the list is reordered.
  int32_t Dragging = 0;
  TAtom* DraggedAtom = nullptr;
  std::unique_ptr<TDC> DragDC;
  int32_t PrevCursor = 0;
  int32_t DragCursor = 0;

  // The supply column.
  bool CanAddAtom();
  void AddAtom(int32_t element);
  void CompactColumn();
  int32_t ColumnX() const;  // x of the column for the current client width
  bool InColumn(const TAtom& a) const;

  // Undo history.
  void RecordStep();
  void UndoStep();

  // Bonding by drop: the left-button-up handler, whatever the position.
  // It ends the drag the pick-up began.
  void DropAtom(int32_t x, int32_t y);
  // Puts DraggedAtom on the first usable side of the target with a bond
  // line; false when no side was usable (the "no space" refusal).
  bool PlaceNextTo(TAtom* target);
  enum class TListPlace { Front, Behind };
  // Front: index 0. Behind: index LastBonded + 1, right behind the block.
  void MoveDraggedAtom(TListPlace place);
  // Sets Completed when no atom needs electrons; then brackets a charged
  // structure (recording a further step when asked), pairs the dots and
  // shows the text.
  void CheckCompleted(const std::string& text, bool stepAfterBracket);
  // The atoms' cells with a 5-pixel margin: Left, Top, Right, Bottom.
  TRect StructureBounds() const;
  void PairElectrons();

  // Multiple bonds and electron changes: the right-button-down handler.
  void RightButtonDown(int32_t x, int32_t y);

  // Index of an atom of Atoms, or -1.
  int32_t IndexOf(const TAtom* atom) const;
  // Number of Bonded atoms at the front of Atoms, counted from the atoms
  // themselves (a stored LastBonded may come from a file).
  int32_t BondedBlockEnd() const;
  // The first atom whose cell holds (x, y), edges excluded; nullptr if none.
  TAtom* AtomUnder(int32_t x, int32_t y) const;

  // A message box owned by this window.
  TAnswer Message(const std::string& text, const std::string& caption, TMessageKind kind);
  void Warn(const std::string& text) { Message(text, "Warning", TMessageKind::Exclamation); }
  void Inform(const std::string& text) { Message(text, "Information", TMessageKind::Information); }

  // Empties the three lists (not History).
  void ClearLists();

  // Ends a drag under way as a release outside the window would: the
  // capture, the cursor and the drag's context go, the atom stays put.
  // Done before the lists are replaced or the window is hidden, so no
  // pointer is left into a list and no hidden window keeps the mouse.
  void CancelDrag();

 private:
  TAtom* DropTarget(int32_t x, int32_t y) const;
  void BondTo(TAtom* target, bool& noSpace);
  void LinkTree(TAtom* target);
  void MoveAtom(TAtom* atom, int32_t index);
  // Releases the capture and the drag's cursor and context.
  void FinishDrag();
  void ChangeElectron(int32_t x, int32_t y);
  void MakeMultipleBond(int32_t x, int32_t y);
  TAtom* AtomAtBondEnd(int32_t x, int32_t y) const;
};
