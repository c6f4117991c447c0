// The recording half of a scripted window system: every effect is written
// to a transcript, questions and file dialogs are answered from queues and
// the clock is fake. How windows and pictures are painted is left to the
// backend built on it (QImage for the headless backend, canvases in the
// browser), so the transcript is the same wherever the program runs.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/window.h"

class TScriptedSystem : public TWindowSystem {
 public:
  // Effects go to out; pass nullptr to record nothing.
  explicit TScriptedSystem(std::ostream* out);
  ~TScriptedSystem() override;

  // ---- what a script sets up
  void SetScreen(int32_t width, int32_t height) { Screen = {0, 0, width, height}; }
  // The frame's client area; every window laid over it takes this size.
  void SetClientSize(int32_t width, int32_t height);
  TRect ClientSize() const { return Client; }
  // Image pixels to each pixel of the program, as on a screen of that
  // scale; 1 unless a script asks, so transcripts and pictures keep sizes.
  void SetPixelRatio(double ratio);
  double PixelRatio() const { return Ratio; }
  void QueueAnswer(TAnswer answer) { Answers.push_back(answer); }
  void QueueDialog(bool ok, const std::string& path) { Dialogs.push_back({ok, path}); }

  // ---- what a script can look at
  struct TMessageRecord {
    std::string Caption, Text;
    TMessageKind Kind;
    TAnswer Answer;
  };
  const std::vector<TMessageRecord>& Messages() const { return MessageLog; }
  void ClearMessages() { MessageLog.clear(); }
  const TMenuResource* Menu() const { return CurrentMenu; }
  std::string Caption() const { return CaptionText; }
  std::string Hint() const { return HintText; }
  const std::vector<TAccelerator>& Accelerators() const { return AcceleratorTable; }
  const std::vector<std::pair<int32_t, std::string>>& ToolButtons() const { return Buttons; }
  const TBitmap* Clipboard() const { return ClipboardPicture.get(); }
  // The clipboard's other forms by MIME type, gone with the next picture.
  const std::map<std::string, std::string>& ClipboardForms() const { return Forms; }
  TWindow* CaptureWindow() const { return Captured; }
  bool Closed() const { return HasQuit; }
  int Result() const { return QuitResult; }
  std::vector<std::pair<TWindow*, int32_t>> RunningTimers() const { return Timers; }
  // Menu entries greyed directly since the last popup opening.
  bool IsGreyed(int32_t command) const { return Greyed.count(command) != 0; }
  void ClearGreyed() { Greyed.clear(); }
  int64_t Clock() const { return FakeSeconds; }
  // The union of what client contexts drew on windows since the last
  // clear: the part a screen would have to be given again.
  TRect Damage() const { return Damaged; }
  void ClearDamage() { Damaged = {}; }
  void AddDamage(const TRect& r) { Damaged = UnionRect(Damaged, r); }
  // The key focus: the tool box (with the button that has it) or the
  // frame's client window.
  bool ToolBoxFocused() const { return ToolBoxFocus; }
  int32_t FocusedButton() const { return ToolIndex; }
  // What a screen reader is given for a window (renewed first, as a reader
  // reads it after the paint that follows a change) or a tool button.
  std::string AccessibleName(const TWindow& w) const;
  std::string AccessibleDescription(const TWindow& w) const;
  std::pair<std::string, std::string> ToolButtonText(int32_t command) const;

  // ---- driving: what a user's hand does, given in client coordinates of
  // the frame's client window. Presses reach that window only inside its
  // client area; a release reaches the window holding the capture wherever
  // it is, otherwise the client window when inside.
  void LeftDown(int32_t x, int32_t y);
  void LeftUp(int32_t x, int32_t y);
  void RightDown(int32_t x, int32_t y);
  // The pointer moves with the left button held: to the capture, else the
  // client window when inside.
  void MoveWithButton(int32_t x, int32_t y);
  // A left double click as the desktop reports it: press, release, the
  // double click in place of the second press, release.
  void DoubleClick(int32_t x, int32_t y);
  void Wheel(int32_t x, int32_t y, int32_t delta);
  // The pointer moves to (x, y) with the left button held; beyond the
  // slop the press can no longer become a long press.
  void Move(int32_t x, int32_t y);
  // A key press as the real program routes it: Tab and Shift+Tab move the
  // focus between the tool box and the client window; in the tool box the
  // arrows move between the buttons and Space or Enter presses one; then
  // the accelerator table, where the command is to be had; any other key
  // goes to the focused window. False when nobody used the key.
  bool Key(const std::string& key);
  // A timer message to each running timer, in order of starting.
  void TickTimers();
  // The fake clock runs on by milliseconds: the timers' messages and a long
  // press that fall due on the way are delivered in time order.
  void Wait(int32_t milliseconds);

  // ---- pictures a script asks for, written by the painting half.
  // The window after a full repaint, as a PNG file; false when it cannot
  // be written.
  virtual bool SaveWindowPicture(TWindow& w, const std::string& path) = 0;
  // The clipboard's bitmap (there is one) as a PNG file.
  virtual bool SaveClipboardPicture(const std::string& path) = 0;

