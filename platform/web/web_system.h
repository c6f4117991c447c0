// The browser backend: the program on a web page. Windows are canvases in
// the page's client area, the menu bar, tool box and hint bar are HTML, and
// boxes, file dialogs, the clipboard, timers, help and the splash are the
// browser's (page.js, glue.js). The program's modal boxes and file dialogs
// are synchronous while the browser's are not: the build uses Asyncify, so
// the program waits at its call while the page goes on (DESIGN.md).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/window.h"

class TWebSystem : public TWindowSystem {
 public:
  TWebSystem();
  ~TWebSystem() override;

  // ---- what the page reports (main.cpp's exports)
  // 0 left down, 1 left up, 2 right down, 3 move with the left button,
  // 4 the second press of a double click
  void Mouse(int32_t kind, int32_t x, int32_t y);
  void Wheel(int32_t x, int32_t y, int32_t delta);
  void Command(int32_t command);
  // A key pressed on the page, named as the desktop names it: the command
  // of its accelerator row (row < 0 for none) where it is to be had, else
  // the board's own key when the board has the focus.
  void Key(int32_t row, const std::string& key, bool board);
  bool Enabled(int32_t command) const;
  // A checkable entry's state, asked at each popup opening.
  bool Checked(int32_t command) const;
  void MenuSelect(int32_t command);
  void MenuClosed();
  void Timer(int32_t window, int32_t id);
  void Resize(int32_t width, int32_t height);
  // Paints the windows the page asked to repaint since the last frame.
  void PaintPending();

  // ---- TWindowSystem
  void CreatePeer(TWindow& w) override;
  void DestroyPeer(TWindow& w) override;
  void ShowWindow(TWindow& w, bool show) override;
  TRect ClientRect(const TWindow& w) override;
  TRect WindowRect(const TWindow& w) override;
  void Invalidate(TWindow& w, bool erase) override;
  std::unique_ptr<TDC> ClientDC(TWindow& w) override;
  TRect ScreenRect() override;
  void SetFrameGeometry(TFrameWindow& f, const TRect& r) override;
  void SetClientWindow(TFrameWindow& f, TWindow* client) override;
  void SetCaption(TFrameWindow& f, const std::string& text) override;
  void SetHintText(TFrameWindow& f, const std::string& text) override;
  bool TouchScreen() override;
  void SetIcon(TFrameWindow& f, const std::string& picture) override;
  void AssignMenu(TFrameWindow& f, const TMenuResource& menu) override;
  void GreyMenuEntry(TFrameWindow& f, int32_t command) override;
  void AddToolButton(TFrameWindow& f, int32_t command, const std::string& picture) override;
  void SetToolButtonText(TFrameWindow& f, int32_t command, const std::string& name,
                         const std::string& tip) override;
  void SetAccessibleText(TWindow& w, const std::string& name,
                         const std::string& description) override;
  TAnswer MessageBox(TWindow* owner, const std::string& text, const std::string& caption,
                     TMessageKind kind) override;
  TAnswer MessageBoxClearOf(TWindow* owner, const std::string& text, const std::string& caption,
                            TMessageKind kind, const TRect& clear) override;
  bool FileDialog(TWindow& owner, bool save, TFileDialogData& data) override;
  std::unique_ptr<TBitmap> LoadPicture(const std::string& name) override;
  std::unique_ptr<TImageDC> CreateImage(int32_t width, int32_t height) override;
  std::unique_ptr<TExportDC> CreatePicture(TPictureKind kind, const TRect& area, int32_t scale,
                                           const std::string& title) override;
  int32_t LoadCursor(const std::string& name) override;
  int32_t SetCursor(int32_t cursor) override;
  void DestroyCursor(int32_t cursor) override;
  void SetCapture(TWindow& w) override;
  void ReleaseCapture() override;
  bool SetTimer(TWindow& w, int32_t id, int32_t milliseconds) override;
  void KillTimer(TWindow& w, int32_t id) override;
  bool SetClipboardBitmap(TWindow& owner, std::unique_ptr<TBitmap> picture) override;
  void Help(TWindow& owner, const std::string& file, THelpRequest request) override;
  void ShowSplash(const std::string& picture) override;
  void HideSplash() override;
  void Sleep(int32_t milliseconds) override;
  int64_t NowSeconds() override;
  void SetAccelerators(const std::vector<TAccelerator>& table) override;
  int Run(TApplication& app) override;
  void Quit(int result) override;

 private:
  struct TPeer {
    int32_t Canvas = 0;  // 0 for the frame
    int32_t Id = 0;      // the page's name for the window
  };
  TPeer* PeerOf(const TWindow& w);
  TWindow* WindowById(int32_t id) const;
  TWindow* Client() const;
  bool Accelerator(int32_t row);

  std::map<const TWindow*, TPeer> Peers;
  int32_t NextId = 1;
  TFrameWindow* MainFrame = nullptr;
  TRect Area{0, 0, 600, 400};     // the client area of the page
  std::map<int32_t, bool> Dirty;  // window id -> erase
  TWindow* Captured = nullptr;
  std::map<int32_t, std::string> Cursors;  // handle -> CSS cursor
  int32_t CurrentCursor = 0;
  std::set<std::pair<int32_t, int32_t>> Timers;  // window id, timer id
  std::vector<TAccelerator> AcceleratorTable;
};
