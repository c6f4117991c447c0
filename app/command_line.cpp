#include "app/command_line.h"

#include "files/visible_text.h"

#ifndef TARVIK_VERSION
#error "TARVIK_VERSION is set by the build"
#endif

TCommandLine::TAction EarlyAction(const std::vector<std::string>& args) {
  bool help = false, version = false;
  for (size_t i = 0; i < ToolkitArguments(args); ++i) {
    help = help || args[i] == "--help" || args[i] == "-h";
    version = version || args[i] == "--version";
  }
  return help      ? TCommandLine::TAction::Help
         : version ? TCommandLine::TAction::Version
                   : TCommandLine::TAction::Run;
}

size_t ToolkitArguments(const std::vector<std::string>& args) {
  size_t n = 0;
  while (n < args.size() && args[n] != "--") ++n;
  return n;
}

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine line;
  auto fail = [&](const std::string& why) {
    line.Action = TCommandLine::TAction::Error;
    line.Error = why;
    line.File.clear();
    return line;
  };
  bool options = true;
  bool help = false, version = false;
  for (const std::string& a : args) {
    if (options && a == "--") {
      options = false;
    } else if (options && (a == "--help" || a == "-h")) {
      help = true;
    } else if (options && a == "--version") {
      version = true;
    } else if (options && a.size() > 1 && a[0] == '-') {
      // The toolkit took every option of its own.
      return fail("unknown option '" + VisibleText(a) + "'");
    } else if (!line.File.empty()) {
      return fail("only one file can be opened");
    } else {
      line.File = a;
    }
  }
  if (help)
    line.Action = TCommandLine::TAction::Help;
  else if (version)
    line.Action = TCommandLine::TAction::Version;
  if (line.Action != TCommandLine::TAction::Run) line.File.clear();
  return line;
}

std::string UsageText() {
  return "Usage: tarvik [FILE.bnd]\n"
         "Build Lewis structures of small molecules and see them in 3-D.\n"
         "\n"
         "  FILE.bnd    open this molecule file at start\n"
         "  --help      print this help and exit\n"
         "  --version   print the version and exit\n"
         "  --          what follows is the file, even if it starts with -\n"
         "\n"
         "Options of the Qt toolkit (-platform, -style, ...) before -- are passed on to it.\n";
}

std::string VersionText() { return std::string("tarvik ") + TARVIK_VERSION + "\n"; }
