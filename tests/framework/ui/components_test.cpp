// The small components of the shared screens: the clock label, the battery gauge and the
// localized label helpers.
#include <gtest/gtest.h>

#include "framework/localization/localized_dict.h"
#include "framework/ui/dialogs/loading_item.h"
#include "framework/ui/widgets/battery_icon.h"
#include "framework/ui/widgets/text_localized_helper.h"
#include "framework/ui/widgets/time_label.h"
#include "runtime/core/gameobject.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/image.h"
#include "runtime/ui/text.h"
#include "tests/framework/ui/hook_journal.h"

namespace xq {
namespace {

using ZUI::testing::Must;

// 09:05:30 at UTC+8.
constexpr int64_t kMorning = 1'700'010'330;

TEST(TimeLabel, ShowsTheLocalTimeAndFollowsTheClock) {
  rt::test::World w({.unixTime = kMorning, .utcOffsetHours = 8});
  rt::GameObject* go = rt::GameObject::Create("Clock");
  rt::Text* text = go->AddComponent<rt::Text>();
  go->AddComponent<TimeLabel>();
  // The text is there as soon as the component is added, before any frame.
  EXPECT_EQ(text->text(), "09:05");
  // The clock starts at 09:05:30, so 29 seconds give 09:05:59 and the next 1.1 seconds cross into
  // 09:06.
  w.Advance(29);
  EXPECT_EQ(text->text(), "09:05");
  w.Advance(1.1);
  EXPECT_EQ(text->text(), "09:06");

  go->SetActive(false);
  // The clock runs on to 09:08 while the hidden label keeps its old text.
  w.Advance(120);
  EXPECT_EQ(text->text(), "09:06");
  go->SetActive(true);
  // Showing the label refreshes it at once, without waiting for a frame or the next minute.
  EXPECT_EQ(text->text(), "09:08");
}

TEST(TimeLabel, HidesItselfWithoutAText) {
  rt::test::World w;
  rt::GameObject* go = rt::GameObject::Create("Clock");
  go->AddComponent<TimeLabel>();
  // Without a text to write to, the component logs an error and switches its own object off.
  EXPECT_FALSE(go->activeSelf());
  EXPECT_TRUE(w.HasLog("TimeLabel组件必须挂在在Text上", rt::LogLevel::Error));
}

TEST(BatteryIcon, FillsWithTheLevelEveryThirtySeconds) {
  rt::test::World w;
  rt::GameObject* go = rt::GameObject::Create("Battery");
  rt::Image* fill = go->AddComponent<rt::Image>();
  // Kept inactive until slider is set, so that the icon does not start without its image.
  go->SetActive(false);
  auto* icon = go->AddComponent<BatteryIcon>();
  icon->slider = fill;
  go->SetActive(true);
  EXPECT_EQ(fill->fillAmount(), 0);  // the desktop cannot read the level

  w.world().app().SetBatteryLevel(0.6f);
  // The new level is not seen at 29 seconds but is at 30.1: the icon asks for it every thirty
  // seconds and is not told of changes.
  w.Advance(29);
  EXPECT_EQ(fill->fillAmount(), 0);
  w.Advance(1.1);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.6f);
}

TEST(LoadingItem, HidesItsLabelOnlyWithoutAText) {
  rt::test::World w;
  rt::GameObject* item = rt::GameObject::Create("Loading");
  rt::GameObject* label = rt::GameObject::Create("Label", &item->transform());
  auto* loading = item->AddComponent<LoadingItem>();
  loading->Text = label->AddComponent<rt::Text>();
  loading->SetText(std::nullopt);
  EXPECT_FALSE(label->activeSelf());
  // Empty text is still a text, so it brings back the label that nullopt hid.
  loading->SetText("");
  EXPECT_TRUE(label->activeSelf());
  loading->SetText("50%");
  EXPECT_EQ(loading->Text->text(), "50%");
}

TEST(LocalizedLabels, TakeTheirTextsFromTheTablesWhenMade) {
  rt::test::World w;
  // The dictionary is shared by all users of Ins(), so the table is unloaded at the end of the
  // test.
  ASSERT_TRUE(LocalizedDict::Ins().AddTable("test", R"({"HELLO": "Hello", "BYE": "Bye"})"));
  struct Case {
    bool helper;  // TextLocalizedHelper, else TextHelper
    const char* key;
    const char* expected;
  };
  // A missing key shows the key itself, which makes the gap visible on screen. An empty key leaves
  // the authored text alone.
  const Case cases[] = {
      {true, "HELLO", "Hello"},
      {true, "MISSING", "MISSING"},
      {false, "BYE", "Bye"},
      {false, "", "authored"},
  };
  for (const Case& c : cases) {
    rt::GameObject* go = rt::GameObject::Create("Label");
    // The label takes its text when it becomes active, so Key must be set before that.
    go->SetActive(false);
    auto* text = go->AddComponent<rt::Text>();
    text->set_text("authored");
    if (c.helper) {
      go->AddComponent<TextLocalizedHelper>()->Key = c.key;
    } else {
      go->AddComponent<TextHelper>()->Key = c.key;
    }
    go->SetActive(true);
    EXPECT_EQ(text->text(), c.expected) << c.key;
  }
  rt::GameObject* bare = rt::GameObject::Create("Bare");
  bare->SetActive(false);
  // No Text beside the helper: it must log an error and let the test go on.
  bare->AddComponent<TextLocalizedHelper>()->Key = "HELLO";
  bare->SetActive(true);
  EXPECT_TRUE(w.HasLog("没有找到Text组件", rt::LogLevel::Error));
  LocalizedDict::Ins().UnLoad();
}

}  // namespace
}  // namespace xq
