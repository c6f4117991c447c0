// tarvik-check [--expect SMILES] [--format json|table] FILE.bnd...
#include <iostream>
#include <string>
#include <vector>

#include "tools/check.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return RunCheck(ParseCheckArgs(args), std::cout, std::cerr);
}
