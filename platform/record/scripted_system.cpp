#include "platform/record/scripted_system.h"

#include <algorithm>
#include <cstdlib>

namespace {

const char* KindName(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Exclamation:
      return "exclamation";
    case TMessageKind::Information:
      return "information";
    case TMessageKind::Question:
      return "question";
  }
  return "exclamation";
}

const char* AnswerName(TAnswer a) {
  switch (a) {
    case TAnswer::Ok:
      return "ok";
    case TAnswer::Yes:
      return "yes";
    case TAnswer::No:
      return "no";
    case TAnswer::Cancel:
      return "cancel";
  }
  return "ok";
}

}  // namespace

TScriptedSystem::TScriptedSystem(std::ostream* out) : Out(out) { SetWindowSystem(this); }

TScriptedSystem::~TScriptedSystem() { SetWindowSystem(nullptr); }

namespace {

// Length of the well-formed UTF-8 sequence at p (no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0 when the byte there starts none.
size_t Utf8Length(const unsigned char* p, size_t left) {
  const unsigned char c = p[0];
  size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (left < n || p[1] < lo || p[1] > hi) return 0;
  for (size_t i = 2; i < n; ++i)
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  return n;
}

void AppendEscape(std::string& q, unsigned char byte) {
  static const char kHex[] = "0123456789abcdef";
  q += "\\u00";
  q += kHex[byte >> 4];
  q += kHex[byte & 15];
}

}  // namespace

std::string TScriptedSystem::Quote(const std::string& text) {
  // Paths and texts may come from a file: whatever bytes they hold, the
  // quoted form is valid UTF-8 and a valid JSON string. Control characters
  // (C0, DEL, C1) and every byte outside a well-formed sequence are
  // written as \u00XX.
  std::string q = "\"";
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  for (size_t i = 0; i < size;) {
    const unsigned char c = p[i];
    const size_t n = Utf8Length(p + i, size - i);
    if (n == 0 || c < 0x20 || c == 0x7F) {
      AppendEscape(q, c);
      ++i;
    } else if (n == 2 && c == 0xC2 && p[i + 1] <= 0x9F) {
      AppendEscape(q, p[i + 1]);  // U+0080..U+009F
      i += 2;
    } else {
      if (c == '"' || c == '\\') q += '\\';
      q.append(text, i, n);
      i += n;
    }
  }
  return q + "\"";
}

void TScriptedSystem::Emit(const std::string& line) {
  if (Out) *Out << line << '\n';
}

void TScriptedSystem::SetPixelRatio(double ratio) { Ratio = ratio > 0 ? ratio : 1; }

void TScriptedSystem::SetClientSize(int32_t width, int32_t height) {
  Client = {0, 0, width, height};
  if (MainFrame) {
    // A resize of the frame: every window hears of it, as from the real one.
    std::vector<TWindow*> all{MainFrame};
    for (TWindow* c : MainFrame->ChildWindows()) all.push_back(c);
    for (TWindow* w : all) w->EvSize();
  }
}

void TScriptedSystem::CreatePeer(TWindow& w) {
  if (!w.Parent()) {
    if (auto* f = dynamic_cast<TFrameWindow*>(&w)) MainFrame = f;
  }
}

void TScriptedSystem::DestroyPeer(TWindow& w) {
  Timers.erase(
      std::remove_if(Timers.begin(), Timers.end(), [&](const auto& t) { return t.first == &w; }),
      Timers.end());
  std::erase_if(TimerDue, [&](const auto& t) { return t.first.first == &w; });
  AccessibleTexts.erase(&w);
  if (Press.Window == &w) Press = {};
  if (Captured == &w) Captured = nullptr;
  if (MainFrame == &w) MainFrame = nullptr;
}

void TScriptedSystem::ShowWindow(TWindow& w, bool show) {
  (void)w;
  (void)show;  // nothing is seen until a picture is asked for
}

TRect TScriptedSystem::ClientRect(const TWindow& w) {
  (void)w;
  // Decorations take no room: the frame's client area is the size a script
  // gives, and every window laid over it fills it.
  return Client;
}

TRect TScriptedSystem::WindowRect(const TWindow& w) {
  if (&w == MainFrame) return FrameRect;
  return {FrameRect.Left, FrameRect.Top, FrameRect.Left + Client.Width(),
          FrameRect.Top + Client.Height()};
}

void TScriptedSystem::Invalidate(TWindow& w, bool erase) {
  (void)w;
  (void)erase;  // paints happen when a picture is asked for
}

void TScriptedSystem::SetFrameGeometry(TFrameWindow& f, const TRect& r) {
  (void)f;
  FrameRect = r;
}

