#include "platform/sphere.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/drawing.h"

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

std::vector<TStickPicture> StickPixels(TPoint a, TPoint b, int32_t width, TColor colour,
                                       double ratio) {
  std::vector<TStickPicture> bands;
  const TRect box = StickBox(a, b, width);
  // A stick larger than any picture may be is the caller's to cut: none.
  if (!(ratio > 0 && box.Width() * ratio <= kMaxPictureSide &&
        box.Height() * ratio <= kMaxPictureSide) ||
      width <= 0)
    return bands;
  // The axis in image pixels.
  const double ax = a.X * ratio, ay = a.Y * ratio;
  double ux = (b.X - a.X) * ratio, uy = (b.Y - a.Y) * ratio;
  const double length = std::hypot(ux, uy);
  const double half = width * ratio / 2.0;
  if (length > 0) {
    ux /= length, uy /= length;
  } else {
    ux = 1, uy = 0;  // seen end on: a short stub across
  }
  const double nx = -uy, ny = ux;  // across the stick
  const TColor edge = SphereOutline(colour);
  // The light of the ball: from the upper left and a little from the front.
  // The shade depends only on the distance across, so it is worked out
  // once a quarter of an image pixel.
  const double lx = -0.45, ly = -0.55, lz = 0.70;
  const double across = nx * lx + ny * ly;
  constexpr double kSteps = 4;
  std::vector<std::array<double, 3>> lit(static_cast<size_t>(2 * half * kSteps) + 2);
  for (size_t i = 0; i < lit.size(); ++i) {
    const double t = std::clamp(i / kSteps / half - 1.0, -1.0, 1.0);
    const double light = std::max(0.0, t * across + std::sqrt(1.0 - t * t) * lz);
    const double shade = 0.55 + 0.45 * light;
    const double shine = 0.6 * light * light * light;
    auto channel = [&](uint8_t c) {
      return std::min(255.0, c * shade + (255.0 - c * shade) * shine);
    };
    lit[i] = {channel(colour.R), channel(colour.G), channel(colour.B)};
  }
  // Where a row of pixel centres at y meets the stick (one pixel wider all
  // round, for the smoothing): the x of its two ends, empty if lo > hi.
  auto span = [&](double y, double& lo, double& hi) {
    lo = -1e18, hi = 1e18;
    auto slab = [&](double slope, double at, double from, double to) {
      // from <= at + slope * (x - ax) <= to
      if (std::abs(slope) < 1e-12) {
        if (at < from || at > to) lo = 1e18, hi = -1e18;
        return;
      }
      double x0 = ax + (from - at) / slope, x1 = ax + (to - at) / slope;
      if (x0 > x1) std::swap(x0, x1);
      lo = std::max(lo, x0), hi = std::min(hi, x1);
    };
    slab(ux, (y - ay) * uy, -1.0, length + 1.0);
    slab(nx, (y - ay) * ny, -half - 1.0, half + 1.0);
  };
  auto byte = [](double v) { return static_cast<uint32_t>(std::lround(v)); };
  // In bands of rows, each in a picture of its own: a slanting stick's
  // box would be mostly empty.
  const int32_t bandRows = std::max(8, 2 * width);
  for (int32_t top = box.Top; top < box.Bottom; top += bandRows) {
    const int32_t bottom = std::min(box.Bottom, top + bandRows);
    const int32_t iy0 = static_cast<int32_t>(std::lround(top * ratio));
    const int32_t iy1 = static_cast<int32_t>(std::lround(bottom * ratio));
    double least = 1e18, most = -1e18;
    for (int32_t iy = iy0; iy < iy1; ++iy) {
      double lo, hi;
      span(iy + 0.5, lo, hi);
      if (lo <= hi) least = std::min(least, lo), most = std::max(most, hi);
    }
    if (least > most) continue;
    TStickPicture band;
    band.Box = {std::max(box.Left, static_cast<int32_t>(std::floor(least / ratio)) - 1), top,
                std::min(box.Right, static_cast<int32_t>(std::ceil(most / ratio)) + 1), bottom};
    if (band.Box.Width() <= 0) continue;
    const int32_t ix0 = static_cast<int32_t>(std::lround(band.Box.Left * ratio));
    band.Width = std::max(1, static_cast<int32_t>(std::lround(band.Box.Right * ratio)) - ix0);
    band.Height = std::max(1, iy1 - iy0);
    band.Pixels.assign(static_cast<size_t>(band.Width) * band.Height, 0);
    for (int32_t y = 0; y < band.Height; ++y) {
      const double cy = iy0 + y + 0.5;
      double lo, hi;
      span(cy, lo, hi);
      if (lo > hi) continue;
      const int32_t from = std::max(0, static_cast<int32_t>(std::floor(lo - 0.5)) - ix0);
      const int32_t to = std::min(band.Width, static_cast<int32_t>(std::ceil(hi + 0.5)) - ix0);
      uint32_t* line = band.Pixels.data() + static_cast<size_t>(y) * band.Width;
      const double py = cy - ay;
      for (int32_t x = from; x < to; ++x) {
        const double px = ix0 + x + 0.5 - ax;
        const double along = px * ux + py * uy, off = px * nx + py * ny;
        const double side = half - std::abs(off);
        if (side <= -0.5 || along <= -0.5 || along >= length + 0.5) continue;
        // Smoothed over one pixel at the sides; the ends lie inside the balls.
        const double cover = std::clamp(side + 0.5, 0.0, 1.0) * std::clamp(along + 0.5, 0.0, 1.0) *
                             std::clamp(length - along + 0.5, 0.0, 1.0);
        if (cover <= 0) continue;
        // The outline is one program pixel wide; the shaded body within it.
        const double body = std::clamp(side - ratio + 0.5, 0.0, 1.0);
        const auto& c = lit[std::min(
            lit.size() - 1, static_cast<size_t>(std::max(0.0, (off + half) * kSteps + 0.5)))];
        auto channel = [&](double v, uint8_t e) { return (v * body + e * (1.0 - body)) * cover; };
        line[x] = (byte(255.0 * cover) << 24) | (byte(channel(c[0], edge.R)) << 16) |
                  (byte(channel(c[1], edge.G)) << 8) | byte(channel(c[2], edge.B));
      }
    }
    bands.push_back(std::move(band));
  }
  return bands;
}
