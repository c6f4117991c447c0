// Shortens a failing list of events to one that still fails alike.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/reliability/random_use.h"

// A short list for which stillFails holds, as it holds for events: chunks
// of the list, then single events, are deleted while it still fails (delta
// debugging). Stops after budgetSeconds with the shortest list so far.
using TStillFails = std::function<bool(const std::vector<TEvent>&)>;
std::vector<TEvent> Shrink(const std::vector<TEvent>& events, const TStillFails& stillFails,
                           int32_t budgetSeconds);
