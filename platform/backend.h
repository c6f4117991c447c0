// The seam between the program and the window system: the one backend in use.
//
// Everything the program needs of a desktop (message boxes, painting,
// pictures, cursors, capture, timers, clipboard, menus, file dialogs, the
// help viewer) is asked of the one TWindowSystem in use. The Qt backend
// (platform/qt) is the real program; the headless backend
// (platform/headless) records every effect for tests and tarvik-replay.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/geometry.h"
#include "resources/menus.h"

class TWindow;
class TFrameWindow;
class TApplication;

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
  // True where the pointer is a finger (the page on a touch screen): the
  // hints then speak of taps, long presses and pinches.
  virtual bool TouchScreen() { return false; }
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
  // The same box, placed so that it leaves the area clear (in the owner's
  // client coordinates): what the box speaks of stays in sight.
  virtual TAnswer MessageBoxClearOf(TWindow* owner, const std::string& text,
                                    const std::string& caption, TMessageKind kind,
                                    const TRect& clear) {
    (void)clear;
    return MessageBox(owner, text, caption, kind);
  }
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
// The same, or nullptr while none is set (a window destroyed after its
// backend asks this).
TWindowSystem* CurrentWindowSystem();
void SetWindowSystem(TWindowSystem* system);
