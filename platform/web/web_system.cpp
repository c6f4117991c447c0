#include "platform/web/web_system.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "platform/record/scripted_system.h"
#include "platform/svg_dc.h"
#include "platform/web/canvas_dc.h"
#include "resources/commands.h"
#include "resources/translate.h"

// What the page does for the program (page.js, Module.tv).
EM_JS(int, tv_window_new, (int id), { return Module.tv.windowNew(id); });
EM_JS(void, tv_window_free, (int id), { Module.tv.windowFree(id); });
EM_JS(void, tv_window_show, (int id, int show), { Module.tv.windowShow(id, show); });
EM_JS(void, tv_set_client, (int id), { Module.tv.setClient(id); });
EM_JS(int, tv_area_width, (), { return Module.tv.areaWidth(); });
EM_JS(int, tv_area_height, (), { return Module.tv.areaHeight(); });
EM_JS(int, tv_frame_height, (), { return Module.tv.frameHeight(); });
EM_JS(int, tv_screen_width, (), { return window.innerWidth; });
EM_JS(int, tv_screen_height, (), { return window.innerHeight; });
EM_JS(double, tv_scale, (), { return Module.tv.scale; });
EM_JS(void, tv_invalidate, (), { Module.tv.invalidate(); });
EM_JS(void, tv_set_caption, (const char* t), { Module.tv.setCaption(UTF8ToString(t)); });
EM_JS(void, tv_set_hint, (const char* t), { Module.tv.setHint(UTF8ToString(t)); });
// A coarse pointer is a finger: a phone's or a tablet's screen.
EM_JS(int, tv_touch_screen, (), {
  return typeof matchMedia == 'function' && matchMedia('(pointer: coarse)').matches ? 1 : 0;
});
EM_JS(void, tv_set_icon, (int picture), { Module.tv.setIcon(picture); });
EM_JS(void, tv_set_menu, (const char* json),
      { Module.tv.setMenu(JSON.parse(UTF8ToString(json))); });
// The page's lang attribute, so that a screen reader reads it in its language.
EM_JS(void, tv_set_language, (const char* code),
      { document.documentElement.lang = UTF8ToString(code); });
EM_JS(void, tv_grey, (int command), { Module.tv.grey(command); });
EM_JS(void, tv_accessible, (int id, const char* name, const char* description),
      { Module.tv.accessible(id, UTF8ToString(name), UTF8ToString(description)); });
EM_JS(void, tv_add_tool, (int command, int picture, const char* name),
      { Module.tv.addTool(command, picture, UTF8ToString(name)); });
EM_JS(void, tv_tool_text, (int command, const char* name, const char* tip),
      { Module.tv.toolText(command, UTF8ToString(name), UTF8ToString(tip)); });
// The part of the client window the next box leaves in sight.
EM_JS(void, tv_box_clear_of, (int left, int top, int right, int bottom), {
  Module.tv.boxClear = {left, top, right, bottom};
});
EM_ASYNC_JS(int, tv_message_box, (const char* text, const char* caption, int kind), {
  return await Module.tv.messageBox(UTF8ToString(text), UTF8ToString(caption), kind);
});
// An open dialog copies at most limit bytes of the chosen file (0: all).
EM_ASYNC_JS(char*, tv_file_dialog, (int save, const char* filter, const char* name, double limit), {
  const path = await Module.tv.fileDialog(save, UTF8ToString(filter), UTF8ToString(name), limit);
  if (!path) return 0;
  const n = lengthBytesUTF8(path) + 1;
  const p = _malloc(n);
  stringToUTF8(path, p, n);
  return p;
});
// Whether the last dialog's chosen file could not be read.
EM_JS(int, tv_file_unreadable, (), { return Module.tv.unreadable ? 1 : 0; });
EM_JS(int, tv_cursor_new, (int picture, int hx, int hy),
      { return Module.tv.cursorNew(picture, hx, hy); });
