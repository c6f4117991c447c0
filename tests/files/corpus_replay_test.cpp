// Every file of the fuzz corpus and every input that once broke the reader,
// replayed through the decoder as a plain test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "files/molecule_format.h"
#include "tests/files/sample_molecules.h"
#include "tests/files/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// TARVIK_SOURCE_DIR in the environment wins over the path compiled in; unset and empty both fall
// back to it.
fs::path FuzzFolder(const char* sub) {
  const char* root = std::getenv("TARVIK_SOURCE_DIR");
  return fs::path(root && *root ? root : TARVIK_SOURCE_DIR_DEFAULT) / "fuzz" / sub;
}

// The error_code overload makes a folder that cannot be opened an empty map instead of an
// exception, so callers check for that themselves. The map sorts by name, which keeps the replay
// order the same on every run, and dot files are left out.
std::map<std::string, std::vector<uint8_t>> FilesIn(const fs::path& folder) {
  std::map<std::string, std::vector<uint8_t>> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file() && e.path().filename().string()[0] != '.')
      files[e.path().filename().string()] = ReadBytes(e.path().string());
  return files;
}

// What must hold for any input: a refusal leaves nothing, an accepted file
// writes back to bytes that read back the same.
void Replay(const std::string& name, const std::vector<uint8_t>& bytes) {
  // The ASSERTs below leave only this function, so a caller's loop goes on to the next file, and
  // the trace tells which one failed.
  SCOPED_TRACE(name);
  TMolecule m;
  if (!DecodeMolecule(bytes.data(), bytes.size(), m)) {
    EXPECT_TRUE(m.Atoms.empty() && m.Bonds.empty() && m.Brackets.empty());
    return;
  }
  std::vector<uint8_t> again;
  ASSERT_TRUE(EncodeMolecule(m.Flags, m.Atoms, m.Bonds, m.Brackets, again));
  ASSERT_LE(again.size(), bytes.size());
  TMolecule back;
  ASSERT_TRUE(DecodeMolecule(again.data(), again.size(), back));
  // Compared with the decoded molecule and not with the input bytes, since an accepted file may be
  // longer than its rewritten form.
  EXPECT_TRUE(SameMolecule(back, m));
}

TEST(FuzzCorpus, HoldsEverySeedAsGenerated) {
  const auto corpus = FilesIn(FuzzFolder("corpus"));
  ASSERT_FALSE(corpus.empty()) << "no corpus at " << FuzzFolder("corpus");
  // Checked one way only: the corpus may hold more files than the seeds.
  for (const TSeedFile& seed : SeedFiles()) {
    auto it = corpus.find(seed.Name);
    ASSERT_NE(it, corpus.end()) << seed.Name << " is missing; run tarvik_make_seed_corpus";
    EXPECT_EQ(it->second, seed.Bytes) << seed.Name << " differs from what the samples make";
  }
}

TEST(FuzzCorpus, EveryFileIsReadOrRefusedSafely) {
  for (const auto& [name, bytes] : FilesIn(FuzzFolder("corpus"))) {
    Replay(name, bytes);
    TMolecule m;
    const bool accepted = DecodeMolecule(bytes.data(), bytes.size(), m);
    // Names with neither prefix may go either way; for them Replay's rules are enough.
    if (name.rfind("valid-", 0) == 0) {
      EXPECT_TRUE(accepted) << name;
    } else if (name.rfind("bad-", 0) == 0) {
      EXPECT_FALSE(accepted) << name;
    }
  }
}

TEST(FuzzCorpus, EveryPastCrashIsReadOrRefusedSafely) {
  const fs::path crashes = FuzzFolder("crashes");
  // A missing folder would look like an empty one and pass with nothing replayed.
  ASSERT_TRUE(fs::is_directory(crashes)) << crashes;
  for (const auto& [name, bytes] : FilesIn(crashes)) Replay(name, bytes);
}

}  // namespace
