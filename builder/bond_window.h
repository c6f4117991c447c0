// The builder window: it owns the student's structure, the document it is
// saved in and the drag under way. Mouse events and commands become
// operations of the structure; their outcomes become the program's
// messages, greying and repaints.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "files/document.h"
#include "model/structure.h"
#include "platform/dialogs.h"
#include "platform/window.h"

// Drawing routines: they use nothing but the records and the context, so
// the screen and the clipboard copy draw the same picture.
void DrawAtomCell(TDC& dc, const TAtom& atom);
void DrawBond(TDC& dc, const TBondLine& bond);
void DrawBracket(TDC& dc, const TBrackett& bracket);
void DrawHydrogenCount(TDC& dc, const TAtom& atom, TListView<TAtom> atoms);
void EraseAtomCell(TDC& dc, const TAtom& atom);
// "+", "-", "2+", "2-": a formal charge as the drawing writes it.
std::string FormalChargeText(int32_t charge);
// Where that text goes for an atom: its top-left corner and size.
TBox FormalChargeBox(const TAtom& atom, const std::string& text, TListView<TBrackett> brackets);
// Each non-zero formal charge, small, at its atom's upper right and clear
// of the brackets.
void DrawFormalCharges(TDC& dc, const TBondStructure& structure);
// The charges only when Edit|Formal Charges is on.
void DrawStructure(TDC& dc, const TBondStructure& structure, bool formalCharges = false);

// Top-left corner of electron dot position 0..7, relative to the atom's cell.
TPoint DotOffset(int32_t position);

// The picked-up atom while the left button is held. The atom stays in the
// structure's list; its address stays valid while the list is reordered.
struct TDrag {
  int32_t Dragging = 0;
  const TAtom* DraggedAtom = nullptr;
  std::unique_ptr<TDC> DragDC;
  int32_t PrevCursor = 0;
  int32_t DragCursor = 0;
};

// The keyboard's hand on the board: a cursor over the atoms and bonds, and
// the atom it picked up, which the arrows move cell by cell.
struct TKeyboardHand {
  bool Shown = false;  // no cursor until the board hears a key
  TPoint At{};         // an atom's centre, a bond's middle or, holding, anywhere
  const TAtom* Held = nullptr;
};

// Which of the two wordings the completion message takes.
enum class TCompletionText { Drop, Bond };

class TBondWindow : public TWindow {
 public:
  explicit TBondWindow(TWindow* parent);
  ~TBondWindow() override;

  TBondStructure Structure;
  TMoleculeDocument Document;
  // Shared by the open and the save dialog, so a name picked in one is
  // offered by the next.
  TFileDialogData FileData;
  TDrag Drag;

  // The board: the client area, and the supply column's x on it.
  TBox Board() const;
  int32_t ColumnX() const { return ColumnXFor(Board().Right); }

  // Edit|Add Electron or Subtract Electron armed the next right click; a
  // right click on an atom spends it. It is the window's, not the
  // structure's: no undo step and no file holds it.
  const std::optional<TElectronChange>& ArmedElectronChange() const { return ArmedChange; }
  void ArmElectronChange(TElectronChange change) { ArmedChange = change; }
  void DisarmElectronChange() { ArmedChange.reset(); }

  // Tool buttons.
  void AddAtom(int32_t element);
  void StartAromaticRing();
  void StartCyclohexane();
  void StartCyclopentane();
  void StartCyclobutane();
  void AbbreviateHydrogens();
  void UndoStep();
  void RedoStep();

  // Drawing.
  // Edit|Formal Charges: one state for the frame's three structure
  // windows, held as the entry's check.
  bool FormalChargesShown();
  void ToggleFormalCharges();
  void CopyStructure();
  // The board is drawn whole at every paint; a drag's blanked cell lasts
  // until the paint that follows the drop.
  bool PaintsWholePicture() const override { return true; }
  void Paint(TDC& dc, bool erase, const TRect& area) override;
  // What a screen reader hears of the board: its name, and the structure
  // in words after the atom or bond under the keyboard cursor.
  void RenewAccessibleText() override { Announce(); }
  void Announce();

  // Mouse.
  void EvLButtonDown(int32_t x, int32_t y) override;
  void EvLButtonUp(int32_t x, int32_t y) override;
  void EvRButtonDown(int32_t x, int32_t y) override;
  // A new width moves the column: its waiting atoms follow it.
  void EvSize() override;
  // The press held still: what the right button does there, with a ring
  // drawn where it took until the button comes up.
  void EvLongPress(int32_t x, int32_t y) override;

  // Keyboard: arrows, Enter, Escape, M and Space on the board.
  bool EvKeyDown(const std::string& key) override;
  const TKeyboardHand& Hand() const { return Keys; }
  // Ends a drag under way as a release outside the window would: the
  // capture, the cursor and the drag's context go, the atom stays put.
  // Done before the lists are replaced or the window is hidden, so no
  // pointer is left into a list and no hidden window keeps the mouse.
  void CancelDrag();

  // The document's commands.
  bool NewMolecule();   // false when the user chose Cancel
  bool OpenMolecule();  // true when a file was read
  // Open without the dialog: a file named on the command line or dropped.
  bool OpenMoleculeFile(const std::string& path);
  void SaveMolecule();
  void SaveMoleculeAs();
  bool AskToSave();  // true: go on; false: the user chose Cancel, or the save failed
  bool CanClose() override;
  void SetupWindow() override;

  // Shows what an operation did: its refusal, the completion message with
  // the greying it brings, and the repaint.
  void Report(const TOutcome& outcome, TCompletionText completion = TCompletionText::Drop);

  // The name of the molecule on the board, where the window knows it.
  virtual std::string MoleculeName() const { return ""; }

  // A message box owned by this window.
  TAnswer Message(const std::string& text, const std::string& caption, TMessageKind kind);
  void Warn(const std::string& text) { Message(text, "Warning", TMessageKind::Exclamation); }
  void Inform(const std::string& text) { Message(text, "Information", TMessageKind::Information); }

 protected:
  // The board emptied for New and Open, a drag under way ended first.
  void ClearStructure();
  // The structure with the keyboard's cursor, the held atom and the long
  // press's ring over it; tells a screen reader what is on the board.
  void PaintBoard(TDC& dc);

 private:
  enum class TSaveStep { Saved, Cancelled, Failed };
  TSaveStep Save();
  TSaveStep SaveAs();
  bool Write();
  bool ReadFile();  // the file FileData names
  void ShowFileName();
  void StartRing(const TRingTemplate& ring, const char* refusal);
  // Releases the capture and the drag's cursor and context.
  void FinishDrag();
  // Keyboard: the cursor's moves, the pick-up and the drop.
  void MoveCursor(int32_t dx, int32_t dy);
  void KeyEnter();
  void DrawHand(TDC& dc);

  TKeyboardHand Keys;
  std::optional<TElectronChange> ArmedChange;
  // Where the last long press took, shown while the button is down.
  bool PressSign = false;
  TPoint PressAt{};
  // In electron mode a press on a bonded atom may become a long press;
  // the refusal to move it waits for the release.
  bool BondedPress = false;
};

// The program's text for a refusal; empty for none.
std::string RefusalText(TRefusal refusal);
