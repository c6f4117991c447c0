// Device contexts drawn with QPainter into a QImage. Both backends use them,
// so what the headless backend writes to a PNG is what the screen shows.
#pragma once

#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

#include "platform/drawing.h"

// A picture. Its size is in the program's pixels; Image may hold more
// pixels than that on a screen of a higher device pixel ratio.
class TQtBitmap : public TBitmap {
 public:
  // How a picture is put on a context: its pixels, or shapes drawn afresh
  // at the context's resolution, so an atom's letters and dots stay sharp
  // on any screen.
  enum class TKind { Pixels, Letters, Dot, Blank };
  explicit TQtBitmap(QImage image, TKind kind = TKind::Pixels, QString letters = {})
      : Image(std::move(image)), Kind(kind), Letters(std::move(letters)) {}
  int32_t Width() const override;
  int32_t Height() const override;
  QImage Image;
  TKind Kind;
  QString Letters;
};

// Draws into an image it does not own (a window's backing image), into one
// of its own (an image context) or on a widget during its paint event (Qt's
// backing store). Only one painter may be active on a device at a time, so
// a context gives up its painter whenever another context of the same
// device starts drawing.
class TQtDC : public TImageDC {
 public:
  // Drawing is in the program's pixels; the image's device pixel ratio
  // says how many of its own pixels each of those is.
  explicit TQtDC(QImage* target);                              // not owned
  TQtDC(int32_t width, int32_t height, qreal pixelRatio = 1);  // owned, white
  // A widget, only within its paint event; a widget's context can be
  // drawn on but not copied from.
  explicit TQtDC(QPaintDevice* widget);
  ~TQtDC() override;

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
  void SmallTextOut(int32_t x, int32_t y, const std::string& text) override;
  void DrawBitmap(const TBitmap& picture, int32_t x, int32_t y) override;
  void BlockCopy(int32_t x, int32_t y, int32_t w, int32_t h, const TDC& source, int32_t sx,
                 int32_t sy) override;

  int32_t Width() const override;
  int32_t Height() const override;
  void SetOrigin(int32_t x, int32_t y) override;
  TPoint Origin() const override { return Offset; }
  std::unique_ptr<TBitmap> TakeBitmap() const override;

  // The part of the image drawn on since the context was made, in the
  // program's pixels of the image (the origin taken off).
  QRect Damaged() const { return Dirty; }

  // The image, with every pending drawing finished; only for a context of
  // an image.
  const QImage& Image() const;

  // Ends the painter; done before the image is shown or copied elsewhere.
  void Flush() const;

 protected:
  // A part of the image, in its program pixels, has just been drawn on.
  virtual void OnDamage(const QRect& area) { (void)area; }

 private:
  QPainter& P();
  qreal Ratio() const { return Device->devicePixelRatioF(); }
  // Records an area given in drawing coordinates, widened by the pixel
  // that smoothing may touch beyond a shape's edge.
  void Touch(const QRectF& area);
  // An atom's symbol in its cell.
  void DrawLetters(const QRectF& box, const QString& letters);
  // Copies a part of an image of the same ratio to (x, y), pixel for pixel.
  void DrawUnscaled(int32_t x, int32_t y, const QImage& image, const QRect& part);
  std::unique_ptr<QImage> Owned;
  QImage* Target;  // null on a widget
  QPaintDevice* Device;
  mutable QPainter Painter;
  TPoint Pen;
  TPoint Offset;
  QRect Dirty;
  bool Transparent = false;
};

// A picture of the program's resources (":/pictures/<name>"), or nullptr
// when there is none. Each is decoded once and its pixels then shared by
// every bitmap handed out: the pictures never change while the program
// runs, and decoding them for every atom of every paint cost far more than
// all the drawing.
std::unique_ptr<TBitmap> LoadResourcePicture(const std::string& name);

// Whether an atom's symbol is copied from its cell as drawn once (the
// program's way) or drawn afresh every time; both give the same pixels, as
// a test checks.
void KeepLetterCells(bool keep);

// Ends whatever painter is active on the device, so it can be read or
// painted on by someone else.
void FlushPainting(const QPaintDevice* device);

// The font of the device contexts: the desktop's sans-serif at 10 points.
QFont SystemFont();

// A ball as Sphere draws it, made once per colour, size and ratio: a
// picture at the ratio's resolution with a clear surround.
const QImage& SpherePicture(TColor colour, int32_t width, int32_t height, qreal pixelRatio);
