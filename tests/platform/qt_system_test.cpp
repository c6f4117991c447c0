// The Qt backend driven through the seam, as the program drives it: a
// frame with a client window, menus, tool buttons, accelerators, painting,
// the mouse, timers, boxes and dialogs.
#include "platform/qt/qt_system.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSize>
#include <QPaintEvent>
#include <QPointer>
#include <QPrinter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/paint/qt_dc.h"
#include "platform/qt/qt_widgets.h"
#include "resources/commands.h"
#include "resources/tables.h"
#include "resources/translate.h"

namespace {

// One system for the whole run: it owns the QApplication.
class TQtEnvironment : public ::testing::Environment {
 public:
  static TQtSystem& System() {
    static int argc = 1;
    static char name[] = "qt_system_test";
    static char* argv[] = {name, nullptr};
    if (!Instance) Instance = new TQtSystem(argc, argv);
    return *Instance;
  }
  void TearDown() override {
    delete Instance;
    Instance = nullptr;
  }

 private:
  static TQtSystem* Instance;
};
TQtSystem* TQtEnvironment::Instance = nullptr;
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TQtEnvironment);

TQtSystem& Sys() { return TQtEnvironment::System(); }

class TRecordingFrame : public TFrameWindow {
 public:
  using TFrameWindow::TFrameWindow;
  void MenuSelect(int32_t command) override {
    Events.push_back("select " + std::to_string(command));
  }
  void MenuClosed() override { Events.push_back("closed"); }
  bool CanClose() override { return AllowClose; }
  void EvSize() override { ++Sizes; }
  std::vector<std::string> Events;
  bool AllowClose = true;
  int Sizes = 0;
};

class TRecordingWindow : public TWindow {
 public:
  using TWindow::TWindow;
  void Paint(TDC& dc, bool erase, const TRect& area) override {
    (void)area;
    Paints.push_back(erase);
    dc.Disc({40, 40, 60, 60}, {0, 0, 255});
  }
  void EvLButtonDown(int32_t x, int32_t y) override { Mouse("ldown", x, y); }
  void EvLButtonUp(int32_t x, int32_t y) override { Mouse("lup", x, y); }
  void EvRButtonDown(int32_t x, int32_t y) override { Mouse("rdown", x, y); }
  void EvMouseMove(int32_t x, int32_t y) override { Mouse("move", x, y); }
  void EvLButtonDblClk(int32_t x, int32_t y) override { Mouse("dblclick", x, y); }
  void EvMouseWheel(int32_t x, int32_t y, int32_t delta) override {
    Mouse("wheel", x, y);
    Events.back() += " " + std::to_string(delta);
  }
  void EvLongPress(int32_t x, int32_t y) override { Mouse("long", x, y); }
  bool EvKeyDown(const std::string& key) override {
    Events.push_back("key " + key);
    return true;
  }
  void EvTimer(int32_t id) override {
    Ticks.push_back(id);
    if (OnTimer) OnTimer(id);
  }
  void EvSize() override { ++Sizes; }
  void Mouse(const char* what, int32_t x, int32_t y) {
    Events.push_back(std::string(what) + " " + std::to_string(x) + " " + std::to_string(y));
  }
  std::vector<bool> Paints;
  std::vector<std::string> Events;
  std::vector<int32_t> Ticks;
  std::function<void(int32_t)> OnTimer;
  int Sizes = 0;
};

class QtSystemTest : public ::testing::Test {
 protected:
  QtSystemTest() {
    Sys();
    App.SetMainWindow(&Frame);
    Frame.Create();
    Sys().SetFrameGeometry(Frame, {100, 100, 740, 580});
    Frame.SetClientWindow(&Child);
    Frame.Show(true);
    QCoreApplication::processEvents();
  }
  ~QtSystemTest() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  QMainWindow* Main() { return static_cast<QMainWindow*>(Sys().Widget(Frame)); }
  QWidget* Pane(const TWindow& w) { return Sys().Widget(w); }
  void Record(TWindow& w, int32_t command) {
    w.SetHandler(command, [this, command] { Routed.push_back(command); });
  }
  QMenu* Popup(const std::string& title) {
    for (QAction* a : Main()->menuBar()->actions())
      if (a->menu() && a->text().toStdString() == title) return a->menu();
    return nullptr;
  }
  QAction* Entry(QMenu* popup, int32_t command) {
    for (QAction* a : popup->actions())
      if (a->data().toInt() == command) return a;
    return nullptr;
  }

  TApplication App;
  TRecordingFrame Frame{&App};
  TRecordingWindow Child{&Frame};
  TRecordingWindow Sibling{&Frame};
  std::vector<int32_t> Routed;
};

// Runs action on the modal box or dialog once it is up, and again on each
// tick while that same one stays up (an action may wait for the box to be
// ready). Stops as soon as the box it acted on has closed, so it never acts
// on the next box.
template <typename TDialog>
void WhenModal(std::function<void(TDialog*)> action) {
  auto* poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, poll,
                   [poll, action, seen = QPointer<TDialog>(), started = false]() mutable {
                     auto* d = qobject_cast<TDialog*>(QApplication::activeModalWidget());
                     if (d && (!started || d == seen)) {
                       started = true;
                       seen = d;
                       action(d);
                       if (seen && seen->isVisible()) return;
                     }
                     if (started) {
                       poll->stop();
                       poll->deleteLater();
                     }
                   });
  poll->start();
}

// Selects file in a file dialog and accepts it once the selection holds.
// QFileDialog::selectFile leaves the name field alone while it has the focus,
// which it takes when the folder's listing arrives (a thread of the dialog's,
// late on a loaded machine); so the name is also typed into the field.
void ChooseWhenSettled(QFileDialog* d, const QString& file) {
  for (auto* view : d->findChildren<QAbstractItemView*>()) view->clearSelection();
  d->selectFile(file);
  if (auto* name = d->findChild<QLineEdit*>("fileNameEdit"))
    name->setText(QFileInfo(file).fileName());
  if (d->selectedFiles() == QStringList{file}) static_cast<QDialog*>(d)->done(QDialog::Accepted);
}

// The pixel at (x, y) of the program's pixels, whatever the screen's scale.
QColor PixelOf(QWidget* w, int x, int y) {
  const QImage image = w->grab().toImage();
  const qreal r = image.devicePixelRatio();
  return image.pixelColor(static_cast<int>((x + 0.5) * r), static_cast<int>((y + 0.5) * r));
}

// ---------------------------------------------------------------- menus

