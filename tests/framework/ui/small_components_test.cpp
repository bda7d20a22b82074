// Tabs, badges, greying, the emoji filter, the back button, atlases and the template-driven
// switches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/localization/localization.h"
#include "framework/storage/cipher_settings.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/widgets/atlas.h"
#include "framework/ui/widgets/input_del_emoji.h"
#include "framework/ui/widgets/menu_back_btn.h"
#include "framework/ui/widgets/red_point.h"
#include "framework/ui/widgets/show_by_func.h"
#include "framework/ui/widgets/slider_colors.h"
#include "framework/ui/widgets/tab_btn.h"
#include "framework/ui/widgets/tv_mode.h"
#include "framework/ui/widgets/ui_grey.h"
#include "runtime/assets/resources.h"
#include "runtime/assets/shader.h"
#include "runtime/assets/sprite.h"
#include "runtime/assets/texture.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/button.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/image.h"
#include "runtime/ui/input_field.h"
#include "runtime/ui/slider.h"
#include "runtime/ui/text.h"
#include "runtime/ui/toggle.h"
#include "runtime/ui/toggle_group.h"
#include "tests/framework/ui/hook_journal.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq::testing {
namespace {

using ::testing::ElementsAre;
using ZUI::testing::Must;

rt::GameObject* MakeCanvas() {
  rt::GameObject* canvas = rt::GameObject::Create("Canvas");
  canvas->AddComponent<rt::Canvas>();
  return canvas;
}

rt::GameObject* Child(rt::GameObject* parent, const std::string& name, rt::Vec2 pos = {}) {
  rt::GameObject* go = rt::GameObject::Create(name, &parent->transform());
  go->transform().set_anchoredPosition(pos);
  return go;
}

// Hears a tab bar's changes through a bound (bool, text) handler, as templates bind them.
class TabListener : public rt::Script {
  RT_COMPONENT(TabListener, rt::Script)

