// The window framework: windows, the decorated frame and the application.
//
// TWindow, TFrameWindow and TApplication are our own code: the parent
// chain, the response tables, command routing and "enabled when a handler
// is on the way" behave the same on every backend, which each window asks
// for its native side (platform/backend.h).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/drawing.h"
#include "platform/geometry.h"
#include "resources/menus.h"

class TFrameWindow;
class TApplication;

// A press of the left button (or a finger) held this long without moving
// further than the slop does what the right button does there.
constexpr int32_t kLongPressMs = 600;
constexpr int32_t kLongPressSlop = 4;

class TWindow {
 public:
  explicit TWindow(TWindow* parent);
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  TWindow* Parent() const { return ParentWindow; }
  const std::vector<TWindow*>& ChildWindows() const { return Children_; }
  TFrameWindow* Frame();  // the frame this window belongs to, or nullptr

  // Makes the native window, then this window's children, then SetupWindow.
  void Create();
  bool IsCreated() const { return Created; }
  void Show(bool show);
  bool IsVisible() const { return Visible; }

  TRect GetClientRect() const;
  TRect GetWindowRect() const;
  void Invalidate(bool erase = true);
  std::unique_ptr<TDC> GetDC();

  // Response table.
  using THandler = std::function<void()>;
  void SetHandler(int32_t command, THandler handler);
  bool HasHandler(int32_t command) const;
  bool Dispatch(int32_t command);  // true when this window handled it
  // A command this window has a handler for but turns away for now: its
  // buttons and entries are grey and the command goes nowhere.
  virtual bool RefusesCommand(int32_t command) const {
    (void)command;
    return false;
  }

  // Virtuals the program overrides.
  virtual void SetupWindow() {}
  // Right after the native window was made, before the children are.
  virtual void PeerCreated() {}
  virtual bool CanClose() { return true; }
  // A window whose accessible texts follow what it shows sets them afresh
  // here; it does so at each paint too. A backend that paints only when
  // asked calls it before it reads them, as a screen reader would read
  // them after the paint that follows a change.
  virtual void RenewAccessibleText() {}
  // True when Paint draws everything the window shows and what a client
  // context draws is wanted only until the next paint: a backend then need
  // keep no picture of the window, and draws it straight into the screen's
  // own buffer.
  virtual bool PaintsWholePicture() const { return false; }
  virtual void Paint(TDC& dc, bool erase, const TRect& area) {
    (void)dc;
    (void)erase;
    (void)area;
  }
  virtual void EvLButtonDown(int32_t x, int32_t y) {
    (void)x;
    (void)y;
  }
  virtual void EvLButtonUp(int32_t x, int32_t y) {
    (void)x;
    (void)y;
  }
  virtual void EvRButtonDown(int32_t x, int32_t y) {
    (void)x;
    (void)y;
  }
  // The pointer moved with the left button held.
  virtual void EvMouseMove(int32_t x, int32_t y) {
    (void)x;
    (void)y;
  }
  // The second press of a double click; a window that does not tell them
  // apart hears a press.
  virtual void EvLButtonDblClk(int32_t x, int32_t y) { EvLButtonDown(x, y); }
  // A wheel turn at (x, y): delta in eighths of a degree, 120 a notch away
  // from the user.
  virtual void EvMouseWheel(int32_t x, int32_t y, int32_t delta) {
    (void)x;
    (void)y;
    (void)delta;
  }
  // The left button held still for kLongPressMs at (x, y), still down.
  virtual void EvLongPress(int32_t x, int32_t y) {
    (void)x;
    (void)y;
  }
  // A key press the accelerators left, for the window with the focus; key
  // is named as in the accelerator table ("Enter", "M", "Ctrl+Shift+Z").
  // True when the window used it.
  virtual bool EvKeyDown(const std::string& key) {
    (void)key;
    return false;
  }
  virtual void EvTimer(int32_t id) { (void)id; }
  virtual void EvSize() {}

  // The backend's native object; opaque to the program.
  void* Peer = nullptr;

 private:
  TWindow* ParentWindow;
  std::vector<TWindow*> Children_;
  std::map<int32_t, THandler> Responses;
  bool Created = false;
  bool Visible = false;
};

// A decorated frame: menu bar, tool box, hint bar and one client window.
class TFrameWindow : public TWindow {
 public:
  explicit TFrameWindow(TApplication* app) : TWindow(nullptr), App(app) {}

  TApplication* Application() const { return App; }
  TWindow* GetClientWindow() const { return ClientWindow; }
  // Lays the window over the client area, shows it and gives it the focus.
  void SetClientWindow(TWindow* client);

  // Each of these may be called before the frame is created; the native
  // frame gets them when it is made.
  void SetGeometry(const TRect& outer);
  void SetIcon(const std::string& picture);
  void AddToolButton(int32_t command, const std::string& picture, const std::string& name = "",
                     const std::string& tip = "");
  void AssignMenu(const TMenuResource& menu);
  const TMenuResource* CurrentMenu() const { return Menu; }
  void SetCaption(const std::string& text);
  const std::string& Caption() const { return CaptionText; }
  void SetHintText(const std::string& text);
  const std::string& HintText() const { return Hint; }
  // The state of a checkable menu entry; the backends show it whenever a
  // popup opens.
  void SetChecked(int32_t command, bool on);
  bool IsChecked(int32_t command) const { return Checked.count(command) != 0; }

  // The backend reports the menu entry or tool button under the pointer
  // (0 for a popup title, a separator or nothing), and the end of it.
  virtual void MenuSelect(int32_t command) { (void)command; }
  virtual void MenuClosed() {}
  // A file dropped onto the frame from the desktop.
  virtual void EvDropFile(const std::string& path) { (void)path; }

  void PeerCreated() override;

 private:
  TApplication* App;
  TRect Geometry{};
  std::string Icon;
  struct TToolButton {
    int32_t Command;
    std::string Picture, Name, Tip;
  };
  std::vector<TToolButton> ToolButtons;
  TWindow* ClientWindow = nullptr;
  const TMenuResource* Menu = nullptr;
  std::string CaptionText;
  std::string Hint;
  std::set<int32_t> Checked;
};

class TApplication {
 public:
  virtual ~TApplication() = default;

  TFrameWindow* MainWindow() const { return Main; }
  void SetMainWindow(TFrameWindow* frame) { Main = frame; }

  // Response table of the application object itself.
  void SetHandler(int32_t command, TWindow::THandler handler);

  // A command from a menu, an accelerator or a tool button: to the focus
  // window (the frame's client window), up its parents, then here.
  // Returns false when nobody on the way handles it.
  bool RouteCommand(int32_t command);
  // Enabled when some window on that way, or the application, has a handler.
  bool CommandEnabled(int32_t command) const;
  // The command an accelerator row sends now, or 0: its command must have a
  // handler on the way, and a menu-only row its entry in the current menu.
  int32_t AcceleratorCommand(const TAccelerator& row) const;

  // Asks the main window to close; ends the run when its close check allows.
  // Returns true when the frame closed.
  bool CloseMainWindow(int result = 0);
  // How the last close request ended, and how many there were.
  int32_t CloseRequests() const { return CloseCount; }
  bool LastCloseRefused() const { return CloseRefused; }

 private:
  int32_t CloseCount = 0;
  bool CloseRefused = false;
  TFrameWindow* Main = nullptr;
  std::map<int32_t, TWindow::THandler> Responses;
};
