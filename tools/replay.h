// tarvik-replay: the whole program on a recording backend, driven by a
// script of user events, writing a transcript of everything it does.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

struct TScriptLine {
  int32_t Number = 0;  // line in the script, for errors
  std::vector<std::string> Words;
};

// Splits one line into words: blanks separate them, double quotes hold a
// word with blanks (a backslash takes the next character as it is) and #
// starts a comment. False on unterminated quotes.
bool Tokenize(const std::string& line, std::vector<std::string>& words, std::string& error);
// An argument the parser reads as a number.
bool ScriptNumber(const std::string& word, int32_t& value);
// A command's identifier, by number or by name (CM_TOOL_C).
bool ScriptCommandId(const std::string& word, int32_t& id);

// Splits a script into commands; false with a message naming the line on
// a script that cannot be parsed.
bool ParseScript(std::istream& in, std::vector<TScriptLine>& lines, std::string& error);

class TScriptedSystem;

// Runs a parsed script on a fresh program over ws, a recording system made
// for this run that writes to out, as the transcript does. Returns 0 when
// the script ran to its end, 1 when the program failed.
int RunScript(TScriptedSystem& ws, const std::vector<TScriptLine>& lines, std::ostream& out,
              std::string& error);
// The same on the headless backend (tools/replay_headless.cpp).
int RunScript(const std::vector<TScriptLine>& lines, std::ostream& out, std::string& error);
