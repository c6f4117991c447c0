#include "shell/app.h"

#include "platform/backend.h"
#include "resources/commands.h"
#include "resources/tables.h"

namespace {

// The tool box, top to bottom: command and picture of each button.
const std::vector<std::pair<int32_t, std::string>> kToolBox = {
    {CM_TOOL_C, "599"},           {CM_TOOL_H, "598"},           {CM_TOOL_O, "602"},
    {CM_TOOL_N, "603"},           {CM_TOOL_S, "604"},           {CM_TOOL_CL, "605"},
    {CM_TOOL_P, "606"},           {CM_TOOL_BR, "607"},          {CM_TOOL_F, "608"},
    {CM_TOOL_BENZENE, "609"},     {CM_TOOL_CYCLOHEXANE, "610"}, {CM_TOOL_CYCLOPENTANE, "611"},
    {CM_TOOL_CYCLOBUTANE, "612"},
};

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
  ToolBox = &kToolBox;
  for (const auto& [command, picture] : kToolBox)
    FrameWin->AddToolButton(command, picture, ToolButtonName(command), ToolButtonName(command));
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
