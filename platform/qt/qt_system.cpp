#include "platform/qt/qt_system.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/paint/qt_dc.h"
#include "platform/paint/qt_export_dc.h"
#include "platform/qt/qt_widgets.h"
#include "resources/translate.h"

static void InitTarvikResources() {
#ifdef TARVIK_HAVE_QRC
  Q_INIT_RESOURCE(tarvik);
#endif
}

namespace {

constexpr int kModifierMask =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
// Windows' shortest timer period; a 0-ms QTimer would spin instead.
constexpr int kShortestTimer = 10;

QString PicturePath(const std::string& name) {
  return QStringLiteral(":/pictures/") + QString::fromStdString(name);
}

TRect ToRect(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

// A client context of a window: draws on its backing image and shows the
// result on the screen. Keeps the image alive should the window go first.
class TQtPaneDC : public TQtDC {
 public:
  TQtPaneDC(TQtPane* pane, std::shared_ptr<QImage> image)
      : TQtDC(image.get()), Pane(pane), Keep(std::move(image)) {}
  ~TQtPaneDC() override { Flush(); }

 protected:
  // Only what was drawn goes to the screen at the next paint event.
  void OnDamage(const QRect& area) override {
    if (Pane) Pane->update(area);
  }

 private:
  QPointer<TQtPane> Pane;
  std::shared_ptr<QImage> Keep;
};

bool ParseModifiers(const QString& part, int& modifiers) {
  if (part.isEmpty()) return true;
  for (const QString& m : part.split(QLatin1Char('+'))) {
    if (m.compare(QLatin1String("Shift"), Qt::CaseInsensitive) == 0)
      modifiers |= Qt::ShiftModifier;
    else if (m.compare(QLatin1String("Ctrl"), Qt::CaseInsensitive) == 0)
      modifiers |= Qt::ControlModifier;
    else if (m.compare(QLatin1String("Alt"), Qt::CaseInsensitive) == 0)
      modifiers |= Qt::AltModifier;
    else if (m.compare(QLatin1String("Meta"), Qt::CaseInsensitive) == 0)
      modifiers |= Qt::MetaModifier;
    else
      return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- life

TQtSystem::TQtSystem(int& argc, char** argv) {
  if (!QCoreApplication::instance()) {
    App = std::make_unique<QApplication>(argc, argv);
  } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    std::fputs("tarvik: a non-widget application is already running\n", stderr);
    std::abort();
  }
  InitTarvikResources();
  // The desktop's language, for our texts and for Qt's own (the file
  // dialog, the buttons of the message boxes). After QApplication, which
  // sets the locale.
  SetLanguage(SystemLanguage());
  static QPointer<QTranslator> qtTexts;
  if (Language() != "en" && !qtTexts) {
    qtTexts = new QTranslator(QCoreApplication::instance());
    if (qtTexts->load(QLocale(QString::fromStdString(Language())), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QCoreApplication::installTranslator(qtTexts);
  }
  // The program ends when its close check allows, not when a window goes.
  QApplication::setQuitOnLastWindowClosed(false);

  KeyHook = new TQtEventHook(QCoreApplication::instance(), [this](QObject* o, QEvent* e) {
    switch (e->type()) {
      case QEvent::KeyPress:
        return HandleKey(o, *static_cast<QKeyEvent*>(e));
      case QEvent::KeyRelease:
      case QEvent::MouseButtonRelease:
        ScheduleRefresh();
        return false;
      default:
        return false;
    }
  });
  QCoreApplication::instance()->installEventFilter(KeyHook);

  RefreshTimer = new QTimer(KeyHook);
  RefreshTimer->setSingleShot(true);
  RefreshTimer->setInterval(0);
  QObject::connect(RefreshTimer, &QTimer::timeout, KeyHook, [this] { RefreshToolButtons(); });

  SetWindowSystem(this);
}

TQtSystem::~TQtSystem() {
  for (auto& [key, timer] : Timers) delete timer;
  Timers.clear();
  for (auto& [file, viewer] : Viewers) delete viewer.data();
  Viewers.clear();
  delete Splash.data();
  ReleaseCapture();
  if (CursorOverridden) QApplication::restoreOverrideCursor();
  CursorOverridden = false;

  // Windows that outlive the system lose their widgets now, while Qt is
  // still there to delete them.
  std::vector<QPointer<QWidget>> tops;
  for (auto& [w, widget] : Peers) {
    const_cast<TWindow*>(w)->Peer = nullptr;
    if (auto* pane = dynamic_cast<TQtPane*>(widget.data())) pane->Detach();
    if (auto* frame = dynamic_cast<TQtFrame*>(widget.data())) frame->Detach();
    if (widget && widget->isWindow()) tops.push_back(widget);
  }
  Peers.clear();
  for (const QPointer<QWidget>& top : tops) delete top.data();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  delete KeyHook;
  SetWindowSystem(nullptr);
  App.reset();
}

// ---------------------------------------------------------------- lookups

QWidget* TQtSystem::Widget(const TWindow& w) const {
  auto it = Peers.find(&w);
  return it == Peers.end() ? nullptr : it->second.data();
}

TQtFrame* TQtSystem::FrameOf(const TWindow& w) const { return dynamic_cast<TQtFrame*>(Widget(w)); }

TQtPane* TQtSystem::PaneOf(const TWindow& w) const { return dynamic_cast<TQtPane*>(Widget(w)); }

QWidget* TQtSystem::OwnerWidget(TWindow* owner) const {
  QWidget* w = owner ? Widget(*owner) : nullptr;
  if (w) return w->window();
  return MainFrame.data();
}

QWidget* TQtSystem::HelpViewer(const std::string& file) const {
  auto it = Viewers.find(QString::fromStdString(file).toLower().toStdString());
  return it == Viewers.end() ? nullptr : it->second.data();
}

// ---------------------------------------------------------------- windows

void TQtSystem::CreatePeer(TWindow& w) {
  if (Widget(w)) return;
  QWidget* widget = nullptr;
  auto* frameWindow = dynamic_cast<TFrameWindow*>(&w);
  if (frameWindow && !w.Parent()) {
    auto* frame = new TQtFrame(this, frameWindow);
    if (!MainFrame) {
      MainFrame = frame;
      MainFrameWindow = frameWindow;
      QuitRequested = false;
      QuitResult = 0;
    }
    widget = frame;
  } else {
    auto* pane = new TQtPane(&w, nullptr);
    TQtFrame* parentFrame = w.Parent() ? FrameOf(*w.Parent()) : nullptr;
    QWidget* parentWidget = w.Parent() ? Widget(*w.Parent()) : nullptr;
    if (parentFrame) {
      // The stack shows one window at a time: the client.
      parentFrame->Stack()->addWidget(pane);
      pane->setGeometry(parentFrame->Stack()->contentsRect());
    } else if (parentWidget) {
      pane->setParent(parentWidget);
      pane->hide();  // shown when the program shows it
    }
    widget = pane;
  }
  Peers[&w] = widget;
  w.Peer = widget;
}

void TQtSystem::DestroyPeer(TWindow& w) {
  RemoveTimers(w);
  auto it = Peers.find(&w);
  if (it == Peers.end()) return;
  QPointer<QWidget> widget = it->second;
  Peers.erase(it);
  w.Peer = nullptr;
  if (!widget) return;
  if (Captured == widget) ReleaseCapture();
  if (auto* pane = dynamic_cast<TQtPane*>(widget.data())) pane->Detach();
  if (auto* frame = dynamic_cast<TQtFrame*>(widget.data())) {
    frame->Detach();
    frame->AllowClose();
    if (MainFrame == frame) {
      MainFrame = nullptr;
      MainFrameWindow = nullptr;
    }
  }
  widget->hide();
  // Later: the window may be going from inside one of its own events.
  widget->deleteLater();
}

void TQtSystem::ShowWindow(TWindow& w, bool show) {
  QWidget* widget = Widget(w);
  if (!widget) return;
  if (auto* stack = dynamic_cast<TQtClientStack*>(widget->parentWidget())) {
    // Windows in the client area take turns: only the client is ever shown,
    // so a window shown ahead of becoming the client does not cover it.
    if (!show)
      widget->hide();
    else if (stack->currentWidget() == widget)
      widget->show();
    return;
  }
  widget->setVisible(show);
}

TRect TQtSystem::ClientRect(const TWindow& w) {
  QWidget* widget = Widget(w);
  if (!widget) return {};
  if (auto* frame = dynamic_cast<TQtFrame*>(widget)) {
    // Below the menu bar; the tool box, the hint bar and the client lie inside.
    const QWidget* bar = frame->menuWidget();
    const int top = bar && !bar->isHidden() ? std::max(bar->height(), bar->sizeHint().height()) : 0;
    return {0, 0, frame->width(), std::max(frame->height() - top, 0)};
  }
  return {0, 0, widget->width(), widget->height()};
}

TRect TQtSystem::WindowRect(const TWindow& w) {
  QWidget* widget = Widget(w);
  if (!widget) return {};
  if (widget->isWindow()) return ToRect(widget->frameGeometry());
  return ToRect(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
}

void TQtSystem::Invalidate(TWindow& w, bool erase) {
  QWidget* widget = Widget(w);
  if (auto* pane = dynamic_cast<TQtPane*>(widget)) {
    pane->Invalidate(erase);
  } else if (auto* frame = dynamic_cast<TQtFrame*>(widget)) {
    // The whole frame: every window in it.
    for (int i = 0; i < frame->Stack()->count(); ++i)
      if (auto* p = dynamic_cast<TQtPane*>(frame->Stack()->widget(i))) p->Invalidate(erase);
    frame->update();
  }
}

std::unique_ptr<TDC> TQtSystem::ClientDC(TWindow& w) {
  if (TQtPane* pane = PaneOf(w))
    return pane->Direct() ? pane->DeferredDC() : std::make_unique<TQtPaneDC>(pane, pane->Backing());
  // The frame draws nothing of its own; what goes here is not seen.
  const TRect r = ClientRect(w);
  return std::make_unique<TQtDC>(std::max(r.Width(), 1), std::max(r.Height(), 1));
}

TRect TQtSystem::ScreenRect() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {0, 0, 1024, 768};
  return ToRect(screen->geometry());
}

// ---------------------------------------------------------------- the frame

void TQtSystem::SetFrameGeometry(TFrameWindow& f, const TRect& r) {
  TQtFrame* frame = FrameOf(f);
  if (!frame || r.Width() <= 0 || r.Height() <= 0) return;  // nothing asked for yet
  frame->SetOuterGeometry(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

void TQtSystem::SetClientWindow(TFrameWindow& f, TWindow* client) {
  TQtFrame* frame = FrameOf(f);
  TQtPane* pane = client ? PaneOf(*client) : nullptr;
  if (frame && pane && pane->parentWidget() == frame->Stack()) {
    frame->Stack()->setCurrentWidget(pane);
    pane->show();  // also when it was the current one but hidden
    pane->setFocus();
  }
  ScheduleRefresh();
}

void TQtSystem::SetCaption(TFrameWindow& f, const std::string& text) {
  if (TQtFrame* frame = FrameOf(f)) frame->setWindowTitle(QString::fromStdString(text));
}

void TQtSystem::SetHintText(TFrameWindow& f, const std::string& text) {
  if (TQtFrame* frame = FrameOf(f)) frame->HintBar()->setText(QString::fromStdString(text));
}

void TQtSystem::SetIcon(TFrameWindow& f, const std::string& picture) {
  TQtFrame* frame = FrameOf(f);
  if (!frame) return;
  // Desktops show the icon from 16 pixels in a title bar to 128 in a
  // switcher; its SVG serves them all.
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128}) {
    const QPixmap drawn = SvgPicture(QString::fromStdString(picture), QSize(size, size), 1);
    if (!drawn.isNull()) icon.addPixmap(drawn);
  }
  if (icon.isNull()) icon = QIcon(QPixmap(PicturePath(picture)));
  if (!icon.isNull()) frame->setWindowIcon(icon);
}

void TQtSystem::AssignMenu(TFrameWindow& f, const TMenuResource& menu) {
  if (TQtFrame* frame = FrameOf(f)) frame->BuildMenu(menu);
}

void TQtSystem::GreyMenuEntry(TFrameWindow& f, int32_t command) {
  if (TQtFrame* frame = FrameOf(f)) frame->GreyCommand(command);
}

void TQtSystem::AddToolButton(TFrameWindow& f, int32_t command, const std::string& picture) {
  if (TQtFrame* frame = FrameOf(f)) frame->AddButton(command, QString::fromStdString(picture));
  ScheduleRefresh();
}

void TQtSystem::ScheduleRefresh() {
  if (RefreshTimer && !RefreshTimer->isActive()) RefreshTimer->start();
}

void TQtSystem::SetToolButtonText(TFrameWindow& f, int32_t command, const std::string& name,
                                  const std::string& tip) {
  if (TQtFrame* frame = FrameOf(f))
    frame->SetButtonText(command, QString::fromStdString(name), QString::fromStdString(tip));
}

void TQtSystem::SetAccessibleText(TWindow& w, const std::string& name,
                                  const std::string& description) {
  QWidget* widget = Widget(w);
  if (!widget) return;
  const QString n = QString::fromStdString(name), d = QString::fromStdString(description);
  // Each change is an event for the screen reader: only real changes.
  if (widget->accessibleName() != n) widget->setAccessibleName(n);
  if (widget->accessibleDescription() != d) widget->setAccessibleDescription(d);
}

void TQtSystem::RefreshToolButtons() {
  if (MainFrame) MainFrame->RefreshButtons();
}

// ---------------------------------------------------------------- modal boxes

void TQtSystem::BeginModal() {
  // A box needs the mouse, and shows the ordinary arrow over itself; a
  // press under way ends here, as the release goes to the box.
  ReleaseCapture();
  for (const auto& [window, widget] : Peers)
    if (auto* pane = dynamic_cast<TQtPane*>(widget.data())) pane->CancelLongPress();
  ++ModalDepth;
  ApplyCursor();
}

void TQtSystem::EndModal() {
  --ModalDepth;
  ApplyCursor();
}

TAnswer TQtSystem::MessageBox(TWindow* owner, const std::string& text, const std::string& caption,
                              TMessageKind kind) {
  return RunMessageBox(owner, text, caption, kind, nullptr);
}

TAnswer TQtSystem::MessageBoxClearOf(TWindow* owner, const std::string& text,
                                     const std::string& caption, TMessageKind kind,
                                     const TRect& clear) {
  return RunMessageBox(owner, text, caption, kind, &clear);
}

namespace {

// Where a box of the given size goes on the owner's window so that it
// leaves the area clear: centred across the window below the area, else
// above it, else beside it, always within the screen; all in global
// pixels.
QPoint ClearOf(const QRect& window, const QRect& area, const QSize& box, const QRect& screen) {
  constexpr int kGap = 12;
  auto inside = [&](QPoint p) {
    p.setX(std::clamp(p.x(), screen.left(), std::max(screen.left(), screen.right() - box.width())));
    p.setY(std::clamp(p.y(), screen.top(), std::max(screen.top(), screen.bottom() - box.height())));
    return p;
  };
  const int across = window.center().x() - box.width() / 2;
  const int down = window.center().y() - box.height() / 2;
  const QPoint tries[] = {{across, area.bottom() + kGap},
                          {across, area.top() - kGap - box.height()},
                          {area.right() + kGap, down},
                          {area.left() - kGap - box.width(), down}};
  for (const QPoint& p : tries) {
    const QPoint placed = inside(p);
    if (!QRect(placed, box).intersects(area)) return placed;
  }
  return inside(tries[0]);
}

}  // namespace

TAnswer TQtSystem::RunMessageBox(TWindow* owner, const std::string& text,
                                 const std::string& caption, TMessageKind kind,
                                 const TRect* clear) {
  QMessageBox box(OwnerWidget(owner));
  box.setWindowTitle(QString::fromStdString(caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(text));
  switch (kind) {
    case TMessageKind::Exclamation:
      box.setIcon(QMessageBox::Warning);
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case TMessageKind::Information:
      box.setIcon(QMessageBox::Information);
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case TMessageKind::Question:
      box.setIcon(QMessageBox::Question);
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Yes);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
  }
  QWidget* client = owner ? Widget(*owner) : nullptr;
  if (clear && client && clear->Width() > 0 && clear->Height() > 0) {
    const QRect area(client->mapToGlobal(QPoint(clear->Left, clear->Top)),
                     QSize(clear->Width(), clear->Height()));
    const QWidget* window = client->window();
    const QScreen* screen = window->screen();
    box.adjustSize();
    box.move(ClearOf(window->frameGeometry(), area, box.frameGeometry().size(),
                     screen ? screen->availableGeometry() : window->frameGeometry()));
  }
  BeginModal();
  box.exec();
  EndModal();
  if (kind != TMessageKind::Question) return TAnswer::Ok;
  QAbstractButton* clicked = box.clickedButton();
  switch (clicked ? box.standardButton(clicked) : QMessageBox::Cancel) {
    case QMessageBox::Yes:
      return TAnswer::Yes;
    case QMessageBox::No:
      return TAnswer::No;
    default:
      return TAnswer::Cancel;
  }
}

QStringList TQtSystem::QtFilters(const std::string& filter) {
  // Pairs of "description|patterns|"; patterns are separated by ';'.
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = QString::fromUtf8(Tr(parts[i].trimmed().toStdString()));
    QString patterns = parts[i + 1].trimmed();
    if (description.isEmpty() && patterns.isEmpty()) continue;
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    const QString wanted = QLatin1Char('(') + patterns + QLatin1Char(')');
    filters << (description.contains(wanted) ? description
                                             : (description + QLatin1Char(' ') + wanted).trimmed());
  }
  return filters;
}

bool TQtSystem::FileDialog(TWindow& owner, bool save, TFileDialogData& data) {
  QFileDialog dialog(OwnerWidget(&owner));
  // Qt's own dialog: the same on every desktop.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const QStringList filters = QtFilters(data.Filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (!data.DefaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(data.DefaultExt));
  if (save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !data.ConfirmOverwrite);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(data.FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  }
  if (!data.FileName.empty()) {
    const QFileInfo name(QFile::decodeName(data.FileName.c_str()));
    dialog.setDirectory(name.absolutePath());
    dialog.selectFile(name.fileName());
  }
  BeginModal();
  const bool ok = dialog.exec() == QDialog::Accepted;
  EndModal();
  const QStringList chosen = dialog.selectedFiles();
  if (!ok || chosen.isEmpty()) return false;
  data.FileName = QFile::encodeName(chosen.first()).toStdString();
  return true;
}

// ---------------------------------------------------------------- drawing resources

std::unique_ptr<TBitmap> TQtSystem::LoadPicture(const std::string& name) {
  return LoadResourcePicture(name);
}

std::unique_ptr<TImageDC> TQtSystem::CreateImage(int32_t width, int32_t height) {
  // At the resolution of the screen the program shows on, so that what is
  // copied from a window, or to the clipboard, keeps every pixel.
  QWidget* shown = MainFrame.data();
  const qreal ratio = shown ? shown->devicePixelRatioF() : qApp->devicePixelRatio();
  return std::make_unique<TQtDC>(width, height, ratio);
}

int32_t TQtSystem::LoadCursor(const std::string& name) {
  const QPixmap picture(PicturePath(name));
  if (picture.isNull()) return 0;
  const int32_t handle = NextCursor++;
  Cursors.emplace(handle, QCursor(picture, std::min(15, picture.width() - 1),
                                  std::min(15, picture.height() - 1)));
  return handle;
}

void TQtSystem::ApplyCursor() {
  auto it = ModalDepth == 0 ? Cursors.find(CurrentCursor) : Cursors.end();
  if (it != Cursors.end()) {
    if (CursorOverridden) {
      QApplication::changeOverrideCursor(it->second);
    } else {
      QApplication::setOverrideCursor(it->second);
      CursorOverridden = true;
    }
  } else if (CursorOverridden) {
    QApplication::restoreOverrideCursor();
    CursorOverridden = false;
  }
}

int32_t TQtSystem::SetCursor(int32_t cursor) {
  const int32_t previous = CurrentCursor;
  CurrentCursor = Cursors.count(cursor) ? cursor : 0;
  ApplyCursor();
  return previous;
}

void TQtSystem::DestroyCursor(int32_t cursor) {
  Cursors.erase(cursor);
  if (CurrentCursor == cursor) ApplyCursor();  // back to the arrow
}

void TQtSystem::SetCapture(TWindow& w) {
  QWidget* widget = Widget(w);
  if (!widget || !widget->isVisible()) return;
  if (Captured && Captured != widget) Captured->releaseMouse();
  // On top of Qt's own grab during a press: the release comes here even
  // when the button is let go outside the window.
  widget->grabMouse();
  Captured = widget;
}

void TQtSystem::ReleaseCapture() {
  if (Captured) Captured->releaseMouse();
  Captured = nullptr;
}

// ---------------------------------------------------------------- timers

bool TQtSystem::SetTimer(TWindow& w, int32_t id, int32_t milliseconds) {
  if (!Widget(w)) return false;
  const auto key = std::make_pair(static_cast<const TWindow*>(&w), id);
  QTimer*& timer = Timers[key];
  if (!timer) {
    timer = new QTimer;
    TWindow* window = &w;
    QObject::connect(timer, &QTimer::timeout, timer, [this, key, window, id] {
      // Only while the timer is still ours: its window may be gone.
      if (Timers.count(key)) window->EvTimer(id);
    });
  }
  timer->start(std::max(milliseconds, kShortestTimer));
  return true;
}

void TQtSystem::KillTimer(TWindow& w, int32_t id) {
  auto it = Timers.find({&w, id});
  if (it == Timers.end()) return;
  it->second->stop();
  it->second->deleteLater();  // it may be the one whose tick is running
  Timers.erase(it);
}

void TQtSystem::RemoveTimers(const TWindow& w) {
  for (auto it = Timers.begin(); it != Timers.end();) {
    if (it->first.first == &w) {
      it->second->stop();
      it->second->deleteLater();
      it = Timers.erase(it);
    } else {
      ++it;
    }
  }
}

// ---------------------------------------------------------------- clipboard, help

bool TQtSystem::SetClipboardBitmap(TWindow& owner, std::unique_ptr<TBitmap> picture) {
  (void)owner;
  const auto* bitmap = dynamic_cast<const TQtBitmap*>(picture.get());
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!bitmap || bitmap->Image.isNull() || !clipboard) return false;
  clipboard->setImage(bitmap->Image);
  return true;
}

void TQtSystem::AddClipboardForm(TWindow& owner, const std::string& mime, const std::string& data) {
  (void)owner;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  // The clipboard owns its data: the forms already there go into a new one.
  auto forms = std::make_unique<QMimeData>();
  if (const QMimeData* was = clipboard->mimeData())
    for (const QString& f : was->formats()) forms->setData(f, was->data(f));
  if (const QMimeData* was = clipboard->mimeData(); was && was->hasImage())
    forms->setImageData(was->imageData());
  const QByteArray bytes(data.data(), static_cast<qsizetype>(data.size()));
  if (mime == "text/plain")
    forms->setText(QString::fromUtf8(bytes));
  else
    forms->setData(QString::fromStdString(mime), bytes);
  clipboard->setMimeData(forms.release());
}

std::unique_ptr<TExportDC> TQtSystem::CreatePicture(TPictureKind kind, const TRect& area,
                                                    int32_t scale, const std::string& title) {
  return std::make_unique<TQtExportDC>(kind, area, scale, title);
}

namespace {
// The printer of the last print, so the next dialog starts from its choices.
QPrinter& LastPrinter() {
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}
}  // namespace

std::unique_ptr<TExportDC> TQtSystem::PrintDialog(TWindow& owner, const TRect& area,
                                                  const std::string& title) {
  QPrinter& printer = LastPrinter();
  printer.setDocName(QString::fromStdString(title));
  QPrintDialog dialog(&printer, OwnerWidget(&owner));
  BeginModal();
  const bool ok = dialog.exec() == QDialog::Accepted;
  EndModal();
  if (!ok) return nullptr;
  return PrinterPage(printer, area, title);
}

std::unique_ptr<TExportDC> PrinterPage(QPrinter& printer, const TRect& area,
                                       const std::string& title) {
  // Qt's printer would write a chosen file in place, cut off when the disk
  // fills; the page goes to memory instead, and the program writes it.
  const QString file = printer.outputFileName();
  if (!file.isEmpty()) {
    const QPageLayout layout = printer.pageLayout();
    return MakePdfPage(area, title, QFile::encodeName(file).toStdString(), &layout,
                       printer.resolution());
  }
  return std::make_unique<TQtExportDC>(&printer, printer.pageRect(QPrinter::DevicePixel), area);
}

void TQtSystem::Help(TWindow& owner, const std::string& file, THelpRequest request) {
  const QString name = QString::fromStdString(file).toLower();
  const std::string key = name.toStdString();
  QPointer<TQtHelpViewer>& viewer = Viewers[key];
  if (request == THelpRequest::Quit) {
    if (viewer) viewer->close();  // deletes itself
    Viewers.erase(key);
    return;
  }
  if (!viewer) {
    // "tarvik.hlp" is our help, "winhelp.hlp" the page on using help.
    const QString page = name == QLatin1String("winhelp.hlp") ? QStringLiteral("winhelp")
                                                              : QFileInfo(name).completeBaseName();
    // The pages in the program's language where they are translated.
    const QString language = QString::fromStdString(Language());
    const QString file = page + QStringLiteral(".html");
    const QString folder = QFile::exists(QStringLiteral(":/help/%1/").arg(language) + file)
                               ? QStringLiteral("qrc:/help/%1/").arg(language)
                               : QStringLiteral("qrc:/help/");
    viewer = new TQtHelpViewer(QUrl(folder + file));
    // Over the window that asked, inside the screen.
    if (QWidget* top = OwnerWidget(&owner)) {
      QRect place(QPoint(0, 0), viewer->size());
      place.moveCenter(top->frameGeometry().center());
      if (const QScreen* screen = top->screen()) {
        const QRect room = screen->availableGeometry();
        place.moveLeft(std::clamp(place.left(), room.left(),
                                  std::max(room.left(), room.right() - place.width())));
        place.moveTop(std::clamp(place.top(), room.top(),
                                 std::max(room.top(), room.bottom() - place.height())));
      }
      viewer->move(place.topLeft());
    }
  }
  viewer->ShowIndex();
}

// ---------------------------------------------------------------- start-up, loop

void TQtSystem::ShowSplash(const std::string& picture) {
  HideSplash();
  // At the screen's resolution from its SVG; the bitmap when there is none.
  const QScreen* shown = QGuiApplication::primaryScreen();
  const qreal ratio = shown ? shown->devicePixelRatio() : 1;
  QPixmap image = SvgPicture(QString::fromStdString(picture), QSize(200, 200), ratio);
  if (image.isNull()) image = QPixmap(PicturePath(picture));
  if (image.isNull()) return;
  const QSize size = image.deviceIndependentSize().toSize();
  auto* splash =
      new QLabel(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  splash->setPixmap(image);
  splash->setFixedSize(size);
  const TRect screen = ScreenRect();
  splash->move(screen.Left + screen.Width() / 2 - size.width() / 2,
               screen.Top + screen.Height() / 2 - size.height() / 2);
  splash->show();
  splash->repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  Splash = splash;
}

void TQtSystem::HideSplash() {
  delete Splash.data();
  Splash = nullptr;
}

void TQtSystem::Sleep(int32_t milliseconds) {
  // Short naps that let windows paint but take no input.
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const qint64 left = milliseconds - clock.elapsed();
    if (left <= 0) break;
    QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 15)));
  }
}