TEST_F(QtSystemTest, MenuBarFollowsEachResource) {
  for (const char* name : {"500", "100", "660", "MENU_2", "650", "500"}) {
    SCOPED_TRACE(name);
    const TMenuResource& menu = MenuByName(name);
    Frame.AssignMenu(menu);
    const QList<QAction*> bar = Main()->menuBar()->actions();
    ASSERT_EQ(bar.size(), static_cast<int>(menu.Bar.size()));
    for (size_t i = 0; i < menu.Bar.size(); ++i) {
      const TMenuItem& item = menu.Bar[i];
      QAction* a = bar[static_cast<int>(i)];
      EXPECT_EQ(a->text().toStdString(), item.Text);
      ASSERT_EQ(a->menu() != nullptr, item.IsPopup()) << item.Text;
      if (!item.IsPopup()) {
        EXPECT_EQ(a->data().toInt(), item.Id) << item.Text;
        continue;
      }
      const QList<QAction*> entries = a->menu()->actions();
      ASSERT_EQ(entries.size(), static_cast<int>(item.Popup.size())) << item.Text;
      for (size_t j = 0; j < item.Popup.size(); ++j) {
        const TMenuItem& e = item.Popup[j];
        QAction* entry = entries[static_cast<int>(j)];
        EXPECT_EQ(entry->isSeparator(), e.IsSeparator()) << item.Text << " #" << j;
        if (e.IsSeparator()) continue;
        // The shortcut stands after a tab, in the menu's shortcut column.
        EXPECT_EQ(entry->text().toStdString(),
                  e.Shortcut.empty() ? e.Text : e.Text + "\t" + e.Shortcut);
        EXPECT_EQ(entry->data().toInt(), e.Id) << e.Text;
      }
    }
  }
}

TEST_F(QtSystemTest, PopupEnablesExactlyTheHandledEntries) {
  Record(Frame, CM_FILENEW);
  Record(Frame, CM_FILEOPEN);
  Record(Child, CM_ADDELECTRON);
  App.SetHandler(CM_EXIT, [] {});
  Record(Sibling, CM_UNDO);  // not on the way from the client: stays grey
  const std::set<int32_t> handled = {CM_FILENEW, CM_FILEOPEN, CM_ADDELECTRON, CM_EXIT};
  Frame.AssignMenu(MenuByName("100"));

  QMenu* molecule = Popup("&Molecule");
  ASSERT_NE(molecule, nullptr);
  Sys().GreyMenuEntry(Frame, CM_FILENEW);
  EXPECT_FALSE(Entry(molecule, CM_FILENEW)->isEnabled());

  for (const char* title : {"&Molecule", "&Edit", "&View"}) {
    QMenu* popup = Popup(title);
    ASSERT_NE(popup, nullptr) << title;
    popup->popup(Main()->mapToGlobal(QPoint(10, 10)));
    for (QAction* a : popup->actions()) {
      if (a->isSeparator()) continue;
      const int32_t id = a->data().toInt();
      EXPECT_EQ(a->isEnabled(), handled.count(id) == 1) << title << " " << a->text().toStdString();
    }
    popup->hide();
  }
}

TEST_F(QtSystemTest, HighlightingReportsTheCommandAndTheEnd) {
  Frame.AssignMenu(MenuByName("100"));
  QMenu* molecule = Popup("&Molecule");
  ASSERT_NE(molecule, nullptr);
  molecule->menuAction()->hover();  // a popup title
  molecule->popup(Main()->mapToGlobal(QPoint(10, 10)));
  Entry(molecule, CM_FILEOPEN)->hover();
  Entry(molecule, CM_FILESAVE)->hover();
  molecule->hide();
  EXPECT_EQ(Frame.Events,
            (std::vector<std::string>{"select 0", "select 102", "select 103", "closed"}));

  Frame.Events.clear();
  Frame.AssignMenu(MenuByName("660"));
  for (QAction* a : Main()->menuBar()->actions()) {
    if (a->data().toInt() != CM_NEXT) continue;
    a->hover();  // a command on the bar: chosen, it ends the selection first
    a->trigger();
  }
  EXPECT_EQ(Frame.Events, (std::vector<std::string>{"select 457", "closed"}));
}

TEST_F(QtSystemTest, MenuEntryRoutesItsCommand) {
  Record(Child, CM_ADDELECTRON);
  Record(Frame, CM_NEXT);
  Frame.AssignMenu(MenuByName("100"));
  Entry(Popup("&Edit"), CM_ADDELECTRON)->trigger();
  Frame.AssignMenu(MenuByName("660"));
  for (QAction* a : Main()->menuBar()->actions())
    if (a->data().toInt() == CM_NEXT) a->trigger();
  EXPECT_EQ(Routed, (std::vector<int32_t>{CM_ADDELECTRON, CM_NEXT}));
}

// ---------------------------------------------------------------- tool box

TEST_F(QtSystemTest, ToolButtonsStandInOneColumnAtTheLeftAndRoute) {
  Record(Frame, CM_TOOL_C);
  Record(Child, CM_TOOL_O);
  Sys().AddToolButton(Frame, CM_TOOL_C, "599");
  Sys().AddToolButton(Frame, CM_TOOL_H, "598");
  Sys().AddToolButton(Frame, CM_TOOL_O, "no-such-picture");
  QCoreApplication::processEvents();  // the idle check

  auto* tools = Main()->findChild<QToolBar*>();
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(Main()->toolBarArea(tools), Qt::LeftToolBarArea);
  const QList<QAction*> actions = tools->actions();
  ASSERT_EQ(actions.size(), 3);
  std::vector<QWidget*> buttons;
  for (QAction* a : actions) buttons.push_back(tools->widgetForAction(a));
  // One column of equal buttons, also where a picture is missing.
  for (QWidget* b : buttons) {
    EXPECT_EQ(b->geometry(), buttons[0]->geometry().translated(0, b->y() - buttons[0]->y()));
    EXPECT_LT(b->width(), 40);
  }
  EXPECT_LT(buttons[0]->y(), buttons[1]->y());
  EXPECT_LT(buttons[1]->y(), buttons[2]->y());

  EXPECT_TRUE(buttons[0]->isEnabled());
  EXPECT_FALSE(buttons[1]->isEnabled());  // no handler for H
  EXPECT_TRUE(buttons[2]->isEnabled());
  QTest::mouseClick(buttons[0], Qt::LeftButton);
  QTest::mouseClick(buttons[1], Qt::LeftButton);
  QTest::mouseClick(buttons[2], Qt::LeftButton);
  EXPECT_EQ(Routed, (std::vector<int32_t>{CM_TOOL_C, CM_TOOL_O}));

  // Another client without the handler: O goes grey at the next idle check.
  Frame.SetClientWindow(&Sibling);
  QCoreApplication::processEvents();
  EXPECT_TRUE(buttons[0]->isEnabled());
  EXPECT_FALSE(buttons[2]->isEnabled());
}

