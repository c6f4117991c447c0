// The seam between the program and the window system.
//
// Everything the program needs of a desktop (message boxes, painting,
// pictures, cursors, capture, timers, clipboard, menus, file dialogs, the
// help viewer) is asked of the one TWindowSystem in use. The Qt backend
// (platform/qt) is the real program; the headless backend
// (platform/headless) records every effect for tests and tarvik-replay.
//
// TWindow, TFrameWindow and TApplication are our own code: the parent
// chain, the response tables, command routing and "enabled when a handler
// is on the way" behave the same on every backend.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TWindow;
class TFrameWindow;
class TApplication;

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
};

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};

struct TColor {
  uint8_t R = 0, G = 0, B = 0;
  bool operator==(const TColor&) const = default;
};

// Contrast of two colours as the accessibility guidelines measure it, from
// 1 (the same) to 21 (black on white).
double ContrastRatio(TColor a, TColor b);
// The outline of a ball of the colour: the colour darkened until it stands
// at least 4.5:1 against white, so that even after smoothing of its edge
// every pixel of it keeps 3:1.
TColor SphereOutline(TColor colour);

// The smallest rectangle holding both; an empty one adds nothing.
TRect UnionRect(const TRect& a, const TRect& b);

// ---------------------------------------------------------------- drawing

// A picture: loaded from the program's resources, or the contents of an
// image device context handed over for the clipboard.
class TBitmap {
 public:
  virtual ~TBitmap() = default;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
};

// A device context: the client area of a window, or an image in memory.
// Default state: black pen one pixel wide, the system font, black text,
// opaque background mode.
class TDC {
 public:
  virtual ~TDC() = default;
  virtual void FillWhite(const TRect& r) = 0;
  virtual void MoveTo(int32_t x, int32_t y) = 0;
  virtual void LineTo(int32_t x, int32_t y) = 0;
  virtual void Polyline(const std::vector<TPoint>& points) = 0;
  virtual void TextOut(int32_t x, int32_t y, const std::string& text) = 0;
  // Sets the background mode for text; returns the previous one.
  virtual bool SetTransparent(bool transparent) = 0;
  // A filled ellipse inside r, brush and pen both of the colour.
  virtual void Disc(const TRect& r, TColor colour) = 0;
  // A ball of the colour inside r: lit from the upper left, darker towards
  // its rim, and outlined dark enough to stand out against white.
  virtual void Sphere(const TRect& r, TColor colour) = 0;
  // A bond's stick from a to b, width pixels across: a cylinder of the
  // colour lit as the ball is and outlined as it is (StickPixels).
  virtual void Stick(TPoint a, TPoint b, int32_t width, TColor colour) = 0;
  // The same, letting alpha / 255 of the colour over what lies below.
  virtual void TranslucentDisc(const TRect& r, TColor colour, int32_t alpha) {
    (void)alpha;
    Disc(r, colour);
  }
  // Text in a small bold font (10 pixels), top-left corner at (x, y).
  virtual void SmallTextOut(int32_t x, int32_t y, const std::string& text) { TextOut(x, y, text); }
  // Plain source copy of a whole picture with its top-left corner at (x, y).
  virtual void DrawBitmap(const TBitmap& picture, int32_t x, int32_t y) = 0;
  // Plain source copy of (sx, sy, w, h) of another context to (x, y).
  virtual void BlockCopy(int32_t x, int32_t y, int32_t w, int32_t h, const TDC& source, int32_t sx,
                         int32_t sy) = 0;
  // Text of the given height in pixels, centred in the box. A context that
  // only draws the screen's pictures puts it at the box's corner.
  virtual void TextInBox(const TRect& box, const std::string& text, int32_t height) {
    (void)height;
    TextOut(box.Left, box.Top, text);
  }
};

// A picture or a page drawn for an export or a print. The drawing calls are
// in the structure's own pixels; the device maps its area onto itself at
// its own resolution, so lines and text are drawn there, not enlarged.
class TExportDC : public TDC {
 public:
  // Ends the drawing; false when the device failed. A picture's file is
  // then in Bytes(), and so is a page printed to a file; a page on paper
  // leaves it empty.
  virtual bool Finish() = 0;
  virtual const std::vector<uint8_t>& Bytes() const = 0;
  // A page the user printed to a file: the file's path, which the caller
  // writes Bytes() to as it writes an export, so that a failure keeps the
  // file that was there. Empty for a picture and for a page on paper.
  virtual std::string PrintFile() const { return {}; }
};

enum class TPictureKind { Png, Svg };

