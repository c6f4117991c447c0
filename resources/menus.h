// Menu bars and the accelerator table, as the program describes them and
// every backend shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TMenuItem {
  int32_t Id = 0;                // command; 0 for a popup title or a separator
  std::string Text;              // with its '&' mnemonic; empty for a separator
  std::vector<TMenuItem> Popup;  // entries of a popup; empty for a command
  bool Checkable = false;        // shows a check mark while the frame says it is on
  bool Radio = false;            // checkable, one of its popup's choices: shown as a radio entry
  std::string Shortcut;          // shown in the entry's shortcut column: "Ctrl+N"; may be empty
  bool IsSeparator() const { return Id == 0 && Text.empty() && Popup.empty(); }
  bool IsPopup() const { return !Popup.empty(); }
};

struct TMenuResource {
  std::string Name;  // "100", "500", "650", "660", "MENU_2"
  std::vector<TMenuItem> Bar;
};

// One row of the accelerator table: a key name as tarvik-replay writes it
// ("Home", "Alt+x", "Shift+Left") and the command it sends.
struct TAccelerator {
  std::string Key;
  int32_t Command = 0;
  // Sent only while the current menu bar offers the command, so a shortcut
  // does nothing where its menu entry is not to be had.
  bool MenuOnly = false;
};

// True when the menu bar holds the command, in a popup or on the bar.
bool MenuHas(const TMenuResource& menu, int32_t command);

// A menu entry's text as a screen reader should hear it: Name without the
// '&' marks, the blanks around it and a key the text writes into it, Key
// that key as the accelerator table names it. "&Open ...  F3" gives "Open
// ..." and "F3", "E&xit...Alt-X" "Exit..." and "Alt+X", "&3-D Model...End"
// "3-D Model..." and "End" (and "&3-D-Modell...Ende" "3-D-Modell..." and
// "End"), " &Start Lab" "Start Lab" and no key.
struct TSpokenMenuText {
  std::string Name;
  std::string Key;
};
TSpokenMenuText SpokenMenuText(const std::string& text);
