// What a save does with the hidden temporary files of other saves in its
// folder: one that a killed save left behind goes at the next save, one
// that a save under way holds (in another process, or through another
// descriptor of this one) stays.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <csignal>
#include <ctime>
#include <string>
#include <vector>

#include "files/file_access.h"
#include "tests/files/sample_molecules.h"
#include "tests/files/temp_folder.h"

namespace {

// A process that holds the lock of a file as a save does, until Release.
class THolder {
 public:
  explicit THolder(const std::string& path) {
    int ready[2], done[2];
    if (::pipe(ready) != 0 || ::pipe(done) != 0) return;
    Pid = ::fork();
    if (Pid == 0) {
      ::close(ready[0]);
      ::close(done[1]);
      const int fd = ::open(path.c_str(), O_RDWR);
      const char ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
      if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
      char c;
      while (::read(done[0], &c, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(done[0]);
    Done = done[1];
    char ok = 'n';
    Holding = ::read(ready[0], &ok, 1) == 1 && ok == 'y';
    ::close(ready[0]);
  }
  ~THolder() { Release(); }
  bool Holding = false;
  void Release() {
    if (Done >= 0) ::close(Done);
    Done = -1;
    if (Pid > 0) ::waitpid(Pid, nullptr, 0);
    Pid = -1;
  }

 private:
  pid_t Pid = -1;
  int Done = -1;
};

class StaleTemporariesTest : public ::testing::Test {
 protected:
  std::string Temp(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = Folder / name;
    WriteBytes(path, bytes);
    return path;
  }
  std::vector<std::string> SaveAndList() {
    EXPECT_EQ(ReplaceFile(Folder / "m.bnd", NewBytes), TWriteResult::Written);
    EXPECT_EQ(ReadBytes(Folder / "m.bnd"), NewBytes);
    return Folder.Names();
  }

  TTempFolder Folder;
  const std::vector<uint8_t> OldBytes = Encode(Methane());
  const std::vector<uint8_t> NewBytes = Encode(Benzene());
};

TEST_F(StaleTemporariesTest, OneNobodyHoldsGoesAtTheNextSaveOneThatIsHeldStays) {
  WriteBytes(Folder / "m.bnd", OldBytes);
  Temp(".tarvik-save-Killed", OldBytes);                            // a kill's leftover: removed
  const std::string other = Temp(".tarvik-save-Other1", OldBytes);  // held by another process
  const std::string mine = Temp(".tarvik-save-Mine01", OldBytes);   // held here, another fd
  Temp(".tarvik-save-Empty1", {});         // perhaps just made by a save, not yet locked: kept
  Temp(".tarvik-save-toolong", OldBytes);  // not our pattern: kept
  Temp("keep.bnd", OldBytes);

  THolder holder(other);
  ASSERT_TRUE(holder.Holding);
  const int fd = ::open(mine.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);

  EXPECT_EQ(SaveAndList(), (std::vector<std::string>{".tarvik-save-Empty1", ".tarvik-save-Mine01",
                                                     ".tarvik-save-Other1", ".tarvik-save-toolong",
                                                     "keep.bnd", "m.bnd"}));
  EXPECT_EQ(ReadBytes(other), OldBytes);
  EXPECT_EQ(ReadBytes(mine), OldBytes);

  // Once nobody holds them any more, they are leftovers too.
  holder.Release();
  ::close(fd);
  EXPECT_EQ(SaveAndList(), (std::vector<std::string>{".tarvik-save-Empty1", ".tarvik-save-toolong",
                                                     "keep.bnd", "m.bnd"}));
}

TEST_F(StaleTemporariesTest, AnEmptyOneGoesWhenADayOld) {
  const std::string empty = Temp(".tarvik-save-Empty1", {});
  const time_t twoDaysAgo = ::time(nullptr) - 2 * 24 * 60 * 60;
  const utimbuf times{twoDaysAgo, twoDaysAgo};
  ASSERT_EQ(::utime(empty.c_str(), &times), 0);
  EXPECT_EQ(SaveAndList(), (std::vector<std::string>{"m.bnd"}));
}

// Saves in a tight loop, killed at random moments: whatever a kill leaves,
// the next save into the folder clears it, and the file is always whole.
TEST_F(StaleTemporariesTest, AKilledSaveLeavesNothingAfterTheNextSave) {
  const std::string target = Folder / "m.bnd";
  WriteBytes(target, OldBytes);
  std::srand(12345);
  for (int kill = 0; kill < 60; ++kill) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (;;) ReplaceFile(target, (kill % 2) ? OldBytes : NewBytes);
    }
    ::usleep(static_cast<useconds_t>(2000 + std::rand() % 3000));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    const std::vector<uint8_t> now = ReadBytes(target);
    ASSERT_TRUE(now == OldBytes || now == NewBytes) << "after kill " << kill;
    ASSERT_EQ(ReplaceFile(target, NewBytes), TWriteResult::Written);
    // Where the file system makes no unnamed files, a kill in the instant
    // between making the named file and locking it leaves it empty; that
    // one waits for the day-old rule. Nothing with bytes in it stays.
    for (const std::string& name : Folder.Names())
      if (name != "m.bnd") {
        struct stat st {};
        ASSERT_EQ(::stat((Folder / name).c_str(), &st), 0);
        EXPECT_EQ(st.st_size, 0) << name << " left after kill " << kill;
      }
  }
}

}  // namespace
