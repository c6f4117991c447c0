// The widgets behind the windows of the Qt backend.
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QStackedWidget>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "platform/window.h"

class QAction;
class QMimeData;
class QKeyEvent;
class QTimer;
class QLabel;
class QMenu;
class QToolBar;
class QTextBrowser;
class QUrl;
class TQtDC;
class TQtSystem;

// A picture of the resources drawn from its SVG (":/pictures/<name>.svg")
// at the size given in the program's pixels and at the pixel ratio; a null
// pixmap when the picture has no SVG.
QPixmap SvgPicture(const QString& name, const QSize& size, qreal ratio);
// The picture as an icon, sharp on screens of ratio 1 to 3; a null icon
// when it has no SVG.
QIcon SvgIcon(const QString& name, const QSize& size);

// Hands chosen events of other objects to a function; true eats the event.
class TQtEventHook : public QObject {
 public:
  using THook = std::function<bool(QObject*, QEvent*)>;
  TQtEventHook(QObject* parent, THook hook) : QObject(parent), Hook(std::move(hook)) {}
  bool eventFilter(QObject* watched, QEvent* event) override { return Hook(watched, event); }

 private:
  THook Hook;
};

// A window other than the frame: paints through a backing image, so what
// is drawn outside a paint (through a client device context) stays on
// the screen until the window is painted again. A window that paints its
// whole picture keeps no image: it is drawn straight into Qt's backing
// store in the paint event, and what a client context draws between
// paints waits, as drawing to be done, until the next paint event.
class TQtPane : public QWidget {
 public:
  TQtPane(TWindow* window, QWidget* parent);
  ~TQtPane() override;

  // Cut loose from the window when the window goes first.
  void Detach() { Window = nullptr; }
  TWindow* Owner() const { return Window; }

  // The window's paint is to run at the next paint event.
  void Invalidate(bool erase);
  // The backing image at the widget's size; shared with every client context.
  const std::shared_ptr<QImage>& Backing();
  // True when the window keeps no backing image.
  bool Direct() const { return DirectPaint; }
  // A client context of a window without a backing image.
  std::unique_ptr<TDC> DeferredDC();
  // Drawing of a client context that touches the area; done at the next
  // paint event, or given up when that paint draws the whole picture.
  void Defer(const QRect& area, std::function<void(TQtDC&)> draw);
  // A press under way no longer becomes a long press (a modal box took it).
  void CancelLongPress();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TWindow* Window;
  // The left press that becomes a long press when held still; a finger on
  // a touch screen arrives here as the mouse Qt makes of it.
  QTimer* LongPress;
  QPoint PressAt;
  std::shared_ptr<QImage> Image;
  bool DirectPaint;
  std::vector<std::function<void(TQtDC&)>> Deferred;
  QRegion DeferredArea;
  bool PaintPending = true;
  bool ErasePending = true;
};

// The client area: every window in it keeps the area's size, shown or not,
// so a window that is not the client yet answers its client rectangle right.
class TQtClientStack : public QStackedWidget {
 public:
  using QStackedWidget::QStackedWidget;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

// The main frame: menu bar, tool box at the left in one column, hint bar,
// and the client stack.
class TQtFrame : public QMainWindow {
 public:
  TQtFrame(TQtSystem* system, TFrameWindow* window);
  ~TQtFrame() override;

  void Detach() { Window = nullptr; }
  TFrameWindow* Owner() const { return Window; }
  TQtClientStack* Stack() const { return Clients; }
  QToolBar* ToolBox() const { return Tools; }
  QLabel* HintBar() const { return Hint; }
  // Outer rectangle on the screen; applied again once the window manager
  // has given the frame its borders.
  void SetOuterGeometry(const QRect& outer);
  // Lets the next close through without asking the program.
  void AllowClose() { Closing = true; }
  // True while the frame's own close request is being asked of the program.
  bool InCloseEvent() const { return InClose; }

  // Command actions of the menu bar and its popups.
  void BuildMenu(const TMenuResource& menu);
  void GreyCommand(int32_t command);
  void AddButton(int32_t command, const QString& picture);
  void SetButtonText(int32_t command, const QString& name, const QString& tip);
  void RefreshButtons();

  QMenu* createPopupMenu() override { return nullptr; }  // no tool-bar toggles

  // The local molecule file a drag carries (the first .bnd among its
  // URLs), empty for none.
  static QString DroppedMolecule(const QMimeData* data);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ApplyOuter();
  void AddEntries(QMenu* popup, const std::vector<TMenuItem>& entries);
  QAction* CommandAction(QAction* action, int32_t command);
  void Route(int32_t command);
  // The tool box is one stop of Tab: the button that has been focused last
  // takes the focus, and the arrows move it along the column.
  bool ButtonKey(QWidget* button, QKeyEvent* key);
  // Menu selection as the program hears of it: each change once, and the
  // end only after something was selected.
  void Select(int32_t command);
  void Closed();

  TQtSystem* System;
  TFrameWindow* Window;
  TQtClientStack* Clients;
  QToolBar* Tools;
  QLabel* Hint;
  TQtEventHook* ButtonHook;
  TQtEventHook* MenuHook;
  std::vector<QPointer<QObject>> MenuObjects;  // popups and bar commands of the current menu
  int32_t Selected = -1;                       // -1: nothing selected
  QRect Outer;
  bool Closing = false;
  bool InClose = false;
  bool GeometryPending = false;
};

// Our help viewer: a browser with Back, Forward and Index.
class TQtHelpViewer : public QWidget {
 public:
  explicit TQtHelpViewer(const QUrl& home);
  void ShowIndex();
  QTextBrowser* Browser() const { return Pages; }

 private:
  QTextBrowser* Pages;
};
