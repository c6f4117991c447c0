#include "platform/headless/headless_system.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/paint/qt_dc.h"
#include "platform/paint/qt_export_dc.h"

static void InitTarvikResources() {
#ifdef TARVIK_HAVE_QRC
  Q_INIT_RESOURCE(tarvik);
#endif
}

namespace {

// Fonts and images need a GUI application; tests and tools get an
// off-screen one if nobody made one before.
void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "tarvik-headless";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

}  // namespace

THeadlessSystem::THeadlessSystem(std::ostream* out) : TScriptedSystem(out) {
  EnsureGuiApplication();
  InitTarvikResources();
}

THeadlessSystem::~THeadlessSystem() = default;

THeadlessSystem::TPeer& THeadlessSystem::PeerOf(const TWindow& w) {
  auto& p = Peers[&w];
  if (!p) p = std::make_unique<TPeer>();
  const TRect r = ClientSize();
  const double ratio = PixelRatio();
  const int pw = static_cast<int>(std::lround(std::max(r.Width(), 1) * ratio));
  const int ph = static_cast<int>(std::lround(std::max(r.Height(), 1) * ratio));
  if (p->Backing.width() != pw || p->Backing.height() != ph ||
      p->Backing.devicePixelRatio() != ratio) {
    FlushPainting(&p->Backing);
    p->Backing = QImage(pw, ph, QImage::Format_RGB32);
    p->Backing.setDevicePixelRatio(ratio);
    p->Backing.fill(Qt::white);
  }
  return *p;
}

void THeadlessSystem::CreatePeer(TWindow& w) {
  TScriptedSystem::CreatePeer(w);
  PeerOf(w);
}

void THeadlessSystem::DestroyPeer(TWindow& w) {
  auto it = Peers.find(&w);
  if (it != Peers.end()) {
    FlushPainting(&it->second->Backing);
    Peers.erase(it);
  }
  TScriptedSystem::DestroyPeer(w);
}

void THeadlessSystem::ShowWindow(TWindow& w, bool show) { PeerOf(w).Visible = show; }

namespace {
// A client context that tells the system what it drew on.
class THeadlessClientDC : public TQtDC {
 public:
  THeadlessClientDC(THeadlessSystem& system, QImage* backing) : TQtDC(backing), System(system) {}

 protected:
  void OnDamage(const QRect& a) override {
    System.AddDamage({a.left(), a.top(), a.left() + a.width(), a.top() + a.height()});
  }

 private:
  THeadlessSystem& System;
};
}  // namespace

std::unique_ptr<TDC> THeadlessSystem::ClientDC(TWindow& w) {
  return std::make_unique<THeadlessClientDC>(*this, &PeerOf(w).Backing);
}

QImage THeadlessSystem::PaintWindow(TWindow& w) {
  TPeer& p = PeerOf(w);
  FlushPainting(&p.Backing);
  p.Backing.fill(Qt::white);
  {
    TQtDC dc(&p.Backing);
    w.Paint(dc, true, ClientSize());
  }
  return p.Backing.copy();
}

const QImage& THeadlessSystem::Backing(TWindow& w) {
  TPeer& p = PeerOf(w);
  FlushPainting(&p.Backing);
  return p.Backing;
}

bool THeadlessSystem::SaveWindowPicture(TWindow& w, const std::string& path) {
  return PaintWindow(w).save(QString::fromStdString(path), "PNG");
}

bool THeadlessSystem::SaveClipboardPicture(const std::string& path) {
  const auto* picture = dynamic_cast<const TQtBitmap*>(Clipboard());
  return picture && picture->Image.save(QString::fromStdString(path), "PNG");
}

std::unique_ptr<TBitmap> THeadlessSystem::LoadPicture(const std::string& name) {
  return LoadResourcePicture(name);
}

std::unique_ptr<TImageDC> THeadlessSystem::CreateImage(int32_t width, int32_t height) {
  return std::make_unique<TQtDC>(width, height, PixelRatio());
}

std::unique_ptr<TExportDC> THeadlessSystem::CreatePicture(TPictureKind kind, const TRect& area,
                                                          int32_t scale, const std::string& title) {
  return std::make_unique<TQtExportDC>(kind, area, scale, title);
}

namespace {

// A printed page that goes, when finished, to the PDF file the dialog named.
class TPdfFilePage : public TExportDC {
 public:
  TPdfFilePage(std::unique_ptr<TQtExportDC> page, std::string path)
      : Page(std::move(page)), Path(std::move(path)) {}
  void FillWhite(const TRect& r) override { Page->FillWhite(r); }
  void MoveTo(int32_t x, int32_t y) override { Page->MoveTo(x, y); }
  void LineTo(int32_t x, int32_t y) override { Page->LineTo(x, y); }
  void Polyline(const std::vector<TPoint>& points) override { Page->Polyline(points); }
  void TextOut(int32_t x, int32_t y, const std::string& text) override {
    Page->TextOut(x, y, text);
  }
  void TextInBox(const TRect& box, const std::string& text, int32_t height) override {
    Page->TextInBox(box, text, height);
  }
  bool SetTransparent(bool transparent) override { return Page->SetTransparent(transparent); }
  void Disc(const TRect& r, TColor colour) override { Page->Disc(r, colour); }
  void Sphere(const TRect& r, TColor colour) override { Page->Sphere(r, colour); }
  void DrawBitmap(const TBitmap& picture, int32_t x, int32_t y) override {
    Page->DrawBitmap(picture, x, y);
  }
  void BlockCopy(int32_t x, int32_t y, int32_t w, int32_t h, const TDC& source, int32_t sx,
                 int32_t sy) override {
    Page->BlockCopy(x, y, w, h, source, sx, sy);
  }
  // A printer writes its file whole or not at all.
  bool Finish() override {
    if (!Page->Finish()) return false;
    QSaveFile file(QFile::decodeName(Path.c_str()));
    if (!file.open(QIODevice::WriteOnly)) return false;
    const std::vector<uint8_t>& pdf = Page->Bytes();
    const auto size = static_cast<qint64>(pdf.size());
    if (file.write(reinterpret_cast<const char*>(pdf.data()), size) != size) {
      file.cancelWriting();
      return false;
    }
    return file.commit();
  }
  const std::vector<uint8_t>& Bytes() const override { return None; }

 private:
  std::unique_ptr<TQtExportDC> Page;
  std::string Path;
  std::vector<uint8_t> None;
};

}  // namespace

std::unique_ptr<TExportDC> THeadlessSystem::MakePrintPage(const TRect& area,
                                                          const std::string& title,
                                                          const std::string& path) {
  return std::make_unique<TPdfFilePage>(MakePdfPage(area, title), path);
}

bool THeadlessSystem::HasPicture(const std::string& name) {
  return QFile::exists(QStringLiteral(":/pictures/") + QString::fromStdString(name));
}
