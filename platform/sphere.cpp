#include "platform/sphere.h"

#include <algorithm>
#include <cmath>

std::vector<uint32_t> SpherePixels(TColor colour, int32_t width, int32_t height, double ratio) {
  const int32_t pw = std::max(width, 1), ph = std::max(height, 1);
  std::vector<uint32_t> pixels(static_cast<size_t>(pw) * ph);
  const TColor edge = SphereOutline(colour);
  // The light comes from the upper left and a little from the front.
  const double lx = -0.45, ly = -0.55, lz = 0.70;
  const double rx = pw / 2.0, ry = ph / 2.0;
  const double radius = std::min(rx, ry);
  auto byte = [](double v) { return static_cast<uint32_t>(std::lround(v)); };
  for (int32_t y = 0; y < ph; ++y) {
    uint32_t* line = pixels.data() + static_cast<size_t>(y) * pw;
    for (int32_t x = 0; x < pw; ++x) {
      const double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry;
      const double d = std::sqrt(dx * dx + dy * dy);
      // Distance inside the edge, in image pixels; smoothing over one pixel.
      const double inside = (1.0 - d) * radius;
      const double cover = std::clamp(inside + 0.5, 0.0, 1.0);
      if (cover <= 0) {
        line[x] = 0;
        continue;
      }
      // The outline is one program pixel wide; the shaded body within it.
      const double body = std::clamp(inside - ratio + 0.5, 0.0, 1.0);
      const double z = std::sqrt(std::max(0.0, 1.0 - d * d));
      const double light = std::max(0.0, dx * lx + dy * ly + z * lz);
      const double shade = 0.55 + 0.45 * light;         // darker towards the rim
      const double shine = 0.6 * std::pow(light, 3.0);  // the highlight
      auto channel = [&](uint8_t c, uint8_t e) {
        const double lit = std::min(255.0, c * shade + (255.0 - c * shade) * shine);
        return (lit * body + e * (1.0 - body)) * cover;
      };
      line[x] = (byte(255.0 * cover) << 24) | (byte(channel(colour.R, edge.R)) << 16) |
                (byte(channel(colour.G, edge.G)) << 8) | byte(channel(colour.B, edge.B));
    }
  }
  return pixels;
}
