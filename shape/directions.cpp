#include "shape/directions.h"

#include <array>
#include <cmath>
#include <numbers>

int32_t RoundToPixel(double v) {
  const float f = static_cast<float>(v - 0.5);
  return static_cast<int32_t>(std::ceil(f));
}

namespace {

using TTable = std::array<TDirection, kDirectionCount + 1>;  // entry 0 unused

TTable MakeDirections() {
  const double rad = std::numbers::pi / 180.0;
  const double c60 = std::cos(60.0 * rad), s60 = std::sin(60.0 * rad);
  const double c19 = std::cos(19.5 * rad), s19 = std::sin(19.5 * rad);
  const double c30 = std::cos(30.0 * rad), s30 = std::sin(30.0 * rad);
  const double c54 = std::cos(54.75 * rad), s54 = std::sin(54.75 * rad);
  const double a = c19 * s30, b = c19 * c30;
  return TTable{{
      {},
      {-1, 0, 0, 5},
      {0, -1, 0, 6},
      {-c60, -s60, 0, 7},
      {-c60, s60, 0, 8},
      {1, 0, 0, 1},
      {0, 1, 0, 2},
      {c60, s60, 0, 3},
      {c60, -s60, 0, 4},
      {-s19, -c19, 0, 12},
      {s19, -c19, 0, 11},
      {-s19, c19, 0, 10},
      {s19, c19, 0, 9},
      {-c19, -s19, 0, 16},
      {-c19, s19, 0, 15},
      {c19, -s19, 0, 14},
      {c19, s19, 0, 13},
      {-a, -s19, b, 24},
      {-a, -s19, -b, 23},
      {a, -s19, b, 22},
      {a, -s19, -b, 21},
      {-a, s19, b, 20},
      {-a, s19, -b, 19},
      {a, s19, b, 18},
      {a, s19, -b, 17},
      {-s19, -a, b, 32},
      {-s19, -a, -b, 31},
      {s19, -a, b, 30},
      {s19, -a, -b, 29},
      {-s19, a, b, 28},
      {-s19, a, -b, 27},
      {s19, a, b, 26},
      {s19, a, -b, 25},
      {0, c54, s54, 40},
      {0, c54, -s54, 39},
      {-c54, 0, s54, 38},
      {-c54, 0, -s54, 37},
      {c54, 0, s54, 36},
      {c54, 0, -s54, 35},
      {0, -c54, s54, 34},
      {0, -c54, -s54, 33},
      {-s60, -c60, 0, 44},
      {-s60, c60, 0, 43},
      {s60, -c60, 0, 42},
      {s60, c60, 0, 41},
  }};
}

// One coordinate of the neighbour: the centre's, moved by the rounded
// magnitude of the component in its sign.
int32_t Offset(int32_t centre, float distance, double component) {
  if (component == 0.0) return centre;
  const float length = static_cast<float>(static_cast<double>(distance) * std::fabs(component));
  const int32_t pixels = RoundToPixel(length);
  return component < 0.0 ? centre - pixels : centre + pixels;
}

// Decision rows, indexed by the lowest occupied direction. Lists end at the
// first 0. For four domains a row either has one plain list (B empty) or
// two groups: A when any of A is taken, else B.
struct TRow {
  int32_t Trigonal[2];
  int32_t A[3];
  int32_t B[3];
};

constexpr TRow kRows[kDirectionCount + 1] = {
    {},
    /* 1 */ {{7, 8}, {10, 31, 32}, {12, 27, 28}},
    /* 2 */ {{42, 44}, {15, 23, 24}, {16, 21, 22}},
    /* 3 */ {{5, 4}, {4, 37, 38}, {}},
    /* 4 */ {{3}, {3}, {}},
    /* 5 */ {{3}, {9, 29, 30}, {11, 25, 26}},
    /* 6 */ {{41, 43}, {14, 17, 18}, {13, 19, 20}},
    /* 7 */ {{1}, {8, 36, 35}, {}},
    /* 8 */ {{1}, {7}, {}},
    /* 9 */ {{3}, {5}, {}},
    /* 10 */ {{1}, {1}, {}},
    /* 11 */ {{3}, {5}, {}},
    /* 12 */ {{1}, {1}, {}},
    /* 13 */ {{6}, {6}, {}},
    /* 14 */ {{6}, {6}, {}},
    /* 15 */ {{2}, {2}, {}},
    /* 16 */ {{2}, {2}, {}},
    /* 17 */ {{8, 44}, {6}, {}},
    /* 18 */ {{17, 44}, {6}, {}},
    /* 19 */ {{20, 42}, {6}, {}},
    /* 20 */ {{19, 42}, {6}, {}},
    /* 21 */ {{22, 43}, {2}, {}},
    /* 22 */ {{21, 43}, {2}, {}},
    /* 23 */ {{24, 41}, {2}, {}},
    /* 24 */ {{23, 41}, {2}, {}},
    /* 25 */ {{26, 7}, {5}, {}},
    /* 26 */ {{25, 7}, {5}, {}},
    /* 27 */ {{28, 4}, {1}, {}},
    /* 28 */ {{27, 4}, {1}, {}},
    /* 29 */ {{30, 8}, {5}, {}},
    /* 30 */ {{29, 8}, {5}, {}},
    /* 31 */ {{32, 3}, {1}, {}},
    /* 32 */ {{31, 3}, {1}, {}},
    /* 33 */ {{34, 2}, {36, 38, 39}, {34, 41, 43}},
    /* 34 */ {{33, 2}, {35, 37, 40}, {33, 41, 43}},
    /* 35 */ {{36, 5}, {34}, {}},
    /* 36 */ {{35, 5}, {33}, {}},
    /* 37 */ {{38, 1}, {34}, {}},
    /* 38 */ {{37, 1}, {33}, {}},
    /* 39 */ {{40, 6}, {40, 42, 44}, {}},
    /* 40 */ {{39, 6}, {39}, {}},
    /* 41 */ {{6}, {33}, {}},
    /* 42 */ {{2}, {39}, {}},
    /* 43 */ {{6}, {33}, {}},
    /* 44 */ {{2}, {39}, {}},
};

template <size_t N>
int32_t FirstClear(const TList& atom, const int32_t (&list)[N]) {
  for (int32_t k : list)
    if (k != 0 && !atom.IsOccupied(k)) return k;
  return 0;
}

template <size_t N>
bool AnyOccupied(const TList& atom, const int32_t (&list)[N]) {
  for (int32_t k : list)
    if (k != 0 && atom.IsOccupied(k)) return true;
  return false;
}

}  // namespace

