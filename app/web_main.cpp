// Tarvik on a web page: the program on the web backend. The script runner
// the page opened with ?test calls (tv_replay) is tools/replay_web.cpp,
// linked into the same module.
#include <emscripten.h>
#include <sys/stat.h>

#include <string>

#include "platform/web/canvas_dc.h"
#include "platform/web/web_system.h"
#include "shell/app.h"

namespace {

// The page's program lives as long as the page.
TWebSystem* System = nullptr;
TMyApp* App = nullptr;

}  // namespace

extern "C" {

// The page reports what the user does; each call may wait in a box.
EMSCRIPTEN_KEEPALIVE void tv_mouse(int kind, int x, int y) {
  if (System) System->Mouse(kind, x, y);
}
EMSCRIPTEN_KEEPALIVE void tv_wheel(int x, int y, int delta) {
  if (System) System->Wheel(x, y, delta);
}
EMSCRIPTEN_KEEPALIVE void tv_command(int command) {
  if (System) System->Command(command);
}
EMSCRIPTEN_KEEPALIVE void tv_key(int row, const char* key, int board) {
  if (System) System->Key(row, key ? key : "", board != 0);
}
EMSCRIPTEN_KEEPALIVE int tv_enabled(int command) { return System && System->Enabled(command); }
EMSCRIPTEN_KEEPALIVE int tv_checked(int command) { return System && System->Checked(command); }
EMSCRIPTEN_KEEPALIVE void tv_menu_select(int command) {
  if (System) System->MenuSelect(command);
}
EMSCRIPTEN_KEEPALIVE void tv_menu_closed() {
  if (System) System->MenuClosed();
}
EMSCRIPTEN_KEEPALIVE void tv_timer(int window, int id) {
  if (System) System->Timer(window, id);
}
EMSCRIPTEN_KEEPALIVE void tv_resize(int width, int height) {
  if (System) System->Resize(width, height);
}
EMSCRIPTEN_KEEPALIVE void tv_paint() {
  if (System) System->PaintPending();
}
// A picture of the resources as a canvas, for the help pages; 0 for none.
EMSCRIPTEN_KEEPALIVE int tv_picture(const char* name) {
  auto picture = LoadCanvasPicture(name ? name : "");
  return picture ? static_cast<const TCanvasBitmap&>(*picture).Handle : 0;
}
EMSCRIPTEN_KEEPALIVE int tv_close() { return App && App->CloseMainWindow(0); }
}  // extern "C"

int main() {
  // This Emscripten starts with a umask of 0777, which would make every
  // saved file unreadable; a desktop session starts with 022.
  ::umask(022);
  System = new TWebSystem;
  App = new TMyApp("Tarvik");
  App->InitInstance();
  return System->Run(*App);
}
