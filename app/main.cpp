// Tarvik: build Lewis structures and see them in three dimensions.
#include "platform/qt/qt_system.h"
#include "shell/app.h"

int main(int argc, char** argv) {
  TQtSystem system(argc, argv);
  SetWindowSystem(&system);
  TMyApp app("Tarvik");
  app.InitInstance();
  return system.Run(app);
}