const TDirection& Direction(int32_t k) {
  static const TTable table = MakeDirections();
  return table[static_cast<size_t>(k)];
}

void PlaceNeighbour(TList& centre, TList& neighbour, float distance, int32_t k) {
  const TDirection& d = Direction(k);
  centre.Occupy(k);
  neighbour.X = Offset(centre.X, distance, d.Dx);
  neighbour.Y = Offset(centre.Y, distance, d.Dy);
  neighbour.Z = Offset(centre.Z, distance, d.Dz);
  neighbour.Occupy(d.Opposite);
  centre.Placed = 1;
  neighbour.Placed = 1;
}

int32_t NextChildDirection(const TList& atom, int32_t e) {
  int32_t lowest = 0;
  for (int32_t k = 1; k <= kDirectionCount && lowest == 0; ++k)
    if (atom.IsOccupied(k)) lowest = k;
  if (lowest == 0) {
    switch (e) {
      case 2:
        return 1;
      case 3:
        return 5;
      case 4:
        return 2;
      default:
        return 0;
    }
  }
  const TRow& row = kRows[lowest];
  switch (e) {
    case 2:
      return Direction(lowest).Opposite;
    case 3:
      return FirstClear(atom, row.Trigonal);
    case 4:
      if (row.B[0] == 0 || AnyOccupied(atom, row.A)) return FirstClear(atom, row.A);
      return FirstClear(atom, row.B);
    default:
      return 0;
  }
}