TEST_F(QtSystemTest, ToolButtonHoverShowsAndWithdrawsTheHint) {
  Record(Frame, CM_TOOL_S);
  Sys().AddToolButton(Frame, CM_TOOL_S, "604");
  QCoreApplication::processEvents();
  QWidget* button = Main()->findChild<QToolBar*>()->widgetForAction(
      Main()->findChild<QToolBar*>()->actions().value(0));
  ASSERT_NE(button, nullptr);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
  QCoreApplication::sendEvent(button, &enter);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(button, &leave);
  EXPECT_EQ(Frame.Events, (std::vector<std::string>{"select 254", "closed"}));
}

// ---------------------------------------------------------------- accelerators

struct TKeyCase {
  const char* Name;
  int Key;
  Qt::KeyboardModifiers Modifiers;
  const char* Text;
  int32_t Command;  // 0: not an accelerator
};

TEST_F(QtSystemTest, AcceleratorKeysRouteTheirCommands) {
  Sys().SetAccelerators(Accelerators());
  for (const TAccelerator& a : Accelerators()) Record(Frame, a.Command);
  const TKeyCase cases[] = {
      {"Home", Qt::Key_Home, Qt::NoModifier, "", CM_RETURN},
      {"End", Qt::Key_End, Qt::NoModifier, "", CM_VIEW3D},
      {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", CM_UNDO},
      {"F2", Qt::Key_F2, Qt::NoModifier, "", CM_FILESAVE},
      {"F3", Qt::Key_F3, Qt::NoModifier, "", CM_FILEOPEN},
      {"Left", Qt::Key_Left, Qt::NoModifier, "", CM_ROTATELEFT},
      {"Right", Qt::Key_Right, Qt::NoModifier, "", CM_ROTATERIGHT},
      {"Up", Qt::Key_Up, Qt::NoModifier, "", CM_ROTATEUP},
      {"Down", Qt::Key_Down, Qt::NoModifier, "", CM_ROTATEDOWN},
      {"Left on the keypad", Qt::Key_Left, Qt::KeypadModifier, "", CM_ROTATELEFT},
      {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier, "", CM_MOVELEFT},
      {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier, "", CM_MOVERIGHT},
      {"Shift+Up", Qt::Key_Up, Qt::ShiftModifier, "", CM_MOVEUP},
      {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier, "", CM_MOVEDOWN},
      {"Alt+x", Qt::Key_X, Qt::AltModifier, "x", CM_EXIT},
      {"Alt+x, no text from the desktop", Qt::Key_X, Qt::AltModifier, "", CM_EXIT},
      {"Alt+Shift+X", Qt::Key_X, Qt::AltModifier | Qt::ShiftModifier, "X", 0},
      {"Alt+X with Caps Lock", Qt::Key_X, Qt::AltModifier, "X", 0},
      {"Alt+Shift+X, no text", Qt::Key_X, Qt::AltModifier | Qt::ShiftModifier, "", 0},
      {"x alone", Qt::Key_X, Qt::NoModifier, "x", 0},
      {"Ctrl+Alt+x", Qt::Key_X, Qt::ControlModifier | Qt::AltModifier, "x", 0},
      {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier, "", 0},
      {"Alt+Left", Qt::Key_Left, Qt::AltModifier, "", 0},
      {"Shift+Home", Qt::Key_Home, Qt::ShiftModifier, "", 0},
      {"F4", Qt::Key_F4, Qt::NoModifier, "", 0},
      {"Ctrl+plus", Qt::Key_Plus, Qt::ControlModifier, "+", CM_ZOOMIN},
      {"Ctrl+Shift+= (plus)", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "+",
       CM_ZOOMIN},
      {"Ctrl+=", Qt::Key_Equal, Qt::ControlModifier, "=", CM_ZOOMIN},
      {"Ctrl+plus on the keypad", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, "+",
       CM_ZOOMIN},
      {"Ctrl+minus", Qt::Key_Minus, Qt::ControlModifier, "-", CM_ZOOMOUT},
      {"plus alone", Qt::Key_Plus, Qt::NoModifier, "+", 0},
      {"Alt+minus", Qt::Key_Minus, Qt::AltModifier, "-", 0},
      {"Ctrl+Alt+plus", Qt::Key_Plus, Qt::ControlModifier | Qt::AltModifier, "+", 0},
  };
  // Wherever the focus is in the main window: the client or the tool box.
  QWidget* receivers[] = {Pane(Child), Main()->findChild<QToolBar*>()};
  for (QWidget* receiver : receivers) {
    for (const TKeyCase& c : cases) {
      Routed.clear();
      QKeyEvent press(QEvent::KeyPress, c.Key, c.Modifiers, QString::fromLatin1(c.Text));
      QCoreApplication::sendEvent(receiver, &press);
      const std::vector<int32_t> expected =
          c.Command ? std::vector<int32_t>{c.Command} : std::vector<int32_t>{};
      EXPECT_EQ(Routed, expected) << c.Name << " to " << receiver->metaObject()->className();
    }
  }
}

TEST(QtKeyNames, KeyPressesAreNamedAsTheTableNamesThem) {
  Sys();
  const struct {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    const char* Name;
  } cases[] = {
      {Qt::Key_Return, Qt::NoModifier, "Enter"},
      {Qt::Key_Enter, Qt::KeypadModifier, "Enter"},
      {Qt::Key_Escape, Qt::NoModifier, "Escape"},
      {Qt::Key_Space, Qt::NoModifier, "Space"},
      {Qt::Key_M, Qt::NoModifier, "M"},
      {Qt::Key_Tab, Qt::NoModifier, "Tab"},
      {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
      {Qt::Key_Left, Qt::NoModifier, "Left"},
      {Qt::Key_Left, Qt::ShiftModifier, "Shift+Left"},
      {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+S"},
      {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
      {Qt::Key_F1, Qt::NoModifier, "F1"},
      {Qt::Key_Shift, Qt::ShiftModifier, ""},
  };
  for (const auto& c : cases) {
    QKeyEvent press(QEvent::KeyPress, c.Key, c.Modifiers);
    EXPECT_EQ(TQtSystem::KeyName(press), c.Name);
  }
  // Every key of the table reads back as its own name.
  for (const TAccelerator& a : Accelerators()) {
    TQtKey key;
    ASSERT_TRUE(TQtSystem::ParseKey(a.Key, key));
    if (key.Character) continue;  // "Alt+x" is matched by its character
    QKeyEvent press(QEvent::KeyPress, key.Key, Qt::KeyboardModifiers(key.Modifiers));
    EXPECT_EQ(TQtSystem::KeyName(press), a.Key);
  }
}

// Keys no handled accelerator takes go to the focused window: the arrows
// outside the 3-D view, Enter, M; a shortcut only where its menu entry is.
TEST_F(QtSystemTest, KeysWithoutAHandledAcceleratorReachTheFocusedWindow) {
  Sys().SetAccelerators(Accelerators());
  Record(Frame, CM_FILESAVE);
  Frame.AssignMenu(MenuByName("500"));  // no Save in this menu
  QWidget* pane = Pane(Child);
  pane->setFocus();
  QTest::keyClick(pane, Qt::Key_Left);
  QTest::keyClick(pane, Qt::Key_Return);
  QTest::keyClick(pane, Qt::Key_M);
  QTest::keyClick(pane, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(Routed.empty());
  Frame.AssignMenu(MenuByName("100"));
  QTest::keyClick(pane, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Routed, (std::vector<int32_t>{CM_FILESAVE}));
  QTest::keyClick(pane, Qt::Key_F2);
  EXPECT_EQ(Routed, (std::vector<int32_t>{CM_FILESAVE, CM_FILESAVE}));
  EXPECT_EQ(Child.Events,
            (std::vector<std::string>{"key Left", "key Enter", "key M", "key Ctrl+S"}));
}

// The tool box is one stop of Tab; the arrows move along it, Enter presses.
TEST_F(QtSystemTest, ToolBoxByKeyboard) {
  Record(Frame, CM_TOOL_C);
  Record(Frame, CM_TOOL_H);
  Sys().AddToolButton(Frame, CM_TOOL_C, "599");
  Sys().AddToolButton(Frame, CM_TOOL_H, "598");
  QCoreApplication::processEvents();
  QToolBar* tools = Main()->findChild<QToolBar*>();
  QWidget* c = tools->widgetForAction(tools->actions().value(0));
  QWidget* h = tools->widgetForAction(tools->actions().value(1));
  EXPECT_EQ(c->focusPolicy(), Qt::TabFocus);
  EXPECT_EQ(h->focusPolicy(), Qt::NoFocus);  // a click does not take the focus either
  Main()->activateWindow();
  c->setFocus(Qt::TabFocusReason);
  QTest::keyClick(c, Qt::Key_Down);
  EXPECT_TRUE(h->hasFocus());
  QTest::keyClick(h, Qt::Key_Return);
  QTest::keyClick(h, Qt::Key_Up);
  EXPECT_TRUE(c->hasFocus());
  QTest::keyClick(c, Qt::Key_Space);
  EXPECT_EQ(Routed, (std::vector<int32_t>{CM_TOOL_H, CM_TOOL_C}));
}

// A screen reader hears a button's name and the board's description.
TEST_F(QtSystemTest, AccessibleNamesAndDescriptions) {
  Sys().AddToolButton(Frame, CM_TOOL_C, "599");
  Sys().SetToolButtonText(Frame, CM_TOOL_C, "Carbon", "Carbon");
  QToolBar* tools = Main()->findChild<QToolBar*>();
  QWidget* button = tools->widgetForAction(tools->actions().value(0));
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Carbon"));
  EXPECT_EQ(button->toolTip(), QStringLiteral("Carbon"));

  Sys().SetAccessibleText(Child, "Board", "Water: oxygen bonded to two hydrogens");
  QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Pane(Child));
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->text(QAccessible::Name), QStringLiteral("Board"));
  EXPECT_EQ(board->text(QAccessible::Description),
            QStringLiteral("Water: oxygen bonded to two hydrogens"));
}

// A screen reader hears a menu entry by its words alone: no key written into
// the text, no shortcut column, no blank before it; the keys are its key
// bindings, as the desktop's reader asks for them.
TEST_F(QtSystemTest, MenuEntriesAreNamedWithoutTheirKeys) {
  Frame.AssignMenu(MenuByName("100"));
  struct TCase {
    const char* Popup;
    int32_t Command;
    const char* Name;
    const char* Keys;
  };
  for (const TCase& c : {TCase{"&Molecule", CM_FILENEW, "New", "Alt+N;;Ctrl+N"},
                         TCase{"&Molecule", CM_FILEOPEN, "Open ...", "Alt+O;;F3"},
                         TCase{"&Molecule", CM_FILESAVE, "Save ...", "Alt+S;;F2"},
                         TCase{"&Molecule", CM_EXIT, "Exit...", "Alt+X;;Alt+X"},
                         TCase{"&View", CM_VIEW3D, "3-D Model...", "Alt+3;;End"},
                         TCase{"&Practice", CM_STARTLAB, "Start Lab", "Alt+S;;"}}) {
    QMenu* popup = Popup(c.Popup);
    ASSERT_NE(popup, nullptr) << c.Popup;
    QAction* entry = Entry(popup, c.Command);
    ASSERT_NE(entry, nullptr) << c.Name;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(entry);
    ASSERT_NE(face, nullptr) << c.Name;
    EXPECT_EQ(face->text(QAccessible::Name).toStdString(), c.Name);
    EXPECT_EQ(face->role(), QAccessible::MenuItem);
    EXPECT_EQ(face->parent(), QAccessible::queryAccessibleInterface(popup)) << c.Name;
    QAccessibleActionInterface* action = face->actionInterface();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->keyBindingsForAction(action->pressAction()).join(';').toStdString(), c.Keys);
    // What the menu shows stays as it was.
    if (c.Command == CM_FILEOPEN) EXPECT_EQ(entry->text().toStdString(), "&Open ...  F3\tCtrl+O");
    if (c.Command == CM_STARTLAB) EXPECT_EQ(entry->text().toStdString(), " &Start Lab");
  }
  // A command on the bar itself is named alike.
  Frame.AssignMenu(MenuByName("660"));
  for (QAction* a : Main()->menuBar()->actions())
    if (a->data().toInt() == CM_QUITPRACTICE)
      EXPECT_EQ(QAccessible::queryAccessibleInterface(a)->text(QAccessible::Name).toStdString(),
                "Quit Practice/Organic");
}

// Each kind of text a menu writes a key into gives its words and its key.
TEST(SpokenMenuText, SplitsOffTheKeyTheTextWrites) {
  struct TCase {
    const char* Text;
    const char* Name;
    const char* Key;
  };
  for (const TCase& c :
       {TCase{"&Open ...  F3", "Open ...", "F3"}, TCase{"&Save ... F2", "Save ...", "F2"},
        TCase{"E&xit...Alt-X", "Exit...", "Alt+X"},
        TCase{"&3-D Model...End", "3-D Model...", "End"},
        TCase{"Modèle &3D...Fin", "Modèle 3D...", "End"},
        TCase{"&3-D-Modell...Ende", "3-D-Modell...", "End"},
        TCase{"&Beenden...Alt-X", "Beenden...", "Alt+X"}, TCase{" &Start Lab", "Start Lab", ""},
        TCase{"&Export...", "Export...", ""}, TCase{"Abbreviate &H's", "Abbreviate H's", ""},
        TCase{"Salt && Pepper F13", "Salt & Pepper F13", ""},
        TCase{"&Return to Tarvik", "Return to Tarvik", ""}}) {
    const TSpokenMenuText spoken = SpokenMenuText(c.Text);
    EXPECT_EQ(spoken.Name, c.Name) << c.Text;
    EXPECT_EQ(spoken.Key, c.Key) << c.Text;
  }
}

// Held still, a press becomes a long press; moved past the slop, a drag.
TEST_F(QtSystemTest, LongPressFiresOnlyWhenHeldStill) {
  QWidget* pane = Pane(Child);
  QTest::mousePress(pane, Qt::LeftButton, {}, QPoint(30, 40));
  QTest::qWait(kLongPressMs + 400);
  QTest::mouseRelease(pane, Qt::LeftButton, {}, QPoint(30, 40));
  QTest::mousePress(pane, Qt::LeftButton, {}, QPoint(30, 40));
  QTest::mouseMove(pane, QPoint(30 + kLongPressSlop + 3, 40));
  QTest::qWait(kLongPressMs + 400);
  QTest::mouseRelease(pane, Qt::LeftButton, {}, QPoint(60, 40));
  QTest::mousePress(pane, Qt::LeftButton, {}, QPoint(30, 40));
  QTest::mouseRelease(pane, Qt::LeftButton, {}, QPoint(30, 40));
  QTest::qWait(kLongPressMs + 400);
  EXPECT_EQ(Child.Events,
            (std::vector<std::string>{"ldown 30 40", "long 30 40", "lup 30 40", "ldown 30 40",
                                      "move 37 40", "lup 60 40", "ldown 30 40", "lup 30 40"}));
}

// A finger on a touch screen: Qt makes a left press of it, and held still
// it is a long press like the mouse's.
TEST_F(QtSystemTest, TouchHeldStillIsALongPress) {
  static QPointingDevice* screen = QTest::createTouchDevice();
  QWidget* pane = Pane(Child);
  QTest::touchEvent(pane, screen).press(0, QPoint(20, 30), pane);
  QTest::qWait(kLongPressMs + 400);
  QTest::touchEvent(pane, screen).release(0, QPoint(20, 30), pane);
  QCoreApplication::processEvents();
  EXPECT_EQ(Child.Events, (std::vector<std::string>{"ldown 20 30", "long 20 30", "lup 20 30"}));
}

TEST_F(QtSystemTest, AcceleratorsBelongToTheMainWindowOnly) {
  Sys().SetAccelerators(Accelerators());
  Record(Frame, CM_RETURN);
  QWidget elsewhere;
  elsewhere.show();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
  QCoreApplication::sendEvent(&elsewhere, &press);
  EXPECT_TRUE(Routed.empty());
}

TEST(QtKeyNames, EveryTableKeyParsesAndStrangeNamesDoNot) {
  Sys();
  for (const TAccelerator& a : Accelerators()) {
    TQtKey key;
    EXPECT_TRUE(TQtSystem::ParseKey(a.Key, key)) << a.Key;
  }
  for (const char* bad : {"", "Hyper+Left", "Shift+", "NoSuchKey", "Ctrl+Shift+Sideways"}) {
    TQtKey key;
    EXPECT_FALSE(TQtSystem::ParseKey(bad, key)) << bad;
  }
}

// ---------------------------------------------------------------- painting, mouse

TEST_F(QtSystemTest, ClientDrawingShowsAndInvalidateDecidesTheErase) {
  QWidget* pane = Pane(Child);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(PixelOf(pane, 50, 50), QColor(0, 0, 255));  // the window's own paint
  const size_t paints = Child.Paints.size();

  // Drawing outside the paint, the context still open while the screen updates.
  auto dc = Child.GetDC();
  dc->Disc({0, 0, 20, 20}, {255, 0, 0});
  EXPECT_EQ(PixelOf(pane, 10, 10), QColor(255, 0, 0));
  dc->Disc({100, 0, 120, 20}, {0, 160, 0});
  dc.reset();
  EXPECT_EQ(PixelOf(pane, 110, 10), QColor(0, 160, 0));
  EXPECT_EQ(Child.Paints.size(), paints);  // no paint for client drawing

  Child.Invalidate(false);
  EXPECT_EQ(PixelOf(pane, 10, 10), QColor(255, 0, 0));  // kept
  ASSERT_EQ(Child.Paints.size(), paints + 1);
  EXPECT_FALSE(Child.Paints.back());

  Child.Invalidate(true);
  EXPECT_EQ(PixelOf(pane, 10, 10), QColor(Qt::white));  // erased
  EXPECT_EQ(PixelOf(pane, 50, 50), QColor(0, 0, 255));
  ASSERT_EQ(Child.Paints.size(), paints + 2);
  EXPECT_TRUE(Child.Paints.back());
}

TEST_F(QtSystemTest, ClientDrawingUpdatesOnlyWhatItDrewOn) {
  QWidget* pane = Pane(Child);
  ASSERT_NE(pane, nullptr);
  QCoreApplication::processEvents();
  QRegion painted;
  TQtEventHook hook(pane, [&painted](QObject*, QEvent* e) {
    if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
    return false;
  });
  pane->installEventFilter(&hook);
  {
    auto dc = Child.GetDC();
    dc->Sphere({30, 40, 50, 60}, {255, 0, 0});
  }
  QCoreApplication::processEvents();
  pane->removeEventFilter(&hook);
  ASSERT_FALSE(painted.isEmpty());
  EXPECT_TRUE(QRect(28, 38, 24, 24).contains(painted.boundingRect())) << painted.boundingRect().x();
}

TEST_F(QtSystemTest, SvgButtonsIconAndSplashAreDrawnAtEveryRatio) {
  for (const char* name : {"598", "599", "605", "609", "612", "ATOMBOMB", "BITMAP_1"}) {
    for (qreal ratio : {1.0, 2.0, 3.0}) {
      const QPixmap p = SvgPicture(QString::fromLatin1(name), QSize(20, 20), ratio);
      ASSERT_FALSE(p.isNull()) << name;
      EXPECT_EQ(p.size(), QSize(20, 20) * ratio) << name;
      EXPECT_EQ(p.deviceIndependentSize(), QSizeF(20, 20)) << name;
    }
    const QIcon icon = SvgIcon(QString::fromLatin1(name), QSize(20, 20));
    EXPECT_EQ(icon.pixmap(QSize(20, 20), 2.0).size(), QSize(40, 40)) << name;
  }
  EXPECT_TRUE(SvgPicture(QStringLiteral("carboncursor"), QSize(32, 32), 2).isNull());
  EXPECT_TRUE(SvgIcon(QStringLiteral("no-such-picture"), QSize(20, 20)).isNull());
}

TEST_F(QtSystemTest, MouseButtonsReachTheWindowInClientCoordinates) {
  QWidget* pane = Pane(Child);
  QTest::mousePress(pane, Qt::LeftButton, {}, QPoint(12, 34));
  QTest::mouseRelease(pane, Qt::LeftButton, {}, QPoint(56, 78));
  QTest::mousePress(pane, Qt::RightButton, {}, QPoint(5, 6));
  QTest::mouseRelease(pane, Qt::RightButton, {}, QPoint(5, 6));
  EXPECT_EQ(Child.Events, (std::vector<std::string>{"ldown 12 34", "lup 56 78", "rdown 5 6"}));
}

// Moves only with the left button held; a double click in place of its
// second press; the wheel's turn in eighths of a degree, a touchpad's too.
TEST_F(QtSystemTest, DragsDoubleClicksAndTheWheelReachTheWindow) {
  QWidget* pane = Pane(Child);
  auto move = [pane](QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent e(QEvent::MouseMove, QPointF(at), pane->mapToGlobal(QPointF(at)), Qt::NoButton,
                  buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(pane, &e);
  };
  auto wheel = [pane](QPoint at, int delta) {
    QWheelEvent e(QPointF(at), pane->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(pane, &e);
  };
  move({3, 4}, Qt::NoButton);
  move({3, 4}, Qt::RightButton);
  QTest::mousePress(pane, Qt::LeftButton, {}, QPoint(10, 10));
  move({15, 12}, Qt::LeftButton);
  QTest::mouseRelease(pane, Qt::LeftButton, {}, QPoint(15, 12));
  QTest::mouseDClick(pane, Qt::LeftButton, {}, QPoint(20, 21));
  wheel({30, 31}, 120);
  wheel({30, 31}, -15);
  wheel({30, 31}, 0);
  // QTest sends the double click alone, without the press and releases
  // around it that a desktop sends.
  const std::vector<std::string> expected{"ldown 10 10",    "move 15 12",      "lup 15 12",
                                          "dblclick 20 21", "wheel 30 31 120", "wheel 30 31 -15"};
  EXPECT_EQ(Child.Events, expected);
}

TEST_F(QtSystemTest, CaptureGrabsTheMouseUntilReleased) {
  Sys().SetCapture(Child);
  EXPECT_EQ(QWidget::mouseGrabber(), Pane(Child));
  Sys().ReleaseCapture();
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

// ---------------------------------------------------------------- layout

TEST_F(QtSystemTest, RectanglesAndSizes) {
  EXPECT_EQ(Sys().WindowRect(Frame), (TRect{100, 100, 740, 580}));
  const TRect client = Child.GetClientRect();
  EXPECT_EQ(client.Left, 0);
  EXPECT_EQ(client.Top, 0);
  EXPECT_EQ(client.Width(), Pane(Child)->width());
  EXPECT_GT(client.Width(), 500);
  // A window that is not the client yet already has the client area's size.
  EXPECT_EQ(Sibling.GetClientRect(), client);
  // The client lies right of the tool box and inside the frame.
  const TRect onScreen = Child.GetWindowRect();
  EXPECT_GE(onScreen.Left, 100);
  EXPECT_LE(onScreen.Right, 740);

  const int frameSizes = Frame.Sizes;
  const int childSizes = Child.Sizes;
  Sys().SetFrameGeometry(Frame, {100, 100, 640, 580});
  QCoreApplication::processEvents();
  EXPECT_GT(Frame.Sizes, frameSizes);
  EXPECT_GT(Child.Sizes, childSizes);
  EXPECT_EQ(Child.GetClientRect().Width(), client.Width() - 100);
}

TEST_F(QtSystemTest, OnlyTheClientIsShownAndItTakesTheFocus) {
  Sibling.Show(true);  // ahead of becoming the client: must not cover it
  EXPECT_FALSE(Pane(Sibling)->isVisible());
  EXPECT_TRUE(Pane(Child)->isVisible());
  Frame.SetClientWindow(&Sibling);
  Child.Show(false);
  EXPECT_TRUE(Pane(Sibling)->isVisible());
  EXPECT_FALSE(Pane(Child)->isVisible());
  EXPECT_EQ(Main()->focusWidget(), Pane(Sibling));
  // Hidden while the client, then made the client again.
  Sibling.Show(false);
  Frame.SetClientWindow(&Sibling);
  EXPECT_TRUE(Pane(Sibling)->isVisible());
}

TEST_F(QtSystemTest, HintBarShowsTheText) {
  Frame.SetHintText(
      "Click on atoms, move to center to bond. Use right mouse button for multiple bonds");
  auto* hint = Main()->statusBar()->findChild<QLabel*>();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->text().toStdString(),
            "Click on atoms, move to center to bond. Use right mouse button for multiple bonds");
  EXPECT_EQ(hint->font().pointSize(), 10);
}

// ---------------------------------------------------------------- closing

TEST_F(QtSystemTest, SystemCloseAsksTheProgramsCloseCheck) {
  Frame.AllowClose = false;
  EXPECT_FALSE(Main()->close());
  EXPECT_TRUE(Main()->isVisible());
  Frame.AllowClose = true;
  EXPECT_TRUE(Main()->close());
  EXPECT_FALSE(Main()->isVisible());
}

// ---------------------------------------------------------------- timers

TEST_F(QtSystemTest, TimerTicksUntilKilled) {
  EXPECT_TRUE(Sys().SetTimer(Child, 7, 10));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Child.Ticks.size() >= 2; }, 3000));
  Sys().KillTimer(Child, 7);
  const size_t ticks = Child.Ticks.size();
  QTest::qWait(60);
  EXPECT_EQ(Child.Ticks.size(), ticks);
  EXPECT_EQ(Child.Ticks.front(), 7);

  TRecordingWindow uncreated(nullptr);
  EXPECT_FALSE(Sys().SetTimer(uncreated, 1, 10));
}

TEST_F(QtSystemTest, TimerSurvivesItsWindow) {
  // Killed from its own tick.
  Child.OnTimer = [this](int32_t id) { Sys().KillTimer(Child, id); };
  ASSERT_TRUE(Sys().SetTimer(Child, 3, 10));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Child.Ticks.empty(); }, 3000));
  QTest::qWait(60);
  EXPECT_EQ(Child.Ticks, std::vector<int32_t>{3});

  auto gone = std::make_unique<TRecordingWindow>(&Frame);
  gone->Create();
  ASSERT_TRUE(Sys().SetTimer(*gone, 1, 10));
  gone.reset();  // destroyed while its timer runs
  QTest::qWait(40);

  // Destroyed from inside its own tick.
  auto self = std::make_unique<TRecordingWindow>(&Frame);
  self->Create();
  int ticks = 0;
  self->OnTimer = [&](int32_t) {
    ++ticks;
    self.reset();
  };
  ASSERT_TRUE(Sys().SetTimer(*self, 2, 10));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !self; }, 3000));
  QTest::qWait(40);
  EXPECT_EQ(ticks, 1);
}

