/*
 * Cuts a failing event list down by running the caller's check on ever shorter copies and keeping
 * a copy only when it fails too.
 */
#include "tests/reliability/shrinker.h"

#include <algorithm>
#include <chrono>

std::vector<TEvent> Shrink(const std::vector<TEvent>& events, const TStillFails& fails,
                           int32_t budgetSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(budgetSeconds);
  std::vector<TEvent> list = events;
  // Delta debugging: drop chunks while the failure stays, then finer chunks.
  size_t parts = 2;
  while (list.size() >= 2 && Clock::now() < deadline) {
    // Rounded up, so a chunk is at least one event and, with two parts or more, never the whole
    // list: 10 events in 4 parts give chunks of 3, 3, 3 and 1.
    const size_t chunk = (list.size() + parts - 1) / parts;
    bool removed = false;
    for (size_t start = 0; start < list.size() && Clock::now() < deadline; start += chunk) {
      std::vector<TEvent> rest(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(start));
      rest.insert(rest.end(),
                  list.begin() + static_cast<std::ptrdiff_t>(std::min(start + chunk, list.size())),
                  list.end());
      if (fails(rest)) {
        list = std::move(rest);
        parts = std::max<size_t>(parts - 1, 2);
        removed = true;
        break;
      }
    }
    if (removed) continue;
    // The chunks were single events by now, so there is nothing finer to try.
    if (parts >= list.size()) break;
    parts = std::min(parts * 2, list.size());
  }
  return list;
}
