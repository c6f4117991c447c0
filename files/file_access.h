// Whole-file reading with a size cap, and saving that never destroys the
// file that was there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Replaces out with at most cap bytes from the start of the file at path.
// False when the path names no regular file that can be read (a folder, a
// device or a pipe counts as none; opening never waits for a writer).
bool ReadFilePrefix(const std::string& path, size_t cap, std::vector<uint8_t>& out);

enum class TWriteResult {
  Written,
  CannotCreate,  // no file can be made there: missing folder, a folder in the way
  CannotWrite,   // the data could not be written completely; nothing replaced
};

// Writes bytes to a new file beside path, forces it to the disk and only
// then renames it over path, so path holds either the old contents or all
// of the new ones. A symbolic link is followed and the file it names is
// replaced; the old file's permissions are kept. Nothing is left behind
// when the write fails.
TWriteResult ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes);
