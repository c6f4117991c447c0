// Whatever the molecule file reader accepts must be safe for the rest of
// the program: drawn, copied, built and turned in 3-D, and edited.
#include <cstdio>
#include <cstdlib>

#include "fuzz/molecule_drawing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string fault;
  if (!UseMoleculeFile(data, size, fault)) {
    std::fputs(fault.c_str(), stderr);
    __builtin_trap();
  }
  return 0;
}