// ---------------------------------------------------------------- boxes and dialogs

struct TBoxCase {
  TMessageKind Kind;
  QMessageBox::Icon Icon;
  QMessageBox::StandardButtons Buttons;
  QMessageBox::StandardButton Click;  // NoButton: Escape
  TAnswer Answer;
};

TEST_F(QtSystemTest, MessageBoxShowsItsKindAndAnswers) {
  const TBoxCase cases[] = {
      {TMessageKind::Exclamation, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok,
       TAnswer::Ok},
      {TMessageKind::Information, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok,
       TAnswer::Ok},
      {TMessageKind::Question, QMessageBox::Question,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, TAnswer::Yes},
      {TMessageKind::Question, QMessageBox::Question,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No, TAnswer::No},
      {TMessageKind::Question, QMessageBox::Question,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel,
       TAnswer::Cancel},
      {TMessageKind::Question, QMessageBox::Question,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton,
       TAnswer::Cancel},
  };
  const std::string text = "the application''s menu <b>not bold</b>";
  int row = 0;
  for (const TBoxCase& c : cases) {
    SCOPED_TRACE(row++);
    QString caption, shown;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QWidget* parent = nullptr;
    Qt::TextFormat format = Qt::AutoText;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
      caption = box->windowTitle();
      shown = box->text();
      icon = box->icon();
      buttons = box->standardButtons();
      parent = box->parentWidget();
      format = box->textFormat();
      if (c.Click == QMessageBox::NoButton)
        QTest::keyClick(box, Qt::Key_Escape);
      else
        box->button(c.Click)->click();
    });
    const TAnswer answer = Sys().MessageBox(&Child, text, "Warning", c.Kind);
    EXPECT_EQ(answer, c.Answer);
    EXPECT_EQ(caption.toStdString(), "Warning");
    EXPECT_EQ(shown.toStdString(), text);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(icon, c.Icon);
    EXPECT_EQ(buttons, c.Buttons);
    EXPECT_EQ(parent, Main());
  }
}

