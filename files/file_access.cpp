#include "files/file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Closes the descriptor when it goes out of scope.
class TFd {
 public:
  explicit TFd(int fd) : Fd(fd) {}
  ~TFd() {
    if (Fd >= 0) ::close(Fd);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return Fd; }
  // Closes now and reports whether the close succeeded; on some file
  // systems this is where a failed write shows.
  bool Close() {
    const int fd = Fd;
    Fd = -1;
    return ::close(fd) == 0;
  }

 private:
  int Fd;
};

bool WriteAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (w == 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool SyncAll(int fd) {
  for (;;) {
    if (::fsync(fd) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// Follows symbolic links, so that saving through a link replaces the file
// it names rather than the link. False for a path that never resolves
// (a loop of links).
bool ResolveLinks(const fs::path& path, fs::path& out) {
  fs::path p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) {
      out = p;
      return errno != ELOOP;
    }
    if (!S_ISLNK(st.st_mode)) {
      out = p;
      return true;
    }
    std::error_code ec;
    fs::path target = fs::read_symlink(p, ec);
    if (ec) return false;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  return false;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  TFd dir(fd);
  SyncAll(dir.Get());  // the data is in place already; this only hastens the rename
}

// A fixed short prefix: the temporary name must fit even when the target's
// own name is at the length limit.
constexpr char kTempPrefix[] = ".tarvik-save-";
constexpr size_t kTempSuffix = 6;  // the XXXXXX of mkstemp

// A save holds a lock (flock) on its temporary file from the moment the
// file is made until it has its final name or is gone. The lock belongs to
// the open file, so it ends with the process however that ends, and it is
// seen by every other process and every other open of the same file.
// Where the file system has no locks the save goes on without one: then
// only the day-old rule below removes what a kill left.
void LockAsSave(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // unlocked; a new file of our own is never held by anyone else
  }
}

// Whether a temporary file of ours, seen as st in the folder dirFd, is left
// over from a save that died, and so may go: nobody holds its lock and it
// has bytes in it. An empty one may be a save's whose file was made an
// instant ago and is not yet locked (where the file system gives no
// unnamed files), so it goes only when untouched for a day, as does one
// whose lock cannot be asked (a file system without locks).
// On true, fd is the file open with its lock held, to be closed after the
// unlink.
bool Abandoned(int dirFd, const char* name, const struct stat& st, time_t dayAgo, int& fd) {
  fd = -1;
  const bool old = st.st_mtime < dayAgo;
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int f = ::openat(dirFd, name, O_RDONLY | flags);
  if (f < 0 && errno == EACCES) f = ::openat(dirFd, name, O_WRONLY | flags);
  if (f < 0) return old;
  struct stat now {};
  if (::fstat(f, &now) != 0 || now.st_ino != st.st_ino || now.st_dev != st.st_dev) {
    ::close(f);  // the name moved on meanwhile
    return false;
  }
  if (::flock(f, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    ::close(f);
    return !held && old;
  }
  // Read again under the lock: a save writes only once it holds it.
  if (::fstat(f, &now) != 0 || (now.st_size == 0 && !old)) {
    ::close(f);
    return false;
  }
  fd = f;
  return true;
}

// Removes temporary files of ours that a killed save left in the folder:
// our name pattern, our user, and no save's any more (above).
void RemoveStaleTemporaries(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return;
  }
  const time_t dayAgo = ::time(nullptr) - 24 * 60 * 60;
  const size_t prefix = sizeof kTempPrefix - 1;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.size() != prefix + kTempSuffix || name.compare(0, prefix, kTempPrefix) != 0) continue;
    struct stat st {};
    if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    int locked = -1;
    if (!Abandoned(fd, e->d_name, st, dayAgo, locked)) continue;
    // Only the file that was judged: the name may have been taken over.
    struct stat again {};
    if (::fstatat(fd, e->d_name, &again, AT_SYMLINK_NOFOLLOW) == 0 && again.st_ino == st.st_ino &&
        again.st_dev == st.st_dev)
      ::unlinkat(fd, e->d_name, 0);
    if (locked >= 0) ::close(locked);
  }
  ::closedir(dir);
}

