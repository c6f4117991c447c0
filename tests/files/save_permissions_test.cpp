// Saving over files as an ordinary user: what a rename would do to a file
// of someone else, to a read-only file, to hard links, in sticky and
// unwritable folders, through a loop of links, and what a killed save
// leaves behind. The suite runs as root, so each save runs in a child
// process that has dropped to the unprivileged user nobody.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <functional>

#include "files/file_access.h"
#include "tests/files/sample_molecules.h"
#include "tests/files/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr int kCannotDrop = 99;

// The child's exit code: fn's result, or kCannotDrop when the user could
// not be changed.
int AsNobody(const std::function<int()>& fn) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
      ::_exit(kCannotDrop);
    ::_exit(fn());
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

int Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  return static_cast<int>(ReplaceFile(path, bytes));
}

struct stat Stat(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st;
}

class SavePermissionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0)
      GTEST_SKIP() << "needs root to make files of another user before dropping to nobody";
    if (AsNobody([] { return 0; }) == kCannotDrop)
      GTEST_SKIP() << "cannot change to the user nobody (65534) here";
    ASSERT_EQ(::chmod(Root.Path().c_str(), 0755), 0);
  }

  // A folder of the given owner and mode.
  std::string MakeFolder(const std::string& name, uid_t owner, mode_t mode) {
    const std::string path = Root / name;
    fs::create_directory(path);
    EXPECT_EQ(::chown(path.c_str(), owner, owner), 0);
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    return path;
  }
  std::string MakeFile(const std::string& path, uid_t owner, mode_t mode) {
    WriteBytes(path, OldBytes);
    EXPECT_EQ(::chown(path.c_str(), owner, owner), 0);
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    return path;
  }

  TTempFolder Root;
  const std::vector<uint8_t> OldBytes = Encode(Methane());
  const std::vector<uint8_t> NewBytes = Encode(Benzene());
};

TEST_F(SavePermissionsTest, EachKindOfTargetIsReplacedWrittenInPlaceOrRefused) {
  enum TWay { Renamed, InPlace, Refused };
  struct TCase {
    const char* Name;
    uid_t FolderOwner;
    mode_t FolderMode;
    uid_t FileOwner;
    mode_t FileMode;
    TWay Way;
  };
  const TCase cases[] = {
      {"own file in own folder", kNobody, 0755, kNobody, 0640, Renamed},
      {"read-only file in own folder", kNobody, 0755, kNobody, 0444, Refused},
      {"another user's read-only file in own folder", kNobody, 0755, 0, 0644, Refused},
      {"another user's writable file in own folder", kNobody, 0755, 0, 0666, InPlace},
      {"world-writable file in a sticky folder", 0, 01777, 0, 0666, InPlace},
      {"own file in a folder the user may not write", 0, 0755, kNobody, 0644, InPlace},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string folder = MakeFolder("f" + std::to_string(n++), c.FolderOwner, c.FolderMode);
    const std::string path = MakeFile(folder + "/m.bnd", c.FileOwner, c.FileMode);
    const struct stat before = Stat(path);

    const int result = AsNobody([&] { return Save(path, NewBytes); });

    const struct stat after = Stat(path);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "a temporary file is left";
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (c.Way == Refused) {
      EXPECT_EQ(result, static_cast<int>(TWriteResult::CannotCreate));
      EXPECT_EQ(ReadBytes(path), OldBytes);
      continue;
    }
    EXPECT_EQ(result, static_cast<int>(TWriteResult::Written));
    EXPECT_EQ(ReadBytes(path), NewBytes);
    if (c.Way == InPlace)
      EXPECT_EQ(after.st_ino, before.st_ino);
    else
      EXPECT_NE(after.st_ino, before.st_ino);
  }
}

TEST_F(SavePermissionsTest, AFileWithASecondLinkStaysOneFile) {
  const std::string folder = MakeFolder("own", kNobody, 0755);
  const std::string path = MakeFile(folder + "/m.bnd", kNobody, 0644);
  ASSERT_EQ(::link(path.c_str(), (folder + "/other.bnd").c_str()), 0);
  EXPECT_EQ(AsNobody([&] { return Save(path, NewBytes); }), 0);
  EXPECT_EQ(Stat(path).st_nlink, 2u);
  EXPECT_EQ(ReadBytes(folder + "/other.bnd"), NewBytes);
}