int64_t TQtSystem::NowSeconds() { return QDateTime::currentSecsSinceEpoch(); }

bool TQtSystem::ParseKey(const std::string& name, TQtKey& key) {
  const QString text = QString::fromStdString(name).trimmed();
  // The key is what follows the last '+', unless the key itself is '+'.
  const int plus = text.size() > 1 ? text.lastIndexOf(QLatin1Char('+'), -2) : -1;
  const QString last = plus < 0 ? text : text.mid(plus + 1);
  int modifiers = 0;
  if (last.isEmpty() || !ParseModifiers(plus < 0 ? QString() : text.left(plus), modifiers))
    return false;
  key = TQtKey{};
  key.Modifiers = modifiers;
  // With Ctrl the key itself counts: the desktop gives a control character.
  if (last.size() == 1 && last[0].isLetterOrNumber() && !(modifiers & Qt::ControlModifier)) {
    key.Character = true;
    key.Text = last;
    key.Key = last[0].toUpper().unicode();  // Qt's key code of a letter or digit
    return true;
  }
  if (last == QLatin1String("plus") || last == QLatin1String("minus")) {
    key.SignKey = true;
    key.Key = last == QLatin1String("plus") ? Qt::Key_Plus : Qt::Key_Minus;
    return true;
  }
  const QKeySequence sequence = QKeySequence::fromString(last, QKeySequence::PortableText);
  if (sequence.count() != 1 || sequence[0].keyboardModifiers() != Qt::NoModifier ||
      sequence[0].key() == Qt::Key_unknown)
    return false;
  key.Key = sequence[0].key();
  return true;
}

