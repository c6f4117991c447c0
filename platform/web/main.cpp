// Tarvik on a web page: the program on the web backend, and, for the page
// opened with ?test, the script runner on the browser's scripted backend.
#include <emscripten.h>
#include <sys/stat.h>

#include <sstream>
#include <string>

#include "platform/web/web_scripted.h"
#include "platform/web/web_system.h"
#include "shell/app.h"
#include "tools/replay.h"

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

// One script on a fresh program in the current folder; the transcript, or
// "error: ..." when the script cannot be parsed or the program failed.
// The string stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tv_replay(const char* script) {
  static std::string result;
  ::umask(022);
  std::istringstream in(script ? script : "");
  std::vector<TScriptLine> lines;
  std::string error;
  if (!ParseScript(in, lines, error)) {
    result = "error: " + error;
    return result.c_str();
  }
  std::ostringstream out;
  int rc = 0;
  {
    TWebScriptedSystem ws(&out);
    rc = RunScript(ws, lines, out, error);
  }
  result = rc == 0 ? out.str() : "error: " + error;
  return result.c_str();
}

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
