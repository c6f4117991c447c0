// The ball that TDC::Sphere draws, worked out pixel by pixel so every
// backend shows the same one.
#pragma once

#include <cstdint>
#include <utility>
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

// A lone pair's lobe from base to tip, width program pixels across at its
// widest: the hull of a narrow circle at the base and a wide one at the
// tip, a teardrop. Seen end on (base and tip closer than the width) it is
// the wide circle alone, about their middle.
struct TLobeOutline {
  double X0 = 0, Y0 = 0, R0 = 0;  // the narrow end
  double X1 = 0, Y1 = 0, R1 = 0;  // the wide end
};
TLobeOutline LobeOutline(TPoint base, TPoint tip, int32_t width);
// The box of program pixels the lobe covers; empty for no width.
TRect LobeBox(TPoint base, TPoint tip, int32_t width);
// How far the point lies outside the outline, in program pixels (less than
// 0 inside).
double LobeDistance(const TLobeOutline& lobe, double x, double y);
// The outline as a closed polygon, for vector devices.
std::vector<std::pair<double, double>> LobePolygon(const TLobeOutline& lobe);
// The lobe filled with alpha / 255 of the colour, at ratio image pixels to
// a program pixel, one picture covering LobeBox.
TStickPicture LobePixels(TPoint base, TPoint tip, int32_t width, TColor colour, int32_t alpha,
                         double ratio);
