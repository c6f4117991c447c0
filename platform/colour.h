// A colour, and the contrast arithmetic that keeps what is drawn legible.
#pragma once

#include <cstdint>

struct TColor {
  uint8_t R = 0, G = 0, B = 0;
  bool operator==(const TColor&) const = default;
};

// Contrast of two colours as the accessibility guidelines measure it, from
// 1 (the same) to 21 (black on white).
double ContrastRatio(TColor a, TColor b);
// The outline of a ball of the colour: the colour darkened until it stands
// at least 4.5:1 against white, so that even after smoothing of its edge
// every pixel of it keeps 3:1.
TColor SphereOutline(TColor colour);
