// The board's grid: the size of an atom's cell, the step between bonded
// cells and the supply column's slots. Every position rule of the builder
// is written in these.
#pragma once

#include <cstdint>

// An atom's cell is a square with its top-left corner at the atom's (X, Y).
constexpr int32_t kCellSize = 20;
// A bonded neighbour's cell starts one grid step away; the bond line spans
// the gap between the two cells.
constexpr int32_t kGridStep = 30;
// Distance between the right edge of the board and the supply column.
constexpr int32_t kColumnInset = 50;
// The column's first slot, and the distance between slots.
constexpr int32_t kColumnTop = 10;
constexpr int32_t kSlotStep = 30;
// The most atoms a structure holds, supply column included.
constexpr int32_t kMaxAtoms = 26;
// Margin of the box around the atoms' cells (the ion's bracket).
constexpr int32_t kBoundsMargin = 5;
// Where a ring template is laid down, from the board's top-left corner.
constexpr int32_t kRingAnchorX = 300;
constexpr int32_t kRingAnchorY = 150;

// The supply column's x on a board of the given width.
constexpr int32_t ColumnXFor(int32_t boardWidth) { return boardWidth - kColumnInset; }

// A box on the board: Left and Top inside, Right and Bottom the far edges.
// The window system's TRect has the same shape; the model keeps its own so
// that it needs nothing of the seam.
struct TBox {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool operator==(const TBox&) const = default;
};
