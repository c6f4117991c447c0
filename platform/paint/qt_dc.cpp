#include "platform/paint/qt_dc.h"

#include <QFontDatabase>
#include <QPaintEngine>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/picture_face.h"
#include "platform/sphere.h"

namespace {
// Which context currently paints each device.
std::unordered_map<const QPaintDevice*, const TQtDC*>& ActivePainters() {
  static std::unordered_map<const QPaintDevice*, const TQtDC*> active;
  return active;
}
}  // namespace

QFont SystemFont() {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setStyleHint(QFont::SansSerif);
  f.setPointSize(10);
  return f;
}

namespace {

QFont LetterFont() {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setStyleHint(QFont::SansSerif);
  f.setBold(true);
  f.setPixelSize(16);  // capitals 12 pixels high
  return f;
}

qreal RatioOf(const QImage& image) { return image.devicePixelRatio(); }

int32_t Logical(int32_t pixels, qreal ratio) {
  return static_cast<int32_t>(std::lround(pixels / ratio));
}

QColor ToQColor(TColor c) { return QColor(c.R, c.G, c.B); }

QImage MakeSphere(TColor colour, int32_t width, int32_t height, qreal ratio) {
  const int pw = std::max(1, static_cast<int>(std::lround(width * ratio)));
  const int ph = std::max(1, static_cast<int>(std::lround(height * ratio)));
  QImage ball(pw, ph, QImage::Format_ARGB32_Premultiplied);
  ball.setDevicePixelRatio(ratio);
  // Worked out pixel by pixel rather than with a painter's gradient: Qt
  // fills large gradients on helper threads, which a process that forks
  // (the reliability tests) must not have.
  const std::vector<uint32_t> pixels = SpherePixels(colour, pw, ph, ratio);
  for (int y = 0; y < ph; ++y)
    std::copy_n(pixels.data() + static_cast<size_t>(y) * pw, pw,
                reinterpret_cast<QRgb*>(ball.scanLine(y)));
  return ball;
}

}  // namespace

const QImage& SpherePicture(TColor colour, int32_t width, int32_t height, qreal pixelRatio) {
  struct TKey {
    uint32_t Rgb;
    int32_t W, H;
    int32_t Ratio;  // hundredths
    bool operator==(const TKey&) const = default;
  };
  struct THash {
    size_t operator()(const TKey& k) const {
      return (static_cast<size_t>(k.Rgb) * 1000003u) ^ (static_cast<size_t>(k.W) << 20) ^
             (static_cast<size_t>(k.H) << 8) ^ static_cast<size_t>(k.Ratio);
    }
  };
  static std::unordered_map<TKey, QImage, THash> made;
  const TKey key{(uint32_t{colour.R} << 16) | (uint32_t{colour.G} << 8) | colour.B, width, height,
                 static_cast<int32_t>(std::lround(pixelRatio * 100))};
  auto it = made.find(key);
  if (it == made.end()) {
    // Sizes come from a handful of elements at two sizes; anything beyond
    // that starts the collection over rather than growing without end.
    if (made.size() > 256) made.clear();
    it = made.emplace(key, MakeSphere(colour, width, height, pixelRatio)).first;
  }
  return it->second;
}

int32_t TQtBitmap::Width() const { return Logical(Image.width(), RatioOf(Image)); }
int32_t TQtBitmap::Height() const { return Logical(Image.height(), RatioOf(Image)); }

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
  std::string letters;
  switch (PictureFace(name, letters)) {
    case TPictureFace::Letters:
      return std::make_unique<TQtBitmap>(it->second, TQtBitmap::TKind::Letters,
                                         QString::fromStdString(letters));
    case TPictureFace::Dot:
      return std::make_unique<TQtBitmap>(it->second, TQtBitmap::TKind::Dot);
    case TPictureFace::Blank:
      return std::make_unique<TQtBitmap>(it->second, TQtBitmap::TKind::Blank);
    case TPictureFace::Pixels:
      break;
  }
  return std::make_unique<TQtBitmap>(it->second);
}

void FlushPainting(const QPaintDevice* device) {
  auto& active = ActivePainters();
  auto it = active.find(device);
  if (it != active.end()) it->second->Flush();
}

TQtDC::TQtDC(QImage* target) : Target(target), Device(target) {}

TQtDC::TQtDC(QPaintDevice* widget) : Target(nullptr), Device(widget) {}

