// The main frame: tool box, hint bar, the four windows that take turns as
// its client, the menus of each mode and every command that concerns more
// than one window.
#pragma once

#include <memory>

#include "builder/bond_window.h"
#include "platform/window_system.h"
#include "practice/practice_window.h"
#include "shape/shape_window.h"

extern const char* const kStandingHint;
extern const char* const kShapeHint;

class TFrame : public TFrameWindow {
 public:
  TFrame(TApplication* app, const std::string& title);
  ~TFrame() override;

  int32_t HelpIndexOpen = 0;
  int32_t HelpUsingOpen = 0;
  int32_t OrganicMode = 0;
  int32_t PracticeMode = 0;
  int32_t ShapeMode = 0;
  TShapeWindow* ShapeWin = nullptr;
  TBondWindow* BondWin = nullptr;
  TOrganicWindow* OrganicWin = nullptr;
  TPracticeWindow* PracticeWin = nullptr;

  // The window of the current mode, whose atoms the 3-D view is built from.
  TBondWindow* ModeWindow() const;

  void SetupWindow() override;
  bool CanClose() override;
  void EvSize() override;
  void MenuSelect(int32_t command) override;
  void MenuClosed() override;

 private:
  void ToolCommand(int32_t command);
  void StartPractice(bool organic);
  void QuitPractice();
  void View3D();
  void Return();
  void Resize(bool larger);
  void FileNew();
  bool BuilderMode() const { return !PracticeMode && !OrganicMode && !ShapeMode; }
  void AssignMenuNamed(const char* name);

  std::unique_ptr<TBondWindow> Builder;
  std::unique_ptr<TShapeWindow> Shape;
  std::unique_ptr<TPracticeWindow> Lab;
  std::unique_ptr<TOrganicWindow> Organic;
};