std::string TQtSystem::KeyName(const QKeyEvent& event) {
  const int key = event.key();
  if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
      key == Qt::Key_unknown)
    return "";
  const Qt::KeyboardModifiers m = event.modifiers();
  std::string name;
  if (m & Qt::ControlModifier) name += "Ctrl+";
  if (m & Qt::AltModifier) name += "Alt+";
  if ((m & Qt::ShiftModifier) || key == Qt::Key_Backtab) name += "Shift+";
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return name + "Enter";
    case Qt::Key_Backtab:
      return name + "Tab";
    case Qt::Key_Escape:
      return name + "Escape";
    case Qt::Key_Plus:
      return name + "plus";
    case Qt::Key_Minus:
      return name + "minus";
    default:
      break;
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return name + static_cast<char>('A' + key - Qt::Key_A);
  return name + QKeySequence(key).toString(QKeySequence::PortableText).toStdString();
}

const TQtKey* TQtSystem::AcceleratorFor(const QKeyEvent& event) const {
  const int modifiers = static_cast<int>(event.modifiers().toInt()) & kModifierMask;
  for (const TQtKey& k : Keys) {
    if (k.SignKey) {
      // Plus needs Shift on many layouts, and its key without Shift is =.
      const bool sign =
          event.key() == k.Key || (k.Key == Qt::Key_Plus && event.key() == Qt::Key_Equal);
      if (sign && (modifiers & ~Qt::ShiftModifier) == (k.Modifiers & ~Qt::ShiftModifier)) return &k;
      continue;
    }
    if (!k.Character) {
      // A virtual key: exactly these modifiers, so Left is not Shift+Left.
      if (event.key() == k.Key && modifiers == k.Modifiers) return &k;
      continue;
    }
    // A character key such as "Alt+x": the typed character decides, as it
    // carries Shift and Caps Lock, so Alt+Shift+X and Alt+X with Caps Lock
    // ("X") are not Alt+x. Shift is therefore not compared as a modifier.
    if ((modifiers & ~Qt::ShiftModifier) != (k.Modifiers & ~Qt::ShiftModifier)) continue;
    const QString typed = event.text();
    if (typed.size() == 1 && typed[0].isLetterOrNumber()) {
      if (typed == k.Text) return &k;
    } else if (event.key() == k.Key) {
      // No usable character (some desktops give none with Alt): the key
      // with Shift up is the nearest we can tell.
      if (!(modifiers & Qt::ShiftModifier) && k.Text == k.Text.toLower()) return &k;
    }
  }
  return nullptr;
}

