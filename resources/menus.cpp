#include "resources/menus.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace {
bool ItemsHave(const std::vector<TMenuItem>& items, int32_t command) {
  for (const TMenuItem& item : items)
    if (item.Id == command || ItemsHave(item.Popup, command)) return true;
  return false;
}
}  // namespace

bool MenuHas(const TMenuResource& menu, int32_t command) { return ItemsHave(menu.Bar, command); }

TSpokenMenuText SpokenMenuText(const std::string& text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;  // "&&" stands for "&"
    plain += text[i];
  }
  auto trim = [](std::string s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
  };
  plain = trim(plain);
  // A key written at the end, after blanks or "...": F1 to F12, End, Home,
  // Alt-X or Ctrl-X; End and Home also as the German, French and Spanish
  // keyboards name them.
  const size_t cut = plain.find_last_of(". ");
  if (cut == std::string::npos || cut + 1 >= plain.size()) return {plain, ""};
  std::string key = plain.substr(cut + 1);
  static const std::pair<const char*, const char*> kLocalNames[] = {
      {"Ende", "End"}, {"Fin", "End"}, {"Pos1", "Home"}, {"Inicio", "Home"}, {"Origine", "Home"}};
  for (const auto& [local, name] : kLocalNames)
    if (key == local) key = name;
  const bool function =
      key.size() >= 2 && key.size() <= 3 && key[0] == 'F' &&
      std::all_of(key.begin() + 1, key.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
      std::stoi(key.substr(1)) >= 1 && std::stoi(key.substr(1)) <= 12;
  const bool modified = key.size() == 5 && (key.rfind("Alt-", 0) == 0) &&
                        std::isalnum(static_cast<unsigned char>(key[4]));
  const bool ctrl = key.size() == 6 && (key.rfind("Ctrl-", 0) == 0) &&
                    std::isalnum(static_cast<unsigned char>(key[5]));
  if (!function && !modified && !ctrl && key != "End" && key != "Home") return {plain, ""};
  if (modified || ctrl) key[key.size() - 2] = '+';
  return {trim(plain.substr(0, cut + 1)), key};
}
