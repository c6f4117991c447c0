#include "platform/colour.h"

#include <algorithm>
#include <cmath>

namespace {
double Luminance(TColor c) {
  auto channel = [](uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.R) + 0.7152 * channel(c.G) + 0.0722 * channel(c.B);
}
}  // namespace

double ContrastRatio(TColor a, TColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TColor SphereOutline(TColor colour) {
  // Never lighter than 60 % of the colour, so a dark ball still shows its edge.
  const TColor white{255, 255, 255};
  for (double f = 0.6; f > 0.0; f -= 0.05) {
    const TColor c{static_cast<uint8_t>(colour.R * f), static_cast<uint8_t>(colour.G * f),
                   static_cast<uint8_t>(colour.B * f)};
    if (ContrastRatio(c, white) >= 4.5) return c;
  }
  return {};
}
