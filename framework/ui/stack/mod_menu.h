#pragma once
// The main screen stack, on which every board and dialog opens. It never closes its last
// group: the screen under everything stays.

#include <string_view>

#include "framework/ui/stack/ui_mod.h"

namespace xq::ZUI {

class ModMenu : public UIMod<ModMenu> {
  RT_COMPONENT(ModMenu, UIMod<ModMenu>)

 public:
  // The main stack, or null with an error logged naming what could not be opened.
  static ModMenu* InsOr(std::string_view what);

  // Closes the top group while more than one page or more than one group on the top page is
  // open; otherwise logs and does nothing.
  void Back(bool destroy) override;
  // In TV mode every new group is a focus scope of its own: its container gets the component
  // registered as "FocusRoot" (made by name: the focus library sits beside this one).
  void OnUIGroupCreated(UIGroup& uiGroup) override;
};

}  // namespace xq::ZUI
