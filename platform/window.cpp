#include "platform/window.h"

#include <algorithm>

#include "platform/backend.h"

TWindow::TWindow(TWindow* parent) : ParentWindow(parent) {
  if (ParentWindow) ParentWindow->Children_.push_back(this);
}

TWindow::~TWindow() {
  if (ParentWindow) {
    auto& siblings = ParentWindow->Children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  for (TWindow* child : Children_) child->ParentWindow = nullptr;
  if (TWindowSystem* system = CurrentWindowSystem(); Created && system) system->DestroyPeer(*this);
}

TFrameWindow* TWindow::Frame() {
  TWindow* w = this;
  while (w->ParentWindow) w = w->ParentWindow;
  return dynamic_cast<TFrameWindow*>(w);
}

void TWindow::Create() {
  if (Created) return;
  WS().CreatePeer(*this);
  Created = true;
  PeerCreated();
  for (TWindow* child : Children_) child->Create();
  SetupWindow();
}

void TWindow::Show(bool show) {
  Visible = show;
  if (Created) WS().ShowWindow(*this, show);
}

TRect TWindow::GetClientRect() const { return Created ? WS().ClientRect(*this) : TRect{}; }
TRect TWindow::GetWindowRect() const { return Created ? WS().WindowRect(*this) : TRect{}; }

void TWindow::Invalidate(bool erase) {
  if (Created) WS().Invalidate(*this, erase);
}

std::unique_ptr<TDC> TWindow::GetDC() { return WS().ClientDC(*this); }

void TWindow::SetHandler(int32_t command, THandler handler) {
  Responses[command] = std::move(handler);
}

bool TWindow::HasHandler(int32_t command) const { return Responses.count(command) != 0; }

bool TWindow::Dispatch(int32_t command) {
  auto it = Responses.find(command);
  if (it == Responses.end()) return false;
  // Copy first: a handler may replace its own table entry.
  THandler handler = it->second;
  handler();
  return true;
}

void TFrameWindow::SetClientWindow(TWindow* client) {
  ClientWindow = client;
  if (client) client->Show(true);
  WS().SetClientWindow(*this, client);
}

void TFrameWindow::SetGeometry(const TRect& outer) {
  Geometry = outer;
  if (IsCreated()) WS().SetFrameGeometry(*this, outer);
}

void TFrameWindow::SetIcon(const std::string& picture) {
  Icon = picture;
  if (IsCreated()) WS().SetIcon(*this, picture);
}

void TFrameWindow::AddToolButton(int32_t command, const std::string& picture,
                                 const std::string& name, const std::string& tip) {
  ToolButtons.push_back({command, picture, name, tip});
  if (!IsCreated()) return;
  WS().AddToolButton(*this, command, picture);
  if (!name.empty()) WS().SetToolButtonText(*this, command, name, tip);
}

void TFrameWindow::AssignMenu(const TMenuResource& menu) {
  Menu = &menu;
  if (IsCreated()) WS().AssignMenu(*this, menu);
}

void TFrameWindow::SetChecked(int32_t command, bool on) {
  if (on)
    Checked.insert(command);
  else
    Checked.erase(command);
}

void TFrameWindow::SetCaption(const std::string& text) {
  CaptionText = text;
  if (IsCreated()) WS().SetCaption(*this, text);
}

void TFrameWindow::SetHintText(const std::string& text) {
  Hint = text;
  if (IsCreated()) WS().SetHintText(*this, text);
}

void TFrameWindow::PeerCreated() {
  WS().SetFrameGeometry(*this, Geometry);
  if (!Icon.empty()) WS().SetIcon(*this, Icon);
  for (const TToolButton& b : ToolButtons) {
    WS().AddToolButton(*this, b.Command, b.Picture);
    if (!b.Name.empty()) WS().SetToolButtonText(*this, b.Command, b.Name, b.Tip);
  }
  if (Menu) WS().AssignMenu(*this, *Menu);
  if (!CaptionText.empty()) WS().SetCaption(*this, CaptionText);
  if (!Hint.empty()) WS().SetHintText(*this, Hint);
}

void TApplication::SetHandler(int32_t command, TWindow::THandler handler) {
  Responses[command] = std::move(handler);
}

bool TApplication::RouteCommand(int32_t command) {
  if (Main) {
    TWindow* w = Main->GetClientWindow();
    if (!w) w = Main;
    for (; w; w = w->Parent()) {
      if (w->RefusesCommand(command)) return false;
      if (w->Dispatch(command)) return true;
    }
  }
  auto it = Responses.find(command);
  if (it == Responses.end()) return false;
  TWindow::THandler handler = it->second;
  handler();
  return true;
}

bool TApplication::CommandEnabled(int32_t command) const {
  if (Main) {
    const TWindow* w = Main->GetClientWindow();
    if (!w) w = Main;
    for (; w; w = w->Parent()) {
      if (w->RefusesCommand(command)) return false;
      if (w->HasHandler(command)) return true;
    }
  }
  return Responses.count(command) != 0;
}

int32_t TApplication::AcceleratorCommand(const TAccelerator& row) const {
  if (row.MenuOnly) {
    const TMenuResource* menu = Main ? Main->CurrentMenu() : nullptr;
    if (!menu || !MenuHas(*menu, row.Command)) return 0;
  }
  return CommandEnabled(row.Command) ? row.Command : 0;
}

bool TApplication::CloseMainWindow(int result) {
  ++CloseCount;
  CloseRefused = Main && !Main->CanClose();
  if (CloseRefused) return false;
  WS().Quit(result);
  return true;
}
