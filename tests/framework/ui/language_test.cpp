// What adapts to the run's language: the template components and the language dialog.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/localization/localization.h"
#include "framework/storage/cipher_settings.h"
#include "framework/storage/player_prefs_aes.h"
#include "framework/ui/dialogs/black.h"
#include "framework/ui/dialogs/choose_lang_dialog.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/widgets/asset_reassign.h"
#include "framework/ui/widgets/show_by_lang.h"
#include "runtime/assets/sprite.h"
#include "runtime/core/gameobject.h"
#include "runtime/ui/toggle.h"
#include "tests/framework/ui/hook_journal.h"
#include "tests/framework/ui/menu_scene.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq::testing {
namespace {

using ZUI::testing::Must;

// Adds the cipher settings that the stored language choice needs to the menu scene. The language,
// the font request, the dialog's two callbacks and the cipher settings are all static state, so
// the destructor resets them. Without that the next test would start in this one's language, and
// the dialog's callbacks would still refer to local variables that are gone.
class Language : public MenuScene {
 protected:
  Language() { CipherSettings::Install(test::TestCipherSettings()); }
  ~Language() override {
    Localization::Init(LanguageEnum::unkonwn);
    TextFontReassign::onFontReq = nullptr;
    ChooseLangDialog::onSaveServices = ChooseLangDialog::onRestart = nullptr;
    CipherSettings::Install(std::nullopt);
  }

