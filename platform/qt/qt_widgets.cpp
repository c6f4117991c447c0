#include "platform/qt/qt_widgets.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "platform/paint/qt_dc.h"
#include "platform/qt/qt_system.h"
#include "resources/translate.h"

namespace {
const char* const kCommandProperty = "tarvikCommand";

int32_t CommandOf(const QAction* action) {
  bool ok = false;
  const int id = action->data().toInt(&ok);
  return ok ? id : 0;
}
}  // namespace

QPixmap SvgPicture(const QString& name, const QSize& size, qreal ratio) {
  QSvgRenderer svg(QStringLiteral(":/pictures/") + name + QStringLiteral(".svg"));
  if (!svg.isValid()) return {};
  QPixmap picture(size * ratio);
  picture.fill(Qt::transparent);
  {
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size * ratio)));
  }
  picture.setDevicePixelRatio(ratio);
  return picture;
}

QIcon SvgIcon(const QString& name, const QSize& size) {
  QIcon icon;
  // The ratios of the screens in use, and the usual steps between.
  QList<qreal> ratios{1, 1.25, 1.5, 2, 3};
  for (const QScreen* screen : QGuiApplication::screens())
    if (!ratios.contains(screen->devicePixelRatio())) ratios.append(screen->devicePixelRatio());
  for (qreal ratio : ratios) {
    const QPixmap picture = SvgPicture(name, size, ratio);
    if (picture.isNull()) return {};
    icon.addPixmap(picture);
  }
  return icon;
}

// ---------------------------------------------------------------- TQtPane

TQtPane::TQtPane(TWindow* window, QWidget* parent)
    : QWidget(parent), Window(window), Image(std::make_shared<QImage>()) {
  setFocusPolicy(Qt::StrongFocus);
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
  // At the screen's resolution: one image pixel to each pixel shown.
  const qreal ratio = devicePixelRatioF();
  const int pw = static_cast<int>(std::lround(w * ratio));
  const int ph = static_cast<int>(std::lround(h * ratio));
  if (Image->width() != pw || Image->height() != ph || Image->devicePixelRatio() != ratio) {
    FlushPainting(Image.get());
    // Same image object: client contexts keep pointing at it.
    *Image = QImage(pw, ph, QImage::Format_RGB32);
    Image->setDevicePixelRatio(ratio);
    Image->fill(Qt::white);
    PaintPending = true;
    ErasePending = true;
  }
  return Image;
}

void TQtPane::paintEvent(QPaintEvent* event) {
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
    Window->Paint(dc, erase, TRect{0, 0, width(), height()});
  }
  FlushPainting(image.get());
  // Only the parts asked for go to the screen: a step of the 3-D view
  // updates the model's box, not the window.
  QPainter p(this);
  const qreal ratio = image->devicePixelRatio();
  for (const QRect& r : event->region()) {
    const QRectF from(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio);
    p.drawImage(QRectF(r), *image, from);
  }
}

void TQtPane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only a shown window needs its picture now; the others make theirs when
  // they are shown or drawn on.
  if (isVisible()) Backing();
  if (Window) Window->EvSize();
}

void TQtPane::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Invalidate(true);
}

void TQtPane::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // The client windows take turns: a hidden one lets its picture go, since
  // showing it paints everything anew. Not while a context still draws on it.
  if (Image.use_count() == 1 && !Image->isNull()) {
    FlushPainting(Image.get());
    *Image = QImage();
    PaintPending = true;
    ErasePending = true;
  }
}

void TQtPane::mousePressEvent(QMouseEvent* event) {
  if (!Window) return;
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton)
    Window->EvLButtonDown(p.x(), p.y());
  else if (event->button() == Qt::RightButton)
    Window->EvRButtonDown(p.x(), p.y());
}

void TQtPane::mouseReleaseEvent(QMouseEvent* event) {
  if (!Window) return;
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton) Window->EvLButtonUp(p.x(), p.y());
}

void TQtPane::mouseMoveEvent(QMouseEvent* event) {
  // Without mouse tracking a move comes only with a button held.
  if (!Window || !(event->buttons() & Qt::LeftButton)) return;
  const QPoint p = event->position().toPoint();
  Window->EvMouseMove(p.x(), p.y());
}

void TQtPane::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!Window) return;
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton)
    Window->EvLButtonDblClk(p.x(), p.y());
  else if (event->button() == Qt::RightButton)
    Window->EvRButtonDown(p.x(), p.y());
}