bool TQtSystem::HandleKey(QObject* receiver, const QKeyEvent& event) {
  ScheduleRefresh();
  if (!MainFrame || Keys.empty() || !receiver->isWidgetType()) return false;
  // Only for the main window: not in a popup menu, a dialog or the help viewer.
  if (static_cast<QWidget*>(receiver)->window() != MainFrame) return false;
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
  const TQtKey* row = AcceleratorFor(event);
  if (!row) return false;
  // The tool box's own keys stay with a focused tool button.
  const int key = event.key();
  if (MainFrame && static_cast<QWidget*>(receiver)->parentWidget() == MainFrame->ToolBox() &&
      (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down))
    return false;
  TApplication* app = MainFrameWindow ? MainFrameWindow->Application() : nullptr;
  if (!app) return true;
  // A key whose command nobody on the way handles (the arrows outside the
  // 3-D view) goes on to the focused window.
  const int32_t command = app->AcceleratorCommand({"", row->Command, row->MenuOnly});
  if (!command) return false;
  app->RouteCommand(command);
  return true;
}

void TQtSystem::SetAccelerators(const std::vector<TAccelerator>& table) {
  Keys.clear();
  for (const TAccelerator& a : table) {
    TQtKey key;
    if (!ParseKey(a.Key, key)) {
      std::fprintf(stderr, "tarvik: unknown accelerator key %s\n", a.Key.c_str());
      continue;
    }
    key.Command = a.Command;
    key.MenuOnly = a.MenuOnly;
    Keys.push_back(key);
  }
}

int TQtSystem::Run(TApplication& app) {
  if (QuitRequested) return QuitResult;
  TFrameWindow* main = app.MainWindow();
  QWidget* frame = main ? Widget(*main) : nullptr;
  if (!frame) return 0;  // nothing to run
  frame->show();
  frame->raise();
  frame->activateWindow();
  RefreshToolButtons();
  Running = true;
  const int result = QApplication::exec();
  Running = false;
  return QuitRequested ? QuitResult : result;
}

void TQtSystem::Quit(int result) {
  QuitRequested = true;
  QuitResult = result;
  HideSplash();
  ReleaseCapture();
  if (MainFrame) {
    MainFrame->AllowClose();
    if (!MainFrame->InCloseEvent()) MainFrame->close();  // else its close goes ahead anyway
  }
  // Outside the loop an exit would also end every later modal loop at once;
  // Run returns the result instead.
  if (Running) QCoreApplication::exit(result);
}
