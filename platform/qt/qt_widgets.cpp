#include "platform/qt/qt_widgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "platform/paint/qt_dc.h"
#include "platform/qt/qt_system.h"

namespace {
const char* const kCommandProperty = "tarvikCommand";

int32_t CommandOf(const QAction* action) {
  bool ok = false;
  const int id = action->data().toInt(&ok);
  return ok ? id : 0;
}
}  // namespace

// ---------------------------------------------------------------- TQtPane

TQtPane::TQtPane(TWindow* window, QWidget* parent)
    : QWidget(parent), Window(window), Image(std::make_shared<QImage>()) {
  setFocusPolicy(Qt::StrongFocus);
  LongPress = new QTimer(this);
  LongPress->setSingleShot(true);
  LongPress->setInterval(kLongPressMs);
  connect(LongPress, &QTimer::timeout, this, [this] {
    if (Window) Window->EvLongPress(PressAt.x(), PressAt.y());
  });
  // Every pixel comes from the backing image.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TQtPane::~TQtPane() {
  FlushPainting(Image.get());
  if (Window && Window->Peer == this) Window->Peer = nullptr;
}

void TQtPane::Invalidate(bool erase) {
  PaintPending = true;
  ErasePending = ErasePending || erase;
  update();
}

const std::shared_ptr<QImage>& TQtPane::Backing() {
  const int w = std::max(width(), 1);
  const int h = std::max(height(), 1);
  if (Image->width() != w || Image->height() != h) {
    FlushPainting(Image.get());
    // Same image object: client contexts keep pointing at it.
    *Image = QImage(w, h, QImage::Format_RGB32);
    Image->fill(Qt::white);
    PaintPending = true;
    ErasePending = true;
  }
  return Image;
}

void TQtPane::paintEvent(QPaintEvent* event) {
  (void)event;
  const std::shared_ptr<QImage>& image = Backing();
  FlushPainting(image.get());
  // Only an invalidation runs the window's paint; an uncovered part of the
  // screen is put back from the backing image, which holds what it showed.
  if (PaintPending && Window) {
    const bool erase = ErasePending;
    PaintPending = false;
    ErasePending = false;
    if (erase) image->fill(Qt::white);
    TQtDC dc(image.get());
    Window->Paint(dc, erase, TRect{0, 0, image->width(), image->height()});
  }
  FlushPainting(image.get());
  QPainter p(this);
  p.drawImage(0, 0, *image);
}

void TQtPane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Backing();
  if (Window) Window->EvSize();
}

void TQtPane::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Invalidate(true);
}

void TQtPane::CancelLongPress() { LongPress->stop(); }

void TQtPane::mousePressEvent(QMouseEvent* event) {
  if (!Window) return;
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    PressAt = p;
    LongPress->start();  // before the press: a box it shows stops it again
    Window->EvLButtonDown(p.x(), p.y());
  } else if (event->button() == Qt::RightButton)
    Window->EvRButtonDown(p.x(), p.y());
}

void TQtPane::mouseMoveEvent(QMouseEvent* event) {
  const QPoint d = event->position().toPoint() - PressAt;
  if (LongPress->isActive() &&
      (std::abs(d.x()) > kLongPressSlop || std::abs(d.y()) > kLongPressSlop))
    LongPress->stop();  // a drag
}

void TQtPane::keyPressEvent(QKeyEvent* event) {
  const std::string key = TQtSystem::KeyName(*event);
  if (!Window || key.empty() || !Window->EvKeyDown(key)) event->ignore();
}

void TQtPane::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) LongPress->stop();
  if (!Window) return;
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton) Window->EvLButtonUp(p.x(), p.y());
}

// ---------------------------------------------------------------- TQtClientStack

void TQtClientStack::resizeEvent(QResizeEvent* event) {
  QStackedWidget::resizeEvent(event);
  for (int i = 0; i < count(); ++i) widget(i)->setGeometry(contentsRect());
}

// ---------------------------------------------------------------- TQtFrame

