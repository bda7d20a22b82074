// The local game selection, the settings dialog, the notice and the feedback dialog on the
// packaged templates, over a client logged in to a scripted game server and the desktop host.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/client_assembly.h"
#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/client/defines.h"
#include "core/client/system_module.h"
#include "core/connection/network_module.h"
#include "core/connection/resume_links.h"
#include "framework/localization/localized_util.h"
#include "framework/localization/lresources.h"
#include "framework/storage/player_prefs_aes.h"
#include "framework/ui/audio/audio_manager.h"
#include "framework/ui/audio/audio_player.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/stack/screens_by_name.h"
#include "platform/gamecenter/zgame_center.h"
#include "runtime/assets/template.h"
#include "runtime/assets/texture.h"
#include "runtime/audio/audio_source.h"
#include "runtime/core/application.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/rect_transform.h"
#include "runtime/sdl/pixels.h"
#include "runtime/ui/input_field.h"
#include "runtime/ui/raw_image.h"
#include "runtime/ui/text.h"
#include "runtime/ui/toggle.h"
#include "table/game/cchess.h"
#include "table/game/current_game.h"
#include "table/menu/guide_btn_show.h"
#include "table/menu/guide_mobile_dialog.h"
#include "table/menu/local_select_board.h"
#include "table/menu/main_board.h"
#include "table/menu/notice_dialog.h"
#include "table/menu/report_dialog.h"
#include "table/menu/setting_dialog.h"
#include "tests/core/connection/connection_client.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/tool/run_tool.h"
#include "tests/support/ws/scripted_ws_server.h"

namespace xq::testing {
namespace {

// The trailing slash lets a screen's name be appended directly. The screens looked up below sit
// under this group by template name plus "(Clone)", so a change to the menu hierarchy or to that
// suffix breaks the paths built from it.
constexpr const char* kGroup = "Canvas/GameArea/SafeArea/ModMenu/Group/";
const std::string kBoard = std::string(kGroup) + "LocalSelectBoard(Clone)";
const std::string kTable = std::string(kGroup) + "GameBoard(Clone)";
const std::string kSettings = std::string(kGroup) + "SettingDialog(Clone)";
const std::string kNotice = std::string(kGroup) + "NoticeDialog(Clone)";
const std::string kReport = std::string(kGroup) + "ReportDialog(Clone)";

// Each test gets its own server and a client that is already connected. The account id 3 and the
// token given at login are what later tests expect to find in requests and in the bind address.
class SettingsTest : public ::testing::Test {
 protected:
  // The login rule is in place before the client starts, so the first login request already has
  // its answer. gtest allows no ASSERT in a constructor, so a connection that times out is
  // recorded as a failure and the test body still runs.
  SettingsTest() {
    test::ScriptRule login;
    login.result = JObject::Parse(R"({"token": "game-tok-5b1e", "id": 3, "name": "Lin", "nScore": 0,
        "rScore": 0, "newAccount": false})");
    server.SetRule("User.Login", login);
    c.Start("ws://127.0.0.1:" + std::to_string(server.port()));
    EXPECT_TRUE(c.StepUntil([&] { return c.connects() == 1; }));
  }
  // The red point flag is static and outlives the fixture. Tests raise it, so it is lowered here
  // to keep one test's state from reaching the next.
  ~SettingsTest() override {
    MainBoard::showFeedbackPoint = false;
    InstallClientAssembly();
  }

