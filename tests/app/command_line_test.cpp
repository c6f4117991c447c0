// The command line as the program reads it: --help and --version before Qt
// starts, then Qt's options taken by a real QApplication, and the program's
// arguments from what it left and what follows "--".
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

namespace {

using TAction = TCommandLine::TAction;

struct TRead {
  TCommandLine Line;
  bool Started = false;      // Qt was started
  bool RightToLeft = false;  // Qt took -reverse
};

// What main() does: the early answers, then Qt over the words before "--".
TRead ReadAsTheProgram(const std::vector<std::string>& args) {
  TRead r;
  r.Line.Action = EarlyAction(args);
  if (r.Line.Action != TAction::Run) return r;
  // Offscreen, named last: Qt reads the options before it as the desktop's
  // default platform does.
  std::vector<std::string> words = {"tarvik"};
  words.insert(words.end(), args.begin(), args.begin() + ToolkitArguments(args));
  words.insert(words.end(), {"-platform", "offscreen"});
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(words.size());
  std::vector<std::string> left;
  {
    auto app = std::make_unique<QApplication>(argc, argv.data());
    r.Started = true;
    r.RightToLeft = QApplication::isRightToLeft();
    for (int i = 1; i < argc; ++i) left.push_back(argv[i]);
  }
  left.insert(left.end(), args.begin() + ToolkitArguments(args), args.end());
  r.Line = ParseCommandLine(left);
  return r;
}

struct TCase {
  std::vector<std::string> Args;
  TAction Action;
  std::string File;
  bool RightToLeft = false;
};

TEST(CommandLine, QtAndTheProgramReadEachWordAlike) {
  // Qt reads -icon, -title and -geometry only where its platform is X11's,
  // the desktop's default, which QT_QPA_PLATFORM would replace.
  const char* const platform = std::getenv("QT_QPA_PLATFORM");
  const std::string was = platform ? platform : "";
  unsetenv("QT_QPA_PLATFORM");
  const TCase cases[] = {
      {{}, TAction::Run, ""},
      {{"water.bnd"}, TAction::Run, "water.bnd"},
      {{"/home/a b/ion.BND"}, TAction::Run, "/home/a b/ion.BND"},
      // Help and version win wherever they stand before "--", and open nothing.
      {{"water.bnd", "--help"}, TAction::Help, ""},
      {{"-h"}, TAction::Help, ""},
      {{"--version", "water.bnd"}, TAction::Version, ""},
      {{"--version", "--help"}, TAction::Help, ""},
      // Qt's options, with their values, are not files.
      {{"-platform", "offscreen", "water.bnd"}, TAction::Run, "water.bnd"},
      {{"-style", "fusion"}, TAction::Run, ""},
      {{"-icon", "x.svg", "water.bnd"}, TAction::Run, "water.bnd"},
      {{"-qwindowicon", "x.svg", "-qwindowtitle", "a b", "water.bnd"}, TAction::Run, "water.bnd"},
      {{"-title", "t", "-geometry", "10x10", "water.bnd", "-qwindowgeometry", "5x5"},
       TAction::Run,
       "water.bnd"},
      {{"water.bnd", "-stylesheet", "none.qss", "-platformtheme", "none"},
       TAction::Run,
       "water.bnd"},
      // After "--" every word is the program's, even one of Qt's options.
      {{"--", "-reverse"}, TAction::Run, "-reverse"},
      {{"--", "--help"}, TAction::Run, "--help"},
      {{"-style", "fusion", "--", "-x.bnd"}, TAction::Run, "-x.bnd"},
      {{"--", "-icon", "x.svg"}, TAction::Error, ""},
      // An option neither Qt nor the program takes is unknown.
      {{"--frobnicate"}, TAction::Error, ""},
      {{"-frobnicate", "water.bnd"}, TAction::Error, ""},
      {{"a.bnd", "b.bnd"}, TAction::Error, ""},
      // X11's own options are read by its plugin, not by the offscreen one.
      {{"-display", ":0", "water.bnd"}, TAction::Error, ""},
      // Last: Qt keeps -reverse for every later application.
      {{"-reverse", "water.bnd"}, TAction::Run, "water.bnd", true},
  };
  for (const TCase& c : cases) {
    std::string shown;
    for (const std::string& a : c.Args) shown += " [" + a + "]";
    const TRead r = ReadAsTheProgram(c.Args);
    EXPECT_EQ(r.Line.Action, c.Action) << shown << ": " << r.Line.Error;
    EXPECT_EQ(r.Line.File, c.File) << shown;
    EXPECT_EQ(r.Line.Error.empty(), c.Action != TAction::Error) << shown;
    EXPECT_EQ(r.Started, c.Action != TAction::Help && c.Action != TAction::Version) << shown;
    EXPECT_EQ(r.RightToLeft, c.RightToLeft) << shown;
  }
  if (platform) setenv("QT_QPA_PLATFORM", was.c_str(), 1);
}

// An unknown option is named in the error as escaped text: its bytes
// reach the terminal only as visible characters.
TEST(CommandLine, AnUnknownOptionIsShownEscaped) {
  const TCommandLine line = ParseCommandLine({"--x\x1b]0;title\x07\xff"});
  EXPECT_EQ(line.Action, TAction::Error);
  EXPECT_EQ(line.Error, "unknown option '--x\\x1b]0;title\\x07\\xff'");
}

TEST(CommandLine, HelpAndVersionNameTheProgram) {
  EXPECT_EQ(UsageText().rfind("Usage: tarvik [FILE.bnd]\n", 0), 0u);
  EXPECT_EQ(VersionText(), "tarvik " TARVIK_VERSION "\n");
}

}  // namespace
