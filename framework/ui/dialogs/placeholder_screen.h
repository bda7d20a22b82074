#pragma once
// A stand-in for a screen whose content is not built yet. Its template is the screen's own
// path, holding the class on the root and the shared part "UI/Parts/Placeholder" (the screen's
// title, a line saying it is not available yet, a close button), so that callers open it, keep
// its group and read its instance exactly as they will with the finished screen.

#include <string>
#include <string_view>
#include <vector>

#include "framework/ui/stack/ui_behaviour.h"
#include "framework/ui/stack/ui_group.h"
#include "runtime/core/ref.h"
#include "runtime/ui/text.h"

namespace xq::ZUI {

class PlaceholderScreen : public UIBehaviour {
 public:
  // The title label of the shared part, bound by its node name.
  rt::Ref<rt::Text> PlaceholderTitle;

  void Fields(rt::FieldVisitor& f) override;

 protected:
  // The localization key of the screen's title.
  virtual std::string_view TitleKey() const = 0;
  void Awake() override;

  // Opens templates as one overlay group of the main stack (a dialog: its dimming template,
  // then its own), or the screen's template as a new page (a board); null with an error logged
  // when no stack is up or a template is missing.
  static UIGroupPtr OpenOverlay(const std::vector<std::string>& templates,
                                const rt::Args& args = {});
  static UIGroupPtr OpenBoard(const std::string& screen, const rt::Args& args = {});
};

// Ins is the open screen and Group the group it opened in, from its Show until it closes (or
// is destroyed without closing).
template <class T>
class Placeholder : public PlaceholderScreen {
 public:
  static inline T* Ins = nullptr;
  static inline UIGroupPtr Group;

  void OnUIShow(const rt::Args& args) override {
    Ins = static_cast<T*>(this);
    PlaceholderScreen::OnUIShow(args);
  }
  void OnUIClose() override {
    PlaceholderScreen::OnUIClose();
    Forget();
  }

 protected:
  static UIGroupPtr Keep(UIGroupPtr group) {
    if (group) Group = group;
    return group;
  }
  void OnDestroy() override { Forget(); }

 private:
  void Forget() {
    if (Ins == static_cast<T*>(this)) Ins = nullptr;
    if (Group && Group->GetComponent<T>() == static_cast<T*>(this)) Group.reset();
  }
};

}  // namespace xq::ZUI