EM_JS(void, tv_cursor_set, (int cursor), { Module.tv.cursorSet(cursor); });
EM_JS(void, tv_capture, (int on), { Module.tv.capture(on); });
EM_JS(void, tv_timer_start, (int window, int id, int ms),
      { Module.tv.timerStart(window, id, ms); });
EM_JS(void, tv_timer_stop, (int window, int id), { Module.tv.timerStop(window, id); });
EM_JS(int, tv_clipboard, (int canvas), { return Module.tv.clipboard(canvas); });
EM_JS(void, tv_help, (const char* page), { Module.tv.help(UTF8ToString(page)); });
EM_JS(void, tv_splash, (int picture), { Module.tv.splash(picture); });
EM_JS(void, tv_accelerators, (const char* json),
      { Module.tv.setAccelerators(JSON.parse(UTF8ToString(json))); });
EM_JS(void, tv_run, (), { Module.tv.run(); });
EM_JS(void, tv_quit, (int result), { Module.tv.quit(result); });

namespace {

// Windows' shortest timer period, as on the desktop.
constexpr int32_t kShortestTimer = 10;

std::string Json(const std::string& s) { return TScriptedSystem::Quote(s); }

// What needs the chemistry engine, which the page does not have (RDKit is
// not built for the browser): these entries and their keys are left out.
// Export stays, for the pictures; a print puts the formula under them.
bool NeedsEngine(int32_t command) { return command == CM_PRINT || command == CM_REALGEOMETRY; }

bool IsSeparator(const TMenuItem& e) { return !e.Id && e.Text.empty() && e.Popup.empty(); }

// An entry's keys as ARIA writes them ("F3 Control+O"): the key its text
// writes, then its shortcut.
std::string AriaKeys(const TMenuItem& e, const std::string& written) {
  std::string keys;
  for (std::string key : {written, e.Shortcut}) {
    if (key.empty()) continue;
    if (key.rfind("Ctrl+", 0) == 0) key = "Control+" + key.substr(5);
    keys += (keys.empty() ? "" : " ") + key;
  }
  return keys;
}

std::string MenuJson(const std::vector<TMenuItem>& items) {
  std::vector<const TMenuItem*> shown;
  for (const TMenuItem& e : items) {
    if (NeedsEngine(e.Id)) continue;
    // No separator left at the top or twice where an entry went.
    if (IsSeparator(e) && (shown.empty() || IsSeparator(*shown.back()))) continue;
    shown.push_back(&e);
  }
  if (!shown.empty() && IsSeparator(*shown.back())) shown.pop_back();
  std::string s = "[";
  for (size_t i = 0; i < shown.size(); ++i) {
    const TMenuItem& e = *shown[i];
    s += (i ? "," : "");
    // A screen reader hears the entry's words; its keys are told apart.
    const TSpokenMenuText spoken = SpokenMenuText(e.Text);
    s += "{\"id\":" + std::to_string(e.Id) + ",\"text\":" + Json(e.Text) +
         ",\"name\":" + Json(spoken.Name) + ",\"keys\":" + Json(AriaKeys(e, spoken.Key)) +
         ",\"checkable\":" + (e.Checkable ? "true" : "false") +
         ",\"radio\":" + (e.Radio ? "true" : "false") + ",\"popup\":" + MenuJson(e.Popup) + "}";
  }
  return s + "]";
}

// "tarvik.hlp" is our help, "winhelp.hlp" the page on using help.
std::string HelpPage(const std::string& file) {
  std::string name;
  for (char c : file) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  // The pages in the program's language, where there are some (de/, fr/, es/).
  return (Language() == "en" ? "" : Language() + "/") + name + ".html";
}

}  // namespace

TWebSystem::TWebSystem() {
  Area = {0, 0, std::max(tv_area_width(), 1), std::max(tv_area_height(), 1)};
  SetWindowSystem(this);
  // The browser's first language, which Emscripten hands over as LANG, as
  // the desktop speaks the language its session asks for.
  SetLanguage(SystemLanguage());
  tv_set_language(Language().c_str());
}

