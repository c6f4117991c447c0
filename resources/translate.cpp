#include "resources/translate.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>

// The catalogues are read by TMoCatalogue, which checks every offset and
// length, on the desktop as on the page. GNU gettext maps a catalogue and
// trusts it (a damaged one in the locale folder crashed the program inside
// it), and the page's C library cannot map one at all.
#include "resources/mo_catalogue.h"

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

namespace {

const TMoCatalogue*& Shown() {
  static const TMoCatalogue* catalogue = nullptr;
  return catalogue;
}

std::string& ChosenFolder() {
  static std::string folder;
  return folder;
}

}  // namespace

void UseLocaleFolder(const std::string& folder) { ChosenFolder() = folder; }

bool SetLanguage(const std::string& code) {
  if (!Known(code)) return false;
  // Read once per file and kept: the texts handed out stay valid.
  struct TRead {
    TMoCatalogue Catalogue;
    bool Whole = false;
  };
  static std::map<std::string, TRead> read;
  const TMoCatalogue* shown = nullptr;
  std::string speaks = code;
  if (code != "en") {
    const std::string folder = ChosenFolder().empty() ? LocaleFolder() : ChosenFolder();
    const std::string path = folder + "/" + code + "/LC_MESSAGES/" + kDomain + ".mo";
    auto [it, added] = read.try_emplace(path);
    if (added) {
      std::string error;
      it->second.Whole = it->second.Catalogue.ReadFile(path, error);
      if (!it->second.Whole)
        std::fprintf(stderr, "tarvik: %s: %s; the texts stay English\n", path.c_str(),
                     error.c_str());
    }
    // A catalogue refused is no language: the program speaks English.
    if (it->second.Whole)
      shown = &it->second.Catalogue;
    else
      speaks = "en";
  }
  Shown() = shown;
  Current() = speaks;
  return true;
}

const char* Tr(const char* english) {
  if (!english || !*english || !Shown()) return english;
  const char* shown = Shown()->Find(english);
  return shown ? shown : english;
}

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
