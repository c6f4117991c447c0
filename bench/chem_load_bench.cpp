// What RDKit costs a process that links it: start to exit of a program
// that does nothing, once without the engine and once with it linked, and
// the first conversion (water to formula, SMILES and InChI) in a fresh
// process, with each one's peak memory. Each measure is a process of its
// own, started here; the medians of 21 runs are printed.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "chem/chem_molecule.h"

namespace {

int FirstConversion() {
  TIArray<TAtom> atoms;
  TIArray<TBondLine> bonds;
  atoms.push_back(std::make_unique<TAtom>(185, 135, ELEMENT_O));
  atoms.push_back(std::make_unique<TAtom>(155, 135, ELEMENT_H));
  atoms.push_back(std::make_unique<TAtom>(215, 135, ELEMENT_H));
  for (int i : {1, 2}) {
    atoms[i]->Parent = 0;
    atoms[0]->Children[i - 1] = i;
    atoms[i]->FreeElectrons = atoms[i]->ElectronsNeeded = 0;
    atoms[i]->Bonded = 1;
  }
  atoms[0]->FreeElectrons = 4;
  atoms[0]->ElectronsNeeded = 0;
  atoms[0]->Bonded = 1;
  TBondStructure water;
  water.Load(std::move(atoms), std::move(bonds), {}, 0, 1);
  TChemMolecule m;
  std::string why, inchi, key;
  if (!BuildChemMolecule({water}, m, why)) return 1;
  const bool ok = m.Formula() == "H2O" && m.Smiles() == "O" && m.InChI(inchi, key, why);
  return ok ? 0 : 1;
}

struct TRun {
  double Ms;
  long PeakKb;
};

TRun Start(const std::vector<std::string>& argv) {
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto t1 = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", argv[0].c_str());
    std::exit(2);
  }
  return {std::chrono::duration<double, std::milli>(t1 - t0).count(), usage.ru_maxrss};
}

TRun Median(const std::vector<std::string>& argv) {
  std::vector<TRun> runs;
  for (int i = 0; i < 21; ++i) runs.push_back(Start(argv));
  auto by = [&](auto field) {
    std::vector<double> v;
    for (const TRun& r : runs) v.push_back(field(r));
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  return {by([](const TRun& r) { return r.Ms; }),
          static_cast<long>(by([](const TRun& r) { return static_cast<double>(r.PeakKb); }))};
}

}  // namespace

int main(int argc, char** argv) {
  // The child modes.
  if (argc == 2 && std::strcmp(argv[1], "--idle") == 0) return 0;
  if (argc == 2 && std::strcmp(argv[1], "--convert") == 0) return FirstConversion();
  if (argc != 2) {
    std::fprintf(stderr, "usage: chem_load_bench PLAIN_PROGRAM\n");
    return 2;
  }
  const std::string self = "/proc/self/exe";
  char path[4096] = {};
  if (readlink(self.c_str(), path, sizeof path - 1) < 0) return 2;
  const TRun plain = Median({argv[1]});
  const TRun linked = Median({path, "--idle"});
  const TRun convert = Median({path, "--convert"});
  std::printf("%-52s %10s %12s\n", "process", "ms", "peak KB");
  std::printf("%-52s %10.2f %12ld\n", "plain C++ program, start to exit", plain.Ms, plain.PeakKb);
  std::printf("%-52s %10.2f %12ld\n", "engine linked (RDKit, InChI), start to exit", linked.Ms,
              linked.PeakKb);
  std::printf("%-52s %10.2f %12ld\n", "the same, first conversion of water", convert.Ms,
              convert.PeakKb);
  std::printf("%-52s %10.2f %12ld\n", "cost of linking", linked.Ms - plain.Ms,
              linked.PeakKb - plain.PeakKb);
  std::printf("%-52s %10.2f %12ld\n", "cost of linking and the first conversion",
              convert.Ms - plain.Ms, convert.PeakKb - plain.PeakKb);
  return 0;
}