  // The click is followed by a few frames so its effects are on screen before the caller checks
  // them. Callers that start a game pass 3 instead of the default 2.
  void Click(const std::string& path, int frames = 2) {
    c.world().Click(path);
    c.Step(frames);
  }
  // The host calls of one function so far, as journaled.
  std::vector<JObjectPtr> Calls(const std::string& name) {
    // The journal is filtered afresh on each call and keeps its order, so the result grows during
    // a test. To count what one action caused, take the size before it and compare afterwards.
    std::vector<JObjectPtr> calls;
    for (const JObjectPtr& entry : c.host().Journal())
      if (entry["call"]->OptString() == name) calls.push_back(entry);
    return calls;
  }
  // The analytics events reported so far, by name.
  std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const JObjectPtr& call : Calls("reportEvent"))
      names.push_back(call["args"][0]->AsString());
    return names;
  }
  // The one parameter of the last event, as the host's map carries it.
  std::string LastEventParam(const std::string& name) {
    // This calls back() on the list of reports, so at least one event must have been reported
    // before it is used.
    return Calls("reportEvent").back()["args"][1][name]["String"]->OptString();
  }
  std::vector<std::string> PagesOpened() {
    std::vector<std::string> urls;
    for (const JObjectPtr& call : Calls("openWebView")) urls.push_back(call["args"][0]->AsString());
    return urls;
  }
  // An empty string stands both for a tip that was not created yet and for one that is hidden, so
  // callers need not tell the two apart.
  static std::string ShownTip() {
    if (!CommonTip::Ins || !CommonTip::Ins->gameObject()->activeSelf()) return "";
    return CommonTip::Ins->Content->text();
  }
  // The game counts "User.GetUserInfo" answers for the local player.
  void SetGames(int total) {
    // One loss and one draw are fixed and the wins make up the rest: a total of 10 gives 8 + 1 +
    // 1. A total below 2 would produce a negative win count.
    test::ScriptRule info;
    info.result = JObject::Parse(R"({"id": 3, "name": "Lin", "win": )" + std::to_string(total - 2) +
                                 R"(, "lose": 1, "draw": 1})");
    server.SetRule("User.GetUserInfo", info);
  }
  // Directory iteration has no fixed order, so the paths are sorted to make two snapshots
  // comparable. The list holds names, folders included, and says nothing about file contents, so a
  // rewrite of an existing file does not show.
  static std::vector<std::string> FilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
  }
  // The result is found by path after two frames and dereferenced without a check, so a dialog
  // that failed to open crashes here instead of returning null.
  SettingDialog* OpenSettings() {
    SettingDialog::Show();
    c.Step(2);
    return c.world().Find(kSettings)->GetComponent<SettingDialog>();
  }

  // Members are destroyed in reverse order, so with the server declared first the client goes away
  // while the server still exists.
  test::ScriptedWsServer server{test::ScriptedWsServer::Options{}};
  ConnectionClient c{ConnectionClient::Options{}};
};

TEST_F(SettingsTest, EachOpponentOpensAnEngineGameAtItsDepthUnderItsNameAndTitle) {
  struct Case {
    const char* button;
    int depth;
    const char* nameKey;
    int rankScore;
  };
  // The rank score serves just to look up the expected rank name: 1700 for Ai1 is turned into a
  // name by the same function and compared with the text at the opponent's seat.
  const Case cases[] = {{"Ai0", 1, "LOCAL_SELECT_BOARD", 0},
                        {"Ai1", 3, "LOCAL_SELECT_BOARD_1", 1700},
                        {"Ai2", 5, "LOCAL_SELECT_BOARD_2", 8000}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.button);
    LocalSelectBoard::Show();
    c.Step(2);
    // Events from earlier rounds are still in the list, so the count before the click is the base
    // for expecting exactly one more.
    const size_t reported = Events().size();
    Click(kBoard + "/" + k.button, 3);
    ASSERT_TRUE(CurrentGame::Info);
    EXPECT_EQ(CurrentGame::Info->Mode, GameMode::LocalAi);
    EXPECT_EQ(CurrentGame::Info->MySide, 0);
    EXPECT_EQ(CurrentGame::Info->AiDepth1, k.depth);
    EXPECT_EQ(CurrentGame::Info->OppPlayer.ID, -1);
    const std::string seat = kTable + "/playerInfoItemTop";
    EXPECT_EQ(c.world().TextOf(seat + "/Face/nickname"), LocalizedUtil::t(k.nameKey));
    EXPECT_EQ(c.world().TextOf(seat + "/Face/rankName"), Defines::GetRankNameByScore(k.rankScore));
    ASSERT_EQ(Events().size(), reported + 1);
    EXPECT_EQ(Events().back(), "单机_开始游戏");
    // Each round opened two screens, the selection and then the table, so two steps back are
    // needed before the next round shows the selection again.
    ZUI::ModMenu::Ins->Back(true);
    ZUI::ModMenu::Ins->Back(true);
    c.Step(2);
  }
}

