// The application object: splash, the frame with its tool box, the
// accelerator table and Exit.
#pragma once

#include <memory>

#include "platform/window.h"
#include "shell/frame.h"

class TMyApp : public TApplication {
 public:
  explicit TMyApp(const std::string& name = "Tarvik");
  ~TMyApp() override;

  // Builds and shows the main window; the splash picture stands first.
  void InitInstance();
  void InitMainWindow();
  TFrame* Frame() const { return FrameWin.get(); }

  std::string Name;
  // A file named on the command line, opened once the frame is up.
  std::string OpenAtStart;

 private:
  void ShowSplash();
  std::unique_ptr<TFrame> FrameWin;
};
