// The real program on the Qt backend, driven with real mouse events: the
// frame comes up with its tool box, the C button puts a carbon into the
// supply column, and dragging it to the middle shows it there.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "platform/qt/qt_system.h"
#include "resources/commands.h"
#include "shell/app.h"

namespace {

int gArgc = 1;
char gName[] = "real_program_test";
char* gArgv[] = {gName, nullptr};

// Dark pixels of the window's picture inside a rectangle.
// Dark pixels of the image within r, given in the program's pixels; counted
// in the program's pixels too, whatever the screen's scale.
int DarkPixels(const QImage& image, const QRect& r) {
  const qreal ratio = image.devicePixelRatio();
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (qGray(image.pixel(static_cast<int>((x + 0.5) * ratio),
                            static_cast<int>((y + 0.5) * ratio))) < 100)
        ++n;
  return n;
}

TEST(RealProgram, ToolButtonAndDragPlaceACarbonInTheMiddle) {
  TQtSystem system(gArgc, gArgv);
  SetWindowSystem(&system);
  TMyApp app("Tarvik");
  app.InitInstance();
  TFrame& frame = *app.Frame();

  auto* main = qobject_cast<QMainWindow*>(system.Widget(frame));
  ASSERT_NE(main, nullptr);
  main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main));

  // The tool box at the left: 13 buttons in one column, C first.
  QToolBar* toolBox = main->findChild<QToolBar*>();
  ASSERT_NE(toolBox, nullptr);
  EXPECT_EQ(main->toolBarArea(toolBox), Qt::LeftToolBarArea);
  QList<QToolButton*> buttons = toolBox->findChildren<QToolButton*>();
  buttons.removeIf([](QToolButton* b) { return !b->isVisible() || !b->defaultAction(); });
  ASSERT_GE(buttons.size(), 13);
  std::sort(buttons.begin(), buttons.end(),
            [](QToolButton* a, QToolButton* b) { return a->y() < b->y(); });
  system.RefreshToolButtons();
  QToolButton* carbonButton = buttons.front();
  ASSERT_TRUE(carbonButton->isEnabled());
  QTest::mouseClick(carbonButton, Qt::LeftButton);

  TBondWindow& builder = *frame.BondWin();
  ASSERT_EQ(builder.Structure.Atoms().size(), 1u);
  const TRect client = builder.GetClientRect();
  EXPECT_EQ(builder.Structure.Atoms()[0].X, client.Right - 50);
  EXPECT_EQ(builder.Structure.Atoms()[0].Y, 10);
  EXPECT_EQ(frame.CurrentMenu()->Name, "100");

  QWidget* pane = system.Widget(builder);
  ASSERT_NE(pane, nullptr);
  const QPoint from(client.Right - 40, 20);
  const QPoint to(200, 150);
  QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(pane, to);
  QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, to);
  QApplication::processEvents();

  ASSERT_EQ(builder.Structure.Atoms().size(), 1u);
  EXPECT_EQ(builder.Structure.Atoms()[0].X, 185);
  EXPECT_EQ(builder.Structure.Atoms()[0].Y, 135);
  EXPECT_EQ(builder.Drag.Dragging, 0);

  // What the window shows: the C in the middle, nothing left in the column.
  const QImage shown = pane->grab().toImage();
  EXPECT_GT(DarkPixels(shown, QRect(185, 135, 20, 20)), 10);
  EXPECT_EQ(DarkPixels(shown, QRect(client.Right - 50, 10, 20, 20)), 0);

  // Nothing of it saved yet: the close check asks, and No lets it close.
  QTimer answer;
  int asked = 0;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        EXPECT_EQ(box->text(), "Do you want to save?");
        ++asked;
        // Any other box is closed too, so a wrong question fails instead of hanging.
        if (QAbstractButton* no = box->button(QMessageBox::No))
          no->click();
        else
          box->done(0);
      }
  });
  answer.start(20);
  EXPECT_TRUE(app.CloseMainWindow(0));
  EXPECT_EQ(asked, 1);
}

}  // namespace