void TScriptedSystem::SetClientWindow(TFrameWindow& f, TWindow* client) {
  (void)f;
  (void)client;
}

void TScriptedSystem::SetCaption(TFrameWindow& f, const std::string& text) {
  (void)f;
  CaptionText = text;
  Emit("caption " + Quote(text));
}

void TScriptedSystem::SetHintText(TFrameWindow& f, const std::string& text) {
  (void)f;
  if (text == HintText) return;
  HintText = text;
  Emit("hint " + Quote(text));
}

void TScriptedSystem::SetIcon(TFrameWindow& f, const std::string& picture) {
  (void)f;
  (void)picture;
}

void TScriptedSystem::AssignMenu(TFrameWindow& f, const TMenuResource& menu) {
  (void)f;
  CurrentMenu = &menu;
  OpenPopup = nullptr;
  Greyed.clear();
  Emit("menu " + menu.Name);
}

void TScriptedSystem::GreyMenuEntry(TFrameWindow& f, int32_t command) {
  (void)f;
  Greyed.insert(command);
  Emit("grey " + std::to_string(command));
}

void TScriptedSystem::AddToolButton(TFrameWindow& f, int32_t command, const std::string& picture) {
  (void)f;
  Buttons.push_back({command, picture});
}

TAnswer TScriptedSystem::MessageBox(TWindow* owner, const std::string& text,
                                    const std::string& caption, TMessageKind kind) {
  (void)owner;
  // A modal box takes the pointer: a press under way ends there.
  Press = {};
  TAnswer answer = TAnswer::Ok;
  bool unanswered = false;
  if (kind == TMessageKind::Question) {
    if (Answers.empty()) {
      answer = TAnswer::Cancel;
      unanswered = true;
    } else {
      answer = Answers.front();
      Answers.pop_front();
    }
  }
  MessageLog.push_back({caption, text, kind, answer});
  Emit("message " + Quote(caption) + " " + Quote(text) + " " + KindName(kind) + " " +
       (kind == TMessageKind::Question ? "yesnocancel" : "ok") + " -> " + AnswerName(answer) +
       (unanswered ? " unanswered" : ""));
  return answer;
}

bool TScriptedSystem::FileDialog(TWindow& owner, bool save, TFileDialogData& data) {
  (void)owner;
  const char* kind = save ? "save" : "open";
  if (Dialogs.empty()) {
    Emit(std::string("dialog ") + kind + " -> cancel unanswered");
    return false;
  }
  auto [ok, path] = Dialogs.front();
  Dialogs.pop_front();
  if (!ok) {
    Emit(std::string("dialog ") + kind + " -> cancel");
    return false;
  }
  data.FileName = path;
  Emit(std::string("dialog ") + kind + " -> " + Quote(path));
  return true;
}

int32_t TScriptedSystem::LoadCursor(const std::string& name) {
  if (!HasPicture(name)) return 0;
  const int32_t h = NextCursor++;
  CursorNames[h] = name;
  return h;
}

int32_t TScriptedSystem::SetCursor(int32_t cursor) {
  const int32_t previous = CurrentCursor;
  CurrentCursor = cursor;
  auto it = CursorNames.find(cursor);
  Emit(it != CursorNames.end() ? "cursor " + it->second : std::string("cursor restore"));
  return previous;
}

void TScriptedSystem::DestroyCursor(int32_t cursor) { CursorNames.erase(cursor); }

void TScriptedSystem::SetCapture(TWindow& w) {
  Captured = &w;
  Emit("capture");
}

void TScriptedSystem::ReleaseCapture() {
  if (!Captured) return;
  Captured = nullptr;
  Emit("release");
}

bool TScriptedSystem::SetTimer(TWindow& w, int32_t id, int32_t milliseconds) {
  for (const auto& t : Timers)
    if (t.first == &w && t.second == id) return true;
  Timers.push_back({&w, id});
  TimerDue[{&w, id}] = {std::max(milliseconds, 1), Millis + std::max(milliseconds, 1)};
  Emit("timer start " + std::to_string(id) + " " + std::to_string(milliseconds));
  return true;
}

void TScriptedSystem::KillTimer(TWindow& w, int32_t id) {
  auto it = std::find(Timers.begin(), Timers.end(), std::pair<TWindow*, int32_t>{&w, id});
  if (it == Timers.end()) return;
  Timers.erase(it);
  TimerDue.erase({&w, id});
  Emit("timer stop " + std::to_string(id));
}

TWindow* TScriptedSystem::ClientUnder(int32_t x, int32_t y) const {
  TWindow* client = MainFrame ? MainFrame->GetClientWindow() : nullptr;
  const bool inside = x >= Client.Left && x < Client.Right && y >= Client.Top && y < Client.Bottom;
  return inside ? client : nullptr;
}

