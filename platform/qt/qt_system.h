// The real program's window system: Qt Widgets.
//
// One native widget per TWindow: the frame is a main window with the menu
// bar, the tool box docked at the left, the hint bar at the bottom and a
// stack of client windows in the middle; every other window is a widget in
// that stack with a backing image that all drawing goes to.
#pragma once

#include <QCursor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/window.h"

class QApplication;
class QLabel;
class QObject;
class QPrinter;
class QTimer;
class QWidget;
class QKeyEvent;
class TQtFrame;
class TQtPane;
class TQtHelpViewer;
class TQtEventHook;

// One row of the accelerator table as Qt sees a key press.
struct TQtKey {
  int Key = 0;             // Qt::Key
  int Modifiers = 0;       // Shift, Control, Alt, Meta that must be down, no others
  bool Character = false;  // "Alt+x": the typed character counts, not the key
  QString Text;            // the character for a character key
  bool SignKey = false;    // "plus", "minus": the sign's key on any layout, Shift or not
  int32_t Command = 0;
  bool MenuOnly = false;
};

class TQtSystem : public TWindowSystem {
 public:
  // Makes the QApplication; argc must outlive the system.
  TQtSystem(int& argc, char** argv);
  ~TQtSystem() override;

  // ---- what tests and the program's own widgets use
  // The native widget of a window, or nullptr before it is created.
  QWidget* Widget(const TWindow& w) const;
  // "Molecule Files (*.bnd)|*.bnd|" -> {"Molecule Files (*.bnd)"}.
  static QStringList QtFilters(const std::string& filter);
  // A key name of the accelerator table ("Home", "Shift+Left", "Alt+x");
  // false for a name we do not know.
  static bool ParseKey(const std::string& name, TQtKey& key);
  // The accelerator table's row for this key press, nullptr for none.
  const TQtKey* AcceleratorFor(const QKeyEvent& event) const;
  // A key press named as the accelerator table names keys: "Enter", "M",
  // "Ctrl+Shift+Z", "Shift+Tab"; empty for a lone modifier.
  static std::string KeyName(const QKeyEvent& event);
  // Enables every tool button by the handlers on the way, as when idle.
  void RefreshToolButtons();
  // The help viewer showing a help file, or nullptr when it is not open.
  QWidget* HelpViewer(const std::string& file) const;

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
  int32_t LoadCursor(const std::string& name) override;
  int32_t SetCursor(int32_t cursor) override;
  void DestroyCursor(int32_t cursor) override;
  void SetCapture(TWindow& w) override;
  void ReleaseCapture() override;
  bool SetTimer(TWindow& w, int32_t id, int32_t milliseconds) override;
  void KillTimer(TWindow& w, int32_t id) override;
  bool SetClipboardBitmap(TWindow& owner, std::unique_ptr<TBitmap> picture) override;
  std::unique_ptr<TExportDC> CreatePicture(TPictureKind kind, const TRect& area, int32_t scale,
                                           const std::string& title) override;
  std::unique_ptr<TExportDC> PrintDialog(TWindow& owner, const TRect& area,
                                         const std::string& title) override;
  void AddClipboardForm(TWindow& owner, const std::string& mime, const std::string& data) override;
  void Help(TWindow& owner, const std::string& file, THelpRequest request) override;
  void ShowSplash(const std::string& picture) override;
  void HideSplash() override;
  void Sleep(int32_t milliseconds) override;
  int64_t NowSeconds() override;
  void SetAccelerators(const std::vector<TAccelerator>& table) override;
  int Run(TApplication& app) override;
  void Quit(int result) override;

 private:
  friend class TQtFrame;
  friend class TQtEventHook;

  TQtFrame* FrameOf(const TWindow& w) const;
  TQtPane* PaneOf(const TWindow& w) const;
  // The top-level widget a modal box belongs to.
  QWidget* OwnerWidget(TWindow* owner) const;
  // A message box; with clear, placed so that it leaves that part of the
  // owner (client coordinates) in sight.
  TAnswer RunMessageBox(TWindow* owner, const std::string& text, const std::string& caption,
                        TMessageKind kind, const TRect* clear);
  // Modal boxes take the mouse and show the arrow while they are up.
  void BeginModal();
  void EndModal();
  void ScheduleRefresh();
  void RemoveTimers(const TWindow& w);
  // A key press anywhere in the main window: true when it was an accelerator.
  bool HandleKey(QObject* receiver, const QKeyEvent& event);
  // Puts the override cursor in line with CurrentCursor (none while modal).
  void ApplyCursor();

  std::unique_ptr<QApplication> App;
  std::map<const TWindow*, QPointer<QWidget>> Peers;
  QPointer<TQtFrame> MainFrame;
  TFrameWindow* MainFrameWindow = nullptr;
  TQtEventHook* KeyHook = nullptr;
  QTimer* RefreshTimer = nullptr;
  std::vector<TQtKey> Keys;

  std::map<std::pair<const TWindow*, int32_t>, QTimer*> Timers;

  std::map<int32_t, QCursor> Cursors;
  int32_t NextCursor = 1;
  int32_t CurrentCursor = 0;
  bool CursorOverridden = false;
  int ModalDepth = 0;

  QPointer<QWidget> Captured;
  QPointer<QLabel> Splash;
  std::map<std::string, QPointer<TQtHelpViewer>> Viewers;  // by lower-case file name

  bool Running = false;
  bool QuitRequested = false;
  int QuitResult = 0;
};

// The page a print dialog's printer takes: a printer's own page, or for a
// print to a file a PDF in memory meant for that file.
std::unique_ptr<TExportDC> PrinterPage(QPrinter& printer, const TRect& area,
                                       const std::string& title);
