// The two guided sequences as data: for each step, the lesson shown at the
// bottom of the practice window and the atoms pre-placed in the supply
// column. The practice windows run these recipes; nothing here touches a
// window.
//
// Text encoding. Lesson lines are UTF-8 in this source, NUL-terminated, and
// hold only characters of the Windows-1252 code page (in practice ASCII and
// the degree sign of the water lesson, which is two bytes in UTF-8 and one
// in the single-byte code page). A line is at most kLessonLineMax
// characters; LessonLineLength counts characters, not bytes, and
// LessonLineToAnsi gives the single-byte form for an 80-byte text field.
// An empty line is "" and draws nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/records.h"

constexpr int32_t kLessonLines = 5;
constexpr int32_t kLessonLineMax = 79;  // characters; the field is 80 bytes with the NUL

struct TMoleculeSetUp {
  const char* Name;  // "" for the molecules the student has to identify
  std::array<const char*, kLessonLines> Lesson;
  std::vector<int32_t> Atoms;  // element codes, in placement order
  // Electrons given to (+n) or taken from (-n) the first atom placed, once
  // all atoms are in the column; 0 for none.
  int32_t ElectronChange;
};

// Set-up n of a sequence is element n - 1.
const std::vector<TMoleculeSetUp>& LabMolecules();      // 19 set-ups
const std::vector<TMoleculeSetUp>& OrganicMolecules();  // 24 set-ups

// Number of characters of a UTF-8 line (continuation bytes not counted).
int32_t LessonLineLength(const char* line);

// Writes the Windows-1252 form of a UTF-8 line, NUL-terminated, into
// out[0..size). False, with out holding "" (when size > 0), if the line is
// not well-formed UTF-8, holds a character outside the code page or does
// not fit.
bool LessonLineToAnsi(const char* line, char* out, size_t size);