  // An inactive object, so that its components awake only once they are set up.
  rt::GameObject* Made(const char* name) {
    rt::GameObject* go = rt::GameObject::Create(name);
    go->SetActive(false);
    return go;
  }
};

TEST_F(Language, ShowByLangShowsWhatTheLanguageAllows) {
  struct Case {
    LanguageEnum language;
    std::vector<std::string> langs;
    bool show, withTargets, visible;
  };
  // The outcome is visible exactly when "the language is in langs" equals show. English is not in
  // {zh, zht}, so show = true hides it and show = false shows it; zht is in the list, so show =
  // false hides it.
  const Case cases[] = {
      {LanguageEnum::zh, {"zh", "zht"}, true, false, true},
      {LanguageEnum::en, {"zh", "zht"}, true, false, false},
      {LanguageEnum::en, {"zh", "zht"}, false, true, true},
      {LanguageEnum::zht, {"zh", "zht"}, false, true, false},
  };
  for (const Case& c : cases) {
    Localization::Init(c.language);
    rt::GameObject* go = Made("Switch");
    rt::GameObject* target = rt::GameObject::Create("Target");
    auto* s = go->AddComponent<ShowByLang>();
    s->langs = c.langs;
    s->show = c.show;
    if (c.withTargets) s->Targets = {target};
    // The language and all fields must be set by now, since the component does its work on
    // activation.
    go->SetActive(true);
    // With Targets the component switches those objects and leaves its own active; without them it
    // switches its own object.
    const bool shown = c.withTargets ? target->activeSelf() : go->activeSelf();
    EXPECT_EQ(shown, c.visible) << LanguageName(c.language) << " show " << c.show;
    if (c.withTargets) {
      EXPECT_TRUE(go->activeSelf());
    }
  }
}

TEST_F(Language, ViLanguageTextSetsTheFittingRangeOfTheLanguage) {
  struct Case {
    LanguageEnum language;
    bool bestFit;
    int fontSize, minSize, maxSize;
  };
  // With bestFit on, Vietnamese also lowers fontSize to viMaxSize, 26, and takes a minimum of 10
  // that no field here supplies. The other languages keep fontSize 40 and change only the range,
  // English to 18..30 and both Chinese ones to 20..36. With bestFit off nothing is touched, even
  // in Vietnamese.
  const Case cases[] = {
      {LanguageEnum::vi, true, 26, 10, 26},  {LanguageEnum::en, true, 40, 18, 30},
      {LanguageEnum::zh, true, 40, 20, 36},  {LanguageEnum::zht, true, 40, 20, 36},
      {LanguageEnum::vi, false, 40, 12, 44},
  };
  for (const Case& c : cases) {
    Localization::Init(c.language);
    rt::GameObject* go = Made("Label");
    auto* text = go->AddComponent<rt::Text>();
    text->bestFit = c.bestFit;
    // The starting sizes 40, 12 and 44 differ from every value the component should write, so a
    // field it failed to set shows up as a mismatch.
    text->fontSize = 40;
    text->minSize = 12;
    text->maxSize = 44;
    auto* v = go->AddComponent<ViLanguageText>();
    v->viMaxSize = 26;
    v->enMaxSize = 30;
    v->enMinSize = 18;
    v->zhMaxSize = 36;
    v->zhMinSize = 20;
    go->SetActive(true);
    EXPECT_EQ(text->fontSize, c.fontSize) << LanguageName(c.language);
    EXPECT_EQ(text->minSize, c.minSize) << LanguageName(c.language);
    EXPECT_EQ(text->maxSize, c.maxSize) << LanguageName(c.language);
  }
}

TEST_F(Language, LatinLanguagesSwapTheDecorativeChineseFonts) {
  Localization::Init(LanguageEnum::en);
  TextFontReassign::InstallLatinFontRequest();
  // The first two paths must be replaced by Arial; the third already names it and must come
  // through unchanged. The request is installed before the loop because each text gets its font on
  // activation.
  for (const char* path : {"Fonts/lishu", "Fonts/zhunYuan_bold", "Fonts/Arial"}) {
    rt::GameObject* go = Made("Label");
    auto* text = go->AddComponent<rt::Text>();
    go->AddComponent<TextFontReassign>()->fontPath = path;
    go->SetActive(true);
    ASSERT_NE(text->font, nullptr) << path;
    EXPECT_THAT(text->font->name(), ::testing::EndsWith("Fonts/Arial")) << path;
  }
}

TEST_F(Language, ImageSpriteReassignTakesTheLanguagesSprite) {
  Localization::Init(LanguageEnum::vi);
  rt::GameObject* go = Made("Icon");
  auto* image = go->AddComponent<rt::Image>();
  auto* r = go->AddComponent<ImageSpriteReassign>();
  r->atlasPath = "Atlas/Common";
  r->spriteName = "close";
  r->autoResize = true;
  go->SetActive(true);
  ASSERT_NE(image->sprite, nullptr);
  // autoResize gives the object the size of the assigned sprite, here 104 x 104.
  EXPECT_EQ(go->transform().sizeDelta(), (rt::Vec2{104, 104}));
  r->spriteName = "Atlas/Common";  // a picture by path: the atlas's whole image
  r->atlasPath.clear();
  // The object is already awake, so the changed fields take effect only through an explicit call,
  // which applies autoResize again.
  r->ReAssign();
  EXPECT_EQ(go->transform().sizeDelta(), (rt::Vec2{1024, 1024}));
}

TEST_F(Language, TheDialogStoresTheChoiceAndRestartsAtFullBlack) {
  Localization::Init(LanguageEnum::en);
  ZUI::ModMenu& menu = Must(ZUI::ModMenu::Ins);
  menu.CreateGroupObject = false;
  // The menu stack refuses to go back from its last group, so the dialog needs a screen beneath it
  // to be able to close.
  menu.Cover({"UI/AlphaBGBlock"}, false);  // the screen under the dialog
  // Back on before the dialog opens, because the path used below leads through a Group object.
  menu.CreateGroupObject = true;
  std::vector<std::string> steps;
  ChooseLangDialog::onSaveServices = [&] { steps.push_back("save"); };
  // Records the black layer's alpha at the very moment of the restart, so the final check proves
  // both the order of the steps and that the screen was fully black by then.
  ChooseLangDialog::onRestart = [&] {
    steps.push_back("restart at " + std::to_string(Must(Black::Ins).CanvasGroup->alpha));
  };

  ChooseLangDialog::Show();
  w.Step();
  const std::string dialog = "Canvas/GameArea/SafeArea/ModMenu/Group/ChooseLangDialog(Clone)";
  // The dialog opens with the toggle of the running language on.
  EXPECT_TRUE(Must(Must(w.Find(dialog + "/Languages/en")).GetComponent<rt::Toggle>()).isOn());
  w.Click(dialog + "/Languages/zht");
  w.Step();
  w.Click(dialog + "/Switch");
  w.Step();
  EXPECT_EQ(w.Find(dialog), nullptr);
  EXPECT_EQ(PlayerPrefsAES::GetString("lang", std::nullopt), "zht");
  EXPECT_EQ(Localization::Language(), LanguageEnum::en);  // only the next start changes it
  // One frame after the press the choice is saved and the dialog is gone, but the restart still
  // waits for the black layer. Advancing 0.2 seconds lets that layer reach full alpha.
  EXPECT_THAT(steps, ::testing::ElementsAre("save"));
  w.Advance(0.2);
  EXPECT_THAT(steps, ::testing::ElementsAre("save", "restart at 1.000000"));
}

}  // namespace
}  // namespace xq::testing