bool WriteAndSync(int fd, const std::vector<uint8_t>& bytes) {
  return WriteAll(fd, bytes.data(), bytes.size()) && SyncAll(fd);
}

// Claims the room for size bytes without changing the file's size.
int ClaimRoom(int fd, off_t size) {
#ifdef __EMSCRIPTEN__
  // The browser's file system is in memory and has no such call.
  (void)fd;
  (void)size;
  errno = ENOSYS;
  return -1;
#else
  return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size);
#endif
}

// Gives the unnamed file behind fd the name path; fails if path exists.
bool LinkUnnamed(int fd, const fs::path& path) {
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno == EEXIST) return false;
  return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;  // no /proc
}

// A random free name of our pattern in the folder.
std::string TempName(const fs::path& folder) {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = kTempPrefix;
  uint64_t r = (static_cast<uint64_t>(::getpid()) << 32) ^ static_cast<uint64_t>(::clock()) ^
               reinterpret_cast<uintptr_t>(&name) ^ static_cast<uint64_t>(::time(nullptr));
  static uint64_t counter = 0;
  r += 0x9E3779B97F4A7C15ull * ++counter;
  for (size_t i = 0; i < kTempSuffix; ++i, r /= 62) name += kChars[r % 62];
  return (folder / name).string();
}

enum class TAttempt { Done, NoTemporary, Failed };

// The new bytes in a file of their own beside the target, complete and on
// the disk before the target's name moves to it. Where the file system
// allows, the file has no name until then, so a kill leaves nothing; the
// name it needs for the final rename lives only between two calls.
TAttempt ReplaceByRename(const fs::path& target, const fs::path& folder, mode_t mode,
                         const struct stat* old, const std::vector<uint8_t>& bytes,
                         bool tryUnnamed = true) {
  std::string temp;
  int fd = tryUnnamed ? ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode) : -1;
  const bool unnamed = fd >= 0;
  if (!unnamed) {
    temp = (folder / (std::string(kTempPrefix) + "XXXXXX")).string();
    fd = ::mkstemp(temp.data());
    if (fd < 0) return TAttempt::NoTemporary;
  }
  TFd file(fd);
  LockAsSave(file.Get());
  // A second descriptor of the same open file holds the lock past the
  // close that checks the write, until the file has its final name.
  TFd lock(::fcntl(file.Get(), F_DUPFD_CLOEXEC, 0));
  auto fail = [&](TAttempt a) {
    if (!temp.empty()) ::unlink(temp.c_str());
    return a;
  };
  if (::fchmod(file.Get(), mode) != 0) {
    // mkstemp's owner-only mode stays; stricter than asked, nothing is lost
  }
  // The rename must not change the file's group either; where it would,
  // the target is updated in place instead.
  struct stat now {};
  if (old && (::fstat(file.Get(), &now) != 0 ||
              (now.st_gid != old->st_gid && ::fchown(file.Get(), -1, old->st_gid) != 0)))
    return fail(TAttempt::NoTemporary);
  if (!WriteAndSync(file.Get(), bytes)) return fail(TAttempt::Failed);
  if (unnamed) {
    if (!old && LinkUnnamed(file.Get(), target)) {
      file.Close();
      return TAttempt::Done;
    }
    for (int tries = 0; temp.empty() && tries < 100; ++tries) {
      const std::string name = TempName(folder);
      if (LinkUnnamed(file.Get(), name))
        temp = name;
      else if (errno != EEXIST)
        break;
    }
    // No way to name it (no /proc, say): the same with a named file.
    if (temp.empty()) return ReplaceByRename(target, folder, mode, old, bytes, false);
  }
  if (!file.Close()) return fail(TAttempt::Failed);
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(TAttempt::Failed);
  return TAttempt::Done;
}