TWebSystem::~TWebSystem() { SetWindowSystem(nullptr); }

TWebSystem::TPeer* TWebSystem::PeerOf(const TWindow& w) {
  auto it = Peers.find(&w);
  return it == Peers.end() ? nullptr : &it->second;
}

TWindow* TWebSystem::WindowById(int32_t id) const {
  for (const auto& [w, p] : Peers)
    if (p.Id == id) return const_cast<TWindow*>(w);
  return nullptr;
}

TWindow* TWebSystem::Client() const { return MainFrame ? MainFrame->GetClientWindow() : nullptr; }

// ---------------------------------------------------------------- windows

void TWebSystem::CreatePeer(TWindow& w) {
  if (PeerOf(w)) return;
  TPeer p;
  p.Id = NextId++;
  auto* frame = dynamic_cast<TFrameWindow*>(&w);
  if (frame && !w.Parent()) {
    if (!MainFrame) MainFrame = frame;
  } else {
    p.Canvas = tv_window_new(p.Id);
  }
  Peers[&w] = p;
  w.Peer = &Peers[&w];
}

void TWebSystem::DestroyPeer(TWindow& w) {
  TPeer* p = PeerOf(w);
  if (!p) return;
  for (auto it = Timers.begin(); it != Timers.end();) {
    if (it->first == p->Id) {
      tv_timer_stop(it->first, it->second);
      it = Timers.erase(it);
    } else {
      ++it;
    }
  }
  if (Captured == &w) ReleaseCapture();
  if (p->Canvas) tv_window_free(p->Id);
  Dirty.erase(p->Id);
  if (MainFrame == &w) MainFrame = nullptr;
  w.Peer = nullptr;
  Peers.erase(&w);
}

void TWebSystem::ShowWindow(TWindow& w, bool show) {
  TPeer* p = PeerOf(w);
  if (!p || !p->Canvas) return;
  // Windows in the client area take turns: only the client is ever shown.
  tv_window_show(p->Id, show && &w == Client());
}

TRect TWebSystem::ClientRect(const TWindow& w) {
  if (&w == MainFrame) return {0, 0, tv_screen_width(), std::max(tv_frame_height(), 0)};
  return Area;
}

TRect TWebSystem::WindowRect(const TWindow& w) {
  if (&w == MainFrame) return ScreenRect();
  return Area;
}

void TWebSystem::Invalidate(TWindow& w, bool erase) {
  if (&w == MainFrame) {
    for (const auto& [win, p] : Peers)
      if (p.Canvas) Dirty[p.Id] = Dirty[p.Id] || erase;
  } else if (TPeer* p = PeerOf(w)) {
    Dirty[p->Id] = Dirty[p->Id] || erase;
  }
  tv_invalidate();
}

void TWebSystem::PaintPending() {
  const auto dirty = std::move(Dirty);
  Dirty.clear();
  for (const auto& [id, erase] : dirty) {
    TWindow* w = WindowById(id);
    if (!w || w != Client()) {
      if (w) Dirty[id] = erase;  // hidden: painted when it is shown
      continue;
    }
    TCanvasDC dc(PeerOf(*w)->Canvas, Area.Width(), Area.Height());
    if (erase) dc.FillWhite(Area);
    w->Paint(dc, erase, Area);
  }
}

std::unique_ptr<TDC> TWebSystem::ClientDC(TWindow& w) {
  TPeer* p = PeerOf(w);
  if (p && p->Canvas) return std::make_unique<TCanvasDC>(p->Canvas, Area.Width(), Area.Height());
  // The frame draws nothing of its own; what goes here is not seen.
  return std::make_unique<TCanvasDC>(Area.Width(), Area.Height(), 1.0);
}

TRect TWebSystem::ScreenRect() { return {0, 0, tv_screen_width(), tv_screen_height()}; }

