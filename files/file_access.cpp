#include "files/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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
// it names rather than the link.
fs::path ResolveLinks(const fs::path& path) {
  fs::path p = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec)) || ec) break;
    fs::path target = fs::read_symlink(p, ec);
    if (ec) break;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  return p;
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
  const fs::path target = ResolveLinks(path);
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";

  mode_t mode = NewFileMode();
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) {
    if (!S_ISREG(old.st_mode)) return TWriteResult::CannotCreate;
    mode = old.st_mode & 07777;
  }

  // A fixed short prefix: the temporary name must fit even when the
  // target's own name is at the length limit.
  std::string temp = (folder / ".tarvik-save-XXXXXX").string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return TWriteResult::CannotCreate;
  TFd file(fd);

  if (::fchmod(file.Get(), mode) != 0) {
    // mkstemp's owner-only mode stays; stricter than asked, nothing is lost
  }
  bool ok = WriteAll(file.Get(), bytes.data(), bytes.size()) && SyncAll(file.Get());
  ok = file.Close() && ok;
  if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return TWriteResult::CannotWrite;
  }
  SyncFolder(folder);
  return TWriteResult::Written;
}