 public:
  std::vector<std::string> heard;
  void OnTab(bool on, std::string arg) { heard.push_back((on ? "on " : "off ") + arg); }
  // Bound calls name their method as text, so OnTab has to be registered under the name that
  // MakeTabBar writes.
  void Methods(rt::MethodTable& m) override { m.Add("OnTab", &TabListener::OnTab); }
};

// tabs[i] and contents[i] belong together. The pointers refer to objects of the world passed to
// MakeTabBar, so a bar must not be used after that world is gone.
struct TabBar {
  std::vector<TabBtn*> tabs;
  std::vector<rt::GameObject*> contents;
  TabListener* listener;
  std::vector<std::string> heardAtStart;  // from switching "a" on
};

// Three tabs "a", "b", "c" in a toggle group under "Canvas/Bar", "a" switched on by SetActive
// (its toggle already on in data with `firstToggleOn`); each shows its own content page.
TabBar MakeTabBar(rt::test::World& w, bool firstToggleOn = false) {
  TabBar bar;
  rt::GameObject* canvas = MakeCanvas();
  rt::GameObject* row = Child(canvas, "Bar", {0, 800});
  auto* group = row->AddComponent<rt::ToggleGroup>();
  bar.listener = canvas->AddComponent<TabListener>();
  const char* names[] = {"a", "b", "c"};
  for (int i = 0; i < 3; ++i) {
    rt::GameObject* go = Child(row, names[i], {200.f * float(i - 1), 0});
    go->AddComponent<rt::Image>();
    auto* toggle = go->AddComponent<rt::Toggle>();
    toggle->set_group(group);
    auto* tab = go->AddComponent<TabBtn>();
    tab->customArg = names[i];
    // A switch travels from the toggle to the tab's OnToggleOn, and from the tab's onActiveChange
    // to the listener, which notes the state with the tab's customArg.
    toggle->onValueChanged.persistentCalls().push_back({tab, "OnToggleOn", {}});
    tab->onActiveChange.persistentCalls().push_back({bar.listener, "OnTab", {}});
    rt::GameObject* page = Child(canvas, std::string("Page_") + names[i]);
    page->SetActive(false);
    tab->contents.push_back(page);
    bar.tabs.push_back(tab);
    bar.contents.push_back(page);
  }
  // Switching on without notice leaves the tab untold, so the SetActive below must do the whole
  // work although the toggle is on already.
  if (firstToggleOn) bar.tabs[0]->toggle()->SetIsOnWithoutNotify(true);
  bar.tabs[0]->SetActive(true);
  w.Step();
  // Moves the start-up events out and leaves the listener empty, so tests see only what they cause
  // themselves.
  bar.heardAtStart.swap(bar.listener->heard);
  return bar;
}

TEST(TabBtn, SwitchingTabsHidesTheOldContentAndTellsBothInOrder) {
  rt::test::World w;
  TabBar bar = MakeTabBar(w);
  EXPECT_TRUE(bar.contents[0]->activeSelf());
  EXPECT_TRUE(bar.tabs[0]->isActived);

  w.Click("Canvas/Bar/a");  // already on
  w.Step();
  EXPECT_TRUE(bar.listener->heard.empty());

  w.Click("Canvas/Bar/b");
  w.Step();
  EXPECT_FALSE(bar.contents[0]->activeSelf());
  EXPECT_TRUE(bar.contents[1]->activeSelf());
  EXPECT_FALSE(bar.tabs[0]->isActived);
  EXPECT_TRUE(bar.tabs[1]->isActived);
  // Every other tab of the bar is switched off, then the new one tells of itself.
  EXPECT_THAT(bar.listener->heard, ElementsAre("off a", "off c", "on b"));

  bar.tabs[2]->SetActive(false);  // does nothing
  EXPECT_TRUE(bar.tabs[1]->isActived);
}

TEST(TabBtn, SetActiveSwitchesTheTabOnWhetherOrNotItsToggleWasOnAlready) {
  // Both starting states must give the same three events. b and c report off although neither was
  // on, and they do so before a reports on.
  for (bool firstToggleOn : {false, true}) {
    rt::test::World w;
    TabBar bar = MakeTabBar(w, firstToggleOn);
    EXPECT_TRUE(bar.tabs[0]->isActived) << firstToggleOn;
    EXPECT_TRUE(bar.contents[0]->activeSelf()) << firstToggleOn;
    EXPECT_THAT(bar.heardAtStart, ElementsAre("off b", "off c", "on a")) << firstToggleOn;
    bar.tabs[0]->SetActive(true);  // on already: nothing more
    EXPECT_TRUE(bar.listener->heard.empty()) << firstToggleOn;
  }
}

TEST(RedPoint, NegativeCountsHideTheBadge) {
  rt::test::World w;
  rt::GameObject* badge = rt::GameObject::Create("Badge");
  auto* point = badge->AddComponent<RedPoint>();
  point->countText = Child(badge, "Count")->AddComponent<rt::Text>();
  // Counts below zero hide the badge; zero is shown as "0" and also brings a hidden badge back.
  point->SetText(-1);
  EXPECT_FALSE(badge->activeSelf());
  point->SetText(0);
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_EQ(point->countText->text(), "0");
  point->SetText(12);
  EXPECT_EQ(point->countText->text(), "12");
}

struct GreyButton {
  rt::Button* button;
  std::vector<rt::Image*> shown;
  rt::Image* hidden;
  int clicks = 0;
};

// "Canvas/Buy": a button image with an icon child and a hidden badge child.
void MakeGreyButton(GreyButton& b) {
  rt::GameObject* go = Child(MakeCanvas(), "Buy");
  b.shown.push_back(go->AddComponent<rt::Image>());
  b.button = go->AddComponent<rt::Button>();
  b.shown.push_back(Child(go, "Icon")->AddComponent<rt::Image>());
  rt::GameObject* badge = Child(go, "Badge");
  b.hidden = badge->AddComponent<rt::Image>();
  badge->SetActive(false);
  // The listener captures b by reference, so b must stay at one address for as long as the button
  // can be clicked.
  b.button->onClick.AddListener([&b] { ++b.clicks; });
}

TEST(UiGrey, ADisabledButtonIsGreyAndIgnoresClicksUntilEnabledAgain) {
  // Declared before the world, so that the world and the listener in it are destroyed first.
  GreyButton b;
  rt::test::World w;
  MakeGreyButton(b);
  w.Step();
  // False disables the button and greys its image together with that of the active icon; the
  // inactive badge is left as it was.
  UiGrey::SetBtnDisableGrey(*b.button, false, rt::Color::White());
  for (rt::Image* image : b.shown)
    EXPECT_TRUE(UiGrey::IsGrey(*image)) << image->gameObject()->name();
  EXPECT_FALSE(UiGrey::IsGrey(*b.hidden));
  w.Click("Canvas/Buy");
  w.Step();
  EXPECT_EQ(b.clicks, 0);
  const auto drawn = w.Render();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_TRUE(drawn[0].grey && drawn[1].grey);

  UiGrey::SetBtnDisableGrey(*b.button, true, rt::Color::White());
  for (rt::Image* image : b.shown) {
    EXPECT_FALSE(UiGrey::IsGrey(*image));
    EXPECT_EQ(image->material, nullptr);
  }
  w.Click("Canvas/Buy");
  w.Step();
  EXPECT_EQ(b.clicks, 1);
}

TEST(UiGrey, AMissingGreyShaderIsLogged) {
  GreyButton b;
  rt::test::World w;
  MakeGreyButton(b);
  // Without the shader the button is still disabled, but its image stays ungreyed and an error is
  // logged.
  w.world().Extension<rt::ShaderTable>().Remove("UI/Default-Grey");
  UiGrey::SetBtnDisableGrey(*b.button, false, rt::Color::White());
  EXPECT_TRUE(w.HasLog("没有找到UI/Default-Grey，你是否移除了它?", rt::LogLevel::Error));
  EXPECT_FALSE(b.button->interactable());
  EXPECT_FALSE(UiGrey::IsGrey(*b.shown[0]));
}

TEST(InputDelEmoji, EmojiAreDroppedAndTheMirrorsFollow) {
  // Declared before the world because the field's listener writes to it.
  std::vector<std::string> changes;
  rt::test::World w;
  rt::GameObject* go = Child(MakeCanvas(), "Name");
  go->AddComponent<rt::Image>();
  auto* field = go->AddComponent<rt::InputField>();
  auto* filter = go->AddComponent<InputDelEmoji>();
  filter->tex = Child(go, "Shown")->AddComponent<rt::Text>();
  filter->tex1 = Child(go, "Live")->AddComponent<rt::Text>();
  field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });

  // Five characters are typed and three get through. The dropped ones raise no change at all, so
  // the listener hears a, ab and abc without repeats.
  w.Type("Canvas/Name", "a😀b✂c");
  w.Step();
  EXPECT_EQ(field->text(), "abc");
  EXPECT_THAT(changes, ElementsAre("a", "ab", "abc"));
  EXPECT_EQ(filter->tex1->text(), "abc");
  // tex1 follows the typing, while tex waits for the submit.
  EXPECT_EQ(filter->tex->text(), "");
  w.Submit("Canvas/Name");
  w.Step();
  EXPECT_EQ(filter->tex->text(), "abc");

  // Characters of the basic plane outside the dingbats pass.
  EXPECT_TRUE(filter->Allows(U'棋'));
  // Near the start of the dingbats the border lies between U+2701, which passes, and U+2702, the
  // scissors dropped above.
  EXPECT_TRUE(filter->Allows(U'\u2701'));
  EXPECT_FALSE(filter->Allows(U'\u27B0'));
  // With no patterns left nothing is filtered, so even an emoji passes; the digit pattern below
  // starts from that empty set.
  filter->ClearPatterns();
  EXPECT_TRUE(filter->Allows(U'\U0001F600'));
  filter->AddPatterns("[0-9]");
  EXPECT_FALSE(filter->Allows(U'7'));
  filter->AddPatterns("[unclosed");
  EXPECT_TRUE(w.HasLog("[unclosed", rt::LogLevel::Error));
}

