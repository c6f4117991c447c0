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

namespace {
// The narrow end's share of the width.
constexpr double kLobeNarrow = 0.3;
constexpr double kPi = 3.14159265358979323846;
}  // namespace

TLobeOutline LobeOutline(TPoint base, TPoint tip, int32_t width) {
  TLobeOutline o;
  const double r1 = std::max(width, 0) / 2.0;
  const double dx = tip.X - base.X, dy = tip.Y - base.Y, length = std::hypot(dx, dy);
  if (length <= 2 * r1 || length <= 0) {
    o.X0 = o.X1 = (base.X + tip.X) / 2.0;
    o.Y0 = o.Y1 = (base.Y + tip.Y) / 2.0;
    o.R0 = o.R1 = r1;
    return o;
  }
  const double ux = dx / length, uy = dy / length;
  o.R1 = r1;
  o.R0 = std::max(0.5, width * kLobeNarrow / 2);
  o.X0 = base.X + ux * o.R0, o.Y0 = base.Y + uy * o.R0;
  o.X1 = tip.X - ux * r1, o.Y1 = tip.Y - uy * r1;
  return o;
}

TRect LobeBox(TPoint base, TPoint tip, int32_t width) {
  if (width <= 0) return {};
  const TLobeOutline o = LobeOutline(base, tip, width);
  auto lo = [](double c, double r) { return static_cast<int32_t>(std::floor(c - r)) - 1; };
  auto hi = [](double c, double r) { return static_cast<int32_t>(std::ceil(c + r)) + 1; };
  return {std::min(lo(o.X0, o.R0), lo(o.X1, o.R1)), std::min(lo(o.Y0, o.R0), lo(o.Y1, o.R1)),
          std::max(hi(o.X0, o.R0), hi(o.X1, o.R1)), std::max(hi(o.Y0, o.R0), hi(o.Y1, o.R1))};
}

namespace {
// The outline's distance, its axis worked out once for every pixel.
class TLobeMeasure {
 public:
  explicit TLobeMeasure(const TLobeOutline& o) : O(o) {
    const double hx = o.X1 - o.X0, hy = o.Y1 - o.Y0;
    H = std::sqrt(hx * hx + hy * hy);
    Round = H <= o.R1 - o.R0 || H <= 0;
    if (Round) return;
    Ux = hx / H, Uy = hy / H;
    B = (o.R0 - o.R1) / H, A = std::sqrt(1 - B * B);
  }
  double operator()(double x, double y) const {
    if (Round) {
      const double dx = x - O.X1, dy = y - O.Y1;
      return std::sqrt(dx * dx + dy * dy) - O.R1;
    }
    // Along the axis (s) and across it (t), from the narrow end's centre.
    const double s = (x - O.X0) * Ux + (y - O.Y0) * Uy;
    const double t = std::fabs((x - O.X0) * -Uy + (y - O.Y0) * Ux);
    const double k = -B * t + A * s;
    if (k < 0) return std::sqrt(s * s + t * t) - O.R0;
    if (k > A * H) return std::sqrt((s - H) * (s - H) + t * t) - O.R1;
    return A * t + B * s - O.R0;
  }

 private:
  TLobeOutline O;
  double H = 0, Ux = 0, Uy = 0, A = 0, B = 0;
  bool Round = true;
};
}  // namespace

double LobeDistance(const TLobeOutline& o, double x, double y) { return TLobeMeasure(o)(x, y); }

std::vector<std::pair<double, double>> LobePolygon(const TLobeOutline& o) {
  std::vector<std::pair<double, double>> points;
  const double hx = o.X1 - o.X0, hy = o.Y1 - o.Y0, h = std::hypot(hx, hy);
  constexpr int kSteps = 48;
  if (h <= o.R1 - o.R0 || h <= 0) {
    for (int i = 0; i < kSteps; ++i) {
      const double w = 2 * kPi * i / kSteps;
      points.push_back({o.X1 + o.R1 * std::cos(w), o.Y1 + o.R1 * std::sin(w)});
    }
    return points;
  }
  // The tangents touch each circle at +-q from the axis, q past a right
  // angle as the lobe widens; the wide end goes round its tip, the narrow
  // end round its base.
  const double axis = std::atan2(hy, hx);
  const double q = std::acos((o.R0 - o.R1) / h);
  for (int i = 0; i <= kSteps; ++i) {
    const double w = axis + q - 2 * q * i / kSteps;
    points.push_back({o.X1 + o.R1 * std::cos(w), o.Y1 + o.R1 * std::sin(w)});
  }
  for (int i = 0; i <= kSteps / 4; ++i) {
    const double w = axis - q - (2 * kPi - 2 * q) * i / (kSteps / 4);
    points.push_back({o.X0 + o.R0 * std::cos(w), o.Y0 + o.R0 * std::sin(w)});
  }
  return points;
}

TStickPicture LobePixels(TPoint base, TPoint tip, int32_t width, TColor colour, int32_t alpha,
                         double ratio) {
  TStickPicture picture;
  picture.Box = LobeBox(base, tip, width);
  if (picture.Box.Width() <= 0 || picture.Box.Height() <= 0) return picture;
  ratio = ratio > 0 ? ratio : 1.0;
  const TLobeMeasure distance(LobeOutline(base, tip, width));
  picture.Width = std::max(1, static_cast<int32_t>(std::lround(picture.Box.Width() * ratio)));
  picture.Height = std::max(1, static_cast<int32_t>(std::lround(picture.Box.Height() * ratio)));
  picture.Pixels.assign(static_cast<size_t>(picture.Width) * picture.Height, 0);
  const double a = std::clamp(alpha, 0, 255) / 255.0;
  auto pixel = [&](double k) {
    auto part = [k](double c) { return static_cast<uint32_t>(c * k + 0.5); };
    return (part(255) << 24) | (part(colour.R) << 16) | (part(colour.G) << 8) | part(colour.B);
  };
  const uint32_t inside = pixel(a);
  for (int32_t y = 0; y < picture.Height; ++y) {
    uint32_t* line = picture.Pixels.data() + static_cast<size_t>(y) * picture.Width;
    const double py = picture.Box.Top + (y + 0.5) / ratio;
    for (int32_t x = 0; x < picture.Width; ++x) {
      const double px = picture.Box.Left + (x + 0.5) / ratio;
      // A pixel's breadth of soft edge, in image pixels.
      const double cover = 0.5 - distance(px, py) * ratio;
      if (cover <= 0) continue;
      line[x] = cover >= 1 ? inside : pixel(a * cover);
    }
  }
  return picture;
}