TEST_F(SettingsTest, WithTheEngineFirstEveryOpponentMovesRedFirstAndTwoPlayersAreUnaffected) {
  // Switched on the way a player does it.
  OpenSettings();
  Click(kSettings + "/Switches/AiFirst");
  // The games below depend on this stored value, so the test stops here if the switch did not
  // store it.
  ASSERT_TRUE(PlayerPrefsAES::GetBool(Defines::SettingAiFirst, false));
  ZUI::ModMenu::Ins->Back(true);
  c.Step(2);
  for (const char* button : {"Ai0", "Ai1", "Ai2"}) {
    SCOPED_TRACE(button);
    LocalSelectBoard::Show();
    c.Step(2);
    Click(kBoard + "/" + button, 3);
    ASSERT_TRUE(CurrentGame::Info);
    EXPECT_EQ(CurrentGame::Info->MySide, 1);
    // The player now holds side 1, so the engine plays side 0 and its depth is in AiDepth0. In the
    // test above the sides are the other way round and the depth is read from AiDepth1.
    EXPECT_GT(CurrentGame::Info->AiDepth0, 0);
    // Nobody clicks on the board, so a move count of 1 can come from the engine alone. The wait is
    // needed because the move comes some time after the table opens.
    EXPECT_TRUE(c.StepUntil([] { return CChess::Ins && CChess::Ins->TotalMoves() == 1; }));
    ZUI::ModMenu::Ins->Back(true);
    ZUI::ModMenu::Ins->Back(true);
    c.Step(2);
  }
  LocalSelectBoard::Show();
  c.Step(2);
  Click(kBoard + "/BtnTwo", 3);
  ASSERT_TRUE(CurrentGame::Info);
  EXPECT_EQ(CurrentGame::Info->Mode, GameMode::LocalPvp);
  EXPECT_EQ(CurrentGame::Info->MySide, 0);
  // A move that should not happen can be ruled out only after giving it time, hence half a second
  // of frames before the count is checked.
  c.StepFor(0.5);
  EXPECT_EQ(CChess::Ins->TotalMoves(), 0);
}

TEST_F(SettingsTest, TheBoardHidesTheBannerOnShowAndResume) {
  LocalSelectBoard::Show();
  c.Step(2);
  EXPECT_EQ(Calls("hideBannerAds").size(), 1u);
  EXPECT_TRUE(c.world().IsVisible(kBoard + "/Frame/Title"));
  // An overlay lies over the board without replacing it. Closing it resumes the board, which asks
  // the host a second time to hide the banner, so the count goes from 1 to 2.
  ZUI::ModMenu::Ins->Overlay({"UI/AlphaBG", "UI/IntroDialog"}, {});
  c.Step(2);
  ZUI::ModMenu::Ins->Back(true);
  c.Step(2);
  EXPECT_EQ(Calls("hideBannerAds").size(), 2u);
}

TEST_F(SettingsTest, AFreshInstallShowsTheDefaultsAndOpeningStoresNothing) {
  MainBoard::showFeedbackPoint = true;
  c.client().Config->Version = "2.4.1";
  ASSERT_TRUE(AudioManager::Ins);
  // Effects are silenced before the dialog opens, so one toggle must come up off while music and
  // voice are on. This shows that the toggle follows the player's actual volume and not a fixed
  // default.
  AudioManager::Ins->SfxPlayer->SetVol(0);
  const size_t reported = Events().size();
  SettingDialog* dialog = OpenSettings();
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->musicToggle->isOn());
  EXPECT_FALSE(dialog->sfxToggle->isOn());
  EXPECT_TRUE(dialog->voiceToggle->isOn());
  EXPECT_TRUE(dialog->tipToggle->isOn());
  EXPECT_FALSE(dialog->aiFirstToggle->isOn());
  EXPECT_TRUE(dialog->allowStrangerToggle->isOn());
  EXPECT_TRUE(c.world().IsVisible(kSettings + "/Switches/Music/On"));
  EXPECT_FALSE(c.world().IsVisible(kSettings + "/Switches/Music/Off"));
  EXPECT_TRUE(c.world().IsVisible(kSettings + "/Switches/Sfx/Off"));
  EXPECT_EQ(c.world().TextOf(kSettings + "/Version"), "v2.4.1");
  EXPECT_TRUE(c.world().IsVisible(kSettings + "/Buttons/Feedback/RedPoint"));
  const std::vector<std::string> events = Events();
  // Just the events after the base count are compared. Exactly one is expected, so setting the
  // toggles to their initial state must not be reported as a change.
  EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<long>(reported), events.end()),
            std::vector<std::string>{"设置入口"});
  // Reading with an empty default tells a key that was never stored from one stored with its
  // default value. GetBool would give the same answer for both.
  for (auto key :
       {Defines::SettingShowHint, Defines::SettingAiFirst, Defines::SettingAllowStranger})
    EXPECT_FALSE(PlayerPrefsAES::GetString(key, std::nullopt)) << key;
  EXPECT_EQ(Calls("showBannerAds").size(), 1u);
}

