// The program's command line, read before any window system is started,
// so --help and --version need no display.
#pragma once

#include <string>
#include <vector>

struct TCommandLine {
  enum class TAction { Run, Help, Version, Error };
  TAction Action = TAction::Run;
  std::string File;   // the molecule to open at start, empty for none
  std::string Error;  // what was wrong, for Error
};

// The arguments after the program's name. Single-dash options are the
// toolkit's own (-platform, -style) and are left to it.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();
std::string VersionText();
