// The rules that hold across one event: what the program looked like
// before it, and the checks that compare it with what came after (undo
// steps, completion, work kept or asked about, files written and read,
// the 3-D model), on top of the rules every state keeps (invariants.h).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/reliability/invariants.h"
#include "tests/reliability/random_use_harness.h"

struct TWindowState {
  TStructureCopy Structure;
  int32_t Modified = 0;
  size_t History = 0;
  std::optional<TStructureCopy> LastStep;
  std::string FileName;
};

struct TState {
  TWindowState Windows[3];
  int32_t ShapeMode = 0, PracticeMode = 0, OrganicMode = 0;
  bool HaveFiles = false;
  const TMenuResource* Menu = nullptr;                // a shortcut's entry must be in it
  std::map<std::string, std::vector<uint8_t>> Files;  // regular files of the folder
};

// The program's state; with files, the folder's files too.
TState Capture(const TProgram& p, bool files);
// The command an event gives: a command, an accelerator, Close's Exit; 0 for none.
int32_t CommandOf(const TProgram& p, const TEvent& e);
int32_t CommandOf(const TState& before, const TEvent& e);
// Commands that may read, write or ask to save a file.
bool TouchesFiles(int32_t command);

// The broken rules after event e, which found the program as before; the
// run's figures in result are counted on the way.
std::vector<std::string> CheckEvent(const TProgram& p, const TState& before, const TEvent& e,
                                    TRunResult& result);
