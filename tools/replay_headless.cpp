#include "platform/headless/headless_system.h"
#include "tools/replay.h"

int RunScript(const std::vector<TScriptLine>& lines, std::ostream& out, std::string& error) {
  THeadlessSystem ws(&out);
  return RunScript(ws, lines, out, error);
}
