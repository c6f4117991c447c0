// Device contexts over Canvas 2D contexts of the page. The canvases live in
// JavaScript (glue.js) and are known here by handle; each draws at the
// device pixel ratio it was made with, so lines and text are as sharp as
// the screen allows while the program keeps its own pixel coordinates.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/drawing.h"
#include "platform/picture_face.h"

// A canvas handle; released when the owner goes. A picture whose face is
// drawn keeps its pixels for the pages that show it (help, tool box).
class TCanvasBitmap : public TBitmap {
 public:
  TCanvasBitmap(int32_t handle, int32_t width, int32_t height, bool owned,
                TPictureFace face = TPictureFace::Pixels, std::string letters = {})
      : Handle(handle),
        Face(face),
        Letters(std::move(letters)),
        W(width),
        H(height),
        Owned(owned) {}
  ~TCanvasBitmap() override;
  int32_t Width() const override { return W; }
  int32_t Height() const override { return H; }
  const int32_t Handle;
  const TPictureFace Face;
  const std::string Letters;

 private:
  int32_t W, H;
  bool Owned;
};

class TCanvasDC : public TImageDC {
 public:
  // Over a window's canvas (not owned).
  TCanvasDC(int32_t canvas, int32_t width, int32_t height);
  // A canvas of its own, white, at the given pixel ratio.
  TCanvasDC(int32_t width, int32_t height, double scale);
  ~TCanvasDC() override;

  void FillWhite(const TRect& r) override;
  void MoveTo(int32_t x, int32_t y) override;
  void LineTo(int32_t x, int32_t y) override;
  void Polyline(const std::vector<TPoint>& points) override;
  void TextOut(int32_t x, int32_t y, const std::string& text) override;
  bool SetTransparent(bool transparent) override;
  void Disc(const TRect& r, TColor colour) override;
  void Sphere(const TRect& r, TColor colour) override;
  void Stick(TPoint a, TPoint b, int32_t width, TColor colour) override;
  void TranslucentLobe(TPoint base, TPoint tip, int32_t width, TColor colour,
                       int32_t alpha) override;
  void TextInBox(const TRect& box, const std::string& text, int32_t height) override;
  void DrawBitmap(const TBitmap& picture, int32_t x, int32_t y) override;
  void BlockCopy(int32_t x, int32_t y, int32_t w, int32_t h, const TDC& source, int32_t sx,
                 int32_t sy) override;

  int32_t Width() const override { return W; }
  int32_t Height() const override { return H; }
  void SetOrigin(int32_t x, int32_t y) override;
  TPoint Origin() const override { return Offset; }
  std::unique_ptr<TBitmap> TakeBitmap() const override;

  int32_t Handle() const { return Canvas; }

 private:
  int32_t Canvas;
  int32_t W, H;
  bool Owned;
  TPoint Pen;
  TPoint Offset;
  bool Transparent = false;
};

// A picture of the resources as a canvas at its own size; nullptr when
// there is none. Transparent pixels come out black, as the desktop shows
// them in a picture; cursors keep them (keepAlpha).
std::unique_ptr<TBitmap> LoadCanvasPicture(const std::string& name, bool keepAlpha = false);

// Writes the canvas as a PNG file (the in-memory file system); false when
// it cannot be written.
bool SaveCanvasPng(int32_t canvas, const std::string& path);

// A PNG of area drawn on a canvas of its own at the picture's scale, by the
// same Canvas 2D calls as the screen: lines and letters drawn at that
// scale, not enlarged.
class TCanvasPictureDC : public TExportDC {
 public:
  TCanvasPictureDC(const TRect& area, int32_t scale);

  void FillWhite(const TRect& r) override { Canvas.FillWhite(r); }
  void MoveTo(int32_t x, int32_t y) override { Canvas.MoveTo(x, y); }
  void LineTo(int32_t x, int32_t y) override { Canvas.LineTo(x, y); }
  void Polyline(const std::vector<TPoint>& points) override { Canvas.Polyline(points); }
  void TextOut(int32_t x, int32_t y, const std::string& text) override {
    Canvas.TextOut(x, y, text);
  }
  void SmallTextOut(int32_t x, int32_t y, const std::string& text) override {
    Canvas.SmallTextOut(x, y, text);
  }
  void TextInBox(const TRect& box, const std::string& text, int32_t height) override {
    Canvas.TextInBox(box, text, height);
  }
  bool SetTransparent(bool transparent) override { return Canvas.SetTransparent(transparent); }
  void Disc(const TRect& r, TColor colour) override { Canvas.Disc(r, colour); }
  void TranslucentLobe(TPoint base, TPoint tip, int32_t width, TColor colour,
                       int32_t alpha) override {
    Canvas.TranslucentLobe(base, tip, width, colour, alpha);
  }
  void Sphere(const TRect& r, TColor colour) override { Canvas.Sphere(r, colour); }
  void Stick(TPoint a, TPoint b, int32_t width, TColor colour) override {
    Canvas.Stick(a, b, width, colour);
  }
  void DrawBitmap(const TBitmap& picture, int32_t x, int32_t y) override {
    Canvas.DrawBitmap(picture, x, y);
  }
  void BlockCopy(int32_t x, int32_t y, int32_t w, int32_t h, const TDC& source, int32_t sx,
                 int32_t sy) override {
    // Only the screen's contexts are copied from; an export redraws instead.
    (void)x, (void)y, (void)w, (void)h, (void)source, (void)sx, (void)sy;
  }

  bool Finish() override;
  const std::vector<uint8_t>& Bytes() const override { return Out; }

 private:
  TCanvasDC Canvas;
  bool Finished = false;
  std::vector<uint8_t> Out;
};

// How an SVG draws a picture of the page: its face, or its pixels as a
// data: URL.
struct TSvgPicture;
TSvgPicture SvgPictureOf(const TBitmap& picture);
