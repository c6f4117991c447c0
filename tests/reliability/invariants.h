// The rules the program keeps whatever the user does, as checks any test
// can run on a live program. Each check returns the broken rules, one
// "rule: detail" line each; an empty list means every rule holds.
#pragma once

#include <string>
#include <vector>

#include "model/structure.h"
#include "shape/shape_model.h"

class TBondWindow;
class TFrame;
class THeadlessSystem;

// A structure, copied: the three lists and the
// three values a molecule file stores.
struct TStructureCopy {
  TIArray<TAtom> Atoms;
  TIArray<TBondLine> Bonds;
  TIArray<TBrackett> Brackets;
  int32_t LastBonded = 0;
  int32_t RingLock = 0;
  int32_t Completed = 0;

  TStructureCopy() = default;
  explicit TStructureCopy(const TBondStructure& s);
  explicit TStructureCopy(const TUndoStep& step);  // lists only; the values stay 0
  TStructureCopy(const TStructureCopy& other);
  TStructureCopy& operator=(const TStructureCopy& other);
  TStructureCopy(TStructureCopy&&) = default;
  TStructureCopy& operator=(TStructureCopy&&) = default;
};

// The three lists, record by record.
bool SameLists(const TStructureCopy& a, const TStructureCopy& b);
// Where two structures first differ, for a failure message; empty if they don't.
std::string ListDifference(const TStructureCopy& a, const TStructureCopy& b);
// A short description of an atom, for messages.
std::string Describe(const TAtom& a);

// Every Parent, Children, Links3D and LastBonded index names an atom;
// parent and child links agree and form a tree; the bonded atoms are a
// block at the front of Atoms ending at LastBonded; no atom has more links
// than sides or negative electron counts; Completed only with every atom
// satisfied; bond kinds are the three texts; and the structure is one the
// molecule file can store.
std::vector<std::string> StructureFaults(const TBondStructure& s);

// The structure's rules, and a drag under way holds an unbonded atom of
// the list while none holds a cursor or context.
std::vector<std::string> WindowFaults(const TBondWindow& w);

// One model atom per atom copy, with the same elements; finite spin
// values; indices within the model; the size factor and atom sizes agree.
std::vector<std::string> ModelFaults(const TShapeModel& m);

// The frame's modes, client window, visible windows, menu, timers and
// mouse capture agree with each other, and every window's structure and
// the 3-D model keep their rules.
std::vector<std::string> ProgramFaults(const TFrame& f, const THeadlessSystem& ws);
