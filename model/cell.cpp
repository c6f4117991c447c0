#include "model/cell.h"

namespace {

constexpr TCellOffset kDotCorners[kDotPlaces] = {
    {17, 6}, {6, 0}, {0, 11}, {11, 17}, {17, 11}, {11, 0}, {0, 6}, {6, 17},
};

}  // namespace

TCellOffset DotPlace(int32_t place) { return kDotCorners[place & (kDotPlaces - 1)]; }
