// Saving through the whole program while the disk or the folder fails: a
// full disk, a read-only folder, a folder in the way of the name, a folder
// that is not there. In every case the old file stays as it was, the
// molecule stays on the board marked as changed, and a "Warning" says so;
// a question answered Yes does not drop the molecule when its save fails.
//
// A full disk is a small tmpfs and a read-only folder a tmpfs mounted
// read-only, when this process may mount (tests run as root); a full disk
// is also made with a file size limit, which needs no privilege.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/headless/headless_system.h"
#include "resources/tables.h"
#include "shell/app.h"
#include "tests/files/sample_molecules.h"
#include "tests/files/temp_folder.h"
#include "tests/reliability/invariants.h"

namespace {

namespace fs = std::filesystem;

// Mounts made here are seen by this process alone and go with it, even
// when a test dies before it unmounts.
bool PrivateMounts() {
  static const bool ok = ::unshare(CLONE_NEWNS) == 0 &&
                         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return ok;
}

// A tmpfs of the given size over a folder, for the life of the object.
class TSmallDisk {
 public:
  TSmallDisk(const std::string& folder, size_t bytes) : Folder(folder) {
    PrivateMounts();
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    Mounted =
        ::mount("tarvik-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (!Mounted) Why = std::strerror(errno);
  }
  ~TSmallDisk() {
    if (Mounted) ::umount2(Folder.c_str(), MNT_DETACH);
  }
  bool ReadOnly() {
    return ::mount(nullptr, Folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  // Fills the disk; returns the filler's path.
  std::string Fill() {
    const std::string path = Folder + "/filler";
    std::ofstream out(path, std::ios::binary);
    const std::vector<char> block(512, 'x');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
    return path;
  }
  bool Mounted = false;
  std::string Why;

 private:
  std::string Folder;
};

// Files may grow to at most the given size while it lives: writes beyond
// fail with EFBIG, as on a full disk, instead of raising SIGXFSZ.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) {
    OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &Old);
    rlimit limit = Old;
    limit.rlim_cur = bytes;
    Active = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~TFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);
  }
  bool Active = false;

 private:
  rlimit Old{};
  void (*OldHandler)(int) = nullptr;
};

int32_t KeyCommand(const std::string& key) {
  for (const TAccelerator& a : Accelerators())
    if (a.Key == key) return a.Command;
  return 0;
}

// The whole program, its builder holding a molecule read from a file and
// then changed: the state a student is in when a save goes wrong.
class SaveUnderFaults : public ::testing::Test {
 protected:
  SaveUnderFaults() { App.InitInstance(); }

  TBondWindow& Builder() { return *App.Frame()->BondWin(); }
  void Key(const std::string& key) { App.RouteCommand(KeyCommand(key)); }

  // Writes the half-built ethane to path, opens it with F3 and adds a
  // hydrogen, so the builder holds a changed molecule named after path.
  void OpenAndChange(const std::string& path) {
    WriteBytes(path, Encode(HalfEthane()));
    Old = ReadBytes(path);
    System.QueueDialog(true, path);
    Key("F3");
    ASSERT_EQ(Builder().Document.FileName, path);
    App.RouteCommand(CM_TOOL_H);
    ASSERT_EQ(Builder().Structure.Modified(), 1);
    Changed = TStructureCopy(Builder().Structure);
    System.ClearMessages();
  }

