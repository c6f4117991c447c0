// Writes the seed files of the reader's fuzz corpus: the sample molecules
// and the edge cases of the format. Usage: tarvik_make_seed_corpus [folder]
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/files/sample_molecules.h"
#include "tests/files/temp_folder.h"

int main(int argc, char** argv) {
  const std::filesystem::path folder =
      argc > 1 ? std::filesystem::path(argv[1])
               : std::filesystem::path(TARVIK_SOURCE_DIR_DEFAULT) / "fuzz" / "corpus";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  int written = 0;
  for (const TSeedFile& seed : SeedFiles()) {
    const std::string path = (folder / seed.Name).string();
    WriteBytes(path, seed.Bytes);
    if (ReadBytes(path) != seed.Bytes) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    ++written;
  }
  std::printf("%d seed files in %s\n", written, folder.c_str());
  return 0;
}