// A box placed clear of an area of its owner leaves that area in sight,
// wherever the area stands: the middle of the view, its lower part, its
// upper part, or nearly all of it (the box then goes beside it).
TEST_F(QtSystemTest, MessageBoxClearOfLeavesTheAreaInSight) {
  const TRect client = Child.GetClientRect();
  const int32_t w = client.Width(), h = client.Height();
  const TRect areas[] = {{w / 2 - 60, h / 2 - 40, w / 2 + 60, h / 2 + 40},
                         {20, h / 2, w - 20, h - 10},
                         {20, 10, w - 20, h / 2},
                         {w / 2 - 80, 5, w / 2 + 80, h - 5}};
  for (const TRect& a : areas) {
    SCOPED_TRACE(testing::Message() << a.Left << "," << a.Top << " " << a.Right << "," << a.Bottom);
    QRect box;
    WhenModal<QMessageBox>([&](QMessageBox* b) {
      box = b->frameGeometry();
      b->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(Sys().MessageBoxClearOf(&Child, "This molecule is completed!!!", "Information",
                                      TMessageKind::Information, a),
              TAnswer::Ok);
    const QRect area(Pane(Child)->mapToGlobal(QPoint(a.Left, a.Top)), QSize(a.Width(), a.Height()));
    ASSERT_FALSE(box.isEmpty());
    EXPECT_FALSE(box.intersects(area))
        << box.x() << "," << box.y() << " " << box.width() << "x" << box.height() << " over "
        << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
  }
}

TEST(QtFilters, WindowsFilterBecomesQtFilters) {
  struct TCase {
    const char* Filter;
    QStringList Expected;
  } cases[] = {
      {"Molecule Files (*.bnd)|*.bnd|", {"Molecule Files (*.bnd)"}},
      {"Molecule Files (*.bnd)|*.bnd", {"Molecule Files (*.bnd)"}},
      {"Text|*.txt;*.doc|All Files|*.*|", {"Text (*.txt *.doc)", "All Files (*.*)"}},
      {"", {}},
      {"|", {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(TQtSystem::QtFilters(c.Filter), c.Expected) << c.Filter;
}

TEST_F(QtSystemTest, FileDialogsOpenAndSave) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString existing = dir.filePath("water.bnd");
  {
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }

  TFileDialogData open{"Molecule Files (*.bnd)|*.bnd|", "bnd", "", true, false};
  QStringList filters;
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  bool native = true;
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    filters = d->nameFilters();
    mode = d->fileMode();
    native = !d->testOption(QFileDialog::DontUseNativeDialog);
    d->setDirectory(dir.path());
    ChooseWhenSettled(d, existing);
  });
  ASSERT_TRUE(Sys().FileDialog(Child, false, open));
  EXPECT_EQ(QString::fromStdString(open.FileName), existing);
  EXPECT_EQ(filters, QStringList{"Molecule Files (*.bnd)"});
  EXPECT_EQ(mode, QFileDialog::ExistingFile);
  EXPECT_FALSE(native);

  // Save: pre-filled with the current name, the extension added.
  TFileDialogData save{"Molecule Files (*.bnd)|*.bnd|", "bnd", existing.toStdString(), false, true};
  QStringList preset;
  bool confirms = false;
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    preset = d->selectedFiles();
    confirms = !d->testOption(QFileDialog::DontConfirmOverwrite);
    ChooseWhenSettled(d, dir.filePath("methane.bnd"));
  });
  ASSERT_TRUE(Sys().FileDialog(Child, true, save));
  EXPECT_EQ(QString::fromStdString(save.FileName), dir.filePath("methane.bnd"));
  EXPECT_EQ(preset, QStringList{existing});
  EXPECT_TRUE(confirms);

  // Cancel leaves the name alone.
  WhenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
  EXPECT_FALSE(Sys().FileDialog(Child, true, save));
  EXPECT_EQ(QString::fromStdString(save.FileName), dir.filePath("methane.bnd"));
}

