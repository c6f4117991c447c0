// Reaches into a TBondStructure for tests that build unusual structures
// record by record, or check a field no accessor shows.
#pragma once

#include <cstdint>

#include "model/structure.h"

struct TStructurePeer {
  static TIArray<TAtom>& Atoms(TBondStructure& s) { return s.AtomList; }
  static TIArray<TBondLine>& Bonds(TBondStructure& s) { return s.BondList; }
  static TIArray<TBrackett>& Brackets(TBondStructure& s) { return s.BracketList; }
  static TIArray<TUndoStep>& History(TBondStructure& s) { return s.History; }
  static int32_t& Modified(TBondStructure& s) { return s.ModifiedFlag; }
  static int32_t& Completed(TBondStructure& s) { return s.CompletedFlag; }
  static int32_t& RingLock(TBondStructure& s) { return s.RingLockFlag; }
  static int32_t& LastBonded(TBondStructure& s) { return s.LastBondedIndex; }
};