  // ---- TWindowSystem: what is recorded. Painting (ClientDC, LoadPicture,
  // CreateImage) is the backend's.
  void CreatePeer(TWindow& w) override;
  void DestroyPeer(TWindow& w) override;
  void ShowWindow(TWindow& w, bool show) override;
  TRect ClientRect(const TWindow& w) override;
  TRect WindowRect(const TWindow& w) override;
  void Invalidate(TWindow& w, bool erase) override;
  TRect ScreenRect() override { return Screen; }
  void SetFrameGeometry(TFrameWindow& f, const TRect& r) override;
  void SetClientWindow(TFrameWindow& f, TWindow* client) override;
  void SetCaption(TFrameWindow& f, const std::string& text) override;
  void SetHintText(TFrameWindow& f, const std::string& text) override;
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
  bool FileDialog(TWindow& owner, bool save, TFileDialogData& data) override;
  int32_t LoadCursor(const std::string& name) override;
  int32_t SetCursor(int32_t cursor) override;
  void DestroyCursor(int32_t cursor) override;
  void SetCapture(TWindow& w) override;
  void ReleaseCapture() override;
  bool SetTimer(TWindow& w, int32_t id, int32_t milliseconds) override;
  void KillTimer(TWindow& w, int32_t id) override;
  bool SetClipboardBitmap(TWindow& owner, std::unique_ptr<TBitmap> picture) override;
  // Answered like a file dialog: a path prints to a PDF file there, when
  // the painting half can make one.
  std::unique_ptr<TExportDC> PrintDialog(TWindow& owner, const TRect& area,
                                         const std::string& title) override;
  void AddClipboardForm(TWindow& owner, const std::string& mime, const std::string& data) override;
  void Help(TWindow& owner, const std::string& file, THelpRequest request) override;
  void ShowSplash(const std::string& picture) override;
  void HideSplash() override {}
  void Sleep(int32_t milliseconds) override;
  int64_t NowSeconds() override { return FakeSeconds; }
  void SetAccelerators(const std::vector<TAccelerator>& table) override;
  int Run(TApplication& app) override;
  void Quit(int result) override;

  // Transcript quoting: "..." with \" and \\ escaped, control characters and
  // bytes that are not UTF-8 as \u00XX: always valid UTF-8 and JSON.
  static std::string Quote(const std::string& text);

 protected:
  // Whether the resources hold a picture of that name (cursors are
  // pictures); the painting half knows where they are.
  virtual bool HasPicture(const std::string& name) = 0;
  // A printed page of area, a PDF in memory meant for the file at path
  // (TExportDC::PrintFile); nullptr where the backend cannot print.
  virtual std::unique_ptr<TExportDC> MakePrintPage(const TRect& area, const std::string& title,
                                                   const std::string& path) = 0;
  TFrameWindow* MainFrameWindow() const { return MainFrame; }

 private:
  // A left press that may still become a long press.
  struct TPress {
    TWindow* Window = nullptr;
    int32_t X = 0, Y = 0;
    int64_t Since = 0;  // on the millisecond clock
  };
  bool ToolBoxKey(TApplication& app, const std::string& key);
  // The menu bar by its mnemonics, as the desktop gives it: Alt and a
  // title's letter opens that popup (or sends a command on the bar), and
  // an entry's letter then sends its command; Escape closes the popup.
  bool MenuKey(TApplication& app, const std::string& key);
  void Emit(const std::string& line);
  TWindow* ClientUnder(int32_t x, int32_t y) const;

  std::ostream* Out;
  TRect Screen{0, 0, 1024, 768};
  TRect Client{0, 0, 600, 400};
  double Ratio = 1;
  TRect Damaged{};
  TRect FrameRect{};
  TFrameWindow* MainFrame = nullptr;
  std::deque<TAnswer> Answers;
  std::deque<std::pair<bool, std::string>> Dialogs;
  std::vector<TMessageRecord> MessageLog;
  const TMenuResource* CurrentMenu = nullptr;
  std::string CaptionText, HintText;
  std::set<int32_t> Greyed;
  std::vector<TAccelerator> AcceleratorTable;
  std::vector<std::pair<int32_t, std::string>> Buttons;
  std::unique_ptr<TBitmap> ClipboardPicture;
  std::map<std::string, std::string> Forms;
  TWindow* Captured = nullptr;
  std::map<int32_t, std::string> CursorNames;  // loaded cursors by handle
  int32_t NextCursor = 1;
  int32_t CurrentCursor = 0;
  std::vector<std::pair<TWindow*, int32_t>> Timers;
  // Interval and next time due of each running timer, on the millisecond clock.
  std::map<std::pair<TWindow*, int32_t>, std::pair<int64_t, int64_t>> TimerDue;
  int64_t Millis = 0;
  TPress Press;
  const TMenuItem* OpenPopup = nullptr;
  bool ToolBoxFocus = false;
  int32_t ToolIndex = 0;
  std::map<int32_t, std::pair<std::string, std::string>> ButtonTexts;
  // Accessible name and description by window.
  std::map<const TWindow*, std::pair<std::string, std::string>> AccessibleTexts;
  int64_t FakeSeconds = 1000;
  bool HasQuit = false;
  int QuitResult = 0;
};
