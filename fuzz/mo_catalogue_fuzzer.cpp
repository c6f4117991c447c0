// Feeds arbitrary bytes to the reader of translation catalogues. Besides
// the sanitizers' findings, it stops on an accepted catalogue whose texts
// do not come from its bytes or cannot be looked up again.
#include <cstddef>
#include <cstdint>

#include "resources/mo_catalogue.h"

namespace {

void Require(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMoCatalogue c;
  std::string error;
  if (!c.Read(data, size, error)) {
    Require(c.Size() == 0 && !error.empty());
    return 0;
  }
  // Each text and its translation are strings of the catalogue's own bytes.
  Require(c.Size() <= size / 16);
  for (const auto& [english, shown] : c.Texts()) {
    Require(!english.empty() && !shown.empty());
    Require(english.size() + shown.size() + 2 <= size);
    Require(c.Find(english) == shown.c_str());
  }
  TMoCatalogue again;
  Require(again.Read(data, size, error) && again.Texts() == c.Texts());
  return 0;
}
