#include "platform/web/canvas_dc.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/sphere.h"
#include "platform/svg_dc.h"
#include "platform/web/xpm.h"

// The drawing calls; each hands its numbers to glue.js (Module.tv).
EM_JS(int, tv_canvas_new, (int w, int h, double scale),
      { return Module.tv.canvasNew(w, h, scale); });
EM_JS(void, tv_canvas_free, (int c), { Module.tv.canvasFree(c); });
EM_JS(void, tv_fill_white, (int c, int x, int y, int w, int h),
      { Module.tv.fillWhite(c, x, y, w, h); });
EM_JS(void, tv_line, (int c, int x1, int y1, int x2, int y2),
      { Module.tv.line(c, x1, y1, x2, y2); });
EM_JS(void, tv_polyline, (int c, const int32_t* xy, int n),
      { Module.tv.polyline(c, HEAP32.subarray(xy >> 2, (xy >> 2) + 2 * n)); });
EM_JS(void, tv_text, (int c, int x, int y, const char* text, int transparent),
      { Module.tv.text(c, x, y, UTF8ToString(text), transparent); });
EM_JS(void, tv_disc, (int c, int x, int y, int w, int h, int r, int g, int b),
      { Module.tv.disc(c, x, y, w, h, r, g, b); });
EM_JS(void, tv_text_box, (int c, int x, int y, int w, int h, const char* text, int height),
      { Module.tv.textBox(c, x, y, w, h, UTF8ToString(text), height); });
EM_JS(void, tv_letters, (int c, int x, int y, int w, int h, const char* text),
      { Module.tv.letters(c, x, y, w, h, UTF8ToString(text)); });
EM_JS(void, tv_dot, (int c, int x, int y, int w, int h), { Module.tv.dot(c, x, y, w, h); });
EM_JS(double, tv_canvas_scale, (int c), { return Module.tv.canvasScale(c); });
EM_JS(void, tv_origin, (int c, int x, int y), { Module.tv.origin(c, x, y); });
EM_JS(void, tv_draw, (int c, int from, int x, int y), { Module.tv.draw(c, from, x, y); });
EM_JS(void, tv_copy, (int c, int x, int y, int w, int h, int from, int sx, int sy),
      { Module.tv.copy(c, x, y, w, h, from, sx, sy); });
EM_JS(int, tv_canvas_clone, (int c), { return Module.tv.canvasClone(c); });
EM_JS(int, tv_picture_new, (const uint32_t* argb, int w, int h, double scale), {
  return Module.tv.pictureNew(HEAPU32.subarray(argb >> 2, (argb >> 2) + w * h), w, h, scale);
});
EM_JS(int, tv_canvas_png, (int c, const char* path),
      { return Module.tv.canvasPng(c, UTF8ToString(path)); });
// The canvas's PNG file in memory the caller frees; its length in *size.
EM_JS(uint8_t*, tv_canvas_png_bytes, (int c, int* size), {
  const bytes = Module.tv.canvasPngBytes(c);
  HEAP32[size >> 2] = bytes ? bytes.length : 0;
  if (!bytes || !bytes.length) return 0;
  const p = _malloc(bytes.length);
  HEAPU8.set(bytes, p);
  return p;
});
EM_JS(char*, tv_picture_url, (int c), {
  const url = Module.tv.pictureUrl(c);
  const n = lengthBytesUTF8(url) + 1;
  const p = _malloc(n);
  stringToUTF8(url, p, n);
  return p;
});

TCanvasBitmap::~TCanvasBitmap() {
  if (Owned) tv_canvas_free(Handle);
}

TCanvasDC::TCanvasDC(int32_t canvas, int32_t width, int32_t height)
    : Canvas(canvas), W(width), H(height), Owned(false) {}

TCanvasDC::TCanvasDC(int32_t width, int32_t height, double scale)
    : Canvas(tv_canvas_new(std::max(width, 1), std::max(height, 1), scale)),
      W(std::max(width, 1)),
      H(std::max(height, 1)),
      Owned(true) {}

TCanvasDC::~TCanvasDC() {
  if (Owned) tv_canvas_free(Canvas);
}

void TCanvasDC::FillWhite(const TRect& r) {
  tv_fill_white(Canvas, r.Left, r.Top, r.Width(), r.Height());
}

