#include "platform/window_system.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
TWindowSystem* gSystem = nullptr;
}

namespace {
double Luminance(TColor c) {
  auto channel = [](uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.R) + 0.7152 * channel(c.G) + 0.0722 * channel(c.B);
}
}  // namespace

double ContrastRatio(TColor a, TColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TColor SphereOutline(TColor colour) {
  // Never lighter than 60 % of the colour, so a dark ball still shows its edge.
  const TColor white{255, 255, 255};
  for (double f = 0.6; f > 0.0; f -= 0.05) {
    const TColor c{static_cast<uint8_t>(colour.R * f), static_cast<uint8_t>(colour.G * f),
                   static_cast<uint8_t>(colour.B * f)};
    if (ContrastRatio(c, white) >= 4.5) return c;
  }
  return {};
}

TRect UnionRect(const TRect& a, const TRect& b) {
  if (a.Width() <= 0 || a.Height() <= 0) return b;
  if (b.Width() <= 0 || b.Height() <= 0) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

TWindowSystem& WS() {
  if (!gSystem) {
    std::fputs("tarvik: no window system\n", stderr);
    std::abort();
  }
  return *gSystem;
}

void SetWindowSystem(TWindowSystem* system) { gSystem = system; }

TWindow::TWindow(TWindow* parent) : ParentWindow(parent) {
  if (ParentWindow) ParentWindow->Children_.push_back(this);
}

TWindow::~TWindow() {
  if (ParentWindow) {
    auto& siblings = ParentWindow->Children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  for (TWindow* child : Children_) child->ParentWindow = nullptr;
  if (Created && gSystem) gSystem->DestroyPeer(*this);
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

namespace {
bool ItemsHave(const std::vector<TMenuItem>& items, int32_t command) {
  for (const TMenuItem& item : items)
    if (item.Id == command || ItemsHave(item.Popup, command)) return true;
  return false;
}
}  // namespace

bool MenuHas(const TMenuResource& menu, int32_t command) { return ItemsHave(menu.Bar, command); }

bool TApplication::CloseMainWindow(int result) {
  ++CloseCount;
  CloseRefused = Main && !Main->CanClose();
  if (CloseRefused) return false;
  WS().Quit(result);
  return true;
}

TSpokenMenuText SpokenMenuText(const std::string& text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;  // "&&" stands for "&"
    plain += text[i];
  }
  auto trim = [](std::string s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
  };
  plain = trim(plain);
  // A key written at the end, after blanks or "...": F1 to F12, End, Home,
  // Alt-X or Ctrl-X; End and Home also as the German, French and Spanish
  // keyboards name them.
  const size_t cut = plain.find_last_of(". ");
  if (cut == std::string::npos || cut + 1 >= plain.size()) return {plain, ""};
  std::string key = plain.substr(cut + 1);
  static const std::pair<const char*, const char*> kLocalNames[] = {
      {"Ende", "End"}, {"Fin", "End"}, {"Pos1", "Home"}, {"Inicio", "Home"}, {"Origine", "Home"}};
  for (const auto& [local, name] : kLocalNames)
    if (key == local) key = name;
  const bool function =
      key.size() >= 2 && key.size() <= 3 && key[0] == 'F' &&
      std::all_of(key.begin() + 1, key.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
      std::stoi(key.substr(1)) >= 1 && std::stoi(key.substr(1)) <= 12;
  const bool modified = key.size() == 5 && (key.rfind("Alt-", 0) == 0) &&
                        std::isalnum(static_cast<unsigned char>(key[4]));
  const bool ctrl = key.size() == 6 && (key.rfind("Ctrl-", 0) == 0) &&
                    std::isalnum(static_cast<unsigned char>(key[5]));
  if (!function && !modified && !ctrl && key != "End" && key != "Home") return {plain, ""};
  if (modified || ctrl) key[key.size() - 2] = '+';
  return {trim(plain.substr(0, cut + 1)), key};
}
