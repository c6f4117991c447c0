#include "platform/web/canvas_dc.h"

#include <emscripten.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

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
EM_JS(void, tv_draw, (int c, int from, int x, int y), { Module.tv.draw(c, from, x, y); });
EM_JS(void, tv_copy, (int c, int x, int y, int w, int h, int from, int sx, int sy),
      { Module.tv.copy(c, x, y, w, h, from, sx, sy); });
EM_JS(int, tv_canvas_clone, (int c), { return Module.tv.canvasClone(c); });
EM_JS(int, tv_picture_new, (const uint32_t* argb, int w, int h),
      { return Module.tv.pictureNew(HEAPU32.subarray(argb >> 2, (argb >> 2) + w * h), w, h); });
EM_JS(int, tv_canvas_png, (int c, const char* path),
      { return Module.tv.canvasPng(c, UTF8ToString(path)); });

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

void TCanvasDC::DrawBitmap(const TBitmap& picture, int32_t x, int32_t y) {
  tv_draw(Canvas, static_cast<const TCanvasBitmap&>(picture).Handle, x, y);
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
    handle = tv_picture_new(pixels.data(), image->Width, image->Height);
  }
  return std::make_unique<TCanvasBitmap>(handle, image->Width, image->Height, false);
}

bool SaveCanvasPng(int32_t canvas, const std::string& path) {
  return tv_canvas_png(canvas, path.c_str()) != 0;
}
