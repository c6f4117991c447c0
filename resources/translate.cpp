#include "resources/translate.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>

// Emscripten's C library has musl's gettext but no way for it to map a
// file (its __map_file answers -1, which dcngettext takes for a mapped
// catalogue and reads), so the page reads the same compiled catalogues
// itself. The desktop keeps GNU gettext.
#ifdef __EMSCRIPTEN__
#include <cstdio>

#include "resources/mo_catalogue.h"
#else
#include <libintl.h>
#endif

namespace {

constexpr char kDomain[] = "tarvik";

std::string& Current() {
  static std::string code = "en";
  return code;
}

#ifndef __EMSCRIPTEN__
bool HasCatalogue(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_regular_file(folder / "de" / "LC_MESSAGES" / "tarvik.mo", error);
}
#endif

// "de_DE.UTF-8", "fr_FR@euro", "es" -> "de", "fr", "es".
std::string LanguageOf(const std::string& locale) {
  std::string code = locale.substr(0, locale.find_first_of("_.@"));
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return code;
}

bool Known(const std::string& code) {
  const auto& all = Languages();
  return std::find(all.begin(), all.end(), code) != all.end();
}

}  // namespace

const std::vector<std::string>& Languages() {
  static const std::vector<std::string> codes = {"en", "de", "fr", "es"};
  return codes;
}

std::string LocaleFolder() {
#ifdef __EMSCRIPTEN__
  // Where the page's build puts the catalogues in its file system.
  return "/locale";
#else
  // Installed: <prefix>/bin/tarvik finds <prefix>/share/locale, wherever the
  // prefix was moved; in the build tree the catalogues are compiled into
  // one folder that tests and tarvik-replay share.
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "locale";
    if (HasCatalogue(installed)) return installed.string();
  }
#ifdef TARVIK_BUILD_LOCALEDIR
  if (HasCatalogue(TARVIK_BUILD_LOCALEDIR)) return TARVIK_BUILD_LOCALEDIR;
#endif
#ifdef TARVIK_INSTALL_LOCALEDIR
  return TARVIK_INSTALL_LOCALEDIR;
#else
  return "/usr/share/locale";
#endif
#endif
}

std::string SystemLanguage() {
  // gettext's order: LC_ALL, LC_MESSAGES, LANG give the locale; LANGUAGE,
  // a list, goes first unless the locale is plain C.
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      locale = value;
      break;
    }
  }
  if (locale.empty() || locale == "C" || locale == "POSIX") return "en";
  std::vector<std::string> wanted;
  if (const char* list = std::getenv("LANGUAGE")) {
    std::string rest = list;
    for (size_t start = 0; start <= rest.size();) {
      const size_t end = std::min(rest.find(':', start), rest.size());
      if (end > start) wanted.push_back(rest.substr(start, end - start));
      start = end + 1;
    }
  }
  wanted.push_back(locale);
  for (const std::string& w : wanted) {
    const std::string code = LanguageOf(w);
    if (Known(code)) return code;
  }
  return "en";
}

#ifdef __EMSCRIPTEN__

namespace {

const TMoCatalogue*& Shown() {
  static const TMoCatalogue* catalogue = nullptr;
  return catalogue;
}

}  // namespace

bool SetLanguage(const std::string& code) {
  if (!Known(code)) return false;
  // Read once per language and kept: the texts handed out stay valid.
  static std::map<std::string, TMoCatalogue> read;
  const TMoCatalogue* shown = nullptr;
  if (code != "en") {
    auto [it, added] = read.try_emplace(code);
    if (added) {
      const std::string path = LocaleFolder() + "/" + code + "/LC_MESSAGES/" + kDomain + ".mo";
      std::string error;
      if (!it->second.ReadFile(path, error))
        std::fprintf(stderr, "tarvik: %s: %s; the texts stay English\n", path.c_str(),
                     error.c_str());
    }
    shown = &it->second;
  }
  Shown() = shown;
  Current() = code;
  return true;
}

const char* Tr(const char* english) {
  if (!english || !*english || !Shown()) return english;
  const char* shown = Shown()->Find(english);
  return shown ? shown : english;
}

#else

bool SetLanguage(const std::string& code) {
  if (!Known(code)) return false;
  static const bool bound = [] {
    bindtextdomain(kDomain, LocaleFolder().c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    return true;
  }();
  (void)bound;
  if (code != "en") {
    // gettext picks the catalogue from LANGUAGE, which it ignores under the
    // C locale; the system need not have the language's locale installed.
    setenv("LANGUAGE", code.c_str(), 1);
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (!messages || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)
      std::setlocale(LC_MESSAGES, "C.UTF-8");
  }
  textdomain(kDomain);  // also drops gettext's cache of earlier lookups
  Current() = code;
  return true;
}

const char* Tr(const char* english) {
  // gettext("") is the catalogue's header, not an empty text.
  if (!english || !*english || Current() == "en") return english;
  return dgettext(kDomain, english);
}

#endif

const std::string& Language() { return Current(); }

char DecimalMark() { return Current() == "en" ? '.' : ','; }

std::string Tr(const std::string& english) { return Tr(english.c_str()); }

namespace {

void TranslateItems(std::vector<TMenuItem>& items) {
  for (TMenuItem& item : items) {
    if (!item.Text.empty()) item.Text = Tr(item.Text);
    TranslateItems(item.Popup);
  }
}

}  // namespace

const TMenuResource& Tr(const TMenuResource& menu) {
  if (Current() == "en") return menu;
  static std::map<std::pair<const TMenuResource*, std::string>, TMenuResource> shown;
  auto [it, added] = shown.try_emplace({&menu, Current()}, menu);
  if (added) TranslateItems(it->second.Bar);
  return it->second;
}
