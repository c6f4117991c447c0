#include "resources/mo_catalogue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr size_t kHeaderSize = 28;

class TBytes {
 public:
  TBytes(const unsigned char* data, size_t size) : Data(data), Size(size) {}

  bool ReadMagic() {
    const uint32_t little = Word(0, false);
    if (little == kMagic) return true;
    Swapped = Word(0, true) == kMagic;
    return Swapped;
  }

  // The 32-bit word at `at`, which the caller has checked lies inside.
  uint32_t Word(size_t at) const { return Word(at, Swapped); }

  // The string of descriptor `at` (its length, then its offset): the bytes
  // up to the terminating NUL the format puts after each string.
  bool String(size_t at, std::string_view& s) const {
    const uint64_t length = Word(at), offset = Word(at + 4);
    if (offset + length >= Size || Data[offset + length] != 0) return false;
    s = std::string_view(reinterpret_cast<const char*>(Data) + offset, length);
    return true;
  }

 private:
  uint32_t Word(size_t at, bool swapped) const {
    const unsigned char* p = Data + at;
    return swapped ? uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]
                   : uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
  }

  const unsigned char* Data;
  size_t Size;
  bool Swapped = false;
};

// The first of the NUL-separated parts: a plural entry holds the singular
// and the plural text, and its translation every plural form.
std::string_view First(std::string_view s) { return s.substr(0, s.find('\0')); }

// The charset the header names, lower case; "" when it names none.
std::string Charset(std::string_view header) {
  const std::string_view key = "charset=";
  for (size_t line = 0; line < header.size();) {
    const size_t end = std::min(header.find('\n', line), header.size());
    const std::string_view l = header.substr(line, end - line);
    const size_t at = l.find(key);
    if (l.substr(0, 13) == "Content-Type:" && at != std::string_view::npos) {
      std::string name;
      for (char c : l.substr(at + key.size())) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == ';') break;
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
      return name;
    }
    line = end + 1;
  }
  return "";
}

}  // namespace

bool TMoCatalogue::Read(const void* data, size_t size, std::string& error) {
  Entries.clear();
  auto refuse = [&](const char* why) {
    Entries.clear();
    error = why;
    return false;
  };
  if (!data || size < kHeaderSize) return refuse("too short for a catalogue");
  TBytes bytes(static_cast<const unsigned char*>(data), size);
  if (!bytes.ReadMagic()) return refuse("not a gettext catalogue");
  // Major revisions 0 and 1 share the tables read here.
  if (bytes.Word(4) >> 16 > 1) return refuse("a catalogue revision this program does not read");
  const uint64_t count = bytes.Word(8), originals = bytes.Word(12), translations = bytes.Word(16);
  if (originals + count * 8 > size || translations + count * 8 > size)
    return refuse("its tables run past the end");
  for (uint64_t i = 0; i < count; ++i) {
    std::string_view english, shown;
    if (!bytes.String(originals + i * 8, english) || !bytes.String(translations + i * 8, shown))
      return refuse("a text runs past the end");
    if (english.empty()) {
      const std::string charset = Charset(shown);
      if (!charset.empty() && charset != "utf-8") return refuse("the catalogue is not in UTF-8");
      continue;
    }
    // An empty text or translation is none; the first of a twice-listed
    // text wins.
    if (!First(english).empty() && !First(shown).empty())
      Entries.emplace(First(english), First(shown));
  }
  return true;
}

bool TMoCatalogue::ReadFile(const std::string& path, std::string& error) {
  Entries.clear();
  // Opened without waiting, so that a pipe planted there cannot hold the
  // program up; only a regular file is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot be opened";
    return false;
  }
  struct stat st {};
  std::string bytes;
  bool read = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!read) error = "is no file";
  char buffer[65536];
  while (read) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot be read";
      read = false;
    } else if (n == 0) {
      break;
    } else if (bytes.size() + static_cast<size_t>(n) > kMaxFileSize) {
      error = "too large for a catalogue";
      read = false;
    } else {
      bytes.append(buffer, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  return read && Read(bytes.data(), bytes.size(), error);
}

const char* TMoCatalogue::Find(std::string_view english) const {
  const auto it = Entries.find(english);
  return it == Entries.end() ? nullptr : it->second.c_str();
}
