// The program under random use: the whole program on the headless backend,
// as tarvik-replay runs it, with every message box and file dialog logged,
// started again whenever it closes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_system.h"
#include "shell/app.h"
#include "tests/reliability/random_use.h"

// Keeps, in order, every message box with its owner and every file dialog
// with its outcome, for the checks after each event.
class TRecordingSystem : public THeadlessSystem {
 public:
  TRecordingSystem() : THeadlessSystem(nullptr) {}
  struct TEntry {
    bool Dialog = false;
    bool Save = false;  // dialog: the save dialog
    bool Ok = false;    // dialog: ended with OK
    std::string Path;   // dialog: the chosen path
    const TWindow* Owner = nullptr;
    std::string Caption, Text;
    TMessageKind Kind = TMessageKind::Information;
    TAnswer Answer = TAnswer::Ok;
  };
  std::vector<TEntry> Log;

  TAnswer MessageBox(TWindow* owner, const std::string& text, const std::string& caption,
                     TMessageKind kind) override;
  bool FileDialog(TWindow& owner, bool save, TFileDialogData& data) override;
};

class TProgram {
 public:
  explicit TProgram(std::string folder) : Folder(std::move(folder)) { Start(); }
  ~TProgram() { Stop(); }

  void Start();
  TFrame& Frame() const { return *App->Frame(); }
  // 0 the builder, 1 the lab, 2 the organic sequence.
  TBondWindow* Window(int32_t i) const;
  std::string Path(const std::string& name) const { return Folder + "/" + name; }

  // False for a command the user cannot give now (not a tool button, nor
  // an enabled entry of the menu bar); it is not given.
  bool Apply(const TEvent& e);
  bool Reachable(int32_t command) const;

  std::string Folder;
  std::unique_ptr<TRecordingSystem> System;
  std::unique_ptr<TMyApp> App;

 private:
  void Stop() {
    App.reset();  // the windows need the window system while they go
    System.reset();
  }
};

// The command of an accelerator key under the menu bar; 0 for none.
int32_t AcceleratorCommand(const TMenuResource* menu, const std::string& key);

// Makes the scratch folder's fixed residents: a file that is no molecule
// file, one cut short and a folder with a molecule file's name.
void FurnishFolder(const std::string& folder);
