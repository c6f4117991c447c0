// The tool box: one row per tool button, top to bottom. The element buttons
// come from the element table (model/elements.h), one for each row in code
// order; the four ring templates follow. A row gives the command the button
// sends, its picture, its name for screen readers and its tool tip, and its
// hint; the frame finds what a command does by its row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The ring a ring button starts the molecule with.
enum class TToolRing : int32_t { None, Benzene, Cyclohexane, Cyclopentane, Cyclobutane };

struct TTool {
  int32_t Command;
  std::string CommandName;  // "CM_TOOL_C", as scenarios name it
  const char* Picture;
  const char* Name;  // English; "Carbon", "Benzene ring"
  const char* Hint;  // English; shown in the hint bar
  int32_t Element;   // the element an element button adds; -1 for a ring
  TToolRing Ring;    // the ring a ring button starts; None for an element
};

// Every tool button, top to bottom.
const std::vector<TTool>& ToolBox();

// The row of the button that sends the command; nullptr for any other
// command.
const TTool* ToolFor(int32_t command);