TQtDC::TQtDC(int32_t width, int32_t height, qreal pixelRatio)
    : Owned(std::make_unique<QImage>(
          std::max(static_cast<int>(std::lround(width * pixelRatio)), 1),
          std::max(static_cast<int>(std::lround(height * pixelRatio)), 1), QImage::Format_RGB32)),
      Target(Owned.get()),
      Device(Owned.get()) {
  Owned->setDevicePixelRatio(pixelRatio);
  Owned->fill(Qt::white);
}

TQtDC::~TQtDC() { Flush(); }

// A widget measures itself in the program's pixels, an image in its own.
int32_t TQtDC::Width() const {
  return Target ? Logical(Target->width(), Ratio()) : Device->width();
}
int32_t TQtDC::Height() const {
  return Target ? Logical(Target->height(), Ratio()) : Device->height();
}

void TQtDC::Flush() const {
  if (Painter.isActive()) {
    Painter.end();
    ActivePainters().erase(Device);
  }
}

QPainter& TQtDC::P() {
  if (!Painter.isActive()) {
    FlushPainting(Device);
    Painter.begin(Device);
    // Smoothed letters, lines and discs; the image's ratio scales them.
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.setRenderHint(QPainter::TextAntialiasing, true);
    Painter.setFont(SystemFont());
    Painter.setPen(QPen(Qt::black, 1.0));
    Painter.setBackground(Qt::white);
    Painter.setBackgroundMode(Transparent ? Qt::TransparentMode : Qt::OpaqueMode);
    Painter.setWorldTransform(QTransform::fromTranslate(-Offset.X, -Offset.Y));
    ActivePainters()[Device] = this;
  }
  return Painter;
}

void TQtDC::Touch(const QRectF& area) {
  const QRect r = area.translated(-Offset.X, -Offset.Y).toAlignedRect().adjusted(-1, -1, 1, 1) &
                  QRect(0, 0, Width(), Height());
  if (r.isEmpty()) return;
  Dirty |= r;
  OnDamage(r);
}

void TQtDC::SetOrigin(int32_t x, int32_t y) {
  Offset = {x, y};
  if (Painter.isActive()) Painter.setWorldTransform(QTransform::fromTranslate(-x, -y));
}

const QImage& TQtDC::Image() const {
  Flush();
  return *Target;
}

void TQtDC::FillWhite(const TRect& r) {
  const QRect box(r.Left, r.Top, r.Width(), r.Height());
  P().fillRect(box, Qt::white);
  Touch(box);
}

void TQtDC::MoveTo(int32_t x, int32_t y) { Pen = {x, y}; }

namespace {
// A line of one program pixel through the middle of the pixels it names, so
// level and upright lines stay crisp at every ratio.
QPointF Centre(int32_t x, int32_t y) { return QPointF(x + 0.5, y + 0.5); }
}  // namespace

void TQtDC::LineTo(int32_t x, int32_t y) {
  QPainter& p = P();
  p.setPen(QPen(Qt::black, 1.0));
  p.drawLine(Centre(Pen.X, Pen.Y), Centre(x, y));
  Touch(QRectF(Centre(Pen.X, Pen.Y), Centre(x, y)).normalized());
  Pen = {x, y};
}

void TQtDC::Polyline(const std::vector<TPoint>& points) {
  if (points.size() < 2) return;
  QPainter& p = P();
  // Segment by segment with square ends: a smoothed join would leave the
  // corner pixel of a bracket grey.
  p.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap));
  QRectF box(Centre(points[0].X, points[0].Y), QSizeF(0, 0));
  for (size_t i = 1; i < points.size(); ++i) {
    const QPointF a = Centre(points[i - 1].X, points[i - 1].Y);
    const QPointF b = Centre(points[i].X, points[i].Y);
    p.drawLine(a, b);
    box |= QRectF(a, b).normalized();
  }
  Touch(box);
}

void TQtDC::TextOut(int32_t x, int32_t y, const std::string& text) {
  if (text.empty()) return;
  QPainter& p = P();
  p.setPen(Qt::black);
  p.setBackgroundMode(Transparent ? Qt::TransparentMode : Qt::OpaqueMode);
  const QFontMetrics m(p.font());
  const QString s = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
  p.drawText(x, y + m.ascent(), s);
  Touch(QRectF(x, y, m.horizontalAdvance(s), m.height()));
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
  const QColor c = ToQColor(colour);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  // The box excludes its right and bottom edges: the disc covers exactly
  // its pixels.
  const QRectF box(r.Left, r.Top, std::max(r.Width(), 0), std::max(r.Height(), 0));
  p.drawEllipse(box);
  p.setBrush(Qt::NoBrush);
  Touch(box);
}

