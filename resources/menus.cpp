#include "resources/menus.h"

namespace {
bool ItemsHave(const std::vector<TMenuItem>& items, int32_t command) {
  for (const TMenuItem& item : items)
    if (item.Id == command || ItemsHave(item.Popup, command)) return true;
  return false;
}
}  // namespace

bool MenuHas(const TMenuResource& menu, int32_t command) { return ItemsHave(menu.Bar, command); }
