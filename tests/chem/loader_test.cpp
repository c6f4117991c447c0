// Where the program looks for its chemistry module: an installed program
// only in its own installation, whatever the environment says; a program
// in the build tree takes the module made there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/engine.h"

namespace {

using TList = std::vector<std::string>;

TEST(ChemModule, AnInstalledProgramLooksOnlyInItsInstallation) {
  const std::string tree = "/work/build", built = "/work/build/chem/libtarvik_chem_module.so";
  const std::string env = "/tmp/planted.so";
  const struct {
    const char* Folder;
    const char* Environment;
    TList Want;
  } cases[] = {
      {"/usr/bin", "/tmp/planted.so", {"/usr/bin/../lib/tarvik/libtarvik_chem_module.so"}},
      {"/opt/t/bin", "", {"/opt/t/bin/../lib/tarvik/libtarvik_chem_module.so"}},
      // A folder whose name only starts like the tree's is not in it.
      {"/work/build2/tools",
       "/tmp/planted.so",
       {"/work/build2/tools/../lib/tarvik/libtarvik_chem_module.so"}},
      {"/work/build", "/tmp/planted.so", {"/work/build/../lib/tarvik/libtarvik_chem_module.so"}},
      {"/work/build/tools", "/tmp/planted.so", {env, built}},
      {"/work/build/tests/chem", "", {built}},
      {"", "/tmp/planted.so", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChemModuleCandidates(c.Folder, tree, built, c.Environment), c.Want) << c.Folder;
  // A build that knows no tree (the page's) treats every program as installed.
  EXPECT_EQ(ChemModuleCandidates("/work/build/tools", "", "", env),
            TList{"/work/build/tools/../lib/tarvik/libtarvik_chem_module.so"});
}

}  // namespace