// A print to a file is a PDF in memory on the printer's page, meant for the
// chosen file, which the printer leaves alone: the program writes it.
TEST_F(QtSystemTest, APrintToAFileIsMadeInMemory) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("old.pdf");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFileName(path);
  printer.setPageSize(QPageSize(QPageSize::A5));
  auto page = PrinterPage(printer, {0, 0, 200, 100}, "water");
  ASSERT_NE(page, nullptr);
  page->MoveTo(10, 10);
  page->LineTo(190, 90);
  page->TextOut(20, 20, "H2O");
  ASSERT_TRUE(page->Finish());
  EXPECT_EQ(page->PrintFile(), path.toStdString());
  const std::string pdf(page->Bytes().begin(), page->Bytes().end());
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
  // A5 is 420 x 595 points.
  EXPECT_NE(pdf.find("/MediaBox [0 0 420"), std::string::npos) << pdf.substr(0, 2000);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("old"));
}

// ---------------------------------------------------------------- clipboard, help, pictures

TEST_F(QtSystemTest, ClipboardTakesThePicture) {
  QImage image(30, 20, QImage::Format_RGB32);
  image.fill(QColor(10, 200, 30));
  EXPECT_TRUE(Sys().SetClipboardBitmap(Child, std::make_unique<TQtBitmap>(image)));
  const QImage pasted = QGuiApplication::clipboard()->image();
  EXPECT_EQ(pasted.size(), QSize(30, 20));
  EXPECT_EQ(pasted.pixelColor(5, 5), QColor(10, 200, 30));
  EXPECT_FALSE(Sys().SetClipboardBitmap(Child, nullptr));
}

