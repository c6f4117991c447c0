// Tarvik: build Lewis structures and see them in three dimensions.
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/qt/qt_system.h"
#include "shell/app.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Before Qt starts: --help and --version must work without a display.
  switch (EarlyAction(args)) {
    case TCommandLine::TAction::Help:
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    case TCommandLine::TAction::Version:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    default:
      break;
  }
  // Qt takes its options, with their values, from the words before "--"
  // and leaves the others; after "--" every word is the program's.
  const size_t toolkit = ToolkitArguments(args);
  std::vector<char*> toolkitArgv(argv, argv + 1 + toolkit);
  toolkitArgv.push_back(nullptr);
  int toolkitArgc = static_cast<int>(1 + toolkit);
  TQtSystem system(toolkitArgc, toolkitArgv.data());
  std::vector<std::string> left(toolkitArgv.begin() + 1, toolkitArgv.begin() + toolkitArgc);
  left.insert(left.end(), args.begin() + static_cast<std::ptrdiff_t>(toolkit), args.end());
  const TCommandLine line = ParseCommandLine(left);
  if (line.Action == TCommandLine::TAction::Error) {
    std::fprintf(stderr, "tarvik: %s\n%s", line.Error.c_str(), UsageText().c_str());
    return 2;
  }
  SetWindowSystem(&system);
  TMyApp app("Tarvik");
  app.OpenAtStart = line.File;
  app.InitInstance();
  return system.Run(app);
}
