// The program's command line. The toolkit (Qt) takes its own options first,
// from the words before a "--"; the program reads what it left and every
// word after the "--", so both read each word alike. --help and --version
// are answered before the toolkit starts, so they need no display.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct TCommandLine {
  enum class TAction { Run, Help, Version, Error };
  TAction Action = TAction::Run;
  std::string File;   // the molecule to open at start, empty for none
  std::string Error;  // what was wrong, for Error
};

// Before the toolkit starts, of the arguments after the program's name:
// Help or Version when --help (-h) or --version stands before any "--"
// (help wins), Run otherwise.
TCommandLine::TAction EarlyAction(const std::vector<std::string>& args);

// How many of the arguments after the program's name the toolkit may read:
// those before the first "--".
size_t ToolkitArguments(const std::vector<std::string>& args);

// The program's arguments: what the toolkit left of its part, then the
// rest from the "--" on. An option the toolkit did not take is unknown.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();
std::string VersionText();