void TScriptedSystem::LeftDown(int32_t x, int32_t y) {
  TWindow* w = ClientUnder(x, y);
  if (!w) return;
  Press = {w, x, y, Millis};
  w->EvLButtonDown(x, y);
}

void TScriptedSystem::Move(int32_t x, int32_t y) {
  if (Press.Window &&
      (std::abs(x - Press.X) > kLongPressSlop || std::abs(y - Press.Y) > kLongPressSlop))
    Press = {};
}

void TScriptedSystem::LeftUp(int32_t x, int32_t y) {
  Press = {};
  TWindow* w = Captured ? Captured : ClientUnder(x, y);
  if (w) w->EvLButtonUp(x, y);
}

void TScriptedSystem::RightDown(int32_t x, int32_t y) {
  if (TWindow* w = ClientUnder(x, y)) w->EvRButtonDown(x, y);
}

void TScriptedSystem::MoveWithButton(int32_t x, int32_t y) {
  Move(x, y);
  TWindow* w = Captured ? Captured : ClientUnder(x, y);
  if (w) w->EvMouseMove(x, y);
}

void TScriptedSystem::DoubleClick(int32_t x, int32_t y) {
  LeftDown(x, y);
  LeftUp(x, y);
  if (TWindow* w = ClientUnder(x, y)) w->EvLButtonDblClk(x, y);
  LeftUp(x, y);
}

void TScriptedSystem::Wheel(int32_t x, int32_t y, int32_t delta) {
  if (TWindow* w = ClientUnder(x, y)) w->EvMouseWheel(x, y, delta);
}

bool TScriptedSystem::ToolBoxKey(TApplication& app, const std::string& key) {
  const int32_t count = static_cast<int32_t>(Buttons.size());
  if (key == "Up" || key == "Left") {
    ToolIndex = (ToolIndex + count - 1) % count;
  } else if (key == "Down" || key == "Right") {
    ToolIndex = (ToolIndex + 1) % count;
  } else if (key == "Space" || key == "Enter") {
    // A button is enabled by a handler on the way, as on the screen.
    const int32_t command = Buttons[ToolIndex].first;
    if (app.CommandEnabled(command)) app.RouteCommand(command);
  } else {
    return false;
  }
  return true;
}

