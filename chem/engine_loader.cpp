// Finds the engine module: an installed program only in its own
// installation, <prefix>/lib/tarvik beside <prefix>/bin; a program in the
// build tree where the build made it (or, in a build with tests, where
// TARVIK_CHEM_MODULE says).
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "chem/engine.h"

namespace {

constexpr const char* kModuleName = "libtarvik_chem_module.so";

std::string ProgramFolder() {
  std::array<char, PATH_MAX> path{};
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return "";
  std::string exe(path.data(), static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? "" : exe.substr(0, slash);
}

struct TLoaded {
  void* Handle = nullptr;
  TChemEngine* Engine = nullptr;
  std::string Error;
  bool Tried = false;
};

TLoaded& Loaded() {
  static TLoaded loaded;
  return loaded;
}

void Load(TLoaded& l) {
#ifdef TARVIK_BUILD_TREE
  const std::string tree = TARVIK_BUILD_TREE, built = TARVIK_CHEM_MODULE_BUILT;
#else
  const std::string tree, built;
#endif
#ifdef TARVIK_CHEM_MODULE_FROM_ENVIRONMENT
  const char* own = std::getenv("TARVIK_CHEM_MODULE");
#else
  const char* own = nullptr;
#endif
  const std::vector<std::string> candidates =
      ChemModuleCandidates(ProgramFolder(), tree, built, own ? own : "");
  std::string why = "the chemistry module was not found";
  for (const std::string& path : candidates) {
    if (access(path.c_str(), R_OK) != 0) continue;
    l.Handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!l.Handle) {
      const char* e = dlerror();
      why = e ? e : "the chemistry module could not be loaded";
      continue;
    }
    auto entry = reinterpret_cast<TChemEntry>(dlsym(l.Handle, TARVIK_CHEM_ENTRY));
    l.Engine = entry ? entry() : nullptr;
    if (l.Engine) return;
    why = "the chemistry module has no engine";
    dlclose(l.Handle);
    l.Handle = nullptr;
  }
  l.Error = why;
}

}  // namespace

std::vector<std::string> ChemModuleCandidates(const std::string& programFolder,
                                              const std::string& buildTree,
                                              const std::string& builtModule,
                                              const std::string& fromEnvironment) {
  if (programFolder.empty()) return {};
  const bool inTree = !buildTree.empty() && programFolder.size() > buildTree.size() &&
                      programFolder.compare(0, buildTree.size(), buildTree) == 0 &&
                      programFolder[buildTree.size()] == '/';
  if (!inTree) return {programFolder + "/../lib/tarvik/" + kModuleName};
  std::vector<std::string> out;
  if (!fromEnvironment.empty()) out.push_back(fromEnvironment);
  if (!builtModule.empty()) out.push_back(builtModule);
  return out;
}

TChemEngine* LoadChemEngine(std::string& error) {
  TLoaded& l = Loaded();
  if (!l.Tried) {
    l.Tried = true;
    Load(l);
  }
  if (!l.Engine) error = l.Error;
  return l.Engine;
}

bool ChemEngineLoaded() { return Loaded().Engine != nullptr; }

bool ChemEngineBuilt() {
#ifdef TARVIK_NO_CHEM_ENGINE
  return false;
#else
  return true;
#endif
}
