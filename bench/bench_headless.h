// The whole program on the headless backend for the benchmarks, and the
// paint event of the real program's windows.
#pragma once

#include <QImage>
#include <cstdint>

#include "bench/bench_molecules.h"
#include "platform/headless/headless_system.h"
#include "shell/app.h"

// The paint event of a window of the real program: its backing image
// filled white, the window's Paint into it, and the backing image copied
// to the screen, here an image of the window's size kept for the purpose.
class TBenchScreen {
 public:
  void Repaint(THeadlessSystem& system, TWindow& w);

 private:
  QImage Screen;
};

// The program started with a client area of the given size, in builder
// mode; tool buttons and menu commands go through its command routing.
class TBenchBuilder {
 public:
  explicit TBenchBuilder(int32_t width = 600, int32_t height = 400);

  // A paint event of the builder.
  void Repaint() { Screen.Repaint(System, Builder); }

  THeadlessSystem System{nullptr};
  TMyApp App;
  TBondWindow& Builder;
  TBenchScreen Screen;
  TGestures Hands;
};