void TWebSystem::Resize(int32_t width, int32_t height) {
  Area = {0, 0, std::max(width, 1), std::max(height, 1)};
  if (!MainFrame) return;
  // A resize of the frame: every window hears of it and paints anew (the
  // page cleared the canvases).
  std::vector<TWindow*> all{MainFrame};
  for (TWindow* c : MainFrame->ChildWindows()) all.push_back(c);
  for (TWindow* w : all) w->EvSize();
  Invalidate(*MainFrame, true);
}

// ---------------------------------------------------------------- the frame

void TWebSystem::SetFrameGeometry(TFrameWindow& f, const TRect& r) {
  (void)f;
  (void)r;  // the page is the frame: it takes the browser's window
}

void TWebSystem::SetClientWindow(TFrameWindow& f, TWindow* client) {
  (void)f;
  TPeer* p = client ? PeerOf(*client) : nullptr;
  if (!p || !p->Canvas) return;
  tv_set_client(p->Id);
  Dirty[p->Id] = true;
  tv_invalidate();
}

void TWebSystem::SetCaption(TFrameWindow& f, const std::string& text) {
  (void)f;
  tv_set_caption(text.c_str());
}

void TWebSystem::SetHintText(TFrameWindow& f, const std::string& text) {
  (void)f;
  tv_set_hint(text.c_str());
}

bool TWebSystem::TouchScreen() { return tv_touch_screen() != 0; }

void TWebSystem::SetIcon(TFrameWindow& f, const std::string& picture) {
  (void)f;
  auto bitmap = LoadCanvasPicture(picture, true);
  if (bitmap) tv_set_icon(static_cast<const TCanvasBitmap&>(*bitmap).Handle);
}

void TWebSystem::AssignMenu(TFrameWindow& f, const TMenuResource& menu) {
  (void)f;
  tv_set_menu(MenuJson(menu.Bar).c_str());
}

void TWebSystem::GreyMenuEntry(TFrameWindow& f, int32_t command) {
  (void)f;
  tv_grey(command);
}

void TWebSystem::AddToolButton(TFrameWindow& f, int32_t command, const std::string& picture) {
  (void)f;
  // A button's face keeps the picture's transparent parts, as the desktop's.
  auto bitmap = LoadCanvasPicture(picture, true);
  tv_add_tool(command, bitmap ? static_cast<const TCanvasBitmap&>(*bitmap).Handle : 0,
              picture.c_str());
}

void TWebSystem::SetToolButtonText(TFrameWindow& f, int32_t command, const std::string& name,
                                   const std::string& tip) {
  (void)f;
  tv_tool_text(command, name.c_str(), tip.c_str());
}

void TWebSystem::SetAccessibleText(TWindow& w, const std::string& name,
                                   const std::string& description) {
  if (TPeer* p = PeerOf(w); p && p->Canvas) tv_accessible(p->Id, name.c_str(), description.c_str());
}

// ---------------------------------------------------------------- modal boxes

TAnswer TWebSystem::MessageBox(TWindow* owner, const std::string& text, const std::string& caption,
                               TMessageKind kind) {
  (void)owner;
  ReleaseCapture();  // a box needs the mouse
  const int k = kind == TMessageKind::Exclamation ? 0 : kind == TMessageKind::Information ? 1 : 2;
  const int answer = tv_message_box(text.c_str(), caption.c_str(), k);
  if (kind != TMessageKind::Question) return TAnswer::Ok;
  return answer == 1 ? TAnswer::Yes : answer == 2 ? TAnswer::No : TAnswer::Cancel;
}

TAnswer TWebSystem::MessageBoxClearOf(TWindow* owner, const std::string& text,
                                      const std::string& caption, TMessageKind kind,
                                      const TRect& clear) {
  if (clear.Width() > 0 && clear.Height() > 0)
    tv_box_clear_of(clear.Left, clear.Top, clear.Right, clear.Bottom);
  return MessageBox(owner, text, caption, kind);
}

