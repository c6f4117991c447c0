#include "bench/bench_headless.h"

#include "platform/paint/qt_dc.h"

void TBenchScreen::Repaint(THeadlessSystem& system, TWindow& w) {
  const TRect r = system.ClientRect(w);
  if (Screen.width() != r.Width() || Screen.height() != r.Height())
    Screen = QImage(r.Width(), r.Height(), QImage::Format_RGB32);
  std::unique_ptr<TDC> backing = system.ClientDC(w);
  backing->FillWhite(r);
  w.Paint(*backing, true, r);
  TQtDC screen(&Screen);
  screen.BlockCopy(0, 0, r.Width(), r.Height(), *backing, 0, 0);
}

namespace {

TBondWindow& StartedBuilder(THeadlessSystem& system, TMyApp& app, int32_t width, int32_t height) {
  system.SetClientSize(width, height);
  app.InitInstance();
  return *app.Frame()->BondWin();
}

}  // namespace

TBenchBuilder::TBenchBuilder(int32_t width, int32_t height)
    : Builder(StartedBuilder(System, App, width, height)),
      Hands(Builder, [this](int32_t c) { App.RouteCommand(c); }) {}
