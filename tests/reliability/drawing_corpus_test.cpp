// Every file of the fuzz corpus, and every input that once broke the
// program, read and then drawn, built in 3-D, turned and edited, as the
// drawing fuzz target does; the sanitizer build finds what goes wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "files/molecule_format.h"
#include "fuzz/molecule_drawing.h"
#include "tests/files/sample_molecules.h"
#include "tests/files/temp_folder.h"

namespace {

namespace fs = std::filesystem;

fs::path FuzzFolder(const char* sub) {
  const char* root = std::getenv("TARVIK_SOURCE_DIR");
  return fs::path(root && *root ? root : TARVIK_SOURCE_DIR_DEFAULT) / "fuzz" / sub;
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(DrawingCorpus, EveryFileIsUsedSafely) {
  size_t accepted = 0;
  const std::vector<fs::path> corpus = FilesIn(FuzzFolder("corpus"));
  ASSERT_FALSE(corpus.empty()) << "no corpus at " << FuzzFolder("corpus");
  std::vector<fs::path> all = corpus;
  for (const fs::path& p : FilesIn(FuzzFolder("crashes"))) all.push_back(p);
  for (const fs::path& p : all) {
    SCOPED_TRACE(p.filename().string());
    const std::vector<uint8_t> bytes = ReadBytes(p.string());
    std::string fault;
    EXPECT_TRUE(UseMoleculeFile(bytes.data(), bytes.size(), fault)) << fault;
    TMolecule m;
    accepted += DecodeMolecule(bytes.data(), bytes.size(), m) ? 1 : 0;
  }
  // The valid seeds get as far as the 3-D view.
  EXPECT_GE(accepted, 10u);
}

// The samples are structures the builder makes; each goes the whole way.
TEST(DrawingCorpus, EverySampleIsUsedSafely) {
  for (const TSample& s : SampleMolecules()) {
    SCOPED_TRACE(s.Name);
    const std::vector<uint8_t> bytes = Encode(s.Molecule);
    std::string fault;
    EXPECT_TRUE(UseMoleculeFile(bytes.data(), bytes.size(), fault)) << fault;
  }
}

}  // namespace
