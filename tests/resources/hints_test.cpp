// The hint strings against the menus and the tool box: every command a
// menu offers or a tool button sends has exactly one hint of its own, and
// no other command has one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "resources/commands.h"
#include "resources/tables.h"
#include "resources/toolbox.h"

namespace {

const char* const kMenus[] = {"500", "100", "660", "MENU_2", "650"};

// Each command of a menu with the first place that shows it ("100: &Edit /
// &Redo").
void CollectCommands(const std::string& where, const std::vector<TMenuItem>& items,
                     std::map<int32_t, std::string>& out) {
  for (const TMenuItem& item : items) {
    if (item.IsPopup())
      CollectCommands(where + " / " + item.Text, item.Popup, out);
    else if (!item.IsSeparator())
      out.emplace(item.Id, where + " / " + item.Text);
  }
}

std::map<int32_t, std::string> CommandsThatShowAHint() {
  std::map<int32_t, std::string> commands;
  for (const char* name : kMenus) CollectCommands(name, MenuByName(name).Bar, commands);
  for (const TTool& tool : ToolBox())
    commands.emplace(tool.Command, "tool button " + std::string(tool.Name));
  return commands;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

TEST(Hints, EveryMenuCommandAndToolButtonHasExactlyOneHint) {
  const auto commands = CommandsThatShowAHint();
  ASSERT_GT(commands.size(), 40u);
  std::map<int32_t, int> rows;
  for (const THint& hint : HintTable()) ++rows[hint.Command];
  for (const auto& [command, where] : commands)
    EXPECT_EQ(rows[command], 1) << where << " (command " << command << ")";
  for (const auto& [command, count] : rows)
    EXPECT_TRUE(commands.count(command))
        << "command " << command << " has a hint but no menu entry or tool button";
}

// A hint copied from another entry would describe the wrong command.
TEST(Hints, NoTwoCommandsShareAHint) {
  std::map<std::string, int32_t> seen;
  for (const THint& hint : HintTable()) {
    const std::string text = hint.Text ? hint.Text : "";
    EXPECT_FALSE(text.empty()) << "command " << hint.Command;
    EXPECT_LE(text.size(), 127u) << "command " << hint.Command;
    const auto [it, fresh] = seen.emplace(Lower(text), hint.Command);
    EXPECT_TRUE(fresh) << "commands " << it->second << " and " << hint.Command << " share \""
                       << text << "\"";
  }
}

TEST(Hints, TheHintBarShowsTheTableAndNothingForOtherCommands) {
  for (const THint& hint : HintTable()) EXPECT_EQ(HintFor(hint.Command), hint.Text);
  const auto commands = CommandsThatShowAHint();
  for (int32_t command = 1; command <= 0xFFFF; ++command)
    if (!commands.count(command)) EXPECT_EQ(HintFor(command), "") << "command " << command;
}

// The entries whose hints were once swapped or missing.
TEST(Hints, EntriesSayWhatTheyDo) {
  const std::map<int32_t, std::string> cases = {
      {CM_REDO, "Does again what Undo-Back took back"},
      {CM_FORMALCHARGES, "Shows the formal charge of every atom that has one"},
      {CM_SHOWLONEPAIRS, "Shows the lone pairs of electrons around each atom"},
      {CM_SHOWANGLES, "Shows the angle between each pair of bonds"},
      {CM_REALGEOMETRY, "Shows the model at the angles a force field gives it"},
  };
  for (const auto& [command, text] : cases) EXPECT_EQ(HintFor(command), text) << command;
  EXPECT_EQ(HintFor(CM_ZOOMIN), "");
  EXPECT_EQ(HintFor(CM_ZOOMOUT), "");
}

}  // namespace