void TQtDC::DrawUnscaled(int32_t x, int32_t y, const QImage& image, const QRect& part) {
  // Pixel for pixel in the image's own pixels: through the painter's
  // scaling the same copy would take the slow path of a scaled picture.
  // The target is given as a rectangle of the part's own size: the point
  // form would scale by the picture's ratio, and setting that ratio to 1 on
  // a copy would detach, i.e. copy every ball and every copied image anew.
  QPainter& p = P();
  const qreal ratio = Ratio();
  p.save();
  p.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
  const QPointF at(std::round((x - Offset.X) * ratio), std::round((y - Offset.Y) * ratio));
  p.drawImage(QRectF(at, QSizeF(part.size())), image, QRectF(part));
  p.restore();
}

void TQtDC::Sphere(const TRect& r, TColor colour) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  const QImage& ball = SpherePicture(colour, r.Width(), r.Height(), Ratio());
  DrawUnscaled(r.Left, r.Top, ball, ball.rect());
  Touch(QRectF(r.Left, r.Top, r.Width(), r.Height()));
}

void TQtDC::Stick(TPoint a, TPoint b, int32_t width, TColor colour) {
  if (width <= 0) return;
  // Worked out pixel by pixel, as the balls are; a stick turns with the
  // model, so its picture is made anew each time.
  const qreal ratio = Ratio();
  for (const TStickPicture& s : StickPixels(a, b, width, colour, ratio)) {
    // The band's own pixels, not copied: drawn before they go.
    QImage stick(reinterpret_cast<const uchar*>(s.Pixels.data()), s.Width, s.Height, s.Width * 4,
                 QImage::Format_ARGB32_Premultiplied);
    stick.setDevicePixelRatio(ratio);
    DrawUnscaled(s.Box.Left, s.Box.Top, stick, stick.rect());
    Touch(QRectF(s.Box.Left, s.Box.Top, s.Box.Width(), s.Box.Height()));
  }
}

void TQtDC::TranslucentLobe(TPoint base, TPoint tip, int32_t width, TColor colour, int32_t alpha) {
  // Pixel by pixel, as the disc above.
  const TStickPicture s = LobePixels(base, tip, width, colour, alpha, Ratio());
  if (s.Pixels.empty()) return;
  QImage lobe(reinterpret_cast<const uchar*>(s.Pixels.data()), s.Width, s.Height, s.Width * 4,
              QImage::Format_ARGB32_Premultiplied);
  lobe.setDevicePixelRatio(Ratio());
  DrawUnscaled(s.Box.Left, s.Box.Top, lobe, lobe.rect());
  Touch(QRectF(s.Box.Left, s.Box.Top, s.Box.Width(), s.Box.Height()));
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
  Touch(QRectF(x, y, m.horizontalAdvance(shown) + 1, m.height()));
}

namespace {

// An electron: a round dot a little larger than its square, so that it
// does not look thinner than the square it replaces, but cut to the
// square: the smoothing of its rim must not reach past the atom's cell,
// or the blank drawn over a picked-up atom leaves a grey speck behind.
const QPainterPath& DotShape(int width, int height) {
  static QPainterPath shape;
  static QSize size;
  if (size != QSize(width, height)) {
    QPainterPath disc, square;
    disc.addEllipse(QPointF(width / 2.0, height / 2.0), 1.7, 1.7);
    square.addRect(0, 0, width, height);
    shape = disc.intersected(square);
    size = QSize(width, height);
  }
  return shape;
}

}  // namespace

void TQtDC::DrawBitmap(const TBitmap& picture, int32_t x, int32_t y) {
  const auto& bitmap = static_cast<const TQtBitmap&>(picture);
  QPainter& p = P();
  const QRectF box(x, y, bitmap.Width(), bitmap.Height());
  Touch(box);
  switch (bitmap.Kind) {
    case TQtBitmap::TKind::Pixels:
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(box, bitmap.Image);
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
      return;
    case TQtBitmap::TKind::Blank:
      p.fillRect(box, Qt::white);
      return;
    case TQtBitmap::TKind::Dot:
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::black);
      p.translate(x, y);
      p.drawPath(DotShape(bitmap.Width(), bitmap.Height()));
      p.translate(-x, -y);
      p.setBrush(Qt::NoBrush);
      return;
    case TQtBitmap::TKind::Letters:
      DrawLetters(box, bitmap.Letters);
      return;
  }
}