  // What must hold after any refused save of the changed molecule.
  void ExpectNothingLost(const std::string& path, const char* warning) {
    ASSERT_FALSE(System.Messages().empty()) << "no message";
    const auto& m = System.Messages().back();
    EXPECT_EQ(m.Caption, "Warning");
    EXPECT_EQ(m.Text, warning);
    EXPECT_EQ(m.Kind, TMessageKind::Exclamation);
    EXPECT_EQ(ReadBytes(path), Old) << "the old file changed";
    EXPECT_EQ(Builder().Structure.Modified(), 1);
    EXPECT_TRUE(SameLists(TStructureCopy(Builder().Structure), Changed))
        << ListDifference(TStructureCopy(Builder().Structure), Changed);
    EXPECT_FALSE(System.Closed());
    EXPECT_TRUE(ProgramFaults(*App.Frame(), System).empty());
    for (const std::string& name : Names(fs::path(path).parent_path()))
      EXPECT_EQ(name.rfind(".tarvik", 0), std::string::npos) << "left behind: " << name;
  }
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename());
    return names;
  }
  // The ways a save is asked for, each ending in the refused write.
  struct TWay {
    const char* Name;
    std::function<void(SaveUnderFaults&)> Save;
  };
  static std::vector<TWay> Ways() {
    return {
        {"Save (F2)", [](SaveUnderFaults& t) { t.Key("F2"); }},
        {"Molecule|Save", [](SaveUnderFaults& t) { t.App.RouteCommand(CM_FILESAVE); }},
        {"Yes to the question of New",
         [](SaveUnderFaults& t) {
           t.System.QueueAnswer(TAnswer::Yes);
           t.App.RouteCommand(CM_FILENEW);
         }},
        {"Yes to the question of Open",
         [](SaveUnderFaults& t) {
           t.System.QueueAnswer(TAnswer::Yes);
           t.Key("F3");  // the open dialog never comes
         }},
        {"Yes to the question of Exit",
         [](SaveUnderFaults& t) {
           t.System.QueueAnswer(TAnswer::Yes);
           t.Key("Alt+x");
         }},
    };
  }
  // Every way of asking for a save, each refused with warning.
  void EveryWayFails(const std::string& path, const char* warning) {
    for (const TWay& way : Ways()) {
      SCOPED_TRACE(way.Name);
      System.ClearMessages();
      way.Save(*this);
      ExpectNothingLost(path, warning);
    }
  }

  THeadlessSystem System{nullptr};
  TMyApp App{"Tarvik"};
  TTempFolder Folder;
  std::vector<uint8_t> Old;
  TStructureCopy Changed;
};

TEST_F(SaveUnderFaults, AFullDiskKeepsTheOldFile) {
  const std::string disk = Folder / "disk";
  fs::create_directory(disk);
  TSmallDisk tmpfs(disk, 64 * 1024);
  if (!tmpfs.Mounted)
    GTEST_SKIP() << "no tmpfs can be mounted here (" << tmpfs.Why
                 << "); the file size limit below stands in";
  OpenAndChange(disk + "/old.bnd");
  const std::string filler = tmpfs.Fill();
  EveryWayFails(disk + "/old.bnd", "File cannot be written!");

  // With room again the same save goes through.
  fs::remove(filler);
  Key("F2");
  EXPECT_EQ(Builder().Structure.Modified(), 0);
  TMolecule back;
  const std::vector<uint8_t> bytes = ReadBytes(disk + "/old.bnd");
  ASSERT_TRUE(DecodeMolecule(bytes.data(), bytes.size(), back));
  EXPECT_TRUE(SameList(back.Atoms, Changed.Atoms));
}

TEST_F(SaveUnderFaults, AFileSizeLimitAnywhereInTheFileKeepsTheOldFile) {
  const std::string path = Folder / "old.bnd";
  OpenAndChange(path);
  const size_t size = kEmptyFileSize + Changed.Atoms.size() * kAtomRecordSize +
                      Changed.Bonds.size() * kBondRecordSize;
  // Room for nothing, for part of the signature, the header, one record and
  // all but the last byte.
  for (size_t room : {size_t{0}, size_t{1}, size_t{9}, size_t{10}, size_t{33}, size_t{34},
                      kEmptyFileSize + kAtomRecordSize, size - 1}) {
    SCOPED_TRACE(room);
    System.ClearMessages();
    {
      TFileSizeLimit limit(room);
      ASSERT_TRUE(limit.Active);
      Key("F2");
    }
    ExpectNothingLost(path, "File cannot be written!");
  }
  {
    TFileSizeLimit limit(size);  // exactly enough
    Key("F2");
  }
  EXPECT_EQ(Builder().Structure.Modified(), 0);
  EXPECT_EQ(ReadBytes(path).size(), size);
}

