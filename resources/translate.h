// The program's texts in the user's language, through GNU gettext.
//
// Texts are written in English in the code and in the tables; they are
// looked up where they are shown (message boxes, menus when assigned, hints,
// captions, lesson lines when painted), by their English text alone. The
// catalogues are po/LANG.po, compiled to LANG/LC_MESSAGES/tarvik.mo; the
// browser build reads them with TMoCatalogue (resources/mo_catalogue.h).
// English is the program's own text: with "en" nothing is looked up, so
// files and transcripts do not depend on the catalogues.
#pragma once

#include <string>
#include <vector>

#include "platform/window_system.h"

// Marks a literal for the catalogue where it is translated later, when shown.
#define N_(text) text

// "en", "de", "fr", "es".
const std::vector<std::string>& Languages();

// Switches every later lookup to the language; false (and no change) for a
// code that is not one of Languages().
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

// The text in the current language; the English text itself when the
// catalogue has none. "" stays "".
const char* Tr(const char* english);
std::string Tr(const std::string& english);

// The menu bar with every entry and popup title in the current language.
// The frame keeps a pointer to the menu it shows, so the translation lives
// as long as the program (one per menu and language).
const TMenuResource& Tr(const TMenuResource& menu);
