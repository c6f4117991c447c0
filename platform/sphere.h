// The ball that TDC::Sphere draws, worked out pixel by pixel so every
// backend shows the same one.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/colour.h"
#include "platform/geometry.h"

// A ball of the colour filling width x height image pixels, ratio image
// pixels to a program pixel: premultiplied 0xAARRGGBB, row by row.
std::vector<uint32_t> SpherePixels(TColor colour, int32_t width, int32_t height, double ratio);

// A stick of the colour from a to b, width program pixels across, at ratio
// image pixels to a program pixel: a cylinder lit as the ball is, outlined
// as the ball is. It comes in bands of rows, each a picture of its part of
// the stick that covers the box of program pixels Box.
struct TStickPicture {
  TRect Box{};  // program pixels; Width x Height image pixels below
  int32_t Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;  // premultiplied 0xAARRGGBB, row by row
};
// The box a stick covers, in program pixels.
TRect StickBox(TPoint a, TPoint b, int32_t width);
std::vector<TStickPicture> StickPixels(TPoint a, TPoint b, int32_t width, TColor colour,
                                       double ratio);
