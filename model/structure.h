// A two-dimensional Lewis structure and every rule that changes it: the
// supply column, the undo history, bonding by drop, multiple bonds,
// electron changes, ring templates, Abbreviate H's and the completion check.
//
// It knows nothing of windows. Each operation takes the positions it needs
// as values (the board's box, the column's x, the point) and returns a
// TOutcome; the window that owns the structure shows the messages and
// repaints.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/cell.h"
#include "model/list_view.h"
#include "model/outcome.h"
#include "model/records.h"
#include "model/rings.h"

// True when an end of the bond is the middle of one of the cell's edges.
bool BondTouchesCell(const TBondLine& bond, const TAtom& atom);

// What Edit|Add Electron or Subtract Electron arms the next right click to do.
enum class TElectronChange { Gain, Lose };

class TBondStructure {
 public:
  TBondStructure() = default;
  TBondStructure(const TBondStructure&) = delete;
  TBondStructure& operator=(const TBondStructure&) = delete;

  // Read access for drawing, saving and the 3-D model.
  TListView<TAtom> Atoms() const { return TListView<TAtom>(AtomList); }
  TListView<TBondLine> Bonds() const { return TListView<TBondLine>(BondList); }
  TListView<TBrackett> Brackets() const { return TListView<TBrackett>(BracketList); }
  size_t HistorySize() const { return History.size(); }
  // Steps Undo-Back took back that Redo can apply again.
  size_t RedoSize() const { return RedoSteps.size(); }
  // Changed since it was read, saved or set up.
  int32_t Modified() const { return ModifiedFlag; }
  int32_t Completed() const { return CompletedFlag; }
  // A ring template started the structure; its atoms and lines are locked.
  int32_t RingLock() const { return RingLockFlag; }
  // Index of the last atom of the bonded block at the front of Atoms.
  int32_t LastBonded() const { return LastBondedIndex; }

  // ---- the supply column
  // A new atom of the element in the column's first free slot.
  TOutcome AddAtom(int32_t element, int32_t columnX);
  // The refusal a new atom or ring would get now; None when allowed.
  TRefusal AddRefusal() const;
  // Closes the gaps the column's atoms left, keeping their order.
  void CompactColumn(int32_t columnX);
  bool InColumn(const TAtom& a, int32_t columnX) const { return a.X == columnX; }
  // An atom waiting for its bond: every unbonded atom but the one put down
  // on an empty board. That one is the first atom while none is bonded,
  // unless another unbonded atom stands at its x (the column) or, with no
  // other unbonded atom, it stands in a column's top slot (a lone atom is
  // put down there only when released exactly on that row).
  bool IsSupply(const TAtom& a) const;
  // The waiting atoms, wherever they stand (a column of another window
  // width, say), go to the column at columnX in their list order, in its
  // first free slots. Nothing else moves.
  void MoveColumn(int32_t columnX);

  // ---- ring templates: a whole ring, already bonded, on an empty board
  TOutcome StartRing(const TRingTemplate& ring, int32_t anchorX, int32_t anchorY);

  // ---- bonding by drop
  // The release of a picked-up atom at (x, y) on the board: the first atom
  // is put down, any later one bonds to the atom it was dropped on. An atom
  // that is not an unbonded atom of this structure is not moved. The
  // column is compacted afterwards, whatever the drop did.
  TOutcome DropAtom(const TAtom* dragged, int32_t x, int32_t y, const TBox& board);

  // ---- the right button: multiple bonds and armed electron changes
  // The change armed by Edit|Add Electron or Subtract Electron when there
  // is one, else a multiple bond. The window holds what is armed; the
  // change clears it once spent (see ChangeElectron).
  TOutcome RightClick(int32_t x, int32_t y, std::optional<TElectronChange>& armed);
  TOutcome MakeMultipleBond(int32_t x, int32_t y);
  // The change is spent on an atom outside a ring's lock, whether the atom
  // takes it or refuses it; a click beside every atom or on a locked atom
  // leaves it armed.
  TOutcome ChangeElectron(int32_t x, int32_t y, std::optional<TElectronChange>& armed);

