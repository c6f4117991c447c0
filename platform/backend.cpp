#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>

namespace {
TWindowSystem* gSystem = nullptr;
}

TWindowSystem& WS() {
  if (!gSystem) {
    std::fputs("tarvik: no window system\n", stderr);
    std::abort();
  }
  return *gSystem;
}

void SetWindowSystem(TWindowSystem* system) { gSystem = system; }

TWindowSystem* CurrentWindowSystem() { return gSystem; }
