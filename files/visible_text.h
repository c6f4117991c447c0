// Text from outside (file names, arguments) made safe to show on a
// terminal: escape sequences in a name must not set the terminal's title or
// erase the lines above.
#pragma once

#include <cstddef>
#include <string>

// The length of the well-formed UTF-8 character at p (at most left bytes):
// 1 to 4, or 0 when the bytes there are not one.
size_t Utf8CharLength(const unsigned char* p, size_t left);

// The bytes with every control character and every byte that is not part
// of well-formed UTF-8 shown visibly: "\x1b" for a C0 control, DEL or a
// stray byte, "\u0085" for a C1 control. Everything else stays as it is.
std::string VisibleText(const std::string& bytes);
