// The menus, the accelerator table and the hint strings, as data.
#pragma once

#include <string>
#include <vector>

#include "resources/commands.h"
#include "resources/menus.h"

// Menu bars "100", "500", "650", "660" and "MENU_2"; nullptr for any other name.
const TMenuResource* FindMenu(const std::string& name);
const TMenuResource& MenuByName(const std::string& name);

// ACCELERATORS_2, in order.
const std::vector<TAccelerator>& Accelerators();

// A command's identifier from its name ("CM_TOOL_C"), or 0.
int32_t CommandByName(const std::string& name);

// A tool button's name for screen readers and its tool tip; empty for
// any other command.
std::string ToolButtonName(int32_t command);

// The hint strings shown in the hint bar: one row for each command of every
// menu and each tool button, and none for any other command.
struct THint {
  int32_t Command;
  const char* Text;
};
const std::vector<THint>& HintTable();

// The hint string of a command; empty when it has none.
std::string HintFor(int32_t command);