void TQtPane::wheelEvent(QWheelEvent* event) {
  if (!Window) return;
  const QPoint p = event->position().toPoint();
  // A touchpad gives small deltas, a mouse notches of 120.
  const int delta = event->angleDelta().y();
  if (delta != 0) Window->EvMouseWheel(p.x(), p.y(), delta);
  event->accept();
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

  Tools = new QToolBar(QString::fromUtf8(Tr("Tool box")), this);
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
  // The panes take no drops, so a file dropped anywhere on the frame lands here.
  setAcceptDrops(true);

  // The pointer on a button shows its hint; leaving withdraws it. The hint
  // bar says it, so no tool tip.
  ButtonHook = new TQtEventHook(this, [this](QObject* o, QEvent* e) {
    const int32_t command = o->property(kCommandProperty).toInt();
    switch (e->type()) {
      case QEvent::Enter:
        Select(command);
        return false;
      case QEvent::Leave:
        Closed();
        return false;
      case QEvent::ToolTip:
        return true;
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

QString TQtFrame::DroppedMolecule(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    const QString path = url.toLocalFile();
    if (!path.isEmpty() && path.endsWith(QStringLiteral(".bnd"), Qt::CaseInsensitive)) return path;
  }
  return {};
}

void TQtFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedMolecule(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TQtFrame::dragMoveEvent(QDragMoveEvent* event) {
  if (!DroppedMolecule(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TQtFrame::dropEvent(QDropEvent* event) {
  const QString path = DroppedMolecule(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // The save question and the open run after the drag has ended: a modal
  // box inside the drop would hold the source application's drag.
  QPointer<TQtFrame> self(this);
  QTimer::singleShot(0, this, [self, path] {
    if (!self || !self->Window) return;
    self->Window->EvDropFile(QFile::encodeName(path).toStdString());
    if (self->System) self->System->ScheduleRefresh();
  });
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
      popup->addAction(CommandAction(new QAction(text, popup), e.Id));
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

void TQtFrame::CheckCommand(int32_t command, bool checked) {
  for (const QPointer<QObject>& o : MenuObjects)
    if (auto* popup = qobject_cast<QMenu*>(o.data()))
      for (QAction* a : popup->actions())
        if (CommandOf(a) == command) {
          a->setCheckable(true);
          a->setChecked(checked);
        }
}

void TQtFrame::AddButton(int32_t command, const QString& picture) {
  auto* action = new QAction(picture, Tools);
  const QIcon drawn = SvgIcon(picture, Tools->iconSize());
  QPixmap face = drawn.isNull() ? QPixmap(QStringLiteral(":/pictures/") + picture) : QPixmap();
  if (drawn.isNull() && face.isNull()) {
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
  action->setIcon(drawn.isNull() ? QIcon(face) : drawn);
  action->setData(command);
  action->setEnabled(false);  // until the idle check finds a handler
  connect(action, &QAction::triggered, this, [this, command] { Route(command); });
  Tools->addAction(action);
  if (QWidget* button = Tools->widgetForAction(action)) {
    button->setProperty(kCommandProperty, command);
    button->installEventFilter(ButtonHook);
  }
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
  setWindowTitle(QString::fromUtf8(Tr("Help")));
  Pages = new QTextBrowser(this);
  Pages->setOpenExternalLinks(false);
  auto* back = new QPushButton(QString::fromUtf8(Tr("&Back")), this);
  auto* forward = new QPushButton(QString::fromUtf8(Tr("&Forward")), this);
  auto* index = new QPushButton(QString::fromUtf8(Tr("&Index")), this);
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(back, &QPushButton::clicked, Pages, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, Pages, &QTextBrowser::forward);
  connect(index, &QPushButton::clicked, this, [this] { ShowIndex(); });
  connect(Pages, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(Pages, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
  connect(Pages, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = Pages->documentTitle();
    setWindowTitle(title.isEmpty() ? QString::fromUtf8(Tr("Help")) : title);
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
    Pages->setPlainText(
        QString::fromUtf8(Tr("The help page %1 is not available.")).arg(home.toString()));
  }
}

void TQtHelpViewer::ShowIndex() {
  if (!Pages->source().isEmpty()) Pages->home();
  show();
  raise();
  activateWindow();
}
