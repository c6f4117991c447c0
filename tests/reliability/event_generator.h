// The seeded generator of everything a user can do: each event is drawn
// from the program as it stands (the mode, the atoms on the board, the
// menu bar), so a seed means the same list of events on every run.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "tests/reliability/random_use_harness.h"

// Bounded numbers from the standard's fixed generator, so a seed means the
// same events with every compiler and library.
class TRandom {
 public:
  explicit TRandom(uint32_t seed) : G(seed) {}
  uint32_t Below(uint32_t n) { return n ? static_cast<uint32_t>(G() % n) : 0; }
  int32_t Between(int32_t lo, int32_t hi) {
    return lo + static_cast<int32_t>(Below(static_cast<uint32_t>(hi - lo + 1)));
  }
  bool Chance(uint32_t percent) { return Below(100) < percent; }
  template <class T>
  const T& Pick(const std::vector<T>& v) {
    return v[Below(static_cast<uint32_t>(v.size()))];
  }

 private:
  std::mt19937 G;
};

class TGenerator {
 public:
  TGenerator(uint32_t seed, const TProgram& program) : R(seed), P(program) {}
  // Appends the next event, with the answers and dialog outcomes it asks
  // for before it.
  void Next(std::deque<TEvent>& out);

 private:
  void BuilderEvent(TBondWindow& w, std::deque<TEvent>& out);
  void ShapeEvent(std::deque<TEvent>& out);
  void MenuCommand(std::deque<TEvent>& out);
  void Questions(int32_t command, std::deque<TEvent>& out);
  void Push(std::deque<TEvent>& out, TEventKind kind, int32_t a = 0, int32_t b = 0, int32_t c = 0,
            int32_t d = 0, std::string text = {}) {
    out.push_back(TEvent{kind, a, b, c, d, std::move(text)});
  }
  std::string DialogPath();
  TPoint DropPoint(const TBondWindow& w);
  TPoint InCell(const TAtom& a, int32_t lo, int32_t hi) {
    return {a.X + R.Between(lo, hi), a.Y + R.Between(lo, hi)};
  }
  void Tool(std::deque<TEvent>& out);
  void Resize(std::deque<TEvent>& out);

  TRandom R;
  const TProgram& P;
};