void TCanvasDC::MoveTo(int32_t x, int32_t y) { Pen = {x, y}; }

void TCanvasDC::LineTo(int32_t x, int32_t y) {
  tv_line(Canvas, Pen.X, Pen.Y, x, y);
  Pen = {x, y};
}

void TCanvasDC::Polyline(const std::vector<TPoint>& points) {
  if (points.size() < 2) return;
  std::vector<int32_t> xy;
  xy.reserve(points.size() * 2);
  for (const TPoint& p : points) {
    xy.push_back(p.X);
    xy.push_back(p.Y);
  }
  tv_polyline(Canvas, xy.data(), static_cast<int>(points.size()));
}

void TCanvasDC::TextOut(int32_t x, int32_t y, const std::string& text) {
  if (!text.empty()) tv_text(Canvas, x, y, text.c_str(), Transparent);
}

bool TCanvasDC::SetTransparent(bool transparent) {
  const bool was = Transparent;
  Transparent = transparent;
  return was;
}

void TCanvasDC::Disc(const TRect& r, TColor colour) {
  tv_disc(Canvas, r.Left, r.Top, r.Width(), r.Height(), colour.R, colour.G, colour.B);
}

void TCanvasDC::Sphere(const TRect& r, TColor colour) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  // Each ball becomes a canvas once per colour, size and ratio, drawn pixel
  // for pixel in the canvas's own pixels: the 3-D view draws every atom at
  // every step.
  static std::map<std::tuple<uint32_t, int32_t, int32_t, int32_t>, int32_t> balls;
  const double scale = tv_canvas_scale(Canvas);
  const auto key =
      std::make_tuple((uint32_t{colour.R} << 16) | (uint32_t{colour.G} << 8) | colour.B, r.Width(),
                      r.Height(), static_cast<int32_t>(std::lround(scale * 100)));
  int32_t& handle = balls[key];
  if (!handle) {
    if (balls.size() > 256) {  // a handful of elements at two sizes; never without end
      for (const auto& b : balls)
        if (b.second) tv_canvas_free(b.second);
      balls.clear();
      return Sphere(r, colour);
    }
    const int32_t pw = std::max(1, static_cast<int32_t>(std::lround(r.Width() * scale)));
    const int32_t ph = std::max(1, static_cast<int32_t>(std::lround(r.Height() * scale)));
    std::vector<uint32_t> pixels = SpherePixels(colour, pw, ph, scale);
    // The canvas takes colours apart from their alpha.
    for (uint32_t& p : pixels) {
      const uint32_t a = p >> 24;
      if (a == 0 || a == 255) continue;
      auto part = [&](int shift) {
        return std::min(255u, (((p >> shift) & 255u) * 255u + a / 2) / a);
      };
      p = (a << 24) | (part(16) << 16) | (part(8) << 8) | part(0);
    }
    handle = tv_picture_new(pixels.data(), pw, ph, scale);
  }
  tv_draw(Canvas, handle, r.Left, r.Top);
}

namespace {
// A premultiplied picture as the canvas takes it, colours apart from their
// alpha, drawn once and let go.
void DrawOnce(int32_t canvas, TStickPicture& s, double scale) {
  for (uint32_t& p : s.Pixels) {
    const uint32_t alpha = p >> 24;
    if (alpha == 0 || alpha == 255) continue;
    auto part = [&](int shift) {
      return std::min(255u, (((p >> shift) & 255u) * 255u + alpha / 2) / alpha);
    };
    p = (alpha << 24) | (part(16) << 16) | (part(8) << 8) | part(0);
  }
  const int32_t handle = tv_picture_new(s.Pixels.data(), s.Width, s.Height, scale);
  tv_draw(canvas, handle, s.Box.Left, s.Box.Top);
  tv_canvas_free(handle);
}
}  // namespace

void TCanvasDC::Stick(TPoint a, TPoint b, int32_t width, TColor colour) {
  if (width <= 0) return;
  // The desktop's stick pixel for pixel; it turns with the model, so its
  // picture is made for the one drawing.
  const double scale = tv_canvas_scale(Canvas);
  for (TStickPicture& s : StickPixels(a, b, width, colour, scale)) DrawOnce(Canvas, s, scale);
}