namespace {

// Where an atom's symbol sits in its cell, measured once per symbol: the
// font's metrics are in pixels whatever the device.
struct TLetterPlace {
  qreal Narrow;   // horizontal squeeze
  qreal CentreX;  // the middle of the ink, before the squeeze
  qreal HalfCap;
  // The line of text as the painter lays it out: its advance, and its
  // height above and below the base line.
  qreal Advance, Ascent, Descent;
};

const QFont& TheLetterFont() {
  // Made once and never destroyed: a font must not outlive the application
  // object, which a static would.
  static const QFont* font = new QFont(LetterFont());
  return *font;
}

const TLetterPlace& LetterPlace(const QString& letters) {
  static std::unordered_map<QString, TLetterPlace> measured;
  auto it = measured.find(letters);
  if (it == measured.end()) {
    const QFontMetricsF m(TheLetterFont());
    // The symbol keeps clear of the dots along the cell's edges: like the
    // pictures' own letters it is at most 12 pixels wide, so "Cl" and "Br"
    // are narrowed rather than made smaller.
    const QRectF ink = m.tightBoundingRect(letters);
    const qreal narrow = std::min<qreal>(1.0, 12.0 / std::max<qreal>(ink.width(), 1.0));
    if (measured.size() > 256) measured.clear();
    it = measured
             .emplace(letters, TLetterPlace{narrow, ink.left() + ink.width() / 2, m.capHeight() / 2,
                                            m.horizontalAdvance(letters), m.ascent(), m.descent()})
             .first;
  }
  return it->second;
}

// The symbol's base line at the middle of the cell, squeezed.
void PlaceLetters(QPainter& p, const QRectF& box, const TLetterPlace& place) {
  p.translate(box.center().x() - place.CentreX * place.Narrow, box.center().y() + place.HalfCap);
  p.scale(place.Narrow, 1.0);
}

// The cell and its symbol, opaque like a picture: the cell's white covers
// what lay under it. With an opaque background the painter also fills the
// line of text's box behind the letters, which reaches past the cell.
void PaintLetters(QPainter& p, const QRectF& box, const QString& letters) {
  const TLetterPlace& place = LetterPlace(letters);
  p.fillRect(box, Qt::white);
  const QFont old = p.font();
  p.setFont(TheLetterFont());
  p.setPen(Qt::black);
  p.save();
  PlaceLetters(p, box, place);
  p.drawText(QPointF(0, 0), letters);
  p.restore();
  p.setFont(old);
}

bool keepLetterCells = true;

// Whether v is a whole number (of pixels).
bool Whole(qreal v) { return std::abs(v - std::round(v)) < 1e-9; }

// A cell with its symbol as PaintLetters draws it on a transparent
// background, at a ratio and in the pixels of one format: drawn once, then
// copied. A null image where the letters reach past the cell, as a copy of
// the cell could not show that part.
const QImage& LetterCell(const QString& letters, QSize cell, qreal ratio, QImage::Format format) {
  struct TKey {
    QString Letters;
    int32_t W, H;
    qreal Ratio;
    QImage::Format Format;
    bool operator==(const TKey&) const = default;
  };
  struct THash {
    size_t operator()(const TKey& k) const {
      return qHash(k.Letters) ^ (static_cast<size_t>(k.W) << 20) ^ (static_cast<size_t>(k.H) << 8) ^
             std::hash<qreal>()(k.Ratio) ^ static_cast<size_t>(k.Format);
    }
  };
  static std::unordered_map<TKey, QImage, THash> drawn;
  const TKey key{letters, cell.width(), cell.height(), ratio, format};
  auto it = drawn.find(key);
  if (it != drawn.end()) return it->second;
  if (drawn.size() > 256) drawn.clear();
  // Drawn with a grey margin of whole pixels around the cell, with the
  // painter's settings of the contexts; the margin must come out untouched.
  QImage made;
  const qreal width = cell.width() * ratio, height = cell.height() * ratio;
  int margin = 4;
  while (margin < 64 && !Whole(margin * ratio)) ++margin;
  if (Whole(margin * ratio) && Whole(width) && Whole(height)) {
    const int m = static_cast<int>(std::lround(margin * ratio));
    const QRect inside(m, m, static_cast<int>(std::lround(width)),
                       static_cast<int>(std::lround(height)));
    QImage canvas(inside.width() + 2 * m, inside.height() + 2 * m, format);
    const QRgb grey = qRgb(128, 128, 128);
    canvas.fill(grey);
    canvas.setDevicePixelRatio(ratio);
    {
      QPainter p(&canvas);
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setRenderHint(QPainter::TextAntialiasing, true);
      p.setBackgroundMode(Qt::TransparentMode);
      PaintLetters(p, QRectF(margin, margin, cell.width(), cell.height()), letters);
    }
    bool clean = true;
    for (int y = 0; y < canvas.height() && clean; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
      for (int x = 0; x < canvas.width() && clean; ++x)
        clean = inside.contains(x, y) || line[x] == grey;
    }
    if (clean) {
      made = canvas.copy(inside);
      made.setDevicePixelRatio(ratio);
    }
  }
  return drawn.emplace(key, std::move(made)).first->second;
}

}  // namespace