TEST_F(SettingsTest, EachSwitchReportsItsStateAndTakesEffect) {
  ASSERT_TRUE(AudioManager::Ins);
  AudioManager& audio = *AudioManager::Ins;
  struct Case {
    const char* row;
    const char* event;
    std::function<bool()> on;  // what the switch changed, read back
  };
  // Each reader looks at the effect and not at the toggle: volume 1 for the three audio rows, the
  // stored preference for the others. The defaults passed to GetBool match the toggles of a fresh
  // install, so a missing key reads as what the dialog shows.
  const Case cases[] = {
      {"Music", "设置_背景音乐", [&] { return audio.MusicPlayer->Vol() == 1; }},
      {"Sfx", "设置_游戏音效", [&] { return audio.SfxPlayer->Vol() == 1; }},
      {"Voice", "设置_人物语音", [&] { return audio.VoicePlayer->Vol() == 1; }},
      {"Hint", "设置_落子提示",
       [] { return PlayerPrefsAES::GetBool(Defines::SettingShowHint, true); }},
      {"AiFirst", "设置_电脑先行",
       [] { return PlayerPrefsAES::GetBool(Defines::SettingAiFirst, false); }},
      {"Stranger", "设置_允许陌生人约战",
       [] { return PlayerPrefsAES::GetBool(Defines::SettingAllowStranger, true); }},
  };
  OpenSettings();
  const std::string param = LocalizedUtil::t(SettingDialog::kStateParamKey);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.row);
    const std::string row = kSettings + "/Switches/" + k.row;
    const bool before = k.on();
    // Two clicks flip the switch and put it back, so both directions are checked and the next row
    // starts undisturbed. AiFirst starts false, so the first click expects "True" with On visible,
    // and the second "False" with Off visible.
    for (bool expected : {!before, before}) {
      Click(row);
      EXPECT_EQ(k.on(), expected);
      EXPECT_EQ(Events().back(), k.event);
      EXPECT_EQ(LastEventParam(param), expected ? "True" : "False");
      EXPECT_EQ(c.world().IsVisible(row + "/On"), expected);
      EXPECT_EQ(c.world().IsVisible(row + "/Off"), !expected);
    }
  }
}

TEST_F(SettingsTest, MusicOffStopsTheTrackAndOnStartsOne) {
  // With an empty music list there would be nothing to start, and the checks on isPlaying would
  // say nothing about the switch.
  ASSERT_TRUE(AudioManager::Ins && !AudioManager::Ins->MusicList.empty());
  AudioPlayer& music = *AudioManager::Ins->MusicPlayer;
  OpenSettings();
  const std::string row = kSettings + "/Switches/Music";
  // The track is started explicitly and checked to be playing, since otherwise the silence after
  // the first click would prove nothing.
  AudioManager::Ins->PlayRandomMusic();
  ASSERT_TRUE(music.source()->isPlaying());
  Click(row);
  EXPECT_FALSE(music.source()->isPlaying());
  Click(row);
  EXPECT_TRUE(music.source()->isPlaying());
}

