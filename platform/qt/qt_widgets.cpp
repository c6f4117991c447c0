#include "platform/qt/qt_widgets.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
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
#include <cstdlib>

#include "platform/paint/qt_dc.h"
#include "platform/qt/qt_system.h"
#include "platform/sphere.h"
#include "resources/translate.h"

namespace {
const char* const kCommandProperty = "tarvikCommand";

int32_t CommandOf(const QAction* action) {
  bool ok = false;
  const int id = action->data().toInt(&ok);
  return ok ? id : 0;
}

// What a screen reader hears of a menu entry, kept on its action.
const char* const kSpokenName = "tarvikSpokenName";
const char* const kSpokenKeys = "tarvikSpokenKeys";

// A command entry of our menus as a screen reader meets it: named by its
// text without a key written into it, with its mnemonic and that key (or
// the shortcut column's) as its key bindings. Qt would name it by the whole text it shows, the
// shortcut column included ("Open ...  F3\tCtrl+O").
class TMenuEntryAccess : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  explicit TMenuEntryAccess(QAction* action) : Action(action) {}

  bool isValid() const override { return Action && Owner(); }
  QObject* object() const override { return Action; }
  QWindow* window() const override {
    QWidget* owner = Owner();
    return owner ? owner->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(Owner());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (!Action) return {};
    if (t == QAccessible::Name) return Action->property(kSpokenName).toString();
    if (t == QAccessible::Accelerator) return Action->property(kSpokenKeys).toStringList().value(0);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    QWidget* owner = Owner();
    if (!owner) return {};
    QRect r;
    if (auto* menu = qobject_cast<QMenu*>(owner)) r = menu->actionGeometry(Action);
    if (auto* bar = qobject_cast<QMenuBar*>(owner)) r = bar->actionGeometry(Action);
    return QRect(owner->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::MenuItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    QWidget* owner = Owner();
    if (!Action || !owner) {
      s.invalid = true;
      return s;
    }
    s.focusable = true;
    s.disabled = !Action->isEnabled();
    s.invisible = !owner->isVisible() || !Action->isVisible();
    s.checkable = Action->isCheckable();
    s.checked = Action->isChecked();
    QAction* active = nullptr;
    if (auto* menu = qobject_cast<QMenu*>(owner)) active = menu->activeAction();
    if (auto* bar = qobject_cast<QMenuBar*>(owner)) active = bar->activeAction();
    s.focused = active == Action;
    s.hotTracked = s.focused;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                             : nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction() && Action && Action->isEnabled()) Action->trigger();
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    return name == pressAction() && Action ? Action->property(kSpokenKeys).toStringList()
                                           : QStringList();
  }

 private:
  QWidget* Owner() const { return Action ? qobject_cast<QWidget*>(Action->parent()) : nullptr; }
  QPointer<QAction> Action;
};

QAccessibleInterface* MenuEntryAccess(const QString& key, QObject* object) {
  (void)key;
  auto* action = qobject_cast<QAction*>(object);
  if (!action || !action->property(kSpokenName).isValid()) return nullptr;
  return new TMenuEntryAccess(action);
}

