#include "platform/headless/headless_system.h"

#include <QFile>
#include <QGuiApplication>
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

std::unique_ptr<TExportDC> THeadlessSystem::MakePrintPage(const TRect& area,
                                                          const std::string& title,
                                                          const std::string& path) {
  // The PDF in memory; the program writes it as it writes an export.
  return MakePdfPage(area, title, path);
}

bool THeadlessSystem::HasPicture(const std::string& name) {
  return QFile::exists(QStringLiteral(":/pictures/") + QString::fromStdString(name));
}
