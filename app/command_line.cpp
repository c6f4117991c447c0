#include "app/command_line.h"

#include "files/visible_text.h"

#ifndef TARVIK_VERSION
#error "TARVIK_VERSION is set by the build"
#endif

namespace {

// The toolkit's options that take the next word as their value.
bool TakesValue(const std::string& option) {
  static const char* const kWithValue[] = {
      "-platform",
      "-platformpluginpath",
      "-platformtheme",
      "-plugin",
      "-display",
      "-geometry",
      "-qwindowgeometry",
      "-qwindowicon",
      "-qwindowtitle",
      "-style",
      "-stylesheet",
      "-session",
      "-name",
      "-title",
      "-qmljsdebugger",
  };
  for (const char* o : kWithValue)
    if (option == o) return true;
  return false;
}

}  // namespace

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
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (options && a == "--") {
      options = false;
    } else if (options && (a == "--help" || a == "-h")) {
      help = true;
    } else if (options && a == "--version") {
      version = true;
    } else if (options && a.rfind("--", 0) == 0) {
      return fail("unknown option '" + VisibleText(a) + "'");
    } else if (options && a.size() > 1 && a[0] == '-') {
      if (TakesValue(a)) ++i;  // the toolkit's, with its value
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
         "\n"
         "Options of the Qt toolkit (-platform, -style, ...) are passed on to it.\n";
}

std::string VersionText() { return std::string("tarvik ") + TARVIK_VERSION + "\n"; }