// The bounds of an exported picture: a scale of 1 to kMaxPictureScale, and
// no side past kMaxPictureSide pixels at that scale.
constexpr int32_t kMaxPictureScale = 8;
constexpr int32_t kMaxPictureSide = 16384;
constexpr int32_t BoundedPictureScale(int32_t scale) {
  return std::clamp(scale, 1, kMaxPictureScale);
}
constexpr int32_t PictureSide(int32_t side, int32_t scale) {
  return std::clamp(side, 1, kMaxPictureSide / BoundedPictureScale(scale));
}

// A memory context with its own compatible bitmap, white when made.
class TImageDC : public TDC {
 public:
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  // The image holds the area whose top-left corner is (x, y); coordinates
  // given to every drawing operation, and to a copy from this image, stay
  // those of the window. So a small image can hold a part of a large view.
  virtual void SetOrigin(int32_t x, int32_t y) = 0;
  virtual TPoint Origin() const = 0;
  // A copy of the current contents, e.g. to hand to the clipboard.
  virtual std::unique_ptr<TBitmap> TakeBitmap() const = 0;
};

// ---------------------------------------------------------------- menus

struct TMenuItem {
  int32_t Id = 0;                // command; 0 for a popup title or a separator
  std::string Text;              // with its '&' mnemonic; empty for a separator
  std::vector<TMenuItem> Popup;  // entries of a popup; empty for a command
  bool Checkable = false;        // shows a check mark while the frame says it is on
  bool Radio = false;            // checkable, one of its popup's choices: shown as a radio entry
  std::string Shortcut;          // shown in the entry's shortcut column: "Ctrl+N"; may be empty
  bool IsSeparator() const { return Id == 0 && Text.empty() && Popup.empty(); }
  bool IsPopup() const { return !Popup.empty(); }
};

struct TMenuResource {
  std::string Name;  // "100", "500", "650", "660", "MENU_2"
  std::vector<TMenuItem> Bar;
};

// A menu entry's text as a screen reader should hear it: Name without the
// '&' marks, the blanks around it and a key the text writes into it, Key
// that key as the accelerator table names it. "&Open ...  F3" gives "Open
// ..." and "F3", "E&xit...Alt-X" "Exit..." and "Alt+X", "&3-D Model...End"
// "3-D Model..." and "End" (and "&3-D-Modell...Ende" "3-D-Modell..." and
// "End"), " &Start Lab" "Start Lab" and no key.
struct TSpokenMenuText {
  std::string Name;
  std::string Key;
};
TSpokenMenuText SpokenMenuText(const std::string& text);

// One row of the accelerator table: a key name as tarvik-replay writes it
// ("Home", "Alt+x", "Shift+Left") and the command it sends.
struct TAccelerator {
  std::string Key;
  int32_t Command = 0;
  // Sent only while the current menu bar offers the command, so a shortcut
  // does nothing where its menu entry is not to be had.
  bool MenuOnly = false;
};

// True when the menu bar holds the command, in a popup or on the bar.
bool MenuHas(const TMenuResource& menu, int32_t command);

// A press of the left button (or a finger) held this long without moving
// further than the slop does what the right button does there.
constexpr int32_t kLongPressMs = 600;
constexpr int32_t kLongPressSlop = 4;

// ---------------------------------------------------------------- dialogs

enum class TMessageKind { Exclamation, Information, Question };  // Question = Yes/No/Cancel
enum class TAnswer { Ok, Yes, No, Cancel };

struct TFileDialogData {
  std::string Filter;             // "Molecule Files (*.bnd)|*.bnd|"
  std::string DefaultExt;         // "bnd"
  std::string FileName;           // in: pre-filled name; out: the chosen path
  bool FileMustExist = false;     // open dialog
  bool ConfirmOverwrite = false;  // save dialog
  // Open dialog: the most of the file the program reads; a backend that
  // copies the chosen file in (the page) copies no more. 0 for all of it.
  size_t ReadLimit = 0;
  // Out: the chosen file could not be copied in; the dialog answered as
  // cancelled.
  bool Unreadable = false;
};

enum class THelpRequest { Index, Quit };

// ---------------------------------------------------------------- the system

class TWindowSystem {
 public:
  virtual ~TWindowSystem() = default;

  // Windows. A window's peer is made when it is created and destroyed with it.
  virtual void CreatePeer(TWindow& w) = 0;
  virtual void DestroyPeer(TWindow& w) = 0;
  virtual void ShowWindow(TWindow& w, bool show) = 0;
  virtual TRect ClientRect(const TWindow& w) = 0;  // starts at (0, 0)
  virtual TRect WindowRect(const TWindow& w) = 0;  // on the screen
  virtual void Invalidate(TWindow& w, bool erase) = 0;
  virtual std::unique_ptr<TDC> ClientDC(TWindow& w) = 0;  // draws on the window now
  virtual TRect ScreenRect() = 0;