class BackTest : public ::testing::Test {
 protected:
  // The source is static state, so one left in place would still answer in later tests and could
  // silence their escape key.
  void TearDown() override { TvMode::SetSource(nullptr); }

  // The main stack with a cover and two overlays, and back buttons in a canvas.
  void SetUpStack() {
    // One cover makes a page with a single group and the two overlays add theirs to it, so
    // Groups() starts at 3.
    menu = rt::GameObject::Create("Menu")->AddComponent<ZUI::ModMenu>();
    menu->Cover({"UI/Test/A"}, false);
    menu->Overlay({"UI/Test/B"});
    menu->Overlay({"UI/Test/C"});
    canvas = MakeCanvas();
  }
  MenuBackBtn* AddBackButton(const std::string& name) {
    rt::GameObject* go = Child(canvas, name);
    go->AddComponent<rt::Image>();
    go->AddComponent<rt::Button>();
    return go->AddComponent<MenuBackBtn>();
  }
  // Counts the groups of the top page. There must be a page, since back() of an empty list is
  // undefined.
  std::size_t Groups() const { return menu->Pages().back()->Groups().size(); }

  rt::test::World w{{.assets = XQ_UI_TEST_ASSETS}};
  ZUI::ModMenu* menu = nullptr;
  rt::GameObject* canvas = nullptr;
};

