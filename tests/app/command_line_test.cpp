// The command line as the program reads it before Qt starts.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

using TAction = TCommandLine::TAction;

struct TCase {
  std::vector<std::string> Args;
  TAction Action;
  std::string File;
};

TEST(CommandLine, ReadsEachFormOfTheCommandLine) {
  const TCase cases[] = {
      {{}, TAction::Run, ""},
      {{"water.bnd"}, TAction::Run, "water.bnd"},
      {{"/home/a b/ion.BND"}, TAction::Run, "/home/a b/ion.BND"},
      // Help and version win wherever they stand, and open nothing.
      {{"water.bnd", "--help"}, TAction::Help, ""},
      {{"-h"}, TAction::Help, ""},
      {{"--version", "water.bnd"}, TAction::Version, ""},
      {{"--version", "--help"}, TAction::Help, ""},
      // The toolkit's options, with their values, are not files.
      {{"-platform", "offscreen", "water.bnd"}, TAction::Run, "water.bnd"},
      {{"-style", "fusion"}, TAction::Run, ""},
      {{"-reverse", "water.bnd"}, TAction::Run, "water.bnd"},
      // After -- a name that looks like an option is a file.
      {{"--", "--help"}, TAction::Run, "--help"},
      {{"--", "-x.bnd"}, TAction::Run, "-x.bnd"},
      {{"--frobnicate"}, TAction::Error, ""},
      {{"a.bnd", "b.bnd"}, TAction::Error, ""},
  };
  for (const TCase& c : cases) {
    std::string shown;
    for (const std::string& a : c.Args) shown += " [" + a + "]";
    const TCommandLine line = ParseCommandLine(c.Args);
    EXPECT_EQ(line.Action, c.Action) << shown;
    EXPECT_EQ(line.File, c.File) << shown;
    EXPECT_EQ(line.Error.empty(), c.Action != TAction::Error) << shown;
  }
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