TEST_F(SettingsTest, AnInstanceShownAgainStoresAndReportsEachChangeOnce) {
  SettingDialog* first = nullptr;
  for (int show = 0; show < 3; ++show) {
    SettingDialog::Show();
    c.Step(2);
    auto* dialog = c.world().Find(kSettings)->GetComponent<SettingDialog>();
    if (!first) first = dialog;
    ASSERT_EQ(dialog, first) << "the pooled instance is shown again";
    // Back(false) keeps the instance for reuse, which the next round checks by comparing pointers.
    // The third show is left open because the click below needs a visible dialog.
    if (show < 2) {
      ZUI::ModMenu::Ins->Back(false);
      c.Step(2);
    }
  }
  // If every show attached its handlers again, one click after three shows would report three
  // events. One more event than before rules that out.
  const size_t reported = Events().size();
  Click(kSettings + "/Switches/AiFirst");
  EXPECT_EQ(Events().size(), reported + 1);
  EXPECT_TRUE(PlayerPrefsAES::GetBool(Defines::SettingAiFirst, false));
}

TEST_F(SettingsTest, TheButtonsOpenTheRulesLanguageAndPages) {
  // The two settings are used differently: the terms and privacy pages append a path to
  // AccountPassURL, while FeedbackURL is opened exactly as configured.
  c.client().Config->AccountPassURL = "https://pass.example.test";
  c.client().Config->FeedbackURL = "https://feedback.example.test/form";
  MainBoard::showFeedbackPoint = true;
  OpenSettings();
  Click(kSettings + "/Buttons/Intro");
  EXPECT_EQ(Events().back(), "设置_游戏说明");
  EXPECT_TRUE(c.world().IsVisible(std::string(kGroup) + "IntroDialog(Clone)"));
  EXPECT_TRUE(c.world().IsVisible(std::string(kGroup) + "AlphaBG(Clone)"));
  ZUI::ModMenu::Ins->Back(true);
  c.Step(2);
  Click(kSettings + "/Buttons/Language");
  EXPECT_TRUE(c.world().IsVisible(std::string(kGroup) + "ChooseLangDialog(Clone)"));
  ZUI::ModMenu::Ins->Back(true);
  c.Step(2);
  Click(kSettings + "/Buttons/Terms");
  Click(kSettings + "/Buttons/Privacy");
  Click(kSettings + "/Buttons/Feedback");
  // The whole list is compared, so the order of the clicks matters. It also shows that the rules
  // and language buttons before them opened no web page.
  EXPECT_EQ(PagesOpened(),
            (std::vector<std::string>{"https://pass.example.test/ucenter/user/license.html",
                                      "https://pass.example.test/ucenter/user/privacy.html",
                                      "https://feedback.example.test/form"}));
  EXPECT_FALSE(c.world().IsVisible(kSettings + "/Buttons/Feedback/RedPoint"));
  EXPECT_FALSE(MainBoard::showFeedbackPoint);
}

TEST_F(SettingsTest, ScreensOpenByTheirNamesAndAnUnknownNameOpensNothing) {
  // The log is redirected just around the failing call, then handed back to its previous sink. The
  // captured text must name the unknown screen so that a wrong name can be traced.
  auto sink = std::make_shared<rt::CaptureSink>();
  auto previous = rt::Log::SetSink(sink);
  EXPECT_FALSE(ZUI::ScreensByName::Show("Nowhere"));
  c.Step(2);
  rt::Log::SetSink(previous);
  EXPECT_TRUE(sink->Has("Nowhere"));
  // A single group on the top page means that nothing was laid over the screen already there.
  EXPECT_EQ(ZUI::ModMenu::Ins->Pages().back()->Groups().size(), 1u);
  // The settings button that cards carry for the local player.
  auto button = LResources::Load<rt::Template>("UI/Parts/SettingsButton");
  ASSERT_TRUE(button);
  // The button is placed directly under the canvas without the card around it, and is clicked by
  // its own path because its name comes from the template.
  rt::GameObject* copy = rt::Instantiate(*button, &c.world().Find("Canvas")->transform());
  c.Step();
  Click(copy->path());
  EXPECT_TRUE(c.world().IsVisible(kSettings));
  ZUI::ModMenu::Ins->Back(true);
  c.Step(2);

  for (const char* name : {"SettingDialog", "ReportDialog", "LocalSelectBoard"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ZUI::ScreensByName::Show(name));
    c.Step(2);
    EXPECT_TRUE(c.world().IsVisible(std::string(kGroup) + name + "(Clone)"));
    ZUI::ModMenu::Ins->Back(true);
    c.Step(2);
  }
}