TQtFrame::TQtFrame(TQtSystem* system, TFrameWindow* window) : System(system), Window(window) {
  // The bar in the window everywhere, also where a desktop offers a global one.
  menuBar()->setNativeMenuBar(false);

  Tools = new QToolBar(QStringLiteral("Tool box"), this);
  Tools->setObjectName(QStringLiteral("ToolBox"));
  Tools->setMovable(false);
  Tools->setFloatable(false);
  Tools->setAllowedAreas(Qt::LeftToolBarArea);
  Tools->setOrientation(Qt::Vertical);
  Tools->setIconSize(QSize(20, 20));
  Tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
  addToolBar(Qt::LeftToolBarArea, Tools);

  Hint = new QLabel(this);
  Hint->setObjectName(QStringLiteral("HintBar"));
  Hint->setTextFormat(Qt::PlainText);
  Hint->setFont(SystemFont());
  // A long hint must not widen the frame.
  Hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  Hint->setMinimumWidth(1);
  statusBar()->setFont(SystemFont());
  statusBar()->addWidget(Hint, 1);

  Clients = new TQtClientStack(this);
  setCentralWidget(Clients);

  // The pointer on a button, or the keyboard's focus, shows its hint;
  // leaving withdraws it.
  ButtonHook = new TQtEventHook(this, [this](QObject* o, QEvent* e) {
    const int32_t command = o->property(kCommandProperty).toInt();
    switch (e->type()) {
      case QEvent::Enter:
      case QEvent::FocusIn:
        Select(command);
        return false;
      case QEvent::Leave:
      case QEvent::FocusOut:
        Closed();
        return false;
      case QEvent::KeyPress:
        return ButtonKey(static_cast<QWidget*>(o), static_cast<QKeyEvent*>(e));
      default:
        return false;
    }
  });

  // A separator under the pointer in a popup, and the pointer leaving the
  // bar with no popup open, clear the hint as the program expects.
  MenuHook = new TQtEventHook(this, [this](QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseMove) {
      if (auto* popup = qobject_cast<QMenu*>(o)) {
        QAction* a = popup->actionAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        if (!a || a->isSeparator()) Select(0);
      }
    } else if (e->type() == QEvent::Leave && o == menuBar()) {
      if (!QApplication::activePopupWidget()) Closed();
    }
    return false;
  });
  menuBar()->installEventFilter(MenuHook);
}

TQtFrame::~TQtFrame() = default;

void TQtFrame::SetOuterGeometry(const QRect& outer) {
  Outer = outer;
  ApplyOuter();
  if (!isVisible()) GeometryPending = true;
}

void TQtFrame::ApplyOuter() {
  // The borders are known only once the window manager has framed the window.
  const QRect frame = frameGeometry();
  const QRect inner = geometry();
  setGeometry(Outer.x() + (inner.x() - frame.x()), Outer.y() + (inner.y() - frame.y()),
              std::max(Outer.width() - (frame.width() - inner.width()), 1),
              std::max(Outer.height() - (frame.height() - inner.height()), 1));
}

void TQtFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (GeometryPending) {
    GeometryPending = false;
    QTimer::singleShot(0, this, [this] { ApplyOuter(); });
  }
}

void TQtFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (Window) Window->EvSize();
}

void TQtFrame::closeEvent(QCloseEvent* event) {
  TApplication* app = Window ? Window->Application() : nullptr;
  if (Closing || !app) {
    event->accept();
    return;
  }
  // The system menu, the window manager or a log-off: the program's close
  // check decides, exactly as for Exit.
  InClose = true;
  const bool closed = app->CloseMainWindow(0);
  InClose = false;
  if (closed)
    event->accept();
  else
    event->ignore();
}

void TQtFrame::Route(int32_t command) {
  if (Window && Window->Application()) Window->Application()->RouteCommand(command);
  if (System) System->ScheduleRefresh();
}

void TQtFrame::Select(int32_t command) {
  if (Selected == command) return;
  Selected = command;
  if (Window) Window->MenuSelect(command);
}

