// The main frame: tool box, hint bar, the four windows that take turns as
// its client, the menus of each mode and every command that concerns more
// than one window.
#pragma once

#include <memory>

#include "builder/bond_window.h"
#include "platform/window.h"
#include "practice/practice_window.h"
#include "shape/shape_window.h"

extern const char* const kStandingHint;
extern const char* const kShapeHint;

class TFrame : public TFrameWindow {
 public:
  TFrame(TApplication* app, const std::string& title);
  ~TFrame() override;

  // What the frame shows: the builder or one of the two sequences, each
  // either itself or its molecule in the 3-D view.
  enum class TMode { Builder, Lab, Organic, BuilderIn3D, LabIn3D, OrganicIn3D };

  int32_t HelpIndexOpen = 0;
  int32_t HelpUsingOpen = 0;

  TMode Mode() const { return CurrentMode; }
  bool PracticeMode() const { return CurrentMode == TMode::Lab || CurrentMode == TMode::LabIn3D; }
  bool OrganicMode() const {
    return CurrentMode == TMode::Organic || CurrentMode == TMode::OrganicIn3D;
  }
  bool ShapeMode() const {
    return CurrentMode == TMode::BuilderIn3D || CurrentMode == TMode::LabIn3D ||
           CurrentMode == TMode::OrganicIn3D;
  }

  TBondWindow* BondWin() const { return Builder.get(); }
  TShapeWindow* ShapeWin() const { return Shape.get(); }
  TPracticeWindow* PracticeWin() const { return Lab.get(); }
  TPracticeWindow* OrganicWin() const { return Organic.get(); }

  // The window of the current mode, whose atoms the 3-D view is built from.
  TBondWindow* ModeWindow() const;

  void SetupWindow() override;
  bool CanClose() override;
  void EvSize() override;
  void MenuSelect(int32_t command) override;
  void MenuClosed() override;
  // The tool buttons are grey while the 3-D model shows: they add to the
  // board, which is not on screen.
  bool RefusesCommand(int32_t command) const override;
  void EvDropFile(const std::string& path) override;
  // Opens a file as Molecule|Open would, without the dialog.
  void OpenFile(const std::string& path);

 private:
  void ToolCommand(int32_t command);
  void StartPractice(bool organic);
  void QuitPractice();
  void View3D();
  // Tells a screen reader the shape of the model on screen and its angles.
  void AnnounceShape();
  void Return();
  void Resize(bool larger);
  void FileNew();
  void ShowBuilderMenu();
  bool BuilderMode() const { return CurrentMode == TMode::Builder; }
  void AssignMenuNamed(const char* name);
  // The hint bar's standing text for the board or the 3-D view, in the
  // words of a mouse or of a finger.
  std::string ModeHint() const;

  TMode CurrentMode = TMode::Builder;
  std::unique_ptr<TBondWindow> Builder;
  std::unique_ptr<TShapeWindow> Shape;
  std::unique_ptr<TPracticeWindow> Lab;
  std::unique_ptr<TPracticeWindow> Organic;
};