bool TWebSystem::FileDialog(TWindow& owner, bool save, TFileDialogData& data) {
  (void)owner;
  ReleaseCapture();
  char* chosen = tv_file_dialog(save, data.Filter.c_str(), data.FileName.c_str(),
                                save ? 0.0 : static_cast<double>(data.ReadLimit));
  data.Unreadable = !chosen && tv_file_unreadable();
  if (!chosen) return false;
  data.FileName = chosen;
  std::free(chosen);
  return !data.FileName.empty();
}

// ---------------------------------------------------------------- drawing resources

std::unique_ptr<TBitmap> TWebSystem::LoadPicture(const std::string& name) {
  return LoadCanvasPicture(name);
}

std::unique_ptr<TImageDC> TWebSystem::CreateImage(int32_t width, int32_t height) {
  return std::make_unique<TCanvasDC>(width, height, tv_scale());
}

std::unique_ptr<TExportDC> TWebSystem::CreatePicture(TPictureKind kind, const TRect& area,
                                                     int32_t scale, const std::string& title) {
  if (kind == TPictureKind::Png) return std::make_unique<TCanvasPictureDC>(area, scale);
  return std::make_unique<TSvgDC>(area, title, SvgPictureOf);
}

int32_t TWebSystem::LoadCursor(const std::string& name) {
  auto picture = LoadCanvasPicture(name, true);
  if (!picture) return 0;
  const int32_t handle =
      tv_cursor_new(static_cast<const TCanvasBitmap&>(*picture).Handle,
                    std::min(15, picture->Width() - 1), std::min(15, picture->Height() - 1));
  Cursors[handle] = name;
  return handle;
}

int32_t TWebSystem::SetCursor(int32_t cursor) {
  const int32_t previous = CurrentCursor;
  CurrentCursor = Cursors.count(cursor) ? cursor : 0;
  tv_cursor_set(CurrentCursor);
  return previous;
}

void TWebSystem::DestroyCursor(int32_t cursor) {
  Cursors.erase(cursor);
  if (CurrentCursor == cursor) {
    CurrentCursor = 0;
    tv_cursor_set(0);  // back to the arrow
  }
}

void TWebSystem::SetCapture(TWindow& w) {
  Captured = &w;
  tv_capture(1);
}

void TWebSystem::ReleaseCapture() {
  if (!Captured) return;
  Captured = nullptr;
  tv_capture(0);
}

// ---------------------------------------------------------------- input

void TWebSystem::Mouse(int32_t kind, int32_t x, int32_t y) {
  TWindow* client = Client();
  const bool inside = x >= 0 && y >= 0 && x < Area.Width() && y < Area.Height();
  // Presses reach the client inside its area; a release or a move with the
  // button goes to the window holding the capture wherever it is.
  TWindow* held = Captured ? Captured : inside ? client : nullptr;
  if (kind == 0 && client && inside) client->EvLButtonDown(x, y);
  if (kind == 1 && held) held->EvLButtonUp(x, y);
  if (kind == 2 && client && inside) client->EvRButtonDown(x, y);
  if (kind == 3 && held) held->EvMouseMove(x, y);
  if (kind == 4 && client && inside) client->EvLButtonDblClk(x, y);
}

void TWebSystem::Wheel(int32_t x, int32_t y, int32_t delta) {
  TWindow* client = Client();
  if (client && x >= 0 && y >= 0 && x < Area.Width() && y < Area.Height())
    client->EvMouseWheel(x, y, delta);
}

void TWebSystem::Command(int32_t command) {
  if (MainFrame && MainFrame->Application()) MainFrame->Application()->RouteCommand(command);
}

void TWebSystem::Key(int32_t row, const std::string& key, bool board) {
  // A key whose command nobody on the way handles (the arrows outside the
  // 3-D view) goes on to the focused window, as on the desktop.
  if (Accelerator(row)) return;
  if (TWindow* client = Client(); client && board) client->EvKeyDown(key);
}

