// Molecule|Save and Molecule|Open of the completed 26-atom ion: the byte
// format on its own, and the whole file commands on the disk, against the
// floor of writing the same bytes to a file and forcing them to the disk,
// which every safe save pays.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_headless.h"
#include "files/molecule_format.h"

namespace {

// The structure in the molecule file's bytes, as Save writes it.
void Encode(const TBondStructure& s, std::vector<uint8_t>& bytes) {
  EncodeMolecule({s.LastBonded(), s.RingLock(), s.Completed()}, s.Atoms().Owned(),
                 s.Bonds().Owned(), s.Brackets().Owned(), bytes);
}

// A folder of our own under the system's temporary folder, removed at the end.
class TBenchFolder {
 public:
  TBenchFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "tarvik-bench-XXXXXX").string();
    if (::mkdtemp(name.data())) Path = name;
  }
  ~TBenchFolder() {
    std::error_code ec;
    if (!Path.empty()) std::filesystem::remove_all(Path, ec);
  }
  std::string Path;
};

struct TIonFile {
  TBenchBuilder B;
  TBenchFolder Folder;
  std::vector<uint8_t> Bytes;

  TIonFile() {
    Heptylammonium(B.Hands, true);
    TBondWindow& w = B.Builder;
    Encode(w.Structure, Bytes);
    w.Document.FileName = Folder.Path + "/ion.bnd";
    w.Document.Untitled = 0;
  }
};

void BM_EncodeMolecule(benchmark::State& state) {
  TIonFile f;
  const TBondStructure& s = f.B.Builder.Structure;
  std::vector<uint8_t> out;
  for (auto _ : state) {
    Encode(s, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(f.Bytes.size());
}
BENCHMARK(BM_EncodeMolecule)->Unit(benchmark::kMicrosecond);

void BM_DecodeMolecule(benchmark::State& state) {
  TIonFile f;
  for (auto _ : state) {
    TMolecule m;
    if (!DecodeMolecule(f.Bytes.data(), f.Bytes.size(), m)) state.SkipWithError("refused");
    benchmark::DoNotOptimize(m.Atoms.data());
  }
}
BENCHMARK(BM_DecodeMolecule)->Unit(benchmark::kMicrosecond);

// Save: encode, write beside the old file, force to the disk, rename over it.
void BM_WriteMoleculeFile(benchmark::State& state) {
  TIonFile f;
  TBondWindow& w = f.B.Builder;
  for (auto _ : state)
    if (w.Document.Save(w.Structure) != TSaveOutcome::Written) state.SkipWithError("not written");
}
BENCHMARK(BM_WriteMoleculeFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Open without the dialog: read, check, decode and take the lists.
void BM_ReadMoleculeFile(benchmark::State& state) {
  TIonFile f;
  TBondWindow& w = f.B.Builder;
  if (w.Document.Save(w.Structure) != TSaveOutcome::Written) state.SkipWithError("not written");
  const std::string path = w.Document.FileName;
  for (auto _ : state)
    if (w.Document.Open(path, w.Structure) != TReadOutcome::Read) state.SkipWithError("not read");
}
BENCHMARK(BM_ReadMoleculeFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor of a save: the same bytes written to a file and forced to the
// disk, with no temporary name, rename or checks.
void BM_WriteAndSyncFloor(benchmark::State& state) {
  TIonFile f;
  const std::string path = f.Folder.Path + "/floor.bnd";
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
      state.SkipWithError("cannot create");
      break;
    }
    const bool ok =
        ::write(fd, f.Bytes.data(), f.Bytes.size()) == static_cast<ssize_t>(f.Bytes.size()) &&
        ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) state.SkipWithError("cannot write");
  }
}
BENCHMARK(BM_WriteAndSyncFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
