// A picture as an SVG document, written without Qt so that every backend
// can make one: lines, text, discs and balls as vector shapes in the
// structure's own pixels, the atom pictures by their faces.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/drawing.h"
#include "platform/picture_face.h"

// How a picture handed to DrawBitmap is drawn: its face, and for Pixels a
// URL of its image (a data: URL) or nothing.
struct TSvgPicture {
  TPictureFace Face = TPictureFace::Pixels;
  std::string Letters;
  std::string Href;
};
using TSvgPictureOf = std::function<TSvgPicture(const TBitmap&)>;

class TSvgDC : public TExportDC {
 public:
  TSvgDC(const TRect& area, const std::string& title, TSvgPictureOf pictureOf = nullptr);

  void FillWhite(const TRect& r) override;
  void MoveTo(int32_t x, int32_t y) override;
  void LineTo(int32_t x, int32_t y) override;
  void Polyline(const std::vector<TPoint>& points) override;
  void TextOut(int32_t x, int32_t y, const std::string& text) override;
  void SmallTextOut(int32_t x, int32_t y, const std::string& text) override;
  void TextInBox(const TRect& box, const std::string& text, int32_t height) override;
  bool SetTransparent(bool transparent) override;
  void Disc(const TRect& r, TColor colour) override;
  void TranslucentLobe(TPoint base, TPoint tip, int32_t width, TColor colour,
                       int32_t alpha) override;
  void Sphere(const TRect& r, TColor colour) override;
  void Stick(TPoint a, TPoint b, int32_t width, TColor colour) override;
  void DrawBitmap(const TBitmap& picture, int32_t x, int32_t y) override;
  void BlockCopy(int32_t x, int32_t y, int32_t w, int32_t h, const TDC& source, int32_t sx,
                 int32_t sy) override;

  bool Finish() override;
  const std::vector<uint8_t>& Bytes() const override { return Out; }

 private:
  void Rect(const TRect& r, const char* fill);
  void Text(double x, double y, const std::string& text, const std::string& style);
  std::string Gradient(TColor colour);

  TRect Area;
  std::string Title;
  TSvgPictureOf PictureOf;
  std::string Defs, Body;
  std::map<std::tuple<uint8_t, uint8_t, uint8_t>, std::string> Gradients;
  int32_t Sticks = 0;  // each stick's own gradient across it
  TPoint Pen;
  bool Transparent = false;
  bool Finished = false;
  std::vector<uint8_t> Out;
};

// Text as XML character data or an attribute's value: the markup
// characters escaped, and what XML cannot hold (control characters, broken
// UTF-8) replaced by U+FFFD.
std::string XmlEscape(const std::string& text);
