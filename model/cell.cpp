#include "model/cell.h"

#include <cstdlib>

namespace {

constexpr TCellOffset kDotCorners[kDotPlaces] = {
    {17, 6}, {6, 0}, {0, 11}, {11, 17}, {17, 11}, {11, 0}, {0, 6}, {6, 17},
};

}  // namespace

bool SideFree(const TAtom& a, int32_t side) {
  return a.DotBlocked[side] == 0 && a.DotBlocked[side + kSideCount] == 0;
}

void SetSideBlocked(TAtom& a, int32_t side, bool blocked) {
  a.DotBlocked[side] = a.DotBlocked[side + kSideCount] = blocked ? 1 : 0;
}

TCellOffset DotPlace(int32_t place) { return kDotCorners[place & (kDotPlaces - 1)]; }

bool CellHolds(const TAtom& a, int32_t x, int32_t y) {
  return a.X < x && x < a.X + kCellSize && a.Y < y && y < a.Y + kCellSize;
}

bool InDropReach(const TAtom& a, int32_t x, int32_t y) {
  const int32_t dx = x - a.X, dy = y - a.Y;
  return 0 < dx && dx < kGridStep && 0 < dy && dy < kGridStep;
}

bool LineEndReaches(const TAtom& a, int32_t x, int32_t y) {
  // Widened: a file may put a cell anywhere an int32_t reaches.
  return std::abs(static_cast<int64_t>(a.X) + kCellSize / 2 - x) < kLineEndReach &&
         std::abs(static_cast<int64_t>(a.Y) + kCellSize / 2 - y) < kLineEndReach;
}

bool WrittenBeside(const TAtom& h, const TAtom& p) {
  return h.X == p.X + kBesidePartner.X && h.Y == p.Y + kBesidePartner.Y;
}
