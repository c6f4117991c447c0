// The program's texts in the user's language, from gettext's catalogues.
//
// Texts are written in English in the code and in the tables; they are
// looked up where they are shown (message boxes, menus when assigned, hints,
// captions, lesson lines when painted), by their English text alone. The
// catalogues are po/LANG.po, compiled to LANG/LC_MESSAGES/tarvik.mo and
// read, checked whole, by TMoCatalogue (resources/mo_catalogue.h) on every
// backend. English is the program's own text: with "en" nothing is looked
// up, so files and transcripts do not depend on the catalogues.
#pragma once

#include <string>
#include <vector>

#include "resources/menus.h"

// Marks a literal for the catalogue where it is translated later, when shown.
#define N_(text) text

// "en", "de", "fr", "es".
const std::vector<std::string>& Languages();

// Switches every later lookup to the language; false (and no change) for a
// code that is not one of Languages(). A catalogue that cannot be read, or
// is damaged, is refused with a message on standard error, and the program
// speaks English (Language() is "en").
bool SetLanguage(const std::string& code);
const std::string& Language();
// The decimal mark of the current language: "," in German, French and
// Spanish, "." in English.
char DecimalMark();

// The language the desktop asks for (LANGUAGE, LC_ALL, LC_MESSAGES, LANG,
// as gettext reads them), when the program speaks it; "en" otherwise.
std::string SystemLanguage();

// The folder holding LANG/LC_MESSAGES/tarvik.mo that lookups use.
std::string LocaleFolder();
// Reads the catalogues of later switches from this folder instead (a
// test's); "" goes back to LocaleFolder().
void UseLocaleFolder(const std::string& folder);

// The text in the current language; the English text itself when the
// catalogue has none. "" stays "".
const char* Tr(const char* english);
std::string Tr(const std::string& english);

// The menu bar with every entry and popup title in the current language.
// The frame keeps a pointer to the menu it shows, so the translation lives
// as long as the program (one per menu and language).
const TMenuResource& Tr(const TMenuResource& menu);
