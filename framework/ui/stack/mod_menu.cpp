/*
 * Guards the bottom group of the main stack against closing and, in TV mode, gives new groups
 * their focus scope.
 */
#include "framework/ui/stack/mod_menu.h"

#include <string>
#include <utility>

#include "framework/ui/widgets/tv_mode.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/registry.h"

namespace xq::ZUI {

ModMenu* ModMenu::InsOr(std::string_view what) {
  if (!Ins) rt::Log::Error("没有主界面栈，无法打开" + std::string(what));
  return Ins;
}

void ModMenu::Back(bool destroy) {
  const auto& pages = Pages();
  // One page with two groups may close one; one page with a single group may not. The emptiness
  // test must come before back(), which is undefined on an empty list.
  if (pages.size() > 1 || (!pages.empty() && pages.back()->Groups().size() > 1)) {
    UIStack::Back(destroy);
  } else {
    LogNothingToClose();
  }
}

void ModMenu::OnUIGroupCreated(UIGroup& uiGroup) {
  rt::GameObject* container = uiGroup.Container();
  if (!container || !TvMode::IsOn()) return;
  if (auto root = rt::ComponentRegistry::Create("FocusRoot")) {
    container->AddComponent(std::move(root));
  } else {
    rt::Log::Error("没有注册FocusRoot，界面组没有焦点范围");
  }
}

}  // namespace xq::ZUI
