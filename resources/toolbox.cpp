#include "resources/toolbox.h"

#include <cctype>

#include "model/elements.h"
#include "resources/commands.h"

namespace {

struct TRingRow {
  int32_t Command;
  const char* CommandName;
  const char* Picture;
  const char* Name;
  const char* Hint;
  TToolRing Ring;
};

// The hints, as every hint, reach the catalogue through the hint table.
constexpr TRingRow kRings[] = {
    {CM_TOOL_BENZENE, "CM_TOOL_BENZENE", "609", "Benzene ring",
     "Starts the molecule with a benzene ring", TToolRing::Benzene},
    {CM_TOOL_CYCLOHEXANE, "CM_TOOL_CYCLOHEXANE", "610", "Cyclohexane",
     "Starts the molecule with a cyclohexane ring", TToolRing::Cyclohexane},
    {CM_TOOL_CYCLOPENTANE, "CM_TOOL_CYCLOPENTANE", "611", "Cyclopentane",
     "Starts the molecule with a cyclopentane ring", TToolRing::Cyclopentane},
    {CM_TOOL_CYCLOBUTANE, "CM_TOOL_CYCLOBUTANE", "612", "Cyclobutane",
     "Starts the molecule with a cyclobutane ring", TToolRing::Cyclobutane},
};

// No element's button sends a ring's command: a new element takes a new
// number and leaves the rings' (and every other command's) as they are.
constexpr bool CommandsApart() {
  for (const TElement& e : kElements)
    for (const TRingRow& r : kRings)
      if (e.ToolCommand == r.Command) return false;
  return true;
}
static_assert(CommandsApart(), "an element's tool command is a ring's");

std::string CommandNameOf(const TElement& e) {
  std::string name = "CM_TOOL_";
  for (const char* c = e.Symbol; *c; ++c)
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  return name;
}

}  // namespace

const std::vector<TTool>& ToolBox() {
  static const std::vector<TTool> tools = [] {
    std::vector<TTool> rows;
    for (const TElement& e : kElements)
      rows.push_back({e.ToolCommand, CommandNameOf(e), e.ToolPicture, e.Name, e.ToolHint, e.Code,
                      TToolRing::None});
    for (const TRingRow& r : kRings)
      rows.push_back({r.Command, r.CommandName, r.Picture, r.Name, r.Hint, -1, r.Ring});
    return rows;
  }();
  return tools;
}

const TTool* ToolFor(int32_t command) {
  for (const TTool& tool : ToolBox())
    if (tool.Command == command) return &tool;
  return nullptr;
}