TEST_F(SettingsTest, ANoticeHidesWhatItHasNoTextForAndItsButtonGoesBack) {
  struct Case {
    const char* title;
    const char* content;
  };
  // The three pairs cover a missing title, a missing body and both present. The expected
  // visibility is derived from the first character of each text, which is the terminator when the
  // text is empty.
  for (const Case& k : {Case{"", "body"}, Case{"Head", ""}, Case{"Head", "body"}}) {
    SCOPED_TRACE(std::string(k.title) + "|" + k.content);
    NoticeDialog::Show(k.title, k.content);
    c.Step(2);
    EXPECT_EQ(c.world().IsVisible(kNotice + "/Title"), *k.title != '\0');
    EXPECT_EQ(c.world().IsVisible(kNotice + "/Well/Content"), *k.content != '\0');
    if (*k.title) {
      EXPECT_EQ(c.world().TextOf(kNotice + "/Title"), k.title);
    }
    if (*k.content) {
      EXPECT_EQ(c.world().TextOf(kNotice + "/Well/Content"), k.content);
    }
    Click(kNotice + "/BtnConfirm");
    EXPECT_FALSE(c.world().IsVisible(kNotice));
  }
}

TEST_F(SettingsTest, FeedbackRefusesOnlyAnEmptyTextAndGoesBackOnceSent) {
  test::ScriptRule taken;
  taken.result = JObject::New();
  server.SetRule(ReportDialog::kAction, taken);
  ReportDialog::Show();
  c.Step(2);
  auto* dialog = c.world().Find(kReport)->GetComponent<ReportDialog>();
  Click(kReport + "/BtnConfirm");
  EXPECT_EQ(ShownTip(), LocalizedUtil::t("REPORT_DIALOG_ON_CONFIRM_CLICK"));
  // The wait gives a request time to reach the server, so the empty list means that none was sent
  // and not that it is still on its way.
  c.StepFor(0.3);
  EXPECT_TRUE(server.Requests(ReportDialog::kAction).empty());

  // Three spaces count as text: the check refuses zero length alone, and the content reaches the
  // server untrimmed.
  dialog->editBox->set_text("   ");
  Click(kReport + "/BtnConfirm");
  ASSERT_TRUE(c.StepUntil([&] { return !c.world().IsVisible(kReport); }));
  ASSERT_EQ(server.Requests(ReportDialog::kAction).size(), 1u);
  EXPECT_EQ(server.Requests(ReportDialog::kAction)[0].frame["P"]["content"]->AsString(), "   ");
  EXPECT_EQ(ShownTip(), LocalizedUtil::t("REPORT_DIALOG_ON_CONFIRM_CLICK_1"));
  EXPECT_EQ(Events().back(), "用户反馈");

  // A refusal keeps the dialog and its text.
  test::ScriptRule refused;
  // The new rule replaces the accepting one for the same action, so the next send is answered with
  // an error.
  refused.error = "too many";
  server.SetRule(ReportDialog::kAction, refused);
  ReportDialog::Show();
  c.Step(2);
  // The component is looked up again because the dialog was closed and shown anew. Its box must be
  // empty, so the text sent before does not come back.
  dialog = c.world().Find(kReport)->GetComponent<ReportDialog>();
  EXPECT_EQ(dialog->editBox->text(), "");
  dialog->editBox->set_text("again");
  Click(kReport + "/BtnConfirm");
  // The count is 2 because the accepted request is still in the list and the click on the empty
  // box sent none. The wait after it lets the refusal arrive before the dialog is checked to be
  // still open.
  ASSERT_TRUE(c.StepUntil([&] { return server.Requests(ReportDialog::kAction).size() == 2; }));
  c.StepFor(0.3);
  EXPECT_TRUE(c.world().IsVisible(kReport));
  EXPECT_EQ(dialog->editBox->text(), "again");
}