TEST_F(SaveUnderFaults, AReadOnlyFolderKeepsTheOldFile) {
  const std::string disk = Folder / "disk";
  fs::create_directory(disk);
  TSmallDisk tmpfs(disk, 64 * 1024);
  if (!tmpfs.Mounted) {
    // Without a mount only the mode bits are left, and root passes them by.
    if (::geteuid() == 0)
      GTEST_SKIP() << "no read-only folder can be made here: mount refused (" << tmpfs.Why
                   << ") and root ignores mode bits";
    OpenAndChange(disk + "/old.bnd");
    ASSERT_EQ(::chmod(disk.c_str(), 0555), 0);
  } else {
    OpenAndChange(disk + "/old.bnd");
    ASSERT_TRUE(tmpfs.ReadOnly());
  }
  EveryWayFails(disk + "/old.bnd", "File cannot be found!");

  // Save as a new name in the same folder: refused, nothing made.
  System.ClearMessages();
  System.QueueDialog(true, disk + "/new.bnd");
  App.RouteCommand(CM_FILESAVEAS);
  ExpectNothingLost(disk + "/old.bnd", "File cannot be found!");
  EXPECT_FALSE(fs::exists(disk + "/new.bnd"));
  ::chmod(disk.c_str(), 0755);
}

TEST_F(SaveUnderFaults, NamesThatCannotBeAFileAreRefused) {
  const std::string path = Folder / "old.bnd";
  OpenAndChange(path);
  fs::create_directory(Folder / "folder.bnd");
  for (const std::string& target :
       {Folder / "folder.bnd", Folder / "missing/new.bnd", Folder / "old.bnd/new.bnd"}) {
    SCOPED_TRACE(target);
    System.ClearMessages();
    System.QueueDialog(true, target);
    App.RouteCommand(CM_FILESAVEAS);
    ExpectNothingLost(path, "File cannot be found!");
    // The name stays, so a later Save tries it again rather than the old file.
    System.ClearMessages();
    Key("F2");
    ExpectNothingLost(path, "File cannot be found!");
  }
  EXPECT_TRUE(fs::is_directory(Folder / "folder.bnd"));
  EXPECT_FALSE(fs::exists(Folder / "missing"));
}

// Start Lab goes on after a refused save; the molecule waits in the builder,
// still marked as changed, and Quit Practice asks about it again.
TEST_F(SaveUnderFaults, StartLabAfterARefusedSaveKeepsTheMoleculeForLater) {
  const std::string path = Folder / "old.bnd";
  OpenAndChange(path);
  {
    TFileSizeLimit limit(0);
    System.QueueAnswer(TAnswer::Yes);
    App.RouteCommand(CM_STARTLAB);
  }
  EXPECT_TRUE(App.Frame()->PracticeMode());
  EXPECT_EQ(ReadBytes(path), Old);
  EXPECT_EQ(Builder().Structure.Modified(), 1);
  EXPECT_TRUE(SameLists(TStructureCopy(Builder().Structure), Changed));

  System.ClearMessages();
  System.QueueAnswer(TAnswer::Cancel);
  App.RouteCommand(CM_QUITPRACTICE);
  ASSERT_FALSE(System.Messages().empty());
  EXPECT_EQ(System.Messages().front().Text, "Do you want to save?");
  EXPECT_TRUE(SameLists(TStructureCopy(Builder().Structure), Changed));
  EXPECT_TRUE(ProgramFaults(*App.Frame(), System).empty());
}

}  // namespace