TEST_F(BackTest, OneEscapeReleaseClosesOneGroupWhateverTheNumberOfBackButtons) {
  SetUpStack();
  AddBackButton("Back1");
  AddBackButton("Back2");
  w.Step();
  ASSERT_EQ(Groups(), 3u);
  w.Key(rt::Key::Escape);
  w.Step();
  EXPECT_EQ(Groups(), 2u);
  // More steps give the second button the chance to act late on the same release, which it must
  // not do.
  w.Step(3);
  EXPECT_EQ(Groups(), 2u);

  w.Click("Canvas/Back2");
  w.Step();
  EXPECT_EQ(Groups(), 1u);
}

TEST_F(BackTest, TheEscapeKeyIsLeftAloneInTheTvBuildAndWhenAsked) {
  SetUpStack();
  MenuBackBtn* back = AddBackButton("Back");
  w.Step();
  TvMode::SetSource([] { return true; });
  w.Key(rt::Key::Escape);
  w.Step();
  EXPECT_EQ(Groups(), 3u);

  // The TV source is taken away first, so that the flag alone explains why the second press is
  // ignored.
  TvMode::SetSource(nullptr);
  back->dontRespondToEscapeKey = true;
  w.Key(rt::Key::Escape);
  w.Step();
  EXPECT_EQ(Groups(), 3u);
  w.Click("Canvas/Back");  // a click still goes back
  w.Step();
  EXPECT_EQ(Groups(), 2u);
}

// Answers ShowByFunc's question.
class Answer : public rt::Script {
  RT_COMPONENT(Answer, rt::Script)

 public:
  bool yes = true;
  bool IsYes() { return yes; }
  void Methods(rt::MethodTable& m) override { m.Add("IsYes", &Answer::IsYes); }
};

TEST(ShowByFunc, ShowsItsTargetsWhenTheAnswerMatches) {
  // The object is visible when answer equals show, so false with show false is visible too.
  // Without targets the component switches its own object.
  struct Case {
    bool answer, show, withTargets, visible;
  } cases[] = {
      {true, true, false, true}, {false, true, false, false}, {false, false, false, true},
      {true, true, true, true},  {false, true, true, false},
  };
  for (const Case& c : cases) {
    rt::test::World w;
    rt::GameObject* go = rt::GameObject::Create("Switch");
    rt::GameObject* target = Child(go, "Target");
    auto* answer = go->AddComponent<Answer>();
    answer->yes = c.answer;
    auto* show = go->AddComponent<ShowByFunc>();
    show->InvokeTarget = answer;
    show->FuncName = "IsYes";
    show->Show = c.show;
    if (c.withTargets) show->Targets.push_back(target);
    // The fields are set after AddComponent, so the question can be put to the answer no earlier
    // than this step.
    w.Step();
    rt::GameObject* shown = c.withTargets ? target : go;
    EXPECT_EQ(shown->activeSelf(), c.visible) << c.answer << c.show << c.withTargets;
  }
}

