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

TRect StickBox(TPoint a, TPoint b, int32_t width) {
  const int32_t reach = width / 2 + 2;
  return {std::min(a.X, b.X) - reach, std::min(a.Y, b.Y) - reach, std::max(a.X, b.X) + reach,
          std::max(a.Y, b.Y) + reach};
}

TStickPicture StickPixels(TPoint a, TPoint b, int32_t width, TColor colour, double ratio) {
  TStickPicture s;
  s.Box = StickBox(a, b, width);
  // A stick larger than any picture may be is the caller's to cut: none.
  const double w = s.Box.Width() * ratio, h = s.Box.Height() * ratio;
  if (!(w <= kMaxPictureSide && h <= kMaxPictureSide)) return s;
  s.Width = std::max(1, static_cast<int32_t>(std::lround(w)));
  s.Height = std::max(1, static_cast<int32_t>(std::lround(h)));
  s.Pixels.assign(static_cast<size_t>(s.Width) * s.Height, 0);
  // The axis in image pixels, from a's end.
  const double ax = (a.X - s.Box.Left) * ratio, ay = (a.Y - s.Box.Top) * ratio;
  double ux = (b.X - a.X) * ratio, uy = (b.Y - a.Y) * ratio;
  const double length = std::hypot(ux, uy);
  const double half = width * ratio / 2.0;
  if (half <= 0) return s;
  if (length > 0) {
    ux /= length, uy /= length;
  } else {
    ux = 1, uy = 0;  // seen end on: a short stub across
  }
  const double nx = -uy, ny = ux;  // across the stick
  const TColor edge = SphereOutline(colour);
  // The light of the ball: from the upper left and a little from the front.
  const double lx = -0.45, ly = -0.55, lz = 0.70;
  const double across = nx * lx + ny * ly;
  auto byte = [](double v) { return static_cast<uint32_t>(std::lround(v)); };
  for (int32_t y = 0; y < s.Height; ++y) {
    uint32_t* line = s.Pixels.data() + static_cast<size_t>(y) * s.Width;
    const double py = y + 0.5 - ay;
    for (int32_t x = 0; x < s.Width; ++x) {
      const double px = x + 0.5 - ax;
      const double along = px * ux + py * uy, off = px * nx + py * ny;
      const double side = half - std::abs(off);
      if (side <= -0.5 || along <= -0.5 || along >= length + 0.5) continue;
      // Smoothed over one pixel at the sides; the ends lie inside the balls.
      const double cover = std::clamp(side + 0.5, 0.0, 1.0) * std::clamp(along + 0.5, 0.0, 1.0) *
                           std::clamp(length - along + 0.5, 0.0, 1.0);
      if (cover <= 0) continue;
      const double body = std::clamp(side - ratio + 0.5, 0.0, 1.0);
      const double t = std::clamp(off / half, -1.0, 1.0);
      const double light = std::max(0.0, t * across + std::sqrt(1.0 - t * t) * lz);
      const double shade = 0.55 + 0.45 * light;
      const double shine = 0.6 * std::pow(light, 3.0);
      auto channel = [&](uint8_t c, uint8_t e) {
        const double lit = std::min(255.0, c * shade + (255.0 - c * shade) * shine);
        return (lit * body + e * (1.0 - body)) * cover;
      };
      line[x] = (byte(255.0 * cover) << 24) | (byte(channel(colour.R, edge.R)) << 16) |
                (byte(channel(colour.G, edge.G)) << 8) | byte(channel(colour.B, edge.B));
    }
  }
  return s;
}
