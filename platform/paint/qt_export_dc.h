// Export pictures and printed pages drawn with QPainter: a PNG redrawn at a
// scale, an SVG of vector lines and text, a PDF or a printer's page. Each
// maps the structure's area onto its device and draws smoothly there.
#pragma once

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "platform/drawing.h"

class TQtExportDC : public TExportDC {
 public:
  // A PNG or SVG picture of area at scale.
  TQtExportDC(TPictureKind kind, const TRect& area, int32_t scale, const std::string& title);
  // A page of a device that prints (a QPrinter, a QPdfWriter), not owned;
  // area is fitted onto its page, at the top. When bytes is given it holds
  // what the device writes, handed out by Bytes() at the end.
  TQtExportDC(QPaintDevice* page, const QRectF& pageRect, const TRect& area,
              std::unique_ptr<QObject> owned = nullptr, QBuffer* bytes = nullptr);
  ~TQtExportDC() override;

  void FillWhite(const TRect& r) override;
  void MoveTo(int32_t x, int32_t y) override;
  void LineTo(int32_t x, int32_t y) override;
  void Polyline(const std::vector<TPoint>& points) override;
  void TextOut(int32_t x, int32_t y, const std::string& text) override;
  void TextInBox(const TRect& box, const std::string& text, int32_t height) override;
  bool SetTransparent(bool transparent) override;
  void Disc(const TRect& r, TColor colour) override;
  void Sphere(const TRect& r, TColor colour) override;
  void Stick(TPoint a, TPoint b, int32_t width, TColor colour) override;
  void TranslucentLobe(TPoint base, TPoint tip, int32_t width, TColor colour,
                       int32_t alpha) override;
  void DrawBitmap(const TBitmap& picture, int32_t x, int32_t y) override;
  void BlockCopy(int32_t x, int32_t y, int32_t w, int32_t h, const TDC& source, int32_t sx,
                 int32_t sy) override;

  bool Finish() override;
  const std::vector<uint8_t>& Bytes() const override { return Out; }
  std::string PrintFile() const override { return File; }
  // The file a PDF page in memory is meant for.
  void SetPrintFile(const std::string& path) { File = path; }

 private:
  void Begin(QPaintDevice* device, const QRectF& target, const TRect& area);
  QPen LinePen() const;

  TPictureKind Kind = TPictureKind::Png;
  std::unique_ptr<QImage> Image;
  std::unique_ptr<QObject> Owned;  // an SVG generator or a PDF writer
  std::unique_ptr<QPaintDevice> OwnedDevice;
  QBuffer Buffer;
  QBuffer* Written = nullptr;
  QPainter Painter;
  bool Printing = false;
  bool Finished = false;
  TPoint Pen;
  std::vector<uint8_t> Out;
  std::string File;
};

// A PDF page in memory for a print to the file at path: the writer, and the
// page. Without a layout an A4 page at 300 dots per inch; a printer's
// dialog gives its own.
std::unique_ptr<TQtExportDC> MakePdfPage(const TRect& area, const std::string& title,
                                         const std::string& path,
                                         const QPageLayout* layout = nullptr, int resolution = 300);