// The entry's spoken name and key bindings, as AT-SPI lays them out:
// the mnemonic, the path (none), then the shortcut: the key its text writes
// or else the shortcut column's.
void SetSpokenText(QAction* action, const TMenuItem& e) {
  const TSpokenMenuText spoken = SpokenMenuText(e.Text);
  const QString text = QString::fromStdString(e.Text);
  QString mnemonic;
  for (qsizetype i = text.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < text.size();
       i = text.indexOf(QLatin1Char('&'), i + 2))
    if (text[i + 1] != QLatin1Char('&')) {
      mnemonic = QStringLiteral("Alt+") + text[i + 1].toUpper();
      break;
    }
  const QStringList keys = {mnemonic, QString(),
                            QString::fromStdString(spoken.Key.empty() ? e.Shortcut : spoken.Key)};
  action->setProperty(kSpokenName, QString::fromStdString(spoken.Name));
  action->setProperty(kSpokenKeys, keys);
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
    : QWidget(parent),
      Window(window),
      Image(std::make_shared<QImage>()),
      DirectPaint(window && window->PaintsWholePicture()) {
  setFocusPolicy(Qt::StrongFocus);
  LongPress = new QTimer(this);
  LongPress->setSingleShot(true);
  LongPress->setInterval(kLongPressMs);
  connect(LongPress, &QTimer::timeout, this, [this] {
    if (Window) Window->EvLongPress(PressAt.x(), PressAt.y());
  });
  // Every pixel comes from the backing image or from the window's paint.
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

namespace {

// A box in the program's pixels, widened by the pixel smoothing may touch.
QRect Around(const TRect& r, int margin) {
  return QRect(r.Left, r.Top, r.Width(), r.Height()).adjusted(-margin, -margin, margin, margin);
}

QRect Around(const std::vector<TPoint>& points) {
  if (points.empty()) return {};
  TRect box{points[0].X, points[0].Y, points[0].X + 1, points[0].Y + 1};
  for (const TPoint& p : points)
    box = {std::min(box.Left, p.X), std::min(box.Top, p.Y), std::max(box.Right, p.X + 1),
           std::max(box.Bottom, p.Y + 1)};
  return Around(box, 1);
}

// A client context of a window that keeps no backing image: nothing can be
// drawn on a widget outside its paint event, so each call is kept, with the
// area it touches, and done in the next one. Text, whose extent depends on
// the fonts of the device, asks for the whole window.
class TQtDeferredDC : public TDC {
 public:
  explicit TQtDeferredDC(TQtPane* pane) : Pane(pane) {}

  void FillWhite(const TRect& r) override {
    Put(Around(r, 0), [r](TQtDC& dc) { dc.FillWhite(r); });
  }
  void MoveTo(int32_t x, int32_t y) override { Pen = {x, y}; }
  void LineTo(int32_t x, int32_t y) override {
    const TPoint from = Pen, to{x, y};
    Pen = to;
    Put(Around({from, to}), [from, to](TQtDC& dc) {
      dc.MoveTo(from.X, from.Y);
      dc.LineTo(to.X, to.Y);
    });
  }
  void Polyline(const std::vector<TPoint>& points) override {
    Put(Around(points), [points](TQtDC& dc) { dc.Polyline(points); });
  }
  void TextOut(int32_t x, int32_t y, const std::string& text) override {
    PutText([x, y, text](TQtDC& dc) { dc.TextOut(x, y, text); });
  }
  void SmallTextOut(int32_t x, int32_t y, const std::string& text) override {
    PutText([x, y, text](TQtDC& dc) { dc.SmallTextOut(x, y, text); });
  }
  bool SetTransparent(bool transparent) override {
    const bool was = Transparent;
    Transparent = transparent;
    return was;
  }
  void Disc(const TRect& r, TColor colour) override {
    Put(Around(r, 1), [r, colour](TQtDC& dc) { dc.Disc(r, colour); });
  }
  void Sphere(const TRect& r, TColor colour) override {
    Put(Around(r, 1), [r, colour](TQtDC& dc) { dc.Sphere(r, colour); });
  }
  void Stick(TPoint a, TPoint b, int32_t width, TColor colour) override {
    Put(Around(StickBox(a, b, width), 1),
        [a, b, width, colour](TQtDC& dc) { dc.Stick(a, b, width, colour); });
  }
  void TranslucentLobe(TPoint base, TPoint tip, int32_t width, TColor colour,
                       int32_t alpha) override {
    Put(Around(LobeBox(base, tip, width), 1), [base, tip, width, colour, alpha](TQtDC& dc) {
      dc.TranslucentLobe(base, tip, width, colour, alpha);
    });
  }
  void DrawBitmap(const TBitmap& picture, int32_t x, int32_t y) override {
    const TQtBitmap bitmap = static_cast<const TQtBitmap&>(picture);  // shares the pixels
    Put(Around({x, y, x + bitmap.Width(), y + bitmap.Height()}, 1),
        [bitmap, x, y](TQtDC& dc) { dc.DrawBitmap(bitmap, x, y); });
  }
  void BlockCopy(int32_t x, int32_t y, int32_t w, int32_t h, const TDC& source, int32_t sx,
                 int32_t sy) override {
    const auto& from = static_cast<const TQtDC&>(source);
    // The source's pixels as they are now, shared until it is drawn on
    // again: by then the paint event has mostly come and gone.
    const QImage image = from.Image();
    const TPoint origin = from.Origin();
    Put(Around({x, y, x + w, y + h}, 0), [=](TQtDC& dc) {
      QImage held = image;
      TQtDC part(&held);
      part.SetOrigin(origin.X, origin.Y);
      dc.BlockCopy(x, y, w, h, part, sx, sy);
    });
  }

 private:
  void Put(const QRect& area, std::function<void(TQtDC&)> draw) {
    if (Pane) Pane->Defer(area, std::move(draw));
  }
  void PutText(std::function<void(TQtDC&)> draw) {
    if (!Pane) return;
    const bool transparent = Transparent;
    Pane->Defer(Pane->rect(), [transparent, draw = std::move(draw)](TQtDC& dc) {
      const bool was = dc.SetTransparent(transparent);
      draw(dc);
      dc.SetTransparent(was);
    });
  }

  QPointer<TQtPane> Pane;
  TPoint Pen{};
  bool Transparent = false;
};

// More drawing than this waiting for one paint event is cheaper drawn anew.
constexpr size_t kMostDeferred = 256;

}  // namespace

std::unique_ptr<TDC> TQtPane::DeferredDC() { return std::make_unique<TQtDeferredDC>(this); }

void TQtPane::Defer(const QRect& area, std::function<void(TQtDC&)> draw) {
  const QRect shown = area & rect();
  if (shown.isEmpty()) return;
  if (!isVisible() || Deferred.size() >= kMostDeferred) {
    // Nothing is shown while hidden; either way the next paint draws all.
    Deferred.clear();
    DeferredArea = QRegion();
    PaintPending = true;
    if (isVisible()) update();
    return;
  }
  Deferred.push_back(std::move(draw));
  DeferredArea += shown;
  update(shown);
}

void TQtPane::paintEvent(QPaintEvent* event) {
  if (DirectPaint) {
    // Straight into Qt's backing store, which keeps what the screen shows:
    // the drawing kept since the last paint event, then the window's paint
    // if it was asked for, over what is there unless it erases. A paint
    // event for more than either (a grab) draws the whole picture afresh.
    // The painter keeps to the part asked for.
    TQtDC dc(this);
    const bool unasked = !PaintPending && !(event->region() - DeferredArea).isEmpty();
    const bool erase = ErasePending || unasked;
    if (!erase)
      for (const auto& draw : Deferred) draw(dc);
    Deferred.clear();
    DeferredArea = QRegion();
    if (PaintPending || unasked) {
      PaintPending = false;
      ErasePending = false;
      const TRect all{0, 0, width(), height()};
      if (erase) dc.FillWhite(all);
      if (Window) Window->Paint(dc, erase, all);
    }
    return;
  }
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
  // they are shown or drawn on. Qt's backing store of a new size holds
  // nothing of the old.
  if (DirectPaint) {
    PaintPending = true;
    ErasePending = true;
  } else if (isVisible()) {
    Backing();
  }
  if (Window) Window->EvSize();
}

void TQtPane::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Invalidate(true);
}

void TQtPane::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (DirectPaint) {
    Deferred.clear();
    DeferredArea = QRegion();
    PaintPending = true;
    ErasePending = true;
  }
  // The client windows take turns: a hidden one lets its picture go, since
  // showing it paints everything anew. Not while a context still draws on it.
  if (Image.use_count() == 1 && !Image->isNull()) {
    FlushPainting(Image.get());
    *Image = QImage();
    PaintPending = true;
    ErasePending = true;
  }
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

void TQtPane::mouseMoveEvent(QMouseEvent* event) {
  const QPoint d = event->position().toPoint() - PressAt;
  if (LongPress->isActive() &&
      (std::abs(d.x()) > kLongPressSlop || std::abs(d.y()) > kLongPressSlop))
    LongPress->stop();  // a drag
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
  static const bool spoken = [] {
    QAccessible::installFactory(MenuEntryAccess);
    return true;
  }();
  (void)spoken;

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
  // A popup's choices show as radio entries, one of them marked.
  QActionGroup* choices = nullptr;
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
      QAction* action = CommandAction(new QAction(shown, popup), e.Id);
      SetSpokenText(action, e);
      action->setCheckable(e.Checkable);
      if (e.Radio) {
        if (!choices) choices = new QActionGroup(popup);
        action->setActionGroup(choices);
      }
      popup->addAction(action);
    }
  }
  // Each opening enables exactly the entries whose command has a handler on
  // the way, which also undoes a direct greying.
  connect(popup, &QMenu::aboutToShow, this, [this, popup] {
    TApplication* app = Window ? Window->Application() : nullptr;
    for (QAction* a : popup->actions()) {
      const int32_t id = CommandOf(a);
      if (id > 0) a->setEnabled(app && app->CommandEnabled(id));
      if (id > 0 && a->isCheckable()) a->setChecked(Window && Window->IsChecked(id));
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
      SetSpokenText(action, item);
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
