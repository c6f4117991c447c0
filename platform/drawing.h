// What the program draws on: pictures, device contexts of windows and of
// images in memory, and the devices of an export or a print.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/colour.h"
#include "platform/geometry.h"

// A picture: loaded from the program's resources, or the contents of an
// image device context handed over for the clipboard.
class TBitmap {
 public:
  virtual ~TBitmap() = default;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
};

// A device context: the client area of a window, or an image in memory.
// Default state: black pen one pixel wide, the system font, black text,
// opaque background mode.
class TDC {
 public:
  virtual ~TDC() = default;
  virtual void FillWhite(const TRect& r) = 0;
  virtual void MoveTo(int32_t x, int32_t y) = 0;
  virtual void LineTo(int32_t x, int32_t y) = 0;
  virtual void Polyline(const std::vector<TPoint>& points) = 0;
  virtual void TextOut(int32_t x, int32_t y, const std::string& text) = 0;
  // Sets the background mode for text; returns the previous one.
  virtual bool SetTransparent(bool transparent) = 0;
  // A filled ellipse inside r, brush and pen both of the colour.
  virtual void Disc(const TRect& r, TColor colour) = 0;
  // A ball of the colour inside r: lit from the upper left, darker towards
  // its rim, and outlined dark enough to stand out against white.
  virtual void Sphere(const TRect& r, TColor colour) = 0;
  // A bond's stick from a to b, width pixels across: a cylinder of the
  // colour lit as the ball is and outlined as it is (StickPixels).
  virtual void Stick(TPoint a, TPoint b, int32_t width, TColor colour) = 0;
  // A lone pair's lobe, alpha / 255 of the colour over what lies below:
  // narrow at base, widening outwards to width pixels across and rounded
  // at tip (LobeOutline); seen end on, a disc.
  virtual void TranslucentLobe(TPoint base, TPoint tip, int32_t width, TColor colour,
                               int32_t alpha) = 0;
  // Text in a small bold font (10 pixels), top-left corner at (x, y).
  virtual void SmallTextOut(int32_t x, int32_t y, const std::string& text) { TextOut(x, y, text); }
  // Plain source copy of a whole picture with its top-left corner at (x, y).
  virtual void DrawBitmap(const TBitmap& picture, int32_t x, int32_t y) = 0;
  // Plain source copy of (sx, sy, w, h) of another context to (x, y).
  virtual void BlockCopy(int32_t x, int32_t y, int32_t w, int32_t h, const TDC& source, int32_t sx,
                         int32_t sy) = 0;
  // Text of the given height in pixels, centred in the box. A context that
  // only draws the screen's pictures puts it at the box's corner.
  virtual void TextInBox(const TRect& box, const std::string& text, int32_t height) {
    (void)height;
    TextOut(box.Left, box.Top, text);
  }
};

// A picture or a page drawn for an export or a print. The drawing calls are
// in the structure's own pixels; the device maps its area onto itself at
// its own resolution, so lines and text are drawn there, not enlarged.
class TExportDC : public TDC {
 public:
  // Ends the drawing; false when the device failed. A picture's file is
  // then in Bytes(), and so is a page printed to a file; a page on paper
  // leaves it empty.
  virtual bool Finish() = 0;
  virtual const std::vector<uint8_t>& Bytes() const = 0;
  // A page the user printed to a file: the file's path, which the caller
  // writes Bytes() to as it writes an export, so that a failure keeps the
  // file that was there. Empty for a picture and for a page on paper.
  virtual std::string PrintFile() const { return {}; }
};

enum class TPictureKind { Png, Svg };

// The bounds of an exported picture: a scale of 1 to kMaxPictureScale, and
// no side past kMaxPictureSide pixels at that scale.
constexpr int32_t kMaxPictureScale = 8;
constexpr int32_t kMaxPictureSide = 16384;
constexpr int32_t BoundedPictureScale(int32_t scale) {
  return std::clamp(scale, 1, kMaxPictureScale);
}
constexpr int32_t PictureSide(int32_t side, int32_t scale) {
  return std::clamp(side, 1, kMaxPictureSide / BoundedPictureScale(scale));
}

// A memory context with its own compatible bitmap, white when made.
class TImageDC : public TDC {
 public:
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  // The image holds the area whose top-left corner is (x, y); coordinates
  // given to every drawing operation, and to a copy from this image, stay
  // those of the window. So a small image can hold a part of a large view.
  virtual void SetOrigin(int32_t x, int32_t y) = 0;
  virtual TPoint Origin() const = 0;
  // A copy of the current contents, e.g. to hand to the clipboard.
  virtual std::unique_ptr<TBitmap> TakeBitmap() const = 0;
};