  // ---- Abbreviate H's
  TOutcome AbbreviateHydrogens();

  // ---- undo and redo
  // Every change records a step first; a new step ends what Redo could
  // apply again.
  void RecordStep();
  TOutcome UndoStep();
  // Applies again the last step Undo-Back took back; a change, so Modified.
  TOutcome RedoStep();

  // ---- whole structures
  // The board emptied: lists, the bonded block and the completed flag. The
  // history and the other flags stay.
  void ClearBoard();
  // A new structure: the board emptied, the history and the ring lock gone.
  // Modified stays for the caller to decide.
  void Clear();
  // A structure read from a file: its lists and stored flags; no history,
  // no ring lock, not modified.
  void Load(TIArray<TAtom> atoms, TIArray<TBondLine> bonds, TIArray<TBrackett> brackets,
            int32_t lastBonded, int32_t completed);
  void MarkSaved() { ModifiedFlag = 0; }
  // A lesson's ion: the first atom gains (positive) or loses (negative)
  // electrons, as the electron commands would, without their checks.
  void ShiftFirstAtomElectrons(int32_t electrons);

  // ---- queries
  // Index of an atom of Atoms, or -1.
  int32_t IndexOf(const TAtom* atom) const;
  // Number of Bonded atoms at the front of Atoms, counted from the atoms
  // themselves (a stored LastBonded may come from a file).
  int32_t BondedBlockEnd() const;
  // The first atom whose cell holds (x, y), edges excluded; nullptr if none.
  const TAtom* AtomUnder(int32_t x, int32_t y) const;
  // The atoms' cells with a margin: the box a bracket takes.
  TBox StructureBounds() const;
  // The molecule without its supply: the box of the atoms that are not
  // waiting in the column, with the brackets; the whole structure's box
  // when every atom is waiting.
  TBox MoleculeBounds() const;

 private:
  enum class TListPlace { Front, Behind };

  // Sets the completed flag; when set, brackets a charged structure
  // (recording a further step when asked) and pairs the dots.
  void CheckCompleted(TOutcome& outcome, bool stepAfterBracket);
  void PairElectrons();
  TAtom* DropTarget(const TAtom* dragged, int32_t x, int32_t y) const;
  void BondTo(TAtom* dragged, TAtom* target, int32_t columnX, TOutcome& outcome);
  bool PlaceNextTo(TAtom* dragged, TAtom* target, int32_t columnX);
  void LinkTree(TAtom* dragged, TAtom* target);
  void MoveAtom(const TAtom* atom, int32_t index);
  void MoveDraggedAtom(const TAtom* dragged, TListPlace place);
  TAtom* AtomAtBondEnd(int32_t x, int32_t y) const;
  TAtom* PartnerOf(const TAtom& hydrogen) const;
  void CollapseHydrogen(TAtom& hydrogen);
  void ClearRightBond(const TAtom& hydrogen);
  // The y of the column's first slot that no atom but `settling` holds.
  int32_t FreeSlotY(int32_t columnX, const TAtom* settling) const;
  TAtom* Mutable(const TAtom* atom) const;
  // The lists of an undo or redo step become the structure's.
  void Restore(std::unique_ptr<TUndoStep> step);
  void ForgetRedo();

  TIArray<TAtom> AtomList;
  TIArray<TBondLine> BondList;
  TIArray<TBrackett> BracketList;
  TIArray<TUndoStep> History;
  // What Undo-Back took back, with the completed flag each state had.
  TIArray<TUndoStep> RedoSteps;
  std::vector<int32_t> RedoCompleted;

  int32_t ModifiedFlag = 0;
  int32_t CompletedFlag = 0;
  int32_t RingLockFlag = 0;
  int32_t LastBondedIndex = 0;

  // Tests build unusual structures record by record through this peer.
  friend struct TStructurePeer;
};
