// The real program on the Qt backend: a file named at start opens once the
// frame is up, and a .bnd dragged from the desktop onto the frame opens;
// other files are not taken.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <cstdlib>

#include "platform/qt/qt_system.h"
#include "shell/app.h"

namespace {

int gArgc = 1;
char gName[] = "drop_test";
char* gArgv[] = {gName, nullptr};

std::string Source(const std::string& path) {
  const char* root = std::getenv("TARVIK_SOURCE_DIR");
  return std::string(root && *root ? root : TARVIK_SOURCE_DIR_DEFAULT) + "/" + path;
}

std::string Corpus(const char* name) { return Source(std::string("fuzz/corpus/") + name); }

// Drag enter then drop at the middle of the window, as the desktop does;
// false when the window did not take the drag.
bool DropOnto(QWidget* window, const std::string& path) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  const QPoint middle = window->rect().center();
  QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &drop);
  QApplication::processEvents();
  return drop.isAccepted();
}

TEST(DesktopFiles, OpenAtStartAndDropOntoTheFrame) {
  TQtSystem system(gArgc, gArgv);
  SetWindowSystem(&system);
  TMyApp app("Tarvik");
  app.OpenAtStart = Corpus("valid-water.bnd");
  app.InitInstance();
  TFrame& frame = *app.Frame();
  TBondWindow& builder = *frame.BondWin();
  EXPECT_EQ(builder.Structure.Atoms().size(), 3u);
  EXPECT_EQ(frame.Caption(), app.OpenAtStart);
  EXPECT_EQ(frame.CurrentMenu()->Name, "100");

  auto* main = qobject_cast<QMainWindow*>(system.Widget(frame));
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->acceptDrops());

  EXPECT_FALSE(DropOnto(main, Source("README.md")));
  EXPECT_EQ(frame.Caption(), app.OpenAtStart);

  const std::string methane = Corpus("valid-methane.bnd");
  EXPECT_TRUE(DropOnto(main, methane));
  EXPECT_EQ(builder.Structure.Atoms().size(), 5u);
  EXPECT_EQ(frame.Caption(), methane);
}

}  // namespace
