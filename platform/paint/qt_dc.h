// Device contexts drawn with QPainter into a QImage. Both backends use them,
// so what the headless backend writes to a PNG is what the screen shows.
#pragma once

#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

#include "platform/window_system.h"

class TQtBitmap : public TBitmap {
 public:
  explicit TQtBitmap(QImage image) : Image(std::move(image)) {}
  int32_t Width() const override { return Image.width(); }
  int32_t Height() const override { return Image.height(); }
  QImage Image;
};

// Draws into an image it does not own (a window's backing store) or into
// one of its own (an image context). Only one painter may be active on an
// image at a time, so a context gives up its painter whenever another
// context of the same image starts drawing.
class TQtDC : public TImageDC {
 public:
  explicit TQtDC(QImage* target);        // not owned
  TQtDC(int32_t width, int32_t height);  // owned, white
  ~TQtDC() override;

  void FillWhite(const TRect& r) override;
  void MoveTo(int32_t x, int32_t y) override;
  void LineTo(int32_t x, int32_t y) override;
  void Polyline(const std::vector<TPoint>& points) override;
  void TextOut(int32_t x, int32_t y, const std::string& text) override;
  bool SetTransparent(bool transparent) override;
  void Disc(const TRect& r, TColor colour) override;
  void TranslucentDisc(const TRect& r, TColor colour, int32_t alpha) override;
  void SmallTextOut(int32_t x, int32_t y, const std::string& text) override;
  void DrawBitmap(const TBitmap& picture, int32_t x, int32_t y) override;
  void BlockCopy(int32_t x, int32_t y, int32_t w, int32_t h, const TDC& source, int32_t sx,
                 int32_t sy) override;

  int32_t Width() const override { return Target->width(); }
  int32_t Height() const override { return Target->height(); }
  std::unique_ptr<TBitmap> TakeBitmap() const override;

  // The image, with every pending drawing finished.
  const QImage& Image() const;

  // Ends the painter; done before the image is shown or copied elsewhere.
  void Flush() const;

 private:
  QPainter& P();
  std::unique_ptr<QImage> Owned;
  QImage* Target;
  mutable QPainter Painter;
  TPoint Pen;
  bool Transparent = false;
};

// A picture of the program's resources (":/pictures/<name>"), or nullptr
// when there is none. Each is decoded once and its pixels then shared by
// every bitmap handed out: the pictures never change while the program
// runs, and decoding them for every atom of every paint cost far more than
// all the drawing.
std::unique_ptr<TBitmap> LoadResourcePicture(const std::string& name);

// Ends whatever painter is active on the image, so it can be read.
void FlushPainting(const QImage* image);

// The font of the device contexts: the desktop's sans-serif at 10 points.
QFont SystemFont();
