// tarvik-replay SCRIPT | -
#include <QGuiApplication>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "tools/replay.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tarvik-replay SCRIPT | -\n";
    return 2;
  }
  const std::string path = argv[1];
  std::ifstream file;
  if (path != "-") {
    file.open(path);
    if (!file) {
      std::cerr << "tarvik-replay: cannot read " << path << "\n";
      return 2;
    }
  }
  std::istream& in = path == "-" ? std::cin : file;
  std::vector<TScriptLine> lines;
  std::string error;
  if (!ParseScript(in, lines, error)) {
    std::cerr << "tarvik-replay: " << error << "\n";
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication gui(argc, argv);
  const int rc = RunScript(lines, std::cout, error);
  if (rc != 0) std::cerr << "tarvik-replay: " << error << "\n";
  return rc;
}
