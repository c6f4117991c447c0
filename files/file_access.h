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
  CannotCreate,  // no file can be made or written there: missing folder, a folder in
                 // the way, a loop of links, a file the user may not write
  CannotWrite,   // the data could not be written completely; nothing replaced
};

// Saves bytes to path so that path holds either the old contents or all
// of the new ones. A symbolic link is followed and the file it names is
// written; a loop of links is refused. A file the user may not write is
// refused and left alone.
//
// Where sound, the new bytes go to a file of their own beside path, unnamed
// (O_TMPFILE) where the file system allows, forced to the disk and only
// then given path's name, keeping the old file's permissions and group.
// Where a rename would change the file's owner or split its hard links, or
// where the folder takes no new file (a sticky or an unwritable folder),
// the file is written in place: its room claimed first and the part it
// overwrites kept, so a failure puts the old contents back. A save holds a
// lock on its temporary file while the file exists; the next save into the
// same folder removes one of ours that nobody holds, i.e. one a kill left
// behind (an empty one, or one on a file system without locks, once it is
// a day old).
TWriteResult ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes);
