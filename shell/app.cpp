#include "shell/app.h"

#include "platform/backend.h"
#include "resources/commands.h"
#include "resources/tables.h"
#include "resources/toolbox.h"
#include "resources/translate.h"

namespace {

constexpr int64_t kSplashSeconds = 3;

}  // namespace

TMyApp::TMyApp(const std::string& name) : Name(name) {
  SetHandler(CM_EXIT, [this] { CloseMainWindow(0); });
}

TMyApp::~TMyApp() = default;

void TMyApp::ShowSplash() {
  WS().ShowSplash("BITMAP_1");
  // Sleeps in short steps until three whole seconds have gone by.
  const int64_t start = WS().NowSeconds();
  while (WS().NowSeconds() - start < kSplashSeconds) WS().Sleep(100);
}

void TMyApp::InitMainWindow() {
  ShowSplash();
  FrameWin = std::make_unique<TFrame>(this, Name);
  for (const TTool& tool : ToolBox())
    FrameWin->AddToolButton(tool.Command, tool.Picture, Tr(tool.Name), Tr(tool.Name));
  SetMainWindow(FrameWin.get());
  WS().HideSplash();
  FrameWin->SetIcon("ATOMBOMB");
}

void TMyApp::InitInstance() {
  InitMainWindow();
  FrameWin->Create();
  FrameWin->Show(true);
  WS().SetAccelerators(Accelerators());
  if (!OpenAtStart.empty()) FrameWin->OpenFile(OpenAtStart);
}