TEST_F(SavePermissionsTest, AFailedWriteInPlaceLeavesTheOldFileWhole) {
  const std::string folder = MakeFolder("own", kNobody, 0755);
  const std::string path = MakeFile(folder + "/theirs.bnd", 0, 0666);
  for (rlim_t room : {rlim_t{0}, rlim_t{100}, rlim_t{OldBytes.size() + 10}}) {
    SCOPED_TRACE(room);
    const int result = AsNobody([&] {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{room, room};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 98;
      return Save(path, NewBytes);
    });
    EXPECT_EQ(result, static_cast<int>(TWriteResult::CannotWrite));
    EXPECT_EQ(ReadBytes(path), OldBytes);
  }
}

TEST_F(SavePermissionsTest, NewFilesAreMadeOnlyWhereTheUserMayWrite) {
  const std::string own = MakeFolder("own", kNobody, 0755);
  const std::string closed = MakeFolder("closed", 0, 0755);
  EXPECT_EQ(AsNobody([&] { return Save(own + "/new.bnd", NewBytes); }), 0);
  EXPECT_EQ(ReadBytes(own + "/new.bnd"), NewBytes);
  EXPECT_EQ(Stat(own + "/new.bnd").st_uid, kNobody);
  EXPECT_EQ(std::distance(fs::directory_iterator(own), fs::directory_iterator()), 1);
  EXPECT_EQ(AsNobody([&] { return Save(closed + "/new.bnd", NewBytes); }),
            static_cast<int>(TWriteResult::CannotCreate));
  EXPECT_TRUE(fs::is_empty(closed));
}

TEST_F(SavePermissionsTest, ALoopOfLinksIsRefusedAndLeftAsItWas) {
  const std::string folder = MakeFolder("own", kNobody, 0755);
  fs::create_symlink("b.bnd", folder + "/a.bnd");
  fs::create_symlink("a.bnd", folder + "/b.bnd");
  fs::create_symlink("a.bnd/m.bnd", folder + "/through.bnd");
  for (const char* name : {"/a.bnd", "/b.bnd", "/through.bnd"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(AsNobody([&] { return Save(folder + name, NewBytes); }),
              static_cast<int>(TWriteResult::CannotCreate));
  }
  EXPECT_TRUE(fs::is_symlink(folder + "/a.bnd"));
  EXPECT_TRUE(fs::is_symlink(folder + "/b.bnd"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
}

TEST_F(SavePermissionsTest, OurOwnStaleTemporariesGoOnTheNextSaveIntoTheFolder) {
  const std::string folder = MakeFolder("own", kNobody, 0777);
  const time_t twoDaysAgo = ::time(nullptr) - 2 * 24 * 60 * 60;
  auto temp = [&](const std::string& name, uid_t owner, bool old) {
    const std::string path = MakeFile(folder + "/" + name, owner, 0600);
    if (old) {
      const utimbuf times{twoDaysAgo, twoDaysAgo};
      EXPECT_EQ(::utime(path.c_str(), &times), 0);
    }
  };
  temp(".tarvik-save-Ab3xQz", kNobody, true);   // ours and stale: removed
  temp(".tarvik-save-Killed", kNobody, false);  // ours, nobody holds it: removed
  temp(".tarvik-save-Fresh1", kNobody, false);  // a save under way holds it
  temp(".tarvik-save-Root01", 0, true);         // another user's
  temp(".tarvik-save-toolong", kNobody, true);  // not our pattern
  temp("keep.bnd", kNobody, true);
  const int held = ::open((folder + "/.tarvik-save-Fresh1").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(AsNobody([&] { return Save(folder + "/m.bnd", NewBytes); }), 0);
  ::close(held);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".tarvik-save-Fresh1", ".tarvik-save-Root01",
                                             ".tarvik-save-toolong", "keep.bnd", "m.bnd"}));
}

}  // namespace
