#include "tests/tools/lesson_views.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tools/replay.h"

std::vector<std::filesystem::path> LessonScripts(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> scripts;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".scn" &&
        (name.rfind("lab_", 0) == 0 || name.rfind("organic_", 0) == 0))
      scripts.push_back(entry.path());
  }
  std::sort(scripts.begin(), scripts.end());
  return scripts;
}

std::string ViewScript(const std::filesystem::path& script, int32_t size,
                       const std::string& extra) {
  std::ifstream file(script);
  std::string line, out;
  bool viewing = false;
  while (std::getline(file, line)) {
    if (viewing && line == "dump") {
      if (size == 2) out += "command CM_SIZEUP\n";
      return out + extra + "dump\n";
    }
    viewing = line == "key End";
    out += line + "\n";
  }
  return "";
}

bool LastState(const std::string& script, std::string& structure, std::string& shape,
               std::string& why) {
  std::istringstream in(script);
  std::vector<TScriptLine> lines;
  if (!ParseScript(in, lines, why)) return false;
  std::ostringstream transcript;
  if (RunScript(lines, transcript, why) != 0) return false;
  const std::string all = transcript.str();
  const size_t at = all.rfind("\nstate ");
  if (at == std::string::npos) {
    why = "no state printed";
    return false;
  }
  const std::string state = all.substr(at, all.find('\n', at + 1) - at);
  const size_t from = state.find("\"shape\": ");
  if (from == std::string::npos) {
    why = "no shape in the state";
    return false;
  }
  structure = state.substr(0, from);
  shape = state.substr(from);
  return true;
}