TEST_F(QtSystemTest, HelpViewerPerFileWithIndexAndQuit) {
  EXPECT_EQ(Sys().HelpViewer("tarvik.hlp"), nullptr);
  Sys().Help(Frame, "tarvik.hlp", THelpRequest::Index);
  Sys().Help(Frame, "tarvik.hlp", THelpRequest::Index);  // the same viewer again
  Sys().Help(Frame, "WINHELP.HLP", THelpRequest::Index);
  QWidget* ours = Sys().HelpViewer("tarvik.hlp");
  QWidget* usage = Sys().HelpViewer("WINHELP.HLP");
  ASSERT_NE(ours, nullptr);
  ASSERT_NE(usage, nullptr);
  EXPECT_NE(ours, usage);
  EXPECT_TRUE(ours->isVisible());
  EXPECT_TRUE(Main()->frameGeometry().contains(ours->frameGeometry().center()));  // over its owner
  const struct {
    QWidget* Viewer;
    const char* Page;
  } pages[] = {{ours, "qrc:/help/tarvik.html"}, {usage, "qrc:/help/winhelp.html"}};
  for (const auto& p : pages) {
    auto* browser = p.Viewer->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    if (QFile::exists(QString(p.Page).mid(3)))
      EXPECT_EQ(browser->source().toString().toStdString(), p.Page);
    else
      EXPECT_TRUE(browser->toPlainText().contains("not available")) << p.Page;
  }

  Sys().Help(Frame, "tarvik.hlp", THelpRequest::Quit);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Sys().HelpViewer("tarvik.hlp"), nullptr);
  EXPECT_NE(Sys().HelpViewer("WINHELP.HLP"), nullptr);
  Sys().Help(Frame, "tarvik.hlp", THelpRequest::Quit);  // not open: nothing
  Sys().Help(Frame, "WINHELP.HLP", THelpRequest::Quit);
  EXPECT_EQ(Sys().HelpViewer("WINHELP.HLP"), nullptr);
}

