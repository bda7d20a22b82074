// The remote control in the packaged menu scene: the shared dialog's buttons take the focus,
// the pointer follows it, OK clicks and Back cancels; with TV mode off nothing of it happens.
#include <gtest/gtest.h>

#include <string>

#include "framework/focus/focus_finger.h"
#include "framework/focus/focus_manager.h"
#include "framework/focus/focus_root.h"
#include "framework/ui/dialogs/common_dialog.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/widgets/tv_mode.h"
#include "tests/framework/ui/menu_scene.h"

namespace xq::testing {
namespace {

namespace Focus = ZPlugin::Focus;

constexpr const char* kGroup = "Canvas/GameArea/SafeArea/ModMenu/Group";
constexpr const char* kDialog = "Canvas/GameArea/SafeArea/ModMenu/Group/CommonDialog(Clone)";
constexpr const char* kFingle = "Canvas/GameArea/SafeArea/Fingle";

std::string Focused() {
  const Focus::FocusManager* manager = Focus::FocusManager::Current();
  const Focus::FocusItem* item = manager ? manager->CurrentFocusItem() : nullptr;
  return item ? item->name() : "(none)";
}

// The boot's switch, as the root module makes it: navigation exactly in TV mode. A page without
// a container of its own stands under the dialogs, as the start screen does.
class MenuFocus : public MenuScene {
 protected:
  MenuFocus() {
    ZUI::ModMenu* menu = ZUI::ModMenu::Ins;
    menu->CreateGroupObject = false;
    menu->Cover({"UI/AlphaBGBlock"}, false);
    menu->CreateGroupObject = true;
  }

  void TurnOn(bool tv) {
    TvMode::SetSource([tv] { return tv; });
    Focus::FocusManager::Ins()->SetEnable(TvMode::IsOn());
    w.Step(10);  // the OK key's first interval passes too
  }
  ~MenuFocus() override { TvMode::SetSource(nullptr); }

  void Press(rt::Key key) {
    w.Key(key);
    w.Step(2);
  }

  std::string answer;
};

TEST_F(MenuFocus, TheRemoteWorksTheCommonDialog) {
  TurnOn(true);
  CommonDialog::Confirm(
      "Sure?", [this] { answer = "confirm"; }, [this] { answer = "cancel"; }, false);
  w.Step(4);
  EXPECT_EQ(Focused(), "BtnConfirm");
  ASSERT_TRUE(w.IsVisible(kFingle));
  EXPECT_EQ(Focus::FocusFinger::Ins, w.Find(kFingle)->GetComponent<Focus::FocusFinger>());
  EXPECT_EQ(Focus::FocusFinger::Ins->item(), Focus::FocusManager::Current()->CurrentFocusItem());
  EXPECT_NE(w.Find(kGroup)->GetComponent<Focus::FocusRoot>(), nullptr);

  Press(rt::Key::LeftArrow);
  EXPECT_EQ(Focused(), "BtnCancel");
  Press(rt::Key::Return);
  EXPECT_EQ(answer, "cancel");
  EXPECT_EQ(w.Find(kDialog), nullptr);

  answer.clear();
  CommonDialog::Confirm(
      "Again?", [this] { answer = "confirm"; }, [this] { answer = "cancel"; }, true);
  w.Step(4);
  EXPECT_EQ(Focused(), "BtnConfirm");
  Press(rt::Key::Escape);
  EXPECT_EQ(answer, "cancel");
  EXPECT_EQ(w.Find(kDialog), nullptr);
}

TEST_F(MenuFocus, WithTvModeOffTheKeysChangeNothing) {
  TurnOn(false);
  CommonDialog::Confirm(
      "Sure?", [this] { answer = "confirm"; }, [this] { answer = "cancel"; }, false);
  w.Step(4);
  Press(rt::Key::LeftArrow);
  Press(rt::Key::Return);
  EXPECT_EQ(Focused(), "(none)");
  EXPECT_TRUE(Focus::FocusManager::Ins()->Containers().empty());
  EXPECT_EQ(answer, "");
  EXPECT_NE(w.Find(kDialog), nullptr);
  EXPECT_FALSE(w.IsVisible(kFingle));
  EXPECT_EQ(w.Find(kGroup)->GetComponent<Focus::FocusRoot>(), nullptr);
}

}  // namespace
}  // namespace xq::testing