void TQtFrame::Closed() {
  if (Selected == -1) return;
  Selected = -1;
  if (Window) Window->MenuClosed();
}

QAction* TQtFrame::CommandAction(QAction* action, int32_t command) {
  action->setData(command);
  // Choosing ends the menu's selection before the command runs, also for a
  // command on the bar, which has no popup to close.
  connect(action, &QAction::triggered, this, [this, command] {
    Closed();
    Route(command);
  });
  connect(action, &QAction::hovered, this, [this, command] { Select(command); });
  return action;
}

void TQtFrame::AddEntries(QMenu* popup, const std::vector<TMenuItem>& entries) {
  for (const TMenuItem& e : entries) {
    const QString text = QString::fromStdString(e.Text);
    if (e.IsSeparator()) {
      popup->addSeparator();
    } else if (e.IsPopup()) {
      auto* sub = new QMenu(text, popup);
      AddEntries(sub, e.Popup);
      connect(popup->addMenu(sub), &QAction::hovered, this, [this] { Select(0); });
    } else {
      // After a tab the entry's shortcut stands in the menu's shortcut
      // column; the key itself goes through the accelerator table.
      const QString shown =
          e.Shortcut.empty() ? text : text + QLatin1Char('\t') + QString::fromStdString(e.Shortcut);
      popup->addAction(CommandAction(new QAction(shown, popup), e.Id));
    }
  }
  // Each opening enables exactly the entries whose command has a handler on
  // the way, which also undoes a direct greying.
  connect(popup, &QMenu::aboutToShow, this, [this, popup] {
    TApplication* app = Window ? Window->Application() : nullptr;
    for (QAction* a : popup->actions()) {
      const int32_t id = CommandOf(a);
      if (id > 0) a->setEnabled(app && app->CommandEnabled(id));
    }
  });
  connect(popup, &QMenu::aboutToHide, this, [this] { Closed(); });
  popup->installEventFilter(MenuHook);
}

void TQtFrame::BuildMenu(const TMenuResource& menu) {
  QMenuBar* bar = menuBar();
  bar->clear();
  // The old menu may be the one whose command is running now.
  for (const QPointer<QObject>& o : MenuObjects)
    if (o) o->deleteLater();
  MenuObjects.clear();
  for (const TMenuItem& item : menu.Bar) {
    const QString text = QString::fromStdString(item.Text);
    if (item.IsPopup()) {
      auto* popup = new QMenu(text, bar);
      MenuObjects.push_back(popup);
      AddEntries(popup, item.Popup);
      connect(bar->addMenu(popup), &QAction::hovered, this, [this] { Select(0); });
    } else if (item.IsSeparator()) {
      bar->addSeparator();
    } else {
      auto* action = new QAction(text, bar);
      MenuObjects.push_back(action);
      bar->addAction(CommandAction(action, item.Id));
    }
  }
}

void TQtFrame::GreyCommand(int32_t command) {
  std::vector<QAction*> actions;
  for (const QPointer<QObject>& o : MenuObjects) {
    if (auto* popup = qobject_cast<QMenu*>(o.data())) {
      for (QAction* a : popup->actions()) {
        actions.push_back(a);
        if (a->menu())
          for (QAction* s : a->menu()->actions()) actions.push_back(s);
      }
    } else if (auto* a = qobject_cast<QAction*>(o.data())) {
      actions.push_back(a);
    }
  }
  for (QAction* a : actions)
    if (CommandOf(a) == command) a->setEnabled(false);
}

