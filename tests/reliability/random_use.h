// Random use of the whole program on the headless backend: a seeded
// generator of everything a user can do (event_generator.h), the program
// under test (random_use_harness.h), the rules checked after every event
// (event_checks.h, invariants.h), and a shrinker that finds a short event
// list that still fails (shrinker.h). Here: the events, the runs, and runs
// in a child process.
//
// Events are written as tarvik-replay script lines and read back with its
// parser, so a failing list can be replayed and watched with the tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class TEventKind {
  Command,  // A: a command from a menu entry or a tool button
  Key,      // Text: an accelerator key
  LDown,    // A, B
  LUp,      // A, B
  Drag,     // A, B to C, D
  RDown,    // A, B
  Answer,   // A: 0 yes, 1 no, 2 cancel, for the next question
  Dialog,   // Text: the next file dialog's path; empty for Cancel
  Client,   // A x B: the frame's client area
  Tick,     // A timer messages
  Paint,    // the client window is painted
  Hover,    // A: the menu entry or button under the pointer; 0 none
  Popup,    // Text: a popup of the menu bar opens
  Close,    // the frame is asked to close
};

struct TEvent {
  TEventKind Kind = TEventKind::Paint;
  int32_t A = 0, B = 0, C = 0, D = 0;
  std::string Text;
};

// The event as a tarvik-replay line.
std::string ScriptLine(const TEvent& e);
// Back from such a line; false for a line that is no event.
bool ParseEvent(const std::string& line, TEvent& e);

struct TRunResult {
  size_t Events = 0;  // events run
  bool Failed = false;
  size_t FailedAt = 0;     // index of the event after which a rule broke
  std::string Rule;        // the first broken rule's name: what shrinking keeps
  std::string Message;     // every broken rule, with details
  size_t Restarts = 0;     // the program was closed and started again
  size_t Saves = 0;        // saves that wrote a file
  size_t FailedSaves = 0;  // saves refused with a warning
  size_t Completions = 0;  // completion messages
  size_t Models = 0;       // 3-D models built
  // Events not given: commands out of the user's reach at that moment (a
  // shrunk list can hold some). Leaving them out changes nothing.
  std::vector<size_t> Skipped;
};

// Runs count generated events from seed in a scratch folder of its own;
// events receives every event before it runs. Stops at the first failure.
TRunResult RunSeed(uint32_t seed, size_t count, std::vector<TEvent>& events);
// Runs a given list in a fresh program.
TRunResult RunEvents(const std::vector<TEvent>& events);

// The outcome of a run in a child process: a rule broken, or the child
// dying (a crash, a sanitizer report, a hang) is caught the same way.
struct TIsolatedResult {
  TRunResult Run;
  bool Died = false;           // no result came back
  std::string Death;           // how the child ended
  std::vector<TEvent> Events;  // the events the child ran, up to its end
};
TIsolatedResult RunSeedIsolated(uint32_t seed, size_t count, int32_t timeoutSeconds);
TIsolatedResult RunEventsIsolated(const std::vector<TEvent>& events, int32_t timeoutSeconds);

// How a run failed, to be kept while shrinking: the broken rule's name,
// "died", or empty for a run that kept every rule.
std::string Signature(const TIsolatedResult& r);
