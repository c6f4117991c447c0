#include "platform/paint/qt_export_dc.h"

#include <QLinearGradient>
#include <QPageSize>
#include <QPdfWriter>
#include <QPolygonF>
#include <QSvgGenerator>
#include <algorithm>

#include "platform/paint/qt_dc.h"
#include "platform/sphere.h"
#include "platform/svg_dc.h"

namespace {

QString Text(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

}  // namespace

TQtExportDC::TQtExportDC(TPictureKind kind, const TRect& area, int32_t scale,
                         const std::string& title)
    : Kind(kind) {
  const int32_t s = BoundedPictureScale(scale);
  const int32_t w = PictureSide(area.Width(), s);
  const int32_t h = PictureSide(area.Height(), s);
  const TRect clipped{area.Left, area.Top, area.Left + w, area.Top + h};
  if (kind == TPictureKind::Png) {
    Image = std::make_unique<QImage>(w * s, h * s, QImage::Format_RGB32);
    Image->fill(Qt::white);
    Begin(Image.get(), QRectF(0, 0, w * s, h * s), clipped);
    return;
  }
  auto svg = std::make_unique<QSvgGenerator>();
  svg->setOutputDevice(&Buffer);
  svg->setSize(QSize(w, h));
  svg->setViewBox(QRect(0, 0, w, h));
  // Qt writes the title into the document as it stands: the name escaped
  // as our own SVG writer escapes it, so that it is text, never markup.
  svg->setTitle(Text(XmlEscape(title)));
  svg->setDescription(QStringLiteral("Lewis structure"));
  QSvgGenerator* device = svg.get();
  OwnedDevice = std::move(svg);
  Begin(device, QRectF(0, 0, w, h), clipped);
  // An SVG has no background of its own.
  Painter.fillRect(QRectF(clipped.Left, clipped.Top, w, h), Qt::white);
}

// Takes over owned, which must keep page and bytes alive as long as this context. With null bytes,
// Finish has nothing to collect and Out stays empty.
TQtExportDC::TQtExportDC(QPaintDevice* page, const QRectF& pageRect, const TRect& area,
                         std::unique_ptr<QObject> owned, QBuffer* bytes)
    : Owned(std::move(owned)), Written(bytes), Printing(true) {
  // The drawing as large as fits the page's width, at most twice its
  // screen size, so a small molecule does not fill a sheet.
  const double w = std::max(area.Width(), 1), h = std::max(area.Height(), 1);
  const double screenScale = page->logicalDpiX() / 96.0;
  // One factor for both directions keeps the proportions. At 300 dpi the cap is 2 * 3.125 = 6.25.
  // On a page 2400 by 3300, a drawing of 200 by 100 could grow 12 times but stops at 6.25, while
  // one of 600 by 100 gets 2400 / 600 = 4.
  const double scale = std::min({pageRect.width() / w, pageRect.height() / h, 2 * screenScale});
  Begin(page, QRectF(pageRect.left(), pageRect.top(), w * scale, h * scale), area);
}

// Covers a context dropped without Finish: the painter must end before the members holding its
// device are destroyed.
TQtExportDC::~TQtExportDC() {
  if (Painter.isActive()) Painter.end();
}

void TQtExportDC::Begin(QPaintDevice* device, const QRectF& target, const TRect& area) {
  if (!Painter.begin(device)) return;
  Painter.setRenderHint(QPainter::Antialiasing, true);
  Painter.setRenderHint(QPainter::TextAntialiasing, true);
  const double sx = target.width() / std::max(area.Width(), 1);
  const double sy = target.height() / std::max(area.Height(), 1);
  // Qt applies the transformation added last first: a point loses the area's origin, is scaled,
  // then moves to the target. With area.Left 10, sx 2 and target left 0, x = 15 lands at 10.
  Painter.translate(target.left(), target.top());
  Painter.scale(sx, sy);
  Painter.translate(-area.Left, -area.Top);
  QFont f = SystemFont();
  f.setStyleStrategy(QFont::PreferAntialias);
  Painter.setFont(f);
}

// The width is in program pixels and grows with the scale. Square caps add half a pixel at each
// end, so a line between pixel centres covers both end pixels whole.
QPen TQtExportDC::LinePen() const {
  return QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

void TQtExportDC::FillWhite(const TRect& r) {
  if (!Painter.isActive()) return;
  Painter.fillRect(QRectF(r.Left, r.Top, r.Width(), r.Height()), Qt::white);
}

void TQtExportDC::MoveTo(int32_t x, int32_t y) { Pen = {x, y}; }

// Lines lie on pixel centres, as the screen's one-pixel lines do.
void TQtExportDC::LineTo(int32_t x, int32_t y) {
  if (Painter.isActive()) {
    Painter.setPen(LinePen());
    Painter.drawLine(QPointF(Pen.X + 0.5, Pen.Y + 0.5), QPointF(x + 0.5, y + 0.5));
  }
  // Moves on even when nothing could be drawn, so that successive calls chain.
  Pen = {x, y};
}

void TQtExportDC::Polyline(const std::vector<TPoint>& points) {
  if (!Painter.isActive() || points.size() < 2) return;
  Painter.setPen(LinePen());
  QVector<QPointF> q;
  for (const TPoint& p : points) q.append(QPointF(p.X + 0.5, p.Y + 0.5));
  // Drawn as one line so that the pen's mitred joins fill the corners. The position used by LineTo
  // is left alone.
  Painter.drawPolyline(q.data(), static_cast<int>(q.size()));
}

void TQtExportDC::TextOut(int32_t x, int32_t y, const std::string& text) {
  if (!Painter.isActive() || text.empty()) return;
  Painter.setPen(Qt::black);
  const QFontMetricsF m(Painter.font());
  // The caller's y is the top of the text, but drawText expects the baseline, hence the ascent.
  Painter.drawText(QPointF(x, y + m.ascent()), Text(text));
}

void TQtExportDC::TextInBox(const TRect& box, const std::string& text, int32_t height) {
  if (!Painter.isActive() || text.empty()) return;
  // Restoring afterwards brings back the font set in Begin, which TextOut relies on.
  Painter.save();
  QFont f = Painter.font();
  // Qt rejects a pixel size of zero or less.
  f.setPixelSize(std::max(height, 1));
  f.setBold(true);
  Painter.setFont(f);
  Painter.setPen(Qt::black);
  Painter.drawText(QRectF(box.Left, box.Top, box.Width(), box.Height()),
                   Qt::AlignCenter | Qt::TextDontClip, Text(text));
  Painter.restore();
}

bool TQtExportDC::SetTransparent(bool transparent) {
  (void)transparent;
  return true;  // text never paints a background here
}

void TQtExportDC::Disc(const TRect& r, TColor colour) {
  if (!Painter.isActive()) return;
  const QColor c(colour.R, colour.G, colour.B);
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(c);
  Painter.drawEllipse(QRectF(r.Left, r.Top, r.Width(), r.Height()));
  Painter.setBrush(Qt::NoBrush);
}

namespace {
// The lit spot of a vector ball or stick: the colour lighter, and part of
// the way to white, as the screen's ball shines (a black carbon shows its
// spot too, which lighter() alone leaves black).
QColor Highlight(const QColor& c) {
  const QColor l = c.lighter(160);
  auto mix = [](int v) { return static_cast<int>(std::lround(v + 0.4 * (255 - v))); };
  return QColor(mix(l.red()), mix(l.green()), mix(l.blue()));
}
}  // namespace

void TQtExportDC::Sphere(const TRect& r, TColor colour) {
  if (!Painter.isActive() || r.Width() <= 0 || r.Height() <= 0) return;
  // The screen's ball as vector shapes: lit from the upper left, a darker
  // rim, and the outline every element's disc has on the board.
  const QRectF box(r.Left, r.Top, r.Width(), r.Height());
  if (Image) {
    // A picture: the screen's ball made at the picture's scale, pixel by
    // pixel. A painter's gradient is filled on helper threads, which a
    // process that forks must not have.
    const qreal scale = Painter.worldTransform().m11();
    QImage ball = SpherePicture(colour, r.Width(), r.Height(), scale > 0 ? scale : 1.0);
    Painter.drawImage(box, ball);
    return;
  }
  const QColor c(colour.R, colour.G, colour.B);
  QRadialGradient light(box.left() + 0.35 * box.width(), box.top() + 0.3 * box.height(),
                        0.75 * std::max(box.width(), box.height()));
  light.setColorAt(0.0, Highlight(c));
  light.setColorAt(0.6, c);
  light.setColorAt(1.0, c.darker(160));
  const TColor edge = SphereOutline(colour);
  Painter.save();
  Painter.setPen(QPen(QColor(edge.R, edge.G, edge.B), 1.0));
  Painter.setBrush(light);
  Painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
  Painter.restore();
}

void TQtExportDC::Stick(TPoint a, TPoint b, int32_t width, TColor colour) {
  if (!Painter.isActive() || width <= 0) return;
  if (!Image) {
    // A vector device: a band lit across as the ball's gradient is.
    const double dx = b.X - a.X, dy = b.Y - a.Y, length = std::hypot(dx, dy);
    if (length <= 0) return;
    double nx = -dy / length, ny = dx / length;
    if (nx * -0.45 + ny * -0.55 < 0) nx = -nx, ny = -ny;  // towards the light
    const double h = width / 2.0 - 0.5;
    const QColor c(colour.R, colour.G, colour.B);
    const QPointF mid((a.X + b.X) / 2.0, (a.Y + b.Y) / 2.0);
    QLinearGradient light(mid + QPointF(nx * h, ny * h), mid - QPointF(nx * h, ny * h));
    light.setColorAt(0.0, c.darker(130));
    light.setColorAt(0.3, Highlight(c));
    light.setColorAt(1.0, c.darker(160));
    const QPolygonF band({QPointF(a.X + nx * h, a.Y + ny * h), QPointF(b.X + nx * h, b.Y + ny * h),
                          QPointF(b.X - nx * h, b.Y - ny * h),
                          QPointF(a.X - nx * h, a.Y - ny * h)});
    const TColor edge = SphereOutline(colour);
    Painter.save();
    Painter.setPen(QPen(QColor(edge.R, edge.G, edge.B), 1.0));
    Painter.setBrush(light);
    Painter.drawPolygon(band);
    Painter.restore();
    return;
  }
  // A picture: the screen's stick, made at the device's scale pixel by
  // pixel, as the ball of a picture is.
  const qreal scale = Painter.worldTransform().m11();
  for (const TStickPicture& s : StickPixels(a, b, width, colour, scale > 0 ? scale : 1.0)) {
    const QImage stick(reinterpret_cast<const uchar*>(s.Pixels.data()), s.Width, s.Height,
                       s.Width * 4, QImage::Format_ARGB32_Premultiplied);
    Painter.drawImage(QRectF(s.Box.Left, s.Box.Top, s.Box.Width(), s.Box.Height()), stick);
  }
}

void TQtExportDC::TranslucentLobe(TPoint base, TPoint tip, int32_t width, TColor colour,
                                  int32_t alpha) {
  if (!Painter.isActive() || width <= 0) return;
  if (!Image) {
    // A vector device: the outline, filled see-through.
    QPolygonF outline;
    for (const auto& [x, y] : LobePolygon(LobeOutline(base, tip, width))) outline << QPointF(x, y);
    Painter.save();
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(QColor(colour.R, colour.G, colour.B, std::clamp(alpha, 0, 255)));
    Painter.drawPolygon(outline);
    Painter.restore();
    return;
  }
  // A picture: the screen's lobe at the picture's scale, as its stick.
  const qreal scale = Painter.worldTransform().m11();
  const TStickPicture s = LobePixels(base, tip, width, colour, alpha, scale > 0 ? scale : 1.0);
  if (s.Pixels.empty()) return;
  const QImage lobe(reinterpret_cast<const uchar*>(s.Pixels.data()), s.Width, s.Height, s.Width * 4,
                    QImage::Format_ARGB32_Premultiplied);
  Painter.drawImage(QRectF(s.Box.Left, s.Box.Top, s.Box.Width(), s.Box.Height()), lobe);
}

void TQtExportDC::DrawBitmap(const TBitmap& picture, int32_t x, int32_t y) {
  if (!Painter.isActive()) return;
  // The cast is unchecked: picture must be a TQtBitmap.
  const auto& bitmap = static_cast<const TQtBitmap&>(picture);
  Painter.drawImage(QPointF(x, y), bitmap.Image);
}

void TQtExportDC::BlockCopy(int32_t x, int32_t y, int32_t w, int32_t h, const TDC& source,
                            int32_t sx, int32_t sy) {
  // Only the screen's contexts are copied from; an export redraws instead.
  (void)x, (void)y, (void)w, (void)h, (void)source, (void)sx, (void)sy;
}

bool TQtExportDC::Finish() {
  if (Finished) return !Out.empty() || Printing;
  // Set before the work, so the encoding is attempted only once, whatever its outcome.
  Finished = true;
  if (!Painter.isActive()) return false;
  if (!Painter.end()) return false;
  if (Image) {
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    if (!Image->save(&png, "PNG")) return false;
    const QByteArray& b = png.data();
    // A copy, since the buffer and its bytes go at the end of this block.
    Out.assign(b.begin(), b.end());
    return !Out.empty();
  }
  // The painter's end completed the SVG or PDF in its buffer.
  QBuffer* written = Written ? Written : (Printing ? nullptr : &Buffer);
  if (!written) return true;
  const QByteArray& b = written->data();
  Out.assign(b.begin(), b.end());
  return !Out.empty();
}

std::unique_ptr<TQtExportDC> MakePdfPage(const TRect& area, const std::string& title,
                                         const std::string& path, const QPageLayout* layout,
                                         int resolution) {
  auto buffer = std::make_unique<QBuffer>();
  buffer->open(QIODevice::WriteOnly);
  auto writer = std::make_unique<QPdfWriter>(buffer.get());
  writer->setTitle(Text(title));
  if (layout)
    writer->setPageLayout(*layout);
  else
    writer->setPageSize(QPageSize(QPageSize::A4));
  writer->setResolution(resolution > 0 ? resolution : 300);
  QPdfWriter* device = writer.get();
  const QRectF page(0, 0, device->width(), device->height());
  // Children go in the order they came: the writer before its buffer.
  auto holder = std::make_unique<QObject>();
  writer.release()->setParent(holder.get());
  QBuffer* bytes = buffer.release();
  bytes->setParent(holder.get());
  auto dc = std::make_unique<TQtExportDC>(device, page, area, std::move(holder), bytes);
  dc->SetPrintFile(path);
  return dc;
}