// Overwrites the target itself, for a file that a rename would take from
// its owner or its other links, or in a folder where we can make no file.
// The room for the new bytes is claimed first and the part of the old file
// they cover kept, so a failure puts the old file back whole.
TWriteResult WriteInPlace(const fs::path& target, const std::vector<uint8_t>& bytes) {
  bool readable = true;
  int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0 && errno == EACCES) {
    readable = false;
    fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  }
  if (fd < 0) return TWriteResult::CannotCreate;
  TFd file(fd);
  struct stat st {};
  if (::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return TWriteResult::CannotCreate;
  const off_t oldSize = st.st_size;
  const off_t newSize = static_cast<off_t>(bytes.size());

  std::vector<uint8_t> kept(static_cast<size_t>(std::min(oldSize, newSize)));
  if (readable) {
    size_t got = 0;
    while (got < kept.size()) {
      const ssize_t r =
          ::pread(file.Get(), kept.data() + got, kept.size() - got, static_cast<off_t>(got));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return TWriteResult::CannotWrite;
      got += static_cast<size_t>(r);
    }
  }
  if (newSize > 0 && ClaimRoom(file.Get(), newSize) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
    return TWriteResult::CannotWrite;  // no room: nothing touched yet

  const bool ok = ::lseek(file.Get(), 0, SEEK_SET) == 0 &&
                  WriteAll(file.Get(), bytes.data(), bytes.size()) && SyncAll(file.Get()) &&
                  (newSize >= oldSize || ::ftruncate(file.Get(), newSize) == 0) &&
                  SyncAll(file.Get());
  if (ok) return TWriteResult::Written;
  if (readable) {
    // What was written lies within the new bytes' span: put the old back.
    ::lseek(file.Get(), 0, SEEK_SET);
    WriteAll(file.Get(), kept.data(), kept.size());
    if (::ftruncate(file.Get(), oldSize) != 0) {
      // the old length stays unless the file grew; nothing more can be done
    }
    SyncAll(file.Get());
  }
  return TWriteResult::CannotWrite;
}

}  // namespace

bool ReadFilePrefix(const std::string& path, size_t cap, std::vector<uint8_t>& out) {
  out.clear();
  // Non-blocking, so that a named pipe cannot hold the open until a writer comes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  TFd file(fd);
  struct stat st {};
  if (::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;

  const size_t expected =
      static_cast<size_t>(st.st_size) < cap ? static_cast<size_t>(st.st_size) : cap;
  out.resize(expected);
  size_t got = 0;
  while (got < cap) {
    if (got == out.size()) out.resize(got + 4096 < cap ? got + 4096 : cap);  // file grew
    const ssize_t r = ::read(file.Get(), out.data() + got, out.size() - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      out.clear();
      return false;
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  out.resize(got);
  return true;
}

TWriteResult ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (path.empty()) return TWriteResult::CannotCreate;
  fs::path target;
  if (!ResolveLinks(path, target)) return TWriteResult::CannotCreate;
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  RemoveStaleTemporaries(folder);

  struct stat old {};
  if (::stat(target.c_str(), &old) != 0) {
    if (errno != ENOENT) return TWriteResult::CannotCreate;  // a loop, a file as folder, ...
    const TAttempt a = ReplaceByRename(target, folder, NewFileMode(), nullptr, bytes);
    if (a != TAttempt::Done)
      return a == TAttempt::NoTemporary ? TWriteResult::CannotCreate : TWriteResult::CannotWrite;
    SyncFolder(folder);
    return TWriteResult::Written;
  }
  if (!S_ISREG(old.st_mode)) return TWriteResult::CannotCreate;
  // A file the user may not write stays as it is, whatever the folder allows.
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    return TWriteResult::CannotCreate;

  // A rename makes a new file: ours, with one link. Only where that is what
  // the old one was does it replace it.
  if (old.st_uid == ::geteuid() && old.st_nlink == 1) {
    switch (ReplaceByRename(target, folder, old.st_mode & 07777, &old, bytes)) {
      case TAttempt::Done:
        SyncFolder(folder);
        return TWriteResult::Written;
      case TAttempt::Failed:
        return TWriteResult::CannotWrite;
      case TAttempt::NoTemporary:
        break;  // a folder that takes no new file: write the target itself
    }
  }
  return WriteInPlace(target, bytes);
}
