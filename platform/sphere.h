// The ball that TDC::Sphere draws, worked out pixel by pixel so every
// backend shows the same one.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/colour.h"

// A ball of the colour filling width x height image pixels, ratio image
// pixels to a program pixel: premultiplied 0xAARRGGBB, row by row.
std::vector<uint32_t> SpherePixels(TColor colour, int32_t width, int32_t height, double ratio);