void TCanvasDC::TranslucentLobe(TPoint base, TPoint tip, int32_t width, TColor colour,
                                int32_t alpha) {
  // Worked out pixel by pixel as the desktop's, alpha and all: the page's
  // canvas lets what lies below show through.
  const double scale = tv_canvas_scale(Canvas);
  TStickPicture s = LobePixels(base, tip, width, colour, alpha, scale);
  if (!s.Pixels.empty()) DrawOnce(Canvas, s, scale);
}

void TCanvasDC::TextInBox(const TRect& box, const std::string& text, int32_t height) {
  if (!text.empty())
    tv_text_box(Canvas, box.Left, box.Top, box.Width(), box.Height(), text.c_str(), height);
}

void TCanvasDC::SetOrigin(int32_t x, int32_t y) {
  Offset = {x, y};
  tv_origin(Canvas, x, y);
}

void TCanvasDC::DrawBitmap(const TBitmap& picture, int32_t x, int32_t y) {
  const auto& bitmap = static_cast<const TCanvasBitmap&>(picture);
  const int32_t w = bitmap.Width(), h = bitmap.Height();
  switch (bitmap.Face) {
    case TPictureFace::Pixels:
      tv_draw(Canvas, bitmap.Handle, x, y);
      return;
    case TPictureFace::Letters:
      tv_letters(Canvas, x, y, w, h, bitmap.Letters.c_str());
      return;
    case TPictureFace::Dot:
      tv_dot(Canvas, x, y, w, h);
      return;
    case TPictureFace::Blank:
      tv_fill_white(Canvas, x, y, w, h);
      return;
  }
}

void TCanvasDC::BlockCopy(int32_t x, int32_t y, int32_t w, int32_t h, const TDC& source, int32_t sx,
                          int32_t sy) {
  tv_copy(Canvas, x, y, w, h, static_cast<const TCanvasDC&>(source).Canvas, sx, sy);
}

std::unique_ptr<TBitmap> TCanvasDC::TakeBitmap() const {
  return std::make_unique<TCanvasBitmap>(tv_canvas_clone(Canvas), W, H, true);
}

std::unique_ptr<TBitmap> LoadCanvasPicture(const std::string& name, bool keepAlpha) {
  // Each picture becomes a canvas once: nothing draws on a bitmap, and the
  // program loads one for every atom of every paint.
  static std::map<std::pair<std::string, bool>, int32_t> canvases;
  const TXpmImage* image = ResourcePicture(name);
  if (!image) return nullptr;
  int32_t& handle = canvases[{name, keepAlpha}];
  if (!handle) {
    std::vector<uint32_t> pixels = image->Pixels;
    if (!keepAlpha)
      for (uint32_t& p : pixels) p |= 0xFF000000u;
    handle = tv_picture_new(pixels.data(), image->Width, image->Height, 1.0);
  }
  std::string letters;
  const TPictureFace face = keepAlpha ? TPictureFace::Pixels : PictureFace(name, letters);
  return std::make_unique<TCanvasBitmap>(handle, image->Width, image->Height, false, face,
                                         std::move(letters));
}

bool SaveCanvasPng(int32_t canvas, const std::string& path) {
  return tv_canvas_png(canvas, path.c_str()) != 0;
}

TCanvasPictureDC::TCanvasPictureDC(const TRect& area, int32_t scale)
    : Canvas(PictureSide(area.Width(), scale), PictureSide(area.Height(), scale),
             static_cast<double>(BoundedPictureScale(scale))) {
  Canvas.SetOrigin(area.Left, area.Top);
}

bool TCanvasPictureDC::Finish() {
  if (!Finished) {
    Finished = true;
    int size = 0;
    if (uint8_t* bytes = tv_canvas_png_bytes(Canvas.Handle(), &size)) {
      Out.assign(bytes, bytes + size);
      std::free(bytes);
    }
  }
  return !Out.empty();
}

TSvgPicture SvgPictureOf(const TBitmap& picture) {
  const auto* bitmap = dynamic_cast<const TCanvasBitmap*>(&picture);
  if (!bitmap) return {};
  TSvgPicture p{bitmap->Face, bitmap->Letters, {}};
  if (p.Face == TPictureFace::Pixels) {
    char* url = tv_picture_url(bitmap->Handle);
    p.Href = url ? url : "";
    std::free(url);
  }
  return p;
}
