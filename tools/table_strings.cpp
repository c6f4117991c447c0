// tarvik-strings: writes, as a PO template on standard output, every text
// the program shows that lives in a table rather than at a call site: menu
// entries, hints, tool buttons, lesson lines and the lessons' molecule names. po/ merges it with
// what xgettext finds in the code.
#include <cstdint>
#include <iostream>
#include <set>
#include <string>

#include "practice/molecule_lists.h"
#include "resources/tables.h"

namespace {

std::set<std::string> Seen;

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void Entry(const std::string& text, const std::string& comment) {
  if (text.empty() || !Seen.insert(text).second) return;
  std::cout << "#. " << comment << "\nmsgid " << Quoted(text) << "\nmsgstr \"\"\n\n";
}

void MenuEntries(const std::string& menu, const std::vector<TMenuItem>& items) {
  for (const TMenuItem& item : items) {
    Entry(item.Text, "menu " + menu + (item.IsPopup() ? ", popup title" : ""));
    MenuEntries(menu, item.Popup);
  }
}

void Lessons(const char* sequence, const std::vector<TMoleculeSetUp>& list) {
  for (size_t n = 0; n < list.size(); ++n) {
    Entry(list[n].Name, std::string(sequence) + " " + std::to_string(n + 1) +
                            ", the molecule's name, read out by a screen reader");
    for (int32_t line = 0; line < kLessonLines; ++line)
      Entry(list[n].Lesson[line], std::string(sequence) + " " + std::to_string(n + 1) +
                                      ", lesson line " + std::to_string(line + 1) +
                                      " (at most 67 characters)");
  }
}

}  // namespace

int main() {
  std::cout << "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
               "\"Content-Transfer-Encoding: 8bit\\n\"\n\n";
  for (const char* name : {"500", "100", "660", "MENU_2", "650"})
    if (const TMenuResource* menu = FindMenu(name)) MenuEntries(name, menu->Bar);
  for (int32_t command = 1; command <= 0xFFFF; ++command)
    Entry(HintFor(command), "hint of command " + std::to_string(command));
  for (int32_t command = 1; command <= 0xFFFF; ++command)
    Entry(ToolButtonName(command), "tool button " + std::to_string(command) + ", name and tip");
  Lessons("lab", LabMolecules());
  Lessons("organic", OrganicMolecules());
  return 0;
}