TEST(SliderColors, TheSliderPicksTheColourByItsPlace) {
  rt::test::World w;
  rt::GameObject* go = rt::GameObject::Create("Volume");
  auto* slider = go->AddComponent<rt::Slider>();
  auto* tint = go->AddComponent<SliderColors>();
  tint->target = Child(go, "Fill")->AddComponent<rt::Image>();
  ASSERT_EQ(tint->colors.size(), 3u);  // the default list
  w.Step();
  // The expected places fit floor(value * 2) for three colours: 0.49 gives 0.98 and so 0, 0.5
  // gives 1, 0.99 gives 1.98 and so 1. The last colour is reached at exactly 1.
  struct Case {
    float value;
    std::size_t colour;
  } cases[] = {{0, 0}, {0.49f, 0}, {0.5f, 1}, {0.99f, 1}, {1, 2}};
  for (const Case& c : cases) {
    // The colour is read back without a step, so it has to follow within set_value.
    slider->set_value(c.value);
    EXPECT_EQ(tint->target->color(), tint->colors[c.colour]) << c.value;
  }
}

// A world running in Vietnamese (the language is stored as an enciphered preference).
class VietnameseTest : public ::testing::Test {
 protected:
  // The cipher settings come first because the language is stored enciphered. before_ already
  // holds the earlier language, since members are initialised before this body runs.
  VietnameseTest() {
    CipherSettings::Install(test::TestCipherSettings());
    Localization::SetLanguage(LanguageEnum::vi);
  }
  // Undoes the set-up in reverse: the language is put back while the cipher settings are still
  // installed and while the world, a member, is still alive.
  ~VietnameseTest() override {
    Localization::SetLanguage(before_);
    CipherSettings::Install(std::nullopt);
  }

  rt::test::World w{{.assets = XQ_UI_TEST_ASSETS}};

 private:
  LanguageEnum before_ = Localization::Language();
};

TEST_F(VietnameseTest, AtlasLoaderFindsTheAtlasOfSpritesInTheLanguageFolder) {
  EXPECT_EQ(rt::Assets::Load<rt::Sprite>("Atlas/Flags:Title"), nullptr);  // only in vi/

  // The same path fails before Init and succeeds after it, so it is the loader that makes a sprite
  // named as atlas, colon, sprite available.
  AtlasLoader::Init();
  EXPECT_NE(rt::Assets::Load<rt::Sprite>("Atlas/Flags:Title"), nullptr);
  EXPECT_TRUE(w.HasLog("请求图集Atlas/Flags", rt::LogLevel::Info));

  const std::shared_ptr<Atlas> atlas = Atlas::Load("Atlas/Flags");
  ASSERT_NE(atlas, nullptr);
  EXPECT_NE(atlas->GetSprite("Title"), nullptr);
  EXPECT_EQ(atlas->GetSprite("Blue"), nullptr);
  EXPECT_EQ(Atlas::Load("Atlas/Nothing"), nullptr);
}

TEST(Atlas, BuildingTheNamesSkipsMissingSpritesAndKeepsTheFirstOfARepeatedName) {
  rt::test::World w;
  auto texture = std::make_shared<rt::Texture2D>("T", 1, 1, std::vector<uint8_t>(4, 255));
  // Both sprites share a texture but are separate objects, so the comparison below can tell which
  // of them was kept.
  auto first = rt::Sprite::Whole(texture), second = rt::Sprite::Whole(texture);
  Atlas atlas;
  // Names and sprites pair up by position: the first a wins over the one at position 2, and gone,
  // paired with null, is logged and left out.
  atlas.SpriteNames = {"a", "gone", "a"};
  atlas.Sprites = {first, nullptr, second};
  atlas.BuildDics();
  EXPECT_EQ(atlas.GetSprite("a"), first);
  EXPECT_EQ(atlas.GetSprite("gone"), nullptr);
  EXPECT_TRUE(w.HasLog("null sprite for gone", rt::LogLevel::Error));
}

}  // namespace
}  // namespace xq::testing