TEST_F(SettingsTest, TheTvGuideShowsOnceEnoughGamesArePlayed) {
  // This flag is static too, so it is set here to keep an earlier test from deciding the outcome.
  GuideBtnShow::showGuide = false;
  c.client().Config->TVMode = true;
  c.client().Config->Guide = true;
  // The threshold is read from the client, and the test uses one game fewer and then exactly that
  // many, so it holds for whatever count is configured.
  const int need = c.client().System->NeedGameCount;
  SetGames(need - 1);
  MainBoard::Show();
  c.Step(3);
  ASSERT_TRUE(GuideBtnShow::Ins);
  const std::string landscape = std::string(kGroup) + "MainBoard(Clone)/Landscape";
  const std::string dialog = std::string(kGroup) + "GuideMobileDialog(Clone)";
  // The request count is taken first, so the wait ends on a new request and not on an old one. The
  // three frames after it let the answer take effect. A failed ASSERT leaves just the lambda, and
  // the test goes on.
  auto check = [&] {
    const size_t asked = server.Requests("User.GetUserInfo").size();
    GuideBtnShow::Ins->Check();
    ASSERT_TRUE(c.StepUntil([&] { return server.Requests("User.GetUserInfo").size() > asked; }));
    c.Step(3);
  };
  check();
  EXPECT_EQ(server.Requests("User.GetUserInfo").back().frame["P"]["id"]->AsInt(), 3);
  EXPECT_FALSE(c.world().IsVisible(landscape + "/BtnGuide"));
  EXPECT_FALSE(c.world().IsVisible(landscape + "/BtnPhone"));
  EXPECT_FALSE(c.world().Find(dialog));

  SetGames(need);
  check();
  EXPECT_TRUE(c.world().IsVisible(dialog));
  EXPECT_TRUE(c.world().IsVisible(landscape + "/BtnGuide"));
  EXPECT_TRUE(c.world().IsVisible(landscape + "/BtnPhone"));
  ZUI::ModMenu::Ins->Back(true);
  c.Step(2);
  // The game count is still high enough, so this check repeats the condition that opened the
  // dialog. The phone button stays and the dialog must not return.
  check();
  EXPECT_FALSE(c.world().Find(dialog)) << "the dialog opens by itself only once";
  EXPECT_TRUE(c.world().IsVisible(landscape + "/BtnPhone"));

  // A reconnection's resume step runs the check too.
  const size_t asked = server.Requests("User.GetUserInfo").size();
  ResumeLinks::Installed().CheckPhoneGuide();
  EXPECT_TRUE(c.StepUntil([&] { return server.Requests("User.GetUserInfo").size() > asked; }));
}

TEST_F(SettingsTest, WithTheGuideSwitchedOffReachingTheCountShowsNothing) {
  GuideBtnShow::showGuide = false;
  c.client().Config->TVMode = true;
  c.client().Config->Guide = false;
  // The count is well past the threshold, so the switched-off guide is what keeps the button and
  // dialog away.
  SetGames(c.client().System->NeedGameCount + 5);
  MainBoard::Show();
  c.Step(3);
  ASSERT_TRUE(GuideBtnShow::Ins);
  GuideBtnShow::Ins->Check();
  // The user info is requested even with the guide off. Waiting for that request and a few frames
  // more means the checks below run after the answer has had time to act.
  ASSERT_TRUE(c.StepUntil([&] { return !server.Requests("User.GetUserInfo").empty(); }));
  c.Step(3);
  const std::string landscape = std::string(kGroup) + "MainBoard(Clone)/Landscape";
  EXPECT_FALSE(c.world().IsVisible(landscape + "/BtnPhone"));
  EXPECT_FALSE(c.world().Find(std::string(kGroup) + "GuideMobileDialog(Clone)"));
}

