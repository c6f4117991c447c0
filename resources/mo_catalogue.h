// A compiled gettext catalogue (LANG/LC_MESSAGES/tarvik.mo, written by
// msgfmt) read from its bytes, the program's one reader of catalogues. A catalogue is outside
// input: every offset and length is checked against the bytes, and a damaged catalogue is refused
// whole.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

class TMoCatalogue {
 public:
  // Replaces the entries with those of the bytes; false, with no entries
  // and the reason in `error`, when the bytes are not a whole catalogue in
  // UTF-8. Either byte order; the hash table is not needed and not read.
  bool Read(const void* data, size_t size, std::string& error);

  // Reads the file, a regular one of at most kMaxFileSize bytes.
  bool ReadFile(const std::string& path, std::string& error);

  // The translation of the text, or nullptr when there is none. An entry
  // with plural forms answers its singular text with its first form. The
  // pointer lives as long as the catalogue is not read again.
  const char* Find(std::string_view english) const;

  // Every English text with its translation.
  const std::map<std::string, std::string, std::less<>>& Texts() const { return Entries; }
  size_t Size() const { return Entries.size(); }

  static constexpr size_t kMaxFileSize = 16u << 20;

 private:
  std::map<std::string, std::string, std::less<>> Entries;
};
