// Tarvik: build Lewis structures and see them in three dimensions.
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/qt/qt_system.h"
#include "shell/app.h"

int main(int argc, char** argv) {
  // Read before Qt starts: --help and --version must work without a display.
  const TCommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.Action) {
    case TCommandLine::TAction::Help:
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    case TCommandLine::TAction::Version:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case TCommandLine::TAction::Error:
      std::fprintf(stderr, "tarvik: %s\n%s", line.Error.c_str(), UsageText().c_str());
      return 2;
    case TCommandLine::TAction::Run:
      break;
  }
  TQtSystem system(argc, argv);
  SetWindowSystem(&system);
  TMyApp app("Tarvik");
  app.OpenAtStart = line.File;
  app.InitInstance();
  return system.Run(app);
}