TEST_F(SettingsTest, TheBindCodeCarriesTheTokensAndIsNeverLoggedOrStored) {
  GuideMobileDialog::AccountPass = [] { return GuideMobileDialog::PassKeys{"app7", "pass-tok"}; };
  c.client().Config->GameCenterURL = "http://127.0.0.1:10080";
  // The token is searched for in the log below, and an empty string is found in every line, so an
  // empty token would make that search meaningless.
  const std::string gameToken = c.client().Network->Token.value_or("");
  ASSERT_FALSE(gameToken.empty());
  const std::string url = ZGameCenter::GetBindUrl("app7", "pass-tok", gameToken);
  // The snapshot is taken before the first dialog opens, so a file created by either of the two
  // shows would appear as a difference.
  const auto filesBefore = FilesUnder(rt::Application::persistentDataPath());
  auto sink = std::make_shared<rt::CaptureSink>();
  auto previous = rt::Log::SetSink(sink);
  GuideMobileDialog::Show();
  c.Step(3);
  const std::string dialog = std::string(kGroup) + "GuideMobileDialog(Clone)";
  auto* shown = c.world().Find(dialog)->GetComponent<GuideMobileDialog>();
  ASSERT_TRUE(shown && shown->imgQRCode->texture);
  // The shared pointer keeps the texture alive after the dialog is closed, since its pixels are
  // written out and decoded at the end of the test.
  const std::shared_ptr<rt::Texture2D> code = shown->imgQRCode->texture;
  ZUI::ModMenu::Ins->Back(true);
  c.Step(2);

  // A plain-http game center that is not this device gets no code.
  c.client().Config->GameCenterURL = "http://gc.example.test";
  GuideMobileDialog::Show();
  c.Step(3);
  shown = c.world().Find(dialog)->GetComponent<GuideMobileDialog>();
  EXPECT_FALSE(shown->imgQRCode->texture);
  rt::Log::SetSink(previous);
  GuideMobileDialog::AccountPass = nullptr;

  // Finding the guide's own log line first proves that the capture worked. Without it, the search
  // for secrets would also pass on an empty log.
  EXPECT_TRUE(sink->Has("[Guide]"));
  for (const rt::LogLine& line : sink->Lines()) {
    // The host name of the refused address is on the list as well, so the message about the
    // refusal may not quote the address.
    for (const std::string& secret :
         {std::string("pass-tok"), gameToken, url, std::string("gc.example.test")})
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }
  EXPECT_EQ(FilesUnder(rt::Application::persistentDataPath()), filesBefore);

  const test::TempFolder folder("xq-guide");
  const auto file = folder / "code.png";
  std::string error;
  ASSERT_TRUE(rt::sdl::WritePng(file, {code->width(), code->height(), code->pixels()}, &error))
      << error;
  // An independent decoder reads the code back from the image, so the test covers what a phone
  // would scan. With --raw the tool prints the bare content, and its messages are discarded to
  // keep them out of the comparison.
  std::string read =
      test::RunTool("zbarimg --quiet --raw " + test::ShellQuote(file.string()) + " 2>/dev/null")
          .out;
  if (!read.empty() && read.back() == '\n') read.pop_back();
  EXPECT_EQ(read, url);
}

TEST(GuideAddresses, OnlyHttpsOrThisDevicesPlainHttpMayCarryTokens) {
  struct Case {
    const char* url;
    bool safe;
  };
  // Hosts such as 127.0.0.1.example.test begin like this device but belong to another name, so
  // comparing a prefix is not enough. The scheme counts too: ftp is refused even for the loopback
  // address, and so are a relative path and an empty string.
  const Case cases[] = {{"https://gc.example.test/bind?token=x", true},
                        {"http://127.0.0.1:10080/bind", true},
                        {"http://localhost/bind", true},
                        {"http://[::1]:8080/bind", true},
                        {"http://gc.example.test/bind", false},
                        {"http://127.0.0.1.example.test/bind", false},
                        {"http://localhost.example.test/bind", false},
                        {"ftp://127.0.0.1/bind", false},
                        {"/bind?token=x", false},
                        {"", false}};
  for (const Case& k : cases) EXPECT_EQ(GuideMobileDialog::SafeForTokens(k.url), k.safe) << k.url;
}

}  // namespace
}  // namespace xq::testing