void TQtFrame::AddButton(int32_t command, const QString& picture) {
  auto* action = new QAction(picture, Tools);
  QPixmap face(QStringLiteral(":/pictures/") + picture);
  if (face.isNull()) {
    // A missing picture: its name on a plain face of the usual size, so the
    // tool box keeps its one narrow column.
    face = QPixmap(Tools->iconSize());
    face.fill(Qt::white);
    QPainter p(&face);
    p.setPen(Qt::black);
    p.drawRect(face.rect().adjusted(0, 0, -1, -1));
    QFont small = SystemFont();
    small.setPixelSize(7);
    p.setFont(small);
    p.drawText(face.rect(), Qt::AlignCenter | Qt::TextWrapAnywhere, picture);
  }
  action->setIcon(QIcon(face));
  action->setData(command);
  action->setEnabled(false);  // until the idle check finds a handler
  connect(action, &QAction::triggered, this, [this, command] { Route(command); });
  Tools->addAction(action);
  if (QWidget* button = Tools->widgetForAction(action)) {
    button->setProperty(kCommandProperty, command);
    button->installEventFilter(ButtonHook);
    // Only the first button is a stop of Tab; the arrows pass it on.
    button->setFocusPolicy(Tools->actions().size() == 1 ? Qt::TabFocus : Qt::NoFocus);
  }
}

void TQtFrame::SetButtonText(int32_t command, const QString& name, const QString& tip) {
  for (QAction* a : Tools->actions())
    if (CommandOf(a) == command) {
      a->setText(name);
      a->setToolTip(tip);
      if (QWidget* button = Tools->widgetForAction(a)) button->setAccessibleName(name);
    }
}

bool TQtFrame::ButtonKey(QWidget* button, QKeyEvent* key) {
  const int k = key->key();
  if (k == Qt::Key_Return || k == Qt::Key_Enter) {
    if (auto* b = qobject_cast<QAbstractButton*>(button)) b->click();
    return true;
  }
  const int step = k == Qt::Key_Up || k == Qt::Key_Left      ? -1
                   : k == Qt::Key_Down || k == Qt::Key_Right ? 1
                                                             : 0;
  if (step == 0 || key->modifiers() != Qt::NoModifier) return false;
  const QList<QAction*> actions = Tools->actions();
  int at = 0;
  for (int i = 0; i < actions.size(); ++i)
    if (Tools->widgetForAction(actions[i]) == button) at = i;
  const int next =
      (at + step + static_cast<int>(actions.size())) % static_cast<int>(actions.size());
  QWidget* target = Tools->widgetForAction(actions[next]);
  if (!target) return true;
  button->setFocusPolicy(Qt::NoFocus);
  target->setFocusPolicy(Qt::TabFocus);
  target->setFocus(Qt::TabFocusReason);
  return true;
}

void TQtFrame::RefreshButtons() {
  TApplication* app = Window ? Window->Application() : nullptr;
  for (QAction* a : Tools->actions()) {
    const int32_t id = CommandOf(a);
    if (id > 0) a->setEnabled(app && app->CommandEnabled(id));
  }
}

// ---------------------------------------------------------------- TQtHelpViewer

TQtHelpViewer::TQtHelpViewer(const QUrl& home) : QWidget(nullptr) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Help"));
  Pages = new QTextBrowser(this);
  Pages->setOpenExternalLinks(false);
  auto* back = new QPushButton(QStringLiteral("&Back"), this);
  auto* forward = new QPushButton(QStringLiteral("&Forward"), this);
  auto* index = new QPushButton(QStringLiteral("&Index"), this);
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(back, &QPushButton::clicked, Pages, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, Pages, &QTextBrowser::forward);
  connect(index, &QPushButton::clicked, this, [this] { ShowIndex(); });
  connect(Pages, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(Pages, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
  connect(Pages, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = Pages->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : title);
  });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back);
  buttons->addWidget(forward);
  buttons->addWidget(index);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(Pages, 1);
  resize(600, 480);

  // qrc:/help/x.html lives at :/help/x.html.
  if (QFile::exists(QLatin1Char(':') + home.path())) {
    Pages->setSource(home);
  } else {
    Pages->setPlainText(QStringLiteral("The help page %1 is not available.").arg(home.toString()));
  }
}

void TQtHelpViewer::ShowIndex() {
  if (!Pages->source().isEmpty()) Pages->home();
  show();
  raise();
  activateWindow();
}
