// tarvik-replay on the page: the script runner that the page opened with
// ?test calls, on the browser's scripted backend, so that a script's
// pictures are what the page shows.
#include <emscripten.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/web/web_scripted.h"
#include "tools/replay.h"

extern "C" {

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
