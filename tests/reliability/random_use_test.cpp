// Seeded random use of the whole program: every kind of event a user can
// give, with the program's rules checked after each one. A failure names
// the seed and prints the shortest event list found that still fails, as a
// tarvik-replay script.
//
// By default 104 seeds of 1000 events, in 8 groups that CTest runs side by
// side. A longer soak: TARVIK_SOAK_SEEDS and TARVIK_SOAK_EVENTS; one seed
// alone: TARVIK_RANDOM_SEED.
#include "tests/reliability/random_use.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "platform/headless/headless_system.h"
#include "tests/reliability/shrinker.h"
#include "tools/replay.h"

namespace {

constexpr int kGroups = 8;
constexpr size_t kSeeds = 104;
constexpr size_t kEvents = 1000;
constexpr int32_t kHangSeconds = 120;
constexpr int32_t kShrinkSeconds = 300;

size_t EnvNumber(const char* name, size_t fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  const long long n = std::atoll(v);
  return n > 0 ? static_cast<size_t>(n) : fallback;
}

std::string Script(const std::vector<TEvent>& events) {
  std::string s;
  for (const TEvent& e : events) s += ScriptLine(e) + "\n";
  return s;
}

std::string Failure(const TIsolatedResult& r) {
  return r.Died ? "the program died: " + r.Death + "\n" : r.Run.Message;
}

class RandomUse : public ::testing::TestWithParam<int> {};

TEST_P(RandomUse, EveryEventKeepsTheRules) {
  const size_t seeds = EnvNumber("TARVIK_SOAK_SEEDS", kSeeds);
  const size_t events = EnvNumber("TARVIK_SOAK_EVENTS", kEvents);
  const size_t only = EnvNumber("TARVIK_RANDOM_SEED", 0);
  size_t runs = 0, total = 0, restarts = 0, saves = 0, failedSaves = 0, completions = 0, models = 0;
  { THeadlessSystem startQt(nullptr); }  // once here, not in every child
  const auto start = std::chrono::steady_clock::now();
  for (size_t seed = 1 + GetParam(); seed <= (only ? only : seeds); seed += kGroups) {
    if (only && seed != only) continue;
    const TIsolatedResult r = RunSeedIsolated(static_cast<uint32_t>(seed), events, kHangSeconds);
    ++runs;
    total += r.Run.Events;
    restarts += r.Run.Restarts;
    saves += r.Run.Saves;
    failedSaves += r.Run.FailedSaves;
    completions += r.Run.Completions;
    models += r.Run.Models;
    const std::string signature = Signature(r);
    if (signature.empty()) continue;

    // The events up to the one that failed, then as few as still fail alike.
    const size_t upTo = r.Died ? r.Events.size() : std::min(r.Run.FailedAt + 1, r.Events.size());
    const std::vector<TEvent> failing(r.Events.begin(),
                                      r.Events.begin() + static_cast<std::ptrdiff_t>(upTo));
    const std::vector<TEvent> shortest = Shrink(
        failing,
        [&](const std::vector<TEvent>& list) {
          return Signature(RunEventsIsolated(list, kHangSeconds)) == signature;
        },
        kShrinkSeconds);
    // Commands the shrinking left out of the user's reach were not given;
    // without them the list means the same to tarvik-replay.
    std::vector<TEvent> given;
    const TIsolatedResult check = RunEventsIsolated(shortest, kHangSeconds);
    for (size_t i = 0; i < shortest.size(); ++i)
      if (std::find(check.Run.Skipped.begin(), check.Run.Skipped.end(), i) ==
          check.Run.Skipped.end())
        given.push_back(shortest[i]);
    const TIsolatedResult again = RunEventsIsolated(given, kHangSeconds);
    ADD_FAILURE() << "seed " << seed << " failed after event " << upTo << ":\n"
                  << Failure(r) << "The shortest list found, " << given.size()
                  << " events, fails so:\n"
                  << Failure(again) << "As a tarvik-replay script (run in the folder that "
                  << "holds junk.bnd, short.bnd and folder.bnd/ as the test makes them):\n"
                  << Script(given);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "[ random use ] group " << GetParam() << ": " << runs << " seeds, " << total
            << " events in " << seconds << " s; " << completions << " completions, " << models
            << " 3-D models, " << saves << " files written, " << failedSaves << " saves refused, "
            << restarts << " restarts\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomUse, ::testing::Range(0, kGroups));

// The shrinker relies on a list meaning the same events every time, and the
// report on the list being a script tarvik-replay reads.
TEST(RandomUseEvents, AGeneratedListReplaysAlikeAndIsAScript) {
  for (uint32_t seed : {3u, 17u}) {
    SCOPED_TRACE(seed);
    std::vector<TEvent> events;
    const TRunResult first = RunSeed(seed, 400, events);
    ASSERT_FALSE(first.Failed) << first.Message;
    ASSERT_EQ(events.size(), 400u);
    const TRunResult again = RunEvents(events);
    EXPECT_EQ(again.Events, first.Events);
    EXPECT_EQ(again.Completions, first.Completions);
    EXPECT_EQ(again.Saves, first.Saves);
    EXPECT_EQ(again.FailedSaves, first.FailedSaves);
    EXPECT_EQ(again.Models, first.Models);

    std::istringstream in(Script(events));
    std::vector<TScriptLine> lines;
    std::string error;
    ASSERT_TRUE(ParseScript(in, lines, error)) << error;
    EXPECT_EQ(lines.size(), events.size());
    for (const TEvent& e : events) {
      TEvent back;
      ASSERT_TRUE(ParseEvent(ScriptLine(e), back)) << ScriptLine(e);
      EXPECT_EQ(ScriptLine(back), ScriptLine(e));
    }
  }
}

TEST(RandomUseEvents, ShrinkingKeepsOnlyWhatTheFailureNeeds) {
  // A failure that needs a tool button, later a drag, later a right click.
  std::vector<TEvent> events;
  for (int32_t i = 0; i < 300; ++i) {
    TEvent e;
    e.Kind = TEventKind::Tick;
    e.A = i;
    events.push_back(e);
  }
  events[40] = {TEventKind::Command, 250, 0, 0, 0, ""};
  events[41] = {TEventKind::Command, 250, 0, 0, 0, ""};
  events[170] = {TEventKind::Drag, 1, 2, 3, 4, ""};
  events[299] = {TEventKind::RDown, 5, 6, 0, 0, ""};
  auto fails = [](const std::vector<TEvent>& list) {
    size_t stage = 0;
    const TEventKind order[] = {TEventKind::Command, TEventKind::Drag, TEventKind::RDown};
    for (const TEvent& e : list)
      if (stage < 3 && e.Kind == order[stage]) ++stage;
    return stage == 3;
  };
  const std::vector<TEvent> shortest = Shrink(events, fails, 60);
  ASSERT_EQ(shortest.size(), 3u) << Script(shortest);
  EXPECT_EQ(Script(shortest), "command 250\ndrag 1 2 3 4\nrdown 5 6\n");
}

// A run in a child process reports the same events and figures as the
// same run in this process.
TEST(RandomUseEvents, AChildRunComesBackWhole) {
  std::vector<TEvent> events;
  const TRunResult here = RunSeed(5, 300, events);
  const TIsolatedResult child = RunSeedIsolated(5, 300, 60);
  EXPECT_FALSE(child.Died) << child.Death;
  EXPECT_EQ(Script(child.Events), Script(events));
  EXPECT_EQ(child.Run.Events, here.Events);
  EXPECT_EQ(child.Run.Completions, here.Completions);
  EXPECT_EQ(child.Run.Saves, here.Saves);
  EXPECT_EQ(Signature(child), "");
}

}  // namespace
