// An atom's cell on the board and the grid it stands on: the cell's sides,
// the side that faces a neighbour, where a bond line ends, where the
// electron dots go and how near a line's end must come to the cell. Every
// rule that places, bonds, abbreviates, connects or draws an atom asks
// these; none writes a cell's offsets itself.
#pragma once

#include <cstdint>

#include "model/records.h"

// ---- the grid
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

// A point relative to a cell's top-left corner.
struct TCellOffset {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TCellOffset&) const = default;
};

// ---- the sides
// Sides of an atom cell; side k owns dot places k and k + 4.
enum : int32_t { SIDE_RIGHT = 0, SIDE_TOP = 1, SIDE_LEFT = 2, SIDE_BOTTOM = 3 };
constexpr int32_t kSideCount = 4;
constexpr int32_t kDotPlaces = 2 * kSideCount;

constexpr uint32_t SideBit(int32_t side) { return 1u << side; }
// The side of a neighbour's cell that faces this side.
constexpr int32_t FacingSide(int32_t side) { return (side + 2) % kSideCount; }

// Where the neighbour on a side has its cell, one grid step away.
constexpr TCellOffset NeighbourOffset(int32_t side) {
  constexpr TCellOffset kOffsets[kSideCount] = {
      {kGridStep, 0}, {0, -kGridStep}, {-kGridStep, 0}, {0, kGridStep}};
  return kOffsets[side];
}
// The middle of a side's edge: where a bond line on that side ends.
constexpr TCellOffset SideMiddle(int32_t side) {
  constexpr int32_t kMid = kCellSize / 2;
  constexpr TCellOffset kMiddles[kSideCount] = {
      {kCellSize, kMid}, {kMid, 0}, {0, kMid}, {kMid, kCellSize}};
  return kMiddles[side];
}
// The far end of a bond line on a side: the middle of the neighbour's
// facing edge.
constexpr TCellOffset BondLineFarEnd(int32_t side) {
  return {NeighbourOffset(side).X + SideMiddle(FacingSide(side)).X,
          NeighbourOffset(side).Y + SideMiddle(FacingSide(side)).Y};
}

// Whether a side shows no dot blocked, and blocking or freeing both its places.
inline bool SideFree(const TAtom& a, int32_t side) {
  return a.DotBlocked[side] == 0 && a.DotBlocked[side + kSideCount] == 0;
}
inline void SetSideBlocked(TAtom& a, int32_t side, bool blocked) {
  a.DotBlocked[side] = a.DotBlocked[side + kSideCount] = blocked ? 1 : 0;
}

// ---- dots
// Top-left corner of the 3 x 3 dot at place 0..7 (taken modulo 8). Places
// k and k + 4 are the two of side k, so filling in index order puts one dot
// on every side before any side gets its second.
TCellOffset DotPlace(int32_t place);

// ---- reach
// The cell holds the point, its edges excluded.
inline bool CellHolds(const TAtom& a, int32_t x, int32_t y) {
  return a.X < x && x < a.X + kCellSize && a.Y < y && y < a.Y + kCellSize;
}
// A drop at the point lands on the atom: within one grid step right of and
// below its corner, edges excluded.
inline bool InDropReach(const TAtom& a, int32_t x, int32_t y) {
  const int32_t dx = x - a.X, dy = y - a.Y;
  return 0 < dx && dx < kGridStep && 0 < dy && dy < kGridStep;
}
// How near a bond line's end must come to a cell's centre to belong to it.
constexpr int32_t kLineEndReach = 12;
// The cell's centre lies within reach of a line's end at the point; widened,
// as a file may put a cell anywhere an int32_t reaches.
inline bool LineEndReaches(const TAtom& a, int32_t x, int32_t y) {
  const int64_t dx = static_cast<int64_t>(a.X) + kCellSize / 2 - x;
  const int64_t dy = static_cast<int64_t>(a.Y) + kCellSize / 2 - y;
  return -kLineEndReach < dx && dx < kLineEndReach && -kLineEndReach < dy && dy < kLineEndReach;
}

// ---- a hydrogen written beside its partner (Abbreviate H's)
// Its cell's offset from the partner's.
constexpr TCellOffset kBesidePartner = {kGridStep / 2, 0};
inline bool WrittenBeside(const TAtom& h, const TAtom& partner) {
  return h.X == partner.X + kBesidePartner.X && h.Y == partner.Y + kBesidePartner.Y;
}