bool TWebSystem::Accelerator(int32_t row) {
  TApplication* app = MainFrame ? MainFrame->Application() : nullptr;
  if (!app || row < 0 || row >= static_cast<int32_t>(AcceleratorTable.size())) return false;
  // Every row of that key, as a key may send one command where another's
  // menu entry is not to be had.
  const std::string key = AcceleratorTable[row].Key;
  for (const TAccelerator& a : AcceleratorTable)
    if (a.Key == key)
      if (const int32_t command = app->AcceleratorCommand(a)) {
        app->RouteCommand(command);
        return true;
      }
  return false;
}

bool TWebSystem::Enabled(int32_t command) const {
  return MainFrame && MainFrame->Application() && MainFrame->Application()->CommandEnabled(command);
}

bool TWebSystem::Checked(int32_t command) const {
  return MainFrame && MainFrame->IsChecked(command);
}

void TWebSystem::MenuSelect(int32_t command) {
  if (MainFrame) MainFrame->MenuSelect(command);
}

void TWebSystem::MenuClosed() {
  if (MainFrame) MainFrame->MenuClosed();
}

// ---------------------------------------------------------------- timers

bool TWebSystem::SetTimer(TWindow& w, int32_t id, int32_t milliseconds) {
  TPeer* p = PeerOf(w);
  if (!p) return false;
  if (Timers.insert({p->Id, id}).second)
    tv_timer_start(p->Id, id, std::max(milliseconds, kShortestTimer));
  return true;
}

void TWebSystem::KillTimer(TWindow& w, int32_t id) {
  TPeer* p = PeerOf(w);
  if (!p || !Timers.erase({p->Id, id})) return;
  tv_timer_stop(p->Id, id);
}

void TWebSystem::Timer(int32_t window, int32_t id) {
  // Only while the timer is still running: its window may be gone.
  if (!Timers.count({window, id})) return;
  if (TWindow* w = WindowById(window)) w->EvTimer(id);
}

// ---------------------------------------------------------------- clipboard, help

bool TWebSystem::SetClipboardBitmap(TWindow& owner, std::unique_ptr<TBitmap> picture) {
  (void)owner;
  const auto* bitmap = dynamic_cast<const TCanvasBitmap*>(picture.get());
  return bitmap && tv_clipboard(bitmap->Handle) != 0;
}

void TWebSystem::Help(TWindow& owner, const std::string& file, THelpRequest request) {
  (void)owner;
  tv_help(request == THelpRequest::Quit ? "" : HelpPage(file).c_str());
}

// ---------------------------------------------------------------- start-up, loop

void TWebSystem::ShowSplash(const std::string& picture) {
  auto bitmap = LoadCanvasPicture(picture);
  if (bitmap) tv_splash(static_cast<const TCanvasBitmap&>(*bitmap).Handle);
}

void TWebSystem::HideSplash() { tv_splash(0); }

void TWebSystem::Sleep(int32_t milliseconds) { emscripten_sleep(std::max(milliseconds, 0)); }

int64_t TWebSystem::NowSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

void TWebSystem::SetAccelerators(const std::vector<TAccelerator>& table) {
  AcceleratorTable = table;
  // The page maps each key to its row; the row's command is decided here
  // when the key comes, as a menu-only row depends on the menu bar then.
  std::string s = "[";
  for (size_t i = 0; i < table.size(); ++i) {
    if (NeedsEngine(table[i].Command)) continue;
    s += (s.size() > 1 ? "," : "") + std::string("[") + Json(table[i].Key) + "," +
         std::to_string(i) + "]";
  }
  tv_accelerators((s + "]").c_str());
}

int TWebSystem::Run(TApplication& app) {
  (void)app;
  // The page's own loop runs the program from here; main returns.
  tv_run();
  return 0;
}

void TWebSystem::Quit(int result) {
  HideSplash();
  ReleaseCapture();
  tv_quit(result);
}
