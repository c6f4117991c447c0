#include "platform/paint/qt_dc.h"

#include <QFontDatabase>
#include <algorithm>
#include <unordered_map>

namespace {
// Which context currently paints each image.
std::unordered_map<const QImage*, const TQtDC*>& ActivePainters() {
  static std::unordered_map<const QImage*, const TQtDC*> active;
  return active;
}
}  // namespace

QFont SystemFont() {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setStyleHint(QFont::SansSerif);
  f.setPointSize(10);
  // Pixel-exact like the rest of the drawing: no smoothed edges.
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

std::unique_ptr<TBitmap> LoadResourcePicture(const std::string& name) {
  static std::unordered_map<std::string, QImage> decoded;
  auto it = decoded.find(name);
  if (it == decoded.end()) {
    // A missing picture is not remembered: there is nothing to save on it.
    const QImage image(QStringLiteral(":/pictures/") + QString::fromStdString(name));
    if (image.isNull()) return nullptr;
    it = decoded.emplace(name, image.convertToFormat(QImage::Format_RGB32)).first;
  }
  // QImage shares its pixels until one side writes, so no bitmap handed
  // out can change the picture the next one gets.
  return std::make_unique<TQtBitmap>(it->second);
}

void FlushPainting(const QImage* image) {
  auto& active = ActivePainters();
  auto it = active.find(image);
  if (it != active.end()) it->second->Flush();
}

TQtDC::TQtDC(QImage* target) : Target(target) {}

TQtDC::TQtDC(int32_t width, int32_t height)
    : Owned(
          std::make_unique<QImage>(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32)),
      Target(Owned.get()) {
  Owned->fill(Qt::white);
}

TQtDC::~TQtDC() { Flush(); }

void TQtDC::Flush() const {
  if (Painter.isActive()) {
    Painter.end();
    ActivePainters().erase(Target);
  }
}

QPainter& TQtDC::P() {
  if (!Painter.isActive()) {
    FlushPainting(Target);
    Painter.begin(Target);
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setFont(SystemFont());
    Painter.setPen(QPen(Qt::black, 0));
    Painter.setBackground(Qt::white);
    Painter.setBackgroundMode(Transparent ? Qt::TransparentMode : Qt::OpaqueMode);
    ActivePainters()[Target] = this;
  }
  return Painter;
}

const QImage& TQtDC::Image() const {
  Flush();
  return *Target;
}

void TQtDC::FillWhite(const TRect& r) {
  P().fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), Qt::white);
}

void TQtDC::MoveTo(int32_t x, int32_t y) { Pen = {x, y}; }

void TQtDC::LineTo(int32_t x, int32_t y) {
  QPainter& p = P();
  p.setPen(QPen(Qt::black, 0));
  p.drawLine(Pen.X, Pen.Y, x, y);
  Pen = {x, y};
}

void TQtDC::Polyline(const std::vector<TPoint>& points) {
  if (points.size() < 2) return;
  QPainter& p = P();
  p.setPen(QPen(Qt::black, 0));
  QVector<QPoint> q;
  q.reserve(static_cast<int>(points.size()));
  for (const TPoint& pt : points) q.append(QPoint(pt.X, pt.Y));
  p.drawPolyline(q.data(), static_cast<int>(q.size()));
}

void TQtDC::TextOut(int32_t x, int32_t y, const std::string& text) {
  if (text.empty()) return;
  QPainter& p = P();
  p.setPen(Qt::black);
  p.setBackgroundMode(Transparent ? Qt::TransparentMode : Qt::OpaqueMode);
  const QFontMetrics m(p.font());
  p.drawText(x, y + m.ascent(), QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

bool TQtDC::SetTransparent(bool transparent) {
  const bool was = Transparent;
  Transparent = transparent;
  if (Painter.isActive())
    Painter.setBackgroundMode(Transparent ? Qt::TransparentMode : Qt::OpaqueMode);
  return was;
}

void TQtDC::Disc(const TRect& r, TColor colour) {
  QPainter& p = P();
  const QColor c(colour.R, colour.G, colour.B);
  p.setPen(QPen(c, 0));
  p.setBrush(c);
  // The box excludes its right and bottom edges.
  p.drawEllipse(QRect(r.Left, r.Top, std::max(r.Width() - 1, 0), std::max(r.Height() - 1, 0)));
  p.setBrush(Qt::NoBrush);
}

void TQtDC::TranslucentDisc(const TRect& r, TColor colour, int32_t alpha) {
  QPainter& p = P();
  const QColor c(colour.R, colour.G, colour.B, std::clamp(alpha, 0, 255));
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.drawEllipse(QRect(r.Left, r.Top, std::max(r.Width() - 1, 0), std::max(r.Height() - 1, 0)));
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::black, 0));
}

void TQtDC::SmallTextOut(int32_t x, int32_t y, const std::string& text) {
  if (text.empty()) return;
  QPainter& p = P();
  const QFont normal = p.font();
  QFont small = normal;
  small.setPixelSize(10);
  small.setBold(true);
  p.setFont(small);
  p.setPen(Qt::black);
  p.setBackgroundMode(Transparent ? Qt::TransparentMode : Qt::OpaqueMode);
  const QFontMetrics m(small);
  // A hyphen this small reads as a dot: the minus sign is as wide as "+".
  QString shown = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
  shown.replace(QLatin1Char('-'), QChar(0x2212));
  p.drawText(x, y + m.ascent(), shown);
  p.setFont(normal);
}

void TQtDC::DrawBitmap(const TBitmap& picture, int32_t x, int32_t y) {
  const auto& bitmap = static_cast<const TQtBitmap&>(picture);
  QPainter& p = P();
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(QPoint(x, y), bitmap.Image);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TQtDC::BlockCopy(int32_t x, int32_t y, int32_t w, int32_t h, const TDC& source, int32_t sx,
                      int32_t sy) {
  const auto& src = static_cast<const TQtDC&>(source);
  if (src.Target == Target) {
    // A copy within one image: take the source part first.
    const QImage part = src.Image().copy(sx, sy, w, h);
    QPainter& p = P();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(x, y), part);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    return;
  }
  const QImage& from = src.Image();
  QPainter& p = P();
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(QPoint(x, y), from, QRect(sx, sy, w, h));
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

std::unique_ptr<TBitmap> TQtDC::TakeBitmap() const {
  return std::make_unique<TQtBitmap>(Image().copy());
}