  // The frame and its decorations.
  virtual void SetFrameGeometry(TFrameWindow& f, const TRect& r) = 0;
  virtual void SetClientWindow(TFrameWindow& f, TWindow* client) = 0;
  virtual void SetCaption(TFrameWindow& f, const std::string& text) = 0;
  virtual void SetHintText(TFrameWindow& f, const std::string& text) = 0;
  virtual void SetIcon(TFrameWindow& f, const std::string& picture) = 0;
  virtual void AssignMenu(TFrameWindow& f, const TMenuResource& menu) = 0;
  virtual void GreyMenuEntry(TFrameWindow& f, int32_t command) = 0;
  // Tool box buttons in one column at the left edge, in the order added.
  virtual void AddToolButton(TFrameWindow& f, int32_t command, const std::string& picture) = 0;
  // What a screen reader says of a tool button and its tool tip.
  virtual void SetToolButtonText(TFrameWindow& f, int32_t command, const std::string& name,
                                 const std::string& tip) {
    (void)f;
    (void)command;
    (void)name;
    (void)tip;
  }
  // A window's accessible name and the description a screen reader reads.
  virtual void SetAccessibleText(TWindow& w, const std::string& name,
                                 const std::string& description) {
    (void)w;
    (void)name;
    (void)description;
  }

  // Modal boxes and dialogs.
  virtual TAnswer MessageBox(TWindow* owner, const std::string& text, const std::string& caption,
                             TMessageKind kind) = 0;
  // true for OK, with data.FileName set to the chosen path.
  virtual bool FileDialog(TWindow& owner, bool save, TFileDialogData& data) = 0;

  // Drawing resources. nullptr when there is no such picture.
  virtual std::unique_ptr<TBitmap> LoadPicture(const std::string& name) = 0;
  virtual std::unique_ptr<TImageDC> CreateImage(int32_t width, int32_t height) = 0;

  // Cursors by handle; 0 is "no cursor" (and the window's own arrow).
  virtual int32_t LoadCursor(const std::string& name) = 0;
  virtual int32_t SetCursor(int32_t cursor) = 0;  // returns the previous cursor
  virtual void DestroyCursor(int32_t cursor) = 0;

  virtual void SetCapture(TWindow& w) = 0;
  virtual void ReleaseCapture() = 0;

  // Periodic timer messages (TWindow::EvTimer) until killed.
  virtual bool SetTimer(TWindow& w, int32_t id, int32_t milliseconds) = 0;
  virtual void KillTimer(TWindow& w, int32_t id) = 0;

  // Empties the clipboard and hands it the picture; false when the
  // clipboard could not be opened.
  virtual bool SetClipboardBitmap(TWindow& owner, std::unique_ptr<TBitmap> picture) = 0;

  virtual void Help(TWindow& owner, const std::string& file, THelpRequest request) = 0;

  // Export and print. A backend without them refuses (nullptr, nothing).
  // A picture of area (structure pixels) at scale device pixels per pixel.
  virtual std::unique_ptr<TExportDC> CreatePicture(TPictureKind kind, const TRect& area,
                                                   int32_t scale, const std::string& title) {
    (void)kind, (void)area, (void)scale, (void)title;
    return nullptr;
  }
  // The print dialog; on OK a page with area fitted onto it, nullptr when
  // the user cancelled. A print to a file is a PDF made in memory (see
  // TExportDC::PrintFile): no backend writes the file itself.
  virtual std::unique_ptr<TExportDC> PrintDialog(TWindow& owner, const TRect& area,
                                                 const std::string& title) {
    (void)owner, (void)area, (void)title;
    return nullptr;
  }
  // Another form of what SetClipboardBitmap put on the clipboard: "text/plain"
  // or the bytes of another MIME type.
  virtual void AddClipboardForm(TWindow& owner, const std::string& mime, const std::string& data) {
    (void)owner, (void)mime, (void)data;
  }

  // Start-up picture, centred on the screen, and the wait before the frame.
  virtual void ShowSplash(const std::string& picture) = 0;
  virtual void HideSplash() = 0;
  virtual void Sleep(int32_t milliseconds) = 0;
  virtual int64_t NowSeconds() = 0;

  // The accelerator table, applied to every key press for the main window.
  virtual void SetAccelerators(const std::vector<TAccelerator>& table) = 0;

  // Runs the message loop until the main window is closed; returns its result.
  virtual int Run(TApplication& app) = 0;
  virtual void Quit(int result) = 0;
};

// The window system in use; set once by the backend at start.
TWindowSystem& WS();
void SetWindowSystem(TWindowSystem* system);

// ---------------------------------------------------------------- windows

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
