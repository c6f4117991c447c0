// The records of a two-dimensional Lewis structure: atoms, bond lines,
// ion brackets and the undo snapshot that holds copies of all three.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "model/elements.h"

// Lists own their records; a record keeps its address while the list is
// reordered, so a pointer such as the dragged atom stays valid.
template <class T>
using TIArray = std::vector<std::unique_ptr<T>>;

// What the builder's records need of an element, made from its row of the
// element table (model/elements.h).
struct TElementInfo {
  const char* Symbol;
  int32_t FreeElectrons;    // valence electrons
  int32_t ElectronsNeeded;  // missing for a full shell
  const char* Picture;      // 2-D atom picture
  const char* Cursor;       // drag cursor
};

// The row of an element code; any other code gets the "none" row (no
// electrons, needs eight, no picture, no cursor).
const TElementInfo& ElementInfo(int32_t element);

class TAtom {
 public:
  int32_t X = 0;
  int32_t Y = 0;
  int32_t FreeElectrons = 0;
  int32_t ElectronsNeeded = 8;
  int32_t Parent = -1;
  int32_t BondCount = 0;
  int32_t Charge = 0;
  int32_t Children[4] = {-1, -1, -1, -1};
  int32_t Links3D[4] = {-1, -1, -1, -1};
  int32_t Element = 0;
  int32_t Bonded = 0;
  int32_t DotBlocked[8] = {0, 0, 0, 0, 0, 0, 0, 0};

  TAtom() = default;  // a blank, to be filled by copying or reading
  TAtom(int32_t x, int32_t y, int32_t element);

  bool operator==(const TAtom&) const = default;
};

// The order of a bond line. Its value is the bond order; the names are
// the words the molecule file stores.
enum class TBondKind : int32_t { Single = 1, Double = 2, Triple = 3 };

constexpr int32_t BondOrder(TBondKind kind) { return static_cast<int32_t>(kind); }
// Whether a value is one of the three (a cast integer need not be).
constexpr bool IsBondKind(TBondKind kind) { return BondOrder(kind) >= 1 && BondOrder(kind) <= 3; }
// "single", "double" or "triple".
const char* BondKindName(TBondKind kind);
// The kind a stored name stands for; any other text is none.
std::optional<TBondKind> BondKindFromName(std::string_view name);

// One bond line of the board (a single, double or triple bond).
class TBondLine {
 public:
  int32_t X1 = 0;  // end at the atom that was dropped onto
  int32_t X2 = 0;  // end at the atom that was attached
  int32_t Y1 = 0;
  int32_t Y2 = 0;
  TBondKind Kind = TBondKind::Single;

  TBondLine() = default;
  TBondLine(int32_t x1, int32_t x2, int32_t y1, int32_t y2, TBondKind kind = TBondKind::Single);

  bool operator==(const TBondLine&) const = default;
};

// The most brackets a structure holds. A completion check brackets an ion
// once (checking it again adds none), so a lesson needs one and no sitting
// gives reason for more than a few; the builder adds none past this count
// and the reader refuses more, so the program's own files read back. At
// this count a repaint costs well under a millisecond more than with none,
// and an undo step a few kilobytes.
constexpr int32_t kMaxBrackets = 64;

class TBrackett {
 public:
  int32_t Left = 0;
  int32_t Right = 0;
  int32_t Top = 0;
  int32_t Bottom = 0;
  int32_t Charge = 0;

  TBrackett() = default;
  TBrackett(int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t charge)
      : Left(left), Right(right), Top(top), Bottom(bottom), Charge(charge) {}

  bool operator==(const TBrackett&) const = default;
};

// Deep copies of the three lists.
TIArray<TAtom> CopyList(const TIArray<TAtom>& from);
TIArray<TBondLine> CopyList(const TIArray<TBondLine>& from);
TIArray<TBrackett> CopyList(const TIArray<TBrackett>& from);

// Element-wise equality of two owning lists.
template <class T>
bool SameList(const TIArray<T>& a, const TIArray<T>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!(*a[i] == *b[i])) return false;
  return true;
}

// One undo step: private copies of the three lists.
class TUndoStep {
 public:
  TIArray<TAtom> Atoms;
  TIArray<TBondLine> Bonds;
  TIArray<TBrackett> Brackets;
};