// The viewer opens the pages of the program's language, with its own
// buttons in that language too.
TEST_F(QtSystemTest, HelpViewerShowsThePagesOfTheLanguage) {
  const struct {
    const char* Language;
    const char* Page;
    const char* Back;
  } cases[] = {{"de", "qrc:/help/de/tarvik.html", "&Zur\u00fcck"},
               {"fr", "qrc:/help/fr/tarvik.html", "&Pr\u00e9c\u00e9dent"},
               {"es", "qrc:/help/es/tarvik.html", "&Atr\u00e1s"},
               {"en", "qrc:/help/tarvik.html", "&Back"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(SetLanguage(c.Language));
    Sys().Help(Frame, "tarvik.hlp", THelpRequest::Index);
    QWidget* viewer = Sys().HelpViewer("tarvik.hlp");
    ASSERT_NE(viewer, nullptr);
    auto* browser = viewer->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->source().toString().toStdString(), c.Page);
    std::set<std::string> buttons;
    for (auto* b : viewer->findChildren<QAbstractButton*>())
      buttons.insert(b->text().toStdString());
    EXPECT_TRUE(buttons.count(QString::fromUtf8(c.Back).toStdString())) << c.Language;
    Sys().Help(Frame, "tarvik.hlp", THelpRequest::Quit);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  SetLanguage("en");
}

TEST_F(QtSystemTest, MissingPicturesAreNoFault) {
  EXPECT_EQ(Sys().LoadPicture("no-such-picture"), nullptr);
  EXPECT_EQ(Sys().LoadCursor("no-such-cursor"), 0);
  EXPECT_EQ(Sys().SetCursor(0), 0);
  Sys().ShowSplash("no-such-picture");
  Sys().HideSplash();
  Sys().SetIcon(Frame, "no-such-picture");
  Sys().AddToolButton(Frame, CM_TOOL_F, "no-such-picture");
  auto* tools = Main()->findChild<QToolBar*>();
  auto* button = qobject_cast<QToolButton*>(tools->widgetForAction(tools->actions().value(0)));
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->icon().isNull());  // a stand-in face
}

TEST_F(QtSystemTest, CursorsComeBackInTurn) {
  if (!QFile::exists(":/pictures/carboncursor")) {
    // Without the pictures compiled in no cursor loads, and the arrow stays.
    EXPECT_EQ(Sys().LoadCursor("carboncursor"), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    return;
  }
  const int32_t carbon = Sys().LoadCursor("carboncursor");
  ASSERT_NE(carbon, 0);
  EXPECT_EQ(Sys().SetCursor(carbon), 0);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->hotSpot(), QPoint(15, 15));
  EXPECT_EQ(Sys().SetCursor(0), carbon);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  Sys().DestroyCursor(carbon);
  EXPECT_EQ(Sys().SetCursor(carbon), 0);  // gone: the arrow
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
