/*
 * Drives one running program with the events of random use and records what it says. Start builds
 * a new headless system and then the program on it; Apply turns an event into calls on the system,
 * the application or the frame, and message boxes and dialogs opened meanwhile land in the
 * system's Log. Answers and dialog paths are only queued, so their events must come before the
 * command that asks for them. Start leaves the scratch folder alone, so files saved before a
 * restart can be opened after it.
 */
#include "tests/reliability/random_use_harness.h"

#include <cstring>
#include <filesystem>

#include "files/molecule_format.h"
#include "resources/tables.h"
#include "tests/files/temp_folder.h"

TAnswer TRecordingSystem::MessageBox(TWindow* owner, const std::string& text,
                                     const std::string& caption, TMessageKind kind) {
  const TAnswer a = THeadlessSystem::MessageBox(owner, text, caption, kind);
  Log.push_back({.Dialog = false,
                 .Save = false,
                 .Ok = false,
                 .Path = {},
                 .Owner = owner,
                 .Caption = caption,
                 .Text = text,
                 .Kind = kind,
                 .Answer = a});
  ClearMessages();  // the log above is all the checks need
  return a;
}

bool TRecordingSystem::FileDialog(TWindow& owner, bool save, TFileDialogData& data) {
  // The base call comes first because it settles the outcome and the file name; after Cancel the
  // logged path is empty, whatever data holds.
  const bool ok = THeadlessSystem::FileDialog(owner, save, data);
  Log.push_back({.Dialog = true,
                 .Save = save,
                 .Ok = ok,
                 .Path = ok ? data.FileName : "",
                 .Owner = &owner,
                 .Caption = {},
                 .Text = {},
                 .Kind = TMessageKind::Information,
                 .Answer = TAnswer::Ok});
  return ok;
}

void TProgram::Start() {
  // The old program and its Log go first, so window pointers, frame references and log positions
  // taken before a restart must not be used after it.
  Stop();
  System = std::make_unique<TRecordingSystem>();
  App = std::make_unique<TMyApp>("Tarvik");
  App->InitInstance();
}

TBondWindow* TProgram::Window(int32_t i) const {
  TFrame& f = Frame();
  return i == 0 ? f.BondWin() : i == 1 ? f.PracticeWin() : f.OrganicWin();
}

// The first accelerator with this key decides: if it is menu-only and the menu is null or lacks
// its command, the result is 0 and later entries are not tried.
int32_t AcceleratorCommand(const TMenuResource* menu, const std::string& key) {
  // A shortcut whose entry the current menu does not offer sends nothing.
  for (const TAccelerator& a : Accelerators())
    if (a.Key == key) return a.MenuOnly && !(menu && MenuHas(*menu, a.Command)) ? 0 : a.Command;
  return 0;
}

bool TProgram::Reachable(int32_t command) const {
  // Tool buttons, both ends of the range included, pass without asking CommandEnabled; any other
  // command must stand in the current menu and be enabled.
  if (command >= CM_TOOL_C && command <= CM_TOOL_CYCLOBUTANE) return true;
  if (const TMenuResource* menu = System->Menu())
    for (const TMenuItem& item : menu->Bar) {
      if (item.Id == command) return App->CommandEnabled(command);
      for (const TMenuItem& entry : item.Popup)
        if (entry.Id == command) return App->CommandEnabled(command);
    }
  return false;
}

// The same meaning as the lines of a tarvik-replay script; the hand's
// gestures go through the headless backend as the replay's do.
bool TProgram::Apply(const TEvent& e) {
  TFrame& frame = Frame();
  TWindow* client = frame.GetClientWindow();
  switch (e.Kind) {
    case TEventKind::Command:
      // The one event that can be refused; returning before RouteCommand leaves the program
      // untouched, so a list means the same without it.
      if (!Reachable(e.A)) return false;
      App->RouteCommand(e.A);
      break;
    case TEventKind::Key:
      System->Key(e.Text);
      break;
    case TEventKind::LDown:
      System->LeftDown(e.A, e.B);
      break;
    case TEventKind::LUp:
      System->LeftUp(e.A, e.B);
      break;
    case TEventKind::Drag:
      System->LeftDown(e.A, e.B);
      System->LeftUp(e.C, e.D);
      break;
    case TEventKind::RDown:
      System->RightDown(e.A, e.B);
      break;
    case TEventKind::Answer:
      System->QueueAnswer(e.A == 0 ? TAnswer::Yes : e.A == 1 ? TAnswer::No : TAnswer::Cancel);
      break;
    case TEventKind::Dialog:
      // Text "junk.bnd" queues OK with that name inside Folder; empty text queues Cancel.
      System->QueueDialog(!e.Text.empty(), Path(e.Text));
      break;
    case TEventKind::Client:
      System->SetClientSize(e.A, e.B);
      break;
    case TEventKind::Tick:
      for (int32_t n = 0; n < e.A; ++n) System->TickTimers();
      break;
    case TEventKind::Paint:
      if (client) System->PaintWindow(*client);
      break;
    case TEventKind::Hover:
      if (e.A)
        frame.MenuSelect(e.A);
      else
        frame.MenuClosed();
      break;
    case TEventKind::Popup:
      if (const TMenuResource* menu = System->Menu())
        for (const TMenuItem& item : menu->Bar)
          if (item.IsPopup() && item.Text == e.Text) {
            // Cleared first so that entries greyed for an earlier popup do not linger; the loop
            // then asks about each command for the effect of asking, and drops the result.
            System->ClearGreyed();
            for (const TMenuItem& entry : item.Popup)
              if (!entry.IsSeparator()) App->CommandEnabled(entry.Id);
          }
      break;
    case TEventKind::Close:
      App->CloseMainWindow(0);
      break;
  }
  return true;
}

void FurnishFolder(const std::string& folder) {
  WriteBytes(folder + "/junk.bnd",
             std::vector<uint8_t>{'T', 'a', 'r', 'v', 'i', 'k', '9', '4', 0, 0, 1, 2, 3});
  std::vector<uint8_t> cut(kEmptyFileSize, 0);
  // Nine bytes: the eight letters and the closing zero.
  std::memcpy(cut.data(), "Tarvik95", 9);
  cut[22] = 1;  // one atom announced, none there
  WriteBytes(folder + "/short.bnd", cut);
  std::filesystem::create_directory(folder + "/folder.bnd");
}
