#include "framework/ui/stack/mod_menu.h"

#include <string>

#include "runtime/core/log.h"

namespace xq::ZUI {

ModMenu* ModMenu::InsOr(std::string_view what) {
  if (!Ins) rt::Log::Error("没有主界面栈，无法打开" + std::string(what));
  return Ins;
}

void ModMenu::Back(bool destroy) {
  const auto& pages = Pages();
  if (pages.size() > 1 || (!pages.empty() && pages.back()->Groups().size() > 1)) {
    UIStack::Back(destroy);
  } else {
    LogNothingToClose();
  }
}

}  // namespace xq::ZUI