void KeepLetterCells(bool keep) { keepLetterCells = keep; }

void TQtDC::DrawLetters(const QRectF& box, const QString& letters) {
  QPainter& p = P();
  // Measuring and shaping the letters cost more than all the rest of a
  // paint, so each symbol's cell is drawn once per size, ratio and pixel
  // format, and then copied wherever the copy gives the same pixels: the
  // cell on whole pixels of an image. Inside the cell the white covers
  // what lay under it; outside only the opaque background's box reaches,
  // which is filled as the painter fills it behind a line of text.
  const QPaintDevice* pixels = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
  const QTransform& t = p.deviceTransform();
  const QRectF at = t.mapRect(box);
  if (keepLetterCells && pixels && pixels->devType() == QInternal::Image &&
      t.type() <= QTransform::TxScale && t.m11() == Ratio() && t.m22() == Ratio() &&
      Whole(at.left()) && Whole(at.top())) {
    const QImage& cell = LetterCell(letters, box.size().toSize(), Ratio(),
                                    static_cast<const QImage*>(pixels)->format());
    if (!cell.isNull()) {
      if (p.backgroundMode() == Qt::OpaqueMode) {
        const TLetterPlace& place = LetterPlace(letters);
        p.save();
        PlaceLetters(p, box, place);
        p.fillRect(QRectF(0, -place.Ascent, place.Advance, place.Ascent + place.Descent),
                   p.background());
        p.restore();
      }
      p.setCompositionMode(QPainter::CompositionMode_Source);
      DrawUnscaled(static_cast<int32_t>(box.left()), static_cast<int32_t>(box.top()), cell,
                   cell.rect());
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
      return;
    }
  }
  PaintLetters(p, box, letters);
}

void TQtDC::BlockCopy(int32_t x, int32_t y, int32_t w, int32_t h, const TDC& source, int32_t sx,
                      int32_t sy) {
  const auto& src = static_cast<const TQtDC&>(source);
  if (w <= 0 || h <= 0 || !src.Target) return;
  // The source part in the source image's own pixels.
  const qreal ratio = RatioOf(*src.Target);
  const QRectF from((sx - src.Offset.X) * ratio, (sy - src.Offset.Y) * ratio, w * ratio, h * ratio);
  const QRectF to(x, y, w, h);
  // A copy within one image takes the source part first.
  const QImage part = src.Target == Target ? src.Image().copy(from.toAlignedRect()) : QImage();
  const QImage& image = src.Target == Target ? part : src.Image();
  const QRectF used = src.Target == Target ? QRectF(part.rect()) : from;
  QPainter& p = P();
  p.setCompositionMode(QPainter::CompositionMode_Source);
  if (ratio == Ratio())
    DrawUnscaled(x, y, image, used.toAlignedRect());
  else
    p.drawImage(to, image, used);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  Touch(to);
}

std::unique_ptr<TBitmap> TQtDC::TakeBitmap() const {
  if (!Target) return nullptr;
  return std::make_unique<TQtBitmap>(Image().copy());
}