namespace {

// The letter after the '&' of a menu text, lower case; 0 for none.
char Mnemonic(const std::string& text) {
  const size_t amp = text.find('&');
  if (amp == std::string::npos || amp + 1 >= text.size()) return 0;
  const char c = text[amp + 1];
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "Alt+p" or "Alt+P" -> 'p', "S" -> 's', "3" -> '3'; 0 for any other key.
char KeyLetter(const std::string& key, bool alt) {
  const std::string prefix = alt ? "Alt+" : "";
  if (key.size() != prefix.size() + 1 || key.compare(0, prefix.size(), prefix) != 0) return 0;
  const char c = key.back();
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool TScriptedSystem::MenuKey(TApplication& app, const std::string& key) {
  if (OpenPopup) {
    // An open popup takes every key.
    const char letter = KeyLetter(key, false);
    const TMenuItem* popup = OpenPopup;
    if (key == "Escape") OpenPopup = nullptr;
    if (!letter) return true;
    for (const TMenuItem& entry : popup->Popup)
      if (!entry.IsSeparator() && Mnemonic(entry.Text) == letter) {
        OpenPopup = nullptr;
        if (app.CommandEnabled(entry.Id)) app.RouteCommand(entry.Id);
        break;
      }
    return true;
  }
  const char letter = KeyLetter(key, true);
  if (!letter || !CurrentMenu) return false;
  for (const TMenuItem& item : CurrentMenu->Bar)
    if (Mnemonic(item.Text) == letter) {
      if (item.IsPopup())
        OpenPopup = &item;
      else
        app.RouteCommand(item.Id);
      return true;
    }
  return false;
}

bool TScriptedSystem::Key(const std::string& key) {
  TApplication* app = MainFrame ? MainFrame->Application() : nullptr;
  if (!app) return false;
  if (OpenPopup) return MenuKey(*app, key);
  if (key == "Tab" || key == "Shift+Tab") {
    // Two stops only: the tool box and the client window.
    if (!Buttons.empty()) ToolBoxFocus = !ToolBoxFocus;
    return true;
  }
  if (ToolBoxFocus && ToolBoxKey(*app, key)) return true;
  for (const TAccelerator& a : AcceleratorTable)
    if (a.Key == key) {
      if (const int32_t command = app->AcceleratorCommand(a)) {
        app->RouteCommand(command);
        return true;
      }
    }
  if (MenuKey(*app, key)) return true;
  TWindow* client = MainFrame->GetClientWindow();
  return !ToolBoxFocus && client && client->EvKeyDown(key);
}

void TScriptedSystem::Wait(int32_t milliseconds) {
  const int64_t end = Millis + std::max(milliseconds, 0);
  for (;;) {
    // The next event due: a running timer's message or the long press.
    int64_t next = end + 1;
    std::pair<TWindow*, int32_t> timer{nullptr, 0};
    for (const auto& t : Timers) {
      const int64_t due = TimerDue[t].second;
      if (due < next) next = due, timer = t;
    }
    const bool press =
        Press.Window && Press.Since + kLongPressMs <= end && Press.Since + kLongPressMs < next;
    if (press) next = Press.Since + kLongPressMs;
    if (next > end) break;
    FakeSeconds += next / 1000 - Millis / 1000;
    Millis = next;
    if (press) {
      const TPress held = Press;
      Press = {};
      held.Window->EvLongPress(held.X, held.Y);
    } else {
      TimerDue[timer].second += TimerDue[timer].first;
      timer.first->EvTimer(timer.second);
    }
  }
  FakeSeconds += end / 1000 - Millis / 1000;
  Millis = end;
}

void TScriptedSystem::SetToolButtonText(TFrameWindow& f, int32_t command, const std::string& name,
                                        const std::string& tip) {
  (void)f;
  ButtonTexts[command] = {name, tip};
}

std::pair<std::string, std::string> TScriptedSystem::ToolButtonText(int32_t command) const {
  auto it = ButtonTexts.find(command);
  return it == ButtonTexts.end() ? std::pair<std::string, std::string>{} : it->second;
}

void TScriptedSystem::SetAccessibleText(TWindow& w, const std::string& name,
                                        const std::string& description) {
  AccessibleTexts[&w] = {name, description};
}

std::string TScriptedSystem::AccessibleName(const TWindow& w) const {
  // Read as after the paint that would follow the last change; renewing
  // changes what the window tells, not the window.
  const_cast<TWindow&>(w).RenewAccessibleText();
  auto it = AccessibleTexts.find(&w);
  return it == AccessibleTexts.end() ? std::string() : it->second.first;
}

std::string TScriptedSystem::AccessibleDescription(const TWindow& w) const {
  const_cast<TWindow&>(w).RenewAccessibleText();
  auto it = AccessibleTexts.find(&w);
  return it == AccessibleTexts.end() ? std::string() : it->second.second;
}

void TScriptedSystem::TickTimers() {
  // A handler may stop timers; tick those still running, in order.
  const auto running = Timers;
  for (const auto& t : running)
    if (std::find(Timers.begin(), Timers.end(), t) != Timers.end()) t.first->EvTimer(t.second);
}

bool TScriptedSystem::SetClipboardBitmap(TWindow& owner, std::unique_ptr<TBitmap> picture) {
  (void)owner;
  if (!picture) return false;
  Emit("clipboard " + std::to_string(picture->Width()) + " " + std::to_string(picture->Height()));
  Forms.clear();
  ClipboardPicture = std::move(picture);
  return true;
}

void TScriptedSystem::AddClipboardForm(TWindow& owner, const std::string& mime,
                                       const std::string& data) {
  (void)owner;
  Forms[mime] = data;
}

std::unique_ptr<TExportDC> TScriptedSystem::PrintDialog(TWindow& owner, const TRect& area,
                                                        const std::string& title) {
  (void)owner;
  if (Dialogs.empty()) {
    Emit("print -> cancel unanswered");
    return nullptr;
  }
  auto [ok, path] = Dialogs.front();
  Dialogs.pop_front();
  if (!ok) {
    Emit("print -> cancel");
    return nullptr;
  }
  Emit("print -> " + Quote(path));
  return MakePrintPage(area, title, path);
}

void TScriptedSystem::Help(TWindow& owner, const std::string& file, THelpRequest request) {
  (void)owner;
  Emit(std::string("help ") + (request == THelpRequest::Index ? "index " : "quit ") + Quote(file));
}

void TScriptedSystem::ShowSplash(const std::string& picture) { (void)picture; }

void TScriptedSystem::Sleep(int32_t milliseconds) { FakeSeconds += (milliseconds + 999) / 1000; }

void TScriptedSystem::SetAccelerators(const std::vector<TAccelerator>& table) {
  AcceleratorTable = table;
}

int TScriptedSystem::Run(TApplication& app) {
  (void)app;
  return QuitResult;
}

void TScriptedSystem::Quit(int result) {
  HasQuit = true;
  QuitResult = result;
}
