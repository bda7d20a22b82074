// The main menu, its top bar and the lobby on the packaged templates, over a client logged in
// to a scripted game server; and the table's mode-bound nodes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/client_assembly.h"
#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/client/event_manager.h"
#include "core/client/notify_mark.h"
#include "core/client/red_point_system.h"
#include "core/client/system_module.h"
#include "core/connection/network_module.h"
#include "core/menu/menu_links.h"
#include "core/menu/mod_menu.h"
#include "core/player/bag_module.h"
#include "core/player/item_info.h"
#include "core/player/item_type.h"
#include "core/player/player_hooks.h"
#include "core/player/player_module.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_util.h"
#include "framework/storage/player_prefs_aes.h"
#include "framework/ui/dialogs/common_dialog.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/util/time_util.h"
#include "framework/util/utils.h"
#include "platform/brenik/brenik_module.h"
#include "platform/device/sns_button.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/prefs.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "shop/activities/flash_sales_model.h"
#include "shop/store/mall_board.h"
#include "shop/store/shop_module.h"
#include "social/friends/change_nick_dialog.h"
#include "social/friends/friend_module.h"
#include "social/friends/location_dialog.h"
#include "social/friends/user_info_dialog.h"
#include "social/rank/season_module.h"
#include "table/game/current_game.h"
#include "table/menu/main_board.h"
#include "table/menu/menu_services.h"
#include "table/menu/show_by_mode.h"
#include "table/menu/top_panel.h"
#include "table/online/choose_field_dialog.h"
#include "table/online/game_over_links.h"
#include "table/online/online_select_board.h"
#include "table/online/panels/current_field.h"
#include "tests/core/connection/connection_client.h"
#include "tests/support/ws/scripted_ws_server.h"

namespace xq::testing {
namespace {

using ::testing::HasSubstr;

// A compile-time constant, so it is ready when the strings below are built from it during static
// initialisation. It ends with a slash: append a screen's name directly.
constexpr const char* kGroup = "Canvas/GameArea/SafeArea/ModMenu/Group/";
const std::string kTop = std::string(kGroup) + "TopPanel(Clone)";
const std::string kMenu = std::string(kGroup) + "MainBoard(Clone)";
const std::string kLobby = std::string(kGroup) + "OnlineSelectBoard(Clone)";

// The path of an object from its scene root, for the driver.
std::string PathOf(const rt::GameObject* go) {
  // Starts at the object's own name and puts each parent's name in front, so a node Red in a cell
  // Item under List gives "List/Item/Red". Siblings of the same name would share one path.
  std::string path = go->name();
  for (rt::RectTransform* t = go->transform().parent(); t; t = t->parent())
    path = t->gameObject()->name() + "/" + path;
  return path;
}

// The fixture scripts the server before the client connects: the constructor sets the login reply,
// a test may replace it or add rules, and LogIn then starts the client. Screens are opened by
// OpenMenu or by a direct Show, and requests are checked through Sent and LastParams.
class MenuTest : public ::testing::Test {
 protected:
  // `hostScript`: the desktop host's answers (none by default).
  explicit MenuTest(std::string hostScript = "")
      : c{ConnectionClient::Options{.data = "", .hostScript = std::move(hostScript)}} {
    test::ScriptRule login;
    login.result = JObject::Parse(R"({"token": "t", "id": 3, "name": "Lin", "nScore": 0,
        "rScore": 0, "newAccount": false, "bag": {"10": {"id": 10, "amount": 150}}})");
    // Set here and not in LogIn, so that a test can put its own rule for the same action in place
    // before it logs in. The reply's item 10 is the coin balance of 150 that the tests start from.
    server.SetRule("User.Login", login);
  }
  ~MenuTest() override {
    // The test's locals are gone by now, while the static services may still hold lambdas that
    // captured them. They are emptied before the assembly is installed again, so that nothing it
    // installs is wiped.
    MenuServices::Installed() = {};
    InstallClientAssembly();
  }

  // The server listens on a port picked at run time, which is why the address is built here. A
  // failed assertion leaves this helper but not the calling test, so later failures in a test may
  // start here.
  void LogIn() {
    c.Start("ws://127.0.0.1:" + std::to_string(server.port()));
    ASSERT_TRUE(c.StepUntil([&] { return c.connects() == 1; }));
  }
  // The menu, once its blocking requests on showing (the pending payments) are answered.
  void OpenMenu() {
    // The steps let the menu's requests go out and raise their cover; Idle called at once could
    // find no cover yet and return too early.
    MainBoard::Show();
    c.Step(3);
    Idle();
  }
  // Steps until no blocking request's busy cover is up.
  void Idle() {
    // The result is dropped: a cover still up at the limit is not reported here and shows up as a
    // failure of the caller's next check.
    c.StepUntil([&] { return !c.world().IsVisible("Canvas/GameArea/SafeArea/WaitTip"); }, 10);
  }
  // A click on `button` opens `screen` (screens behind the connect dialog once the link
  // answers, later on a slow build); then back to the start screen.
  void ClickOpensThenBack(const std::string& button, const std::string& screen) {
    c.world().Click(button);
    EXPECT_TRUE(c.StepUntil(
        [&] { return c.world().IsVisible(std::string(kGroup) + screen + "(Clone)"); }, 10))
        << button;
    Idle();
    // This closes the menu along with the screen, so a caller that loops over buttons has to open
    // the menu again for every row.
    ZUI::ModMenu::Ins->BackTo(StartGroup(), true);
    c.Step();
  }
  // Steps until the server has `n` requests of the action.
  bool Sent(const std::string& action, std::size_t n = 1) {
    // The count runs from the start of the server, not from this call. For an action sent before,
    // pass the total expected: the second Desk.Join is awaited with 2, since 1 would be true at
    // once.
    return c.StepUntil([&] { return server.Requests(action).size() >= n; }, 10);
  }
  JObjectPtr LastParams(const std::string& action) {
    // Call it after Sent has succeeded: back() on an empty list is undefined. With several
    // requests it reads the latest.
    return server.Requests(action).back().frame["P"]->AsObject();
  }
  ItemInfo& Coins() { return *c.client().Bag->AcquireItemInfo(ItemType::Coin); }
  float Scale(const std::string& path) {
    rt::GameObject* go = c.world().Find(path);
    // A missing node throws, because a returned default could pass for a real scale.
    if (!go) throw std::runtime_error("no " + path);
    return go->transform().localScale().x;
  }
  // Pages and groups are walked from the bottom of the stack upwards, so the texts come in the
  // order in which the dialogs were stacked. Groups without a CommonDialog are skipped.
  std::vector<std::string> DialogTexts() {
    std::vector<std::string> texts;
    ZUI::ModMenu& stack = *ZUI::ModMenu::Ins;
    for (const auto& page : stack.Pages()) {
      for (const auto& group : page->Groups()) {
        if (auto* dialog = group->GetComponent<CommonDialog>())
          texts.push_back(dialog->ContentText->text());
      }
    }
    return texts;
  }

  // The group under the menu: the stack's first.
  static ZUI::UIGroupPtr StartGroup() {
    // Needs a started client: front() on an empty stack is undefined.
    return ZUI::ModMenu::Ins->Pages().front()->Groups().front();
  }

  // The server stops by itself after its lifetime: it must outlast the slowest suite, which
  // under the sanitizers opens every screen of the menu well past the default 30 s.
  test::ScriptedWsServer server{
      test::ScriptedWsServer::Options{.port = 0, .tls = {}, .lifetime = std::chrono::minutes(5)}};
  // Declared after the server, so the client is destroyed first and its connection does not
  // outlive the server it talks to.
  ConnectionClient c;
};

// Opens the menu twice, with the plain configuration and then with the changed menu in TV mode,
// and checks that one layout is there and the other is not. The bamboo balance reads 0 because the
// login's bag has no such item.
TEST_F(MenuTest, TheMenuOpensUnderTheTopBarInTheLayoutOfItsBuild) {
  LogIn();
  OpenMenu();
  EXPECT_EQ(c.world().TextOf(kTop + "/Player/Name"), "Lin");
  EXPECT_EQ(c.world().TextOf(kTop + "/Coin/Amount"), "150");
  EXPECT_EQ(c.world().TextOf(kTop + "/Bamboo/Amount"), "0");
  EXPECT_TRUE(c.world().IsVisible(kMenu + "/Portrait/BtnOnline"));
  EXPECT_FALSE(c.world().IsVisible(kMenu + "/Landscape"));
  EXPECT_TRUE(c.world().IsVisible(kMenu + "/Shop"));
  EXPECT_TRUE(MainBoard::InMainBoard());

  // The first menu is closed before the flags change, since the template and layout are chosen
  // when the menu is shown.
  ZUI::ModMenu::Ins->Back(true);
  c.Step();
  EXPECT_FALSE(MainBoard::InMainBoard());
  c.client().Config->IsChangeMainMenu = true;
  c.client().Config->TVMode = true;
  OpenMenu();
  const std::string changed = std::string(kGroup) + "MainBoard_1(Clone)";
  EXPECT_TRUE(c.world().IsVisible(changed + "/Landscape/BtnOnline"));
  EXPECT_FALSE(c.world().IsVisible(changed + "/Portrait"));
}

// The channel build's daily bonus, over a host that answers the account link with `status`.
class ChannelBonusTest : public MenuTest {
 protected:
  // The host's script has to exist before the base class builds the client, so it is assembled in
  // the initialiser. The status is written as a bare JSON literal, giving {"answers":
  // {"connectSNS": {"value": {"Status": true}}}}.
  explicit ChannelBonusTest(bool status)
      : MenuTest(std::string(R"({"answers": {"connectSNS": {"value": {"Status": )") +
                 (status ? "true" : "false") + "}}}}") {}
  // The configuration is set before the menu is shown, and the assertion makes sure that the
  // channel's button is really there before a test presses it.
  void OpenChannelMenu() {
    c.client().Config->TypeName = "brenik";
    c.client().Config->SupportBrenik = true;
    OpenMenu();
    ASSERT_TRUE(c.world().IsVisible(kMenu + "/Brenik/BtnBrenik"));
  }
  void Press() {
    c.world().Click(kMenu + "/Brenik/BtnBrenik");
    c.Step(3);
  }
  // The notice's body shown: "long", "short", or "" without a notice.
  std::string Notice() {
    const std::string notice = std::string(kGroup) + "BigCommonDialog(Clone)";
    // Without this check a closed notice would be reported as "short", because its long body is
    // not visible either.
    if (!c.world().IsVisible(notice)) return "";
    return c.world().IsVisible(notice + "/LongContent") ? "long" : "short";
  }
  void LinkFromTheNotice() {
    c.world().Click(std::string(kGroup) + "BigCommonDialog(Clone)/Button");
    c.StepFor(0.5);
  }
  std::size_t Links() {
    std::size_t n = 0;
    // Adds 1 for a matching entry and 0 otherwise. The arguments are looked at only once the
    // call's name matches, so entries with other arguments, or none, do no harm.
    for (const JObjectPtr& entry : c.host().Journal())
      n += entry["call"]->OptString() == "connectSNS" && entry["args"][0]->OptString() == "brenik";
    return n;
  }
  std::size_t Grants() { return server.Requests("User.GetAdCoinReward").size(); }
};

// TEST_F builds its fixture without arguments, and the host's answer must be known at
// construction; hence one small class per answer.
class RefusedLink : public ChannelBonusTest {
 protected:
  RefusedLink() : ChannelBonusTest(false) {}
};
class AcceptedLink : public ChannelBonusTest {
 protected:
  AcceptedLink() : ChannelBonusTest(true) {}
};

// The host answers the link with a false status. The refusal must leave the flag unset and send no
// grant request, so that the user can try again.
TEST_F(RefusedLink, AFailedLinkGrantsNothingAndStaysUnlinked) {
  LogIn();
  OpenChannelMenu();
  Press();
  ASSERT_EQ(Notice(), "long");
  LinkFromTheNotice();
  EXPECT_EQ(Links(), 1u);
  EXPECT_THAT(c.world().Dump("TipCanvas"), HasSubstr(LocalizedUtil::t("Connect Failed")));
  EXPECT_FALSE(c.client().Config->IsConnectSNS);
  // The next press offers the link again instead of paying.
  Press();
  EXPECT_EQ(Notice(), "long");
  EXPECT_EQ(Grants(), 0u);
}

// The grants count 1 after the link, still 1 after a second press on the same day, and 2 on the
// next day, while the link is made once. The day is changed by moving the stored click time back
// 86400 s, one whole day, so the dates differ at whatever hour the test runs.
TEST_F(AcceptedLink, ALinkGrantsOnceThenTheLinkedPaysAtOnceOncePerDay) {
  test::ScriptRule grant;
  grant.result = JObject::Parse(R"({"id": 10, "amount": 900, "change": 750})");
  server.SetRule("User.GetAdCoinReward", grant);
  LogIn();
  OpenChannelMenu();
  Press();
  ASSERT_EQ(Notice(), "long");
  LinkFromTheNotice();
  EXPECT_TRUE(c.client().Config->IsConnectSNS);
  ASSERT_TRUE(Sent("User.GetAdCoinReward"));
  const int amount = LastParams("User.GetAdCoinReward")["amount"]->AsInt();
  // The client chooses the amount it asks for, so a range is checked and not a value. The 750 in
  // the scripted reply has no bearing on it.
  EXPECT_GE(amount, 500);
  EXPECT_LE(amount, 1499);
  Idle();
  // Taken today: the short notice, and nothing more is asked.
  Press();
  EXPECT_EQ(Notice(), "short");
  EXPECT_EQ(Grants(), 1u);
  // The short notice is closed here; left open, it would make the check for no notice below fail.
  ZUI::ModMenu::Ins->Back(true);
  c.Step();

  // Linked before, on a new day: paid at once, without a notice.
  c.client().Brenik->todayClickTime = TimeUtil::Timestamp() - 86400;
  Press();
  EXPECT_EQ(Notice(), "");
  EXPECT_TRUE(Sent("User.GetAdCoinReward", 2));
  EXPECT_EQ(Links(), 1u);
}

// The channel build's own account-link button: linked once, then greyed for good.
TEST_F(AcceptedLink, TheLinkButtonLinksTheChannelAccountOnce) {
  // The button is kept as a pointer while the menu stays open, and is checked as clickable first,
  // so that its later greying can be put down to the click. The stored preference is what carries
  // the linked state beyond this menu.
  LogIn();
  OpenChannelMenu();
  const std::string link = kMenu + "/Brenik/Link";
  ASSERT_TRUE(c.world().IsVisible(link));
  rt::Button* button = c.world().Find(link)->GetComponent<rt::Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->interactable());
  c.world().Click(link);
  c.StepFor(0.5);
  EXPECT_EQ(Links(), 1u);
  EXPECT_TRUE(PlayerPrefsAES::GetBool(SNSButton::SnsState, false));
  EXPECT_FALSE(button->interactable());
}

TEST_F(AcceptedLink, LoggedOutAPressOnlyTips) {
  LogIn();
  OpenChannelMenu();
  // The login flag alone is cleared and the connection stays up, so the press meets a client that
  // is connected but not logged in.
  c.network().IsLogin = false;
  Press();
  EXPECT_EQ(Notice(), "");
  EXPECT_EQ(Links(), 0u);
  EXPECT_THAT(c.world().Dump("TipCanvas"),
              HasSubstr(LocalizedUtil::t("UI_MAINBOARD_ONBRENIKCLICK")));
  c.network().IsLogin = true;
}

// A pop is a short scaling of the amount's text. The test samples it at 0.05 s, when the scale
// must be above 1.05, and at 0.45 s, when it must be back at 1.
TEST_F(MenuTest, CoinChangesPopTheShownBalanceOnly) {
  LogIn();
  OpenMenu();
  const std::string coin = kTop + "/Coin/Amount";
  Coins().SetAmount(400);
  c.world().Advance(0.05);
  EXPECT_EQ(c.world().TextOf(coin), "400");
  EXPECT_GT(Scale(coin), 1.05f);
  c.world().Advance(0.4);
  EXPECT_FLOAT_EQ(Scale(coin), 1);

  // A notice that leaves the amount as shown does not pop.
  c.client().Bag->AcquireItemInfo(ItemType::Coin)->Data->OnNowAmountChange();
  c.world().Advance(0.05);
  EXPECT_FLOAT_EQ(Scale(coin), 1);

  // Covered by the lobby, the menu's bar only takes the amount.
  MainBoard* menu = c.world().Find(kMenu)->GetComponent<MainBoard>();
  menu->OnBattleSelectClick();
  c.Step(2);
  // Taken from the menu's own group, so it still names the menu's bar while another screen lies on
  // top.
  TopPanel* menuBar = MainBoard::Group->GetComponent<TopPanel>();
  ASSERT_NE(menuBar, nullptr);
  Coins().SetAmount(90);
  c.world().Advance(0.05);
  EXPECT_EQ(menuBar->coinCountText->text(), "90");
  // The same 0.05 s that showed a pop above shows none here, though the text has already changed
  // to 90.
  EXPECT_FLOAT_EQ(menuBar->coinCountText->transform()->localScale().x, 1);

  // Back on the menu, its bar's red dot follows the feedback answer.
  MainBoard::showFeedbackPoint = true;
  ZUI::ModMenu::Ins->Back(true);
  c.Step(2);
  EXPECT_TRUE(menuBar->redPoint->activeSelf());
  MainBoard::showFeedbackPoint = false;
  // The lobby is opened once more so that the menu's bar is closed from under a cover: the first
  // Back below removes the lobby, the second the menu.
  OnlineSelectBoard::Show();
  c.Step(2);
  Idle();

  // A closed bar hears nothing more.
  ZUI::ModMenu::Ins->Back(false);
  c.Step();
  ZUI::ModMenu::Ins->Back(false);
  c.Step();
  Coins().SetAmount(70);
  // The text keeps the 90 from before the close although the balance is now 70, which shows that
  // the closed bar no longer listens.
  EXPECT_EQ(menuBar->coinCountText->text(), "90");
}

TEST_F(MenuTest, TheAddButtonsOpenTheShopsCurrencyPages) {
  std::vector<std::pair<int, int>> opened;
  PlayerHooks hooks;
  hooks.showMall = [&](int page, int child) { opened.emplace_back(page, child); };
  // Replaces the whole set of hooks, so showMall is the one hook set during this test. The mall
  // itself does not open: the calls are just recorded.
  PlayerHooks::Install(std::move(hooks));
  LogIn();
  OpenMenu();
  for (const std::string& button : {kTop + "/Coin/Add", kTop + "/Bamboo/Add", kMenu + "/Shop"}) {
    c.world().Click(button);
    c.Step();
  }
  // Coins are child 0 and bamboo child 1 of page 2, while the menu's own shop button asks for page
  // 0.
  EXPECT_EQ(opened, (std::vector<std::pair<int, int>>{{2, 0}, {2, 1}, {0, 0}}));
}

TEST_F(MenuTest, EachButtonOpensItsScreen) {
  LogIn();
  const std::pair<const char*, const char*> cases[] = {
      {"Portrait/BtnOnline", "OnlineSelectBoard"},
      {"Portrait/BtnBook", "BookBoard"},
      {"Portrait/BtnRanking", "BattleSelectBoard"},
      {"Portrait/BtnRankList", "RankDialog"},
      {"Portrait/BtnFriend", "FriendBoard"},
      {"Portrait/BtnFollow", "FollowBoard"},
      {"Shop", "MallBoard"},
      {"Sign", "DailySignDialog"},
      {"Activity", "ActivityBoard"},
      {"FirstPay", "FirstPayDialog"},
      {"OnlineGift", "OnlineGiftDialog"},
  };
  // The menu is opened anew for every row because ClickOpensThenBack returns to the start screen
  // beneath it.
  for (const auto& [button, screen] : cases) {
    OpenMenu();
    ClickOpensThenBack(kMenu + "/" + button, screen);
  }
}

TEST_F(MenuTest, TheLobbysTitleButtonsOpenTheFriendsAndTheRankings) {
  LogIn();
  for (const auto& [button, screen] :
       {std::pair{"/Battle", "FriendBoard"}, std::pair{"/RankList", "RankDialog"}}) {
    OpenMenu();
    c.world().Click(kMenu + "/Portrait/BtnOnline");
    // The lobby may come up some frames after the click, so its button is awaited before it is
    // clicked.
    ASSERT_TRUE(c.StepUntil([&] { return c.world().IsVisible(kLobby + button); }, 10));
    Idle();
    ClickOpensThenBack(kLobby + button, screen);
  }
}

// The way to the settings: the top bar's badge opens the player's own card, whose settings
// button is there for the own card only.
TEST_F(MenuTest, TheTopBarsBadgeOpensTheOwnCardWithItsSettingsButton) {
  LogIn();
  OpenMenu();
  c.world().Click(kTop + "/Player/Avatar");
  ASSERT_TRUE(c.StepUntil(
      [&] { return c.world().IsVisible(std::string(kGroup) + "UserInfoDialog(Clone)"); }, 10));
  const std::string settings = std::string(kGroup) + "UserInfoDialog(Clone)/Settings";
  ASSERT_TRUE(c.world().IsVisible(settings));
  c.world().Click(settings);
  EXPECT_TRUE(c.StepUntil(
      [&] { return c.world().IsVisible(std::string(kGroup) + "SettingDialog(Clone)"); }, 10));
  Idle();
  // The own card is closed first. Its Settings node has the same path as the one checked below and
  // would make that check fail.
  ZUI::ModMenu::Ins->BackTo(StartGroup(), true);
  c.Step();
  // The login's id is 3, so this player is someone else.
  PlayerInfo other;
  other.ID = 987654;
  UserInfoDialog::Show(other);
  c.Step();
  EXPECT_FALSE(c.world().IsVisible(std::string(kGroup) + "UserInfoDialog(Clone)/Settings"));
}

TEST_F(MenuTest, TheCoinButtonSwitchesAnOpenMall) {
  LogIn();
  OpenMenu();
  c.world().Click(kMenu + "/Shop");
  c.Step(2);
  ASSERT_NE(MallBoard::Ins, nullptr);
  // Keeps the open mall's group for comparison: the hook has to turn the page of the mall already
  // there, not stack a second one.
  const ZUI::UIGroupPtr mall = MallBoard::Group;
  PlayerHooks::ShowMall(2, 1);
  c.Step();
  EXPECT_EQ(MallBoard::Group, mall);
  EXPECT_EQ(MallBoard::Ins->index, 2);
  EXPECT_EQ(MallBoard::Ins->childIndex, 1);
}

// The notices come as one dialog per deleted stall, in the list's order, then the chat ban, which
// is recognised by the slash in its date. The nickname and sign-in screens go through services
// that record the order of their calls.
TEST_F(MenuTest, EnteringShowsTheNoticesInOrder) {
  std::vector<std::string> opened;
  MenuServices& services = MenuServices::Installed();
  services.deletedStalls = [] { return std::vector<int>{71, 12}; };
  services.showChangeNick = [&](const std::string& name) { opened.push_back("nick " + name); };
  services.signShow = [&] { opened.push_back("sign"); };
  LogIn();
  // The scripted login says that the account is not new, so the flag is set after it and before
  // the menu opens.
  c.client().Player->NewAccount = true;
  NetworkModule::ForbidSpeak = TimeUtil::Timestamp() + 86400;
  // The ban is told while this flag is set; the second half of the test clears it.
  NetworkModule::FirstLogin2 = true;
  OpenMenu();
  const std::vector<std::string> texts = DialogTexts();
  // The texts are indexed below, so a wrong count has to stop the test here.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NE(texts[0].find("71"), std::string::npos);
  EXPECT_NE(texts[1].find("12"), std::string::npos);
  EXPECT_NE(texts[2].find("/"), std::string::npos) << texts[2];
  EXPECT_EQ(opened, (std::vector<std::string>{"nick Lin", "sign"}));

  // After a reconnection the ban is not told again.
  for (int i = 0; i < 3; ++i) ZUI::ModMenu::Ins->Back(true);
  c.Step();
  // The ban itself still runs for a day, so with no stalls left to report, the missing dialog can
  // be put down to this flag.
  NetworkModule::FirstLogin2 = false;
  services.deletedStalls = nullptr;
  OpenMenu();
  EXPECT_TRUE(DialogTexts().empty());
  // A static that would otherwise carry the ban into the tests that follow.
  NetworkModule::ForbidSpeak = 0;
}

// The automatic dialogs after a fresh login whose reply bans chat until a time that is already
// the next day in China; in Chinese, for a new account without a location.
TEST_F(MenuTest, EnteringAfterAFreshLoginTellsTheBanAndAsksForPlaceThenName) {
  constexpr int64_t kNow = 1898942400;     // 2030-03-05 12:00 UTC
  // 23400 s after kNow, or 6.5 hours. At UTC+8 that is 02:30 on March 6, so a date taken from UTC
  // would show the wrong day.
  constexpr int64_t kBanEnd = 1898965800;  // 2030-03-05 18:30 UTC, 03-06 in China
  test::ScriptRule login;
  login.result = JObject::Parse(R"({"token": "t", "id": 3, "name": "Lin", "nScore": 0,
      "rScore": 0, "newAccount": true, "forbidSpeak": )" +
                                std::to_string(kBanEnd) + "}");
  server.SetRule("User.Login", login);
  // Set before the login, so that the ban's end lies in the future when the reply is handled.
  c.world().SetUnixTime(kNow);
  // The language is global: it is kept here and put back at the end for the tests that follow.
  const LanguageEnum language = Localization::Language();
  Localization::SetLanguage(LanguageEnum::zh);
  LogIn();
  auto banners = [&] {
    std::size_t n = 0;
    for (const JObjectPtr& entry : c.host().Journal())
      n += entry["call"]->OptString() == "hideBannerAds";
    return n;
  };
  // Earlier screens may have hidden the banners already, so the menu's own call is checked as a
  // rise over this count.
  const std::size_t bannersBefore = banners();
  OpenMenu();
  EXPECT_THAT(DialogTexts(), ::testing::ElementsAre(LocalizedUtil::t(
                                 "NetworkModule_OnLogin_forbidSpeak", std::string("2030/03/06"))));
  // The location is asked first, the nickname last and on top.
  std::vector<std::string> order;
  // The walk goes from the bottom of the stack to its top, so the order collected is the order of
  // stacking.
  for (const auto& page : ZUI::ModMenu::Ins->Pages()) {
    for (const auto& group : page->Groups()) {
      if (group->GetComponent<LocationDialog>()) order.push_back("location");
      if (group->GetComponent<ChangeNickDialog>()) order.push_back("nick");
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"location", "nick"}));
  EXPECT_NE(ZUI::ModMenu::Ins->Pages().back()->Groups().back()->GetComponent<ChangeNickDialog>(),
            nullptr);
  EXPECT_TRUE(Sent("COrder.GetPayOrderResult"));
  EXPECT_GT(banners(), bannersBefore);
  Localization::SetLanguage(language);
  // Cleared by hand, as the login reply set this static to a time that would still count as a ban
  // later.
  NetworkModule::ForbidSpeak = 0;
}

// The season's title and its badge, one row per season pair; and the shop's mark.
TEST_F(MenuTest, TheSeasonAndShopBadgesFollowTheirModules) {
  struct Case {
    int last, cur;
    bool badge;
  };
  // The badge shows when the current season is at least two ahead of the last one: 5 - 3 = 2
  // lights it, 5 - 4 = 1 does not. The last row has 0 for the last season and follows the same
  // rule.
  const Case cases[] = {{3, 5, true}, {4, 5, false}, {5, 5, false}, {0, 7, true}};
  LogIn();
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.last) + "/" + std::to_string(k.cur));
    // Set before the menu opens, which takes the title and the badge from it. The menu is closed
    // again at the end of the row, so the next pair gets a new one.
    c.client().Season->SetSeason(k.last, k.cur);
    OpenMenu();
    EXPECT_EQ(c.world().TextOf(kMenu + "/Season/Text"), Utils::SeasonTitle(k.cur));
    EXPECT_EQ(c.world().IsVisible(kMenu + "/Season/RedPoint"), k.badge);
    ZUI::ModMenu::Ins->BackTo(StartGroup(), true);
    c.Step();
  }
  OpenMenu();
  NotifyMark& shop = c.client().Shop->NotifyMark;
  const std::string badge = kMenu + "/Shop/ShopRedPoint";
  // No frame is stepped between the change and the check: the open menu must follow the mark at
  // once.
  shop.ChangeNotify(true);
  EXPECT_TRUE(c.world().IsVisible(badge));
  shop.ChangeNotify(false);
  EXPECT_FALSE(c.world().IsVisible(badge));
  // Once the menu is closed, neither the mark nor a new connection reaches it.
  rt::Ref<rt::GameObject> node = c.world().Find(badge);
  // The reference above is taken while the badge exists. After the close it may be empty or name
  // an inactive node, and the check below accepts both.
  ZUI::ModMenu::Ins->BackTo(StartGroup(), true);
  c.Step();
  shop.ChangeNotify(true);
  NetworkModule::EvtConnect.Trigger({});
  EXPECT_TRUE(!node || !node->activeSelf());
  // Leaves the mark as it was found.
  shop.ChangeNotify(false);
}

// The feedback badge's query: at the first show, then only once more than 1800 s have passed.
TEST_F(MenuTest, TheFeedbackQueryWaitsMoreThanHalfAnHour) {
  constexpr int64_t kFirst = 1898942400;
  // The clock is set before the login, so every time the client notes starts from a known second.
  c.world().SetUnixTime(kFirst);
  LogIn();
  OpenMenu();
  rt::GameObject* menuObject = c.world().Find(kMenu);
  ASSERT_NE(menuObject, nullptr);
  MainBoard* menu = menuObject->GetComponent<MainBoard>();
  ASSERT_NE(menu, nullptr);
  // Read back rather than assumed to be kFirst, because the clock may move on while the client
  // logs in and opens the menu.
  const int64_t first = menu->lastRequestTime;
  EXPECT_GE(first, kFirst);
  // Covers the menu with the lobby and uncovers it at the given time. The seconds count from the
  // first query and not from the previous call, so the steps do not add up.
  auto returnAt = [&](int64_t seconds) {
    c.world().SetUnixTime(static_cast<double>(first + seconds));
    OnlineSelectBoard::Show();
    c.Step(2);
    Idle();
    ZUI::ModMenu::Ins->Back(true);
    c.Step(2);
    return menu->lastRequestTime;
  };
  EXPECT_EQ(returnAt(600), first);
  // Exactly 1800 s is still too early; one second more sends the query and moves the noted time to
  // first + 1801.
  EXPECT_EQ(returnAt(1800), first);
  EXPECT_EQ(returnAt(1801), first + 1801);
}

// Coming back to the menu: a downloaded patch is looked for, and the flash sale is offered
// while it may be, asked again first; one row per answer of the sale's query.
TEST_F(MenuTest, ReturningLooksForAPatchAndOffersTheFlashSaleWhileItHolds) {
  struct Case {
    const char* name;
    const char* reply;  // null: the query fails
    bool offered;
  };
  // The sale is withdrawn by a successful reply without skins. A failed query says nothing about
  // the sale, so the offer stands and the dialog opens.
  const Case cases[] = {
      {"skins on sale", R"({"lastShowTime": 1, "lastBuyTime": 0, "currentProb": 5,
          "skins": [2001]})",
       true},
      {"nothing on sale", R"({"lastShowTime": 1, "lastBuyTime": 0, "currentProb": 5})", false},
      {"failed query", nullptr, true},
  };
  int patchChecks = 0;
  // A reference to the installed link, so assigning to it changes what the menu calls. The copy
  // below keeps the link for the end of the test.
  auto& inMainBoard = MenuLinks::Installed().inMainBoard;
  const auto installed = inMainBoard;
  inMainBoard = [&] {
    ++patchChecks;
    return false;  // a restart here would end the test's world
  };
  // The stack is reached through its framework type, while hasPatch belongs to the derived one.
  // The cast gives null if another type is installed, which is asserted before use.
  auto* root = dynamic_cast<ModMenu*>(ZUI::ModMenu::Ins);
  LogIn();
  const std::string sale = std::string(kGroup) + "FlashSalesDialog(Clone)";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    test::ScriptRule rule;
    if (k.reply)
      rule.result = JObject::Parse(k.reply);
    else
      rule.error = "down";
    server.SetRule("FlashSales.Query", rule);
    // The rows share one server whose list of requests keeps growing, so the row waits for one
    // query more than there were.
    const std::size_t queries = server.Requests("FlashSales.Query").size();
    OpenMenu();
    // Set once the menu is up, so that the offer is first met on the return from the lobby and not
    // on the opening.
    c.client().FlashSales->vo().canShow = true;
    ASSERT_NE(root, nullptr);
    root->hasPatch = 2;
    const int checks = patchChecks;
    OnlineSelectBoard::Show();
    c.Step(2);
    Idle();
    ZUI::ModMenu::Ins->Back(true);
    // The query has to be on its way before Idle is called: with no request out there is no cover,
    // and the check would come before the answer.
    ASSERT_TRUE(Sent("FlashSales.Query", queries + 1));
    Idle();
    c.Step(3);
    EXPECT_EQ(c.world().IsVisible(sale), k.offered);
    // Compared with the count just before the return, so checks made while the menu opened do not
    // satisfy it.
    EXPECT_GT(patchChecks, checks);
    ZUI::ModMenu::Ins->BackTo(StartGroup(), true);
    c.Step();
  }
  root->hasPatch = 0;
  // The replacement captures this test's locals and must not stay installed after it.
  inMainBoard = installed;
}

TEST_F(MenuTest, TheMessageMarkFollowsTheFriendCounts) {
  // Text that is no number must be sent as 0. The chat time has more digits than 32 bits hold, so
  // it also shows that the value is carried as 64 bits.
  rt::PlayerPrefs::SetString("LastFriendQuery", "abc");
  rt::PlayerPrefs::SetString("LastChatQuery", "1700000000123");
  test::ScriptRule counts;
  counts.result = JObject::Parse(R"({"friend": 0, "request": 0, "chat": 0})");
  server.SetRule("Friend.RedPoint", counts);
  LogIn();
  OpenMenu();
  ASSERT_TRUE(Sent("Friend.RedPoint"));
  const JObjectPtr params = LastParams("Friend.RedPoint");
  EXPECT_EQ(params["friend"]->AsLong(), 0);
  EXPECT_EQ(params["chat"]->AsLong(), 1700000000123);
  // Gives the answer time to arrive, so that the missing mark is the result of three zero counts
  // and not of a reply still under way.
  c.Step(5);
  EXPECT_FALSE(c.world().IsVisible(kMenu + "/Portrait/BtnFriend/NewMsg"));

  // One count above zero is enough to show the mark, and the counts missing from the reply do not
  // prevent it.
  counts.result = JObject::Parse(R"({"request": 1})");
  server.SetRule("Friend.RedPoint", counts);
  // An accepted friend request asks again.
  FriendModule::EventOnAccept.Trigger({});
  ASSERT_TRUE(Sent("Friend.RedPoint", 2));
  EXPECT_TRUE(
      c.StepUntil([&] { return c.world().IsVisible(kMenu + "/Portrait/BtnFriend/NewMsg"); }, 5));
}

TEST_F(MenuTest, AOnceASecondBadgeCheckRunsWhileTheMenuIsOpen) {
  LogIn();
  std::vector<RedPointEnum> raised;
  // Registered before the menu opens, so that the first check is not missed.
  EventManager::RedPoint_UpdateEvent.Register([&](const ClientEvent&, const EventArgs& args) {
    raised.push_back(std::any_cast<RedPointEnum>(args.at(0)));
  });
  OpenMenu();
  // A little more than one period of the check, so at least one tick falls within it.
  c.StepFor(1.3);
  ASSERT_FALSE(raised.empty());
  EXPECT_EQ(raised.front(), RedPointEnum::TimeGift);
  ZUI::ModMenu::Ins->Back(true);
  c.Step();
  // Emptied after the close, so that whatever is recorded next was raised without a menu.
  raised.clear();
  c.StepFor(1.3);
  EXPECT_TRUE(raised.empty());
}

TEST_F(MenuTest, TheLobbyCountsPlayersAndOffersTheLocalGames) {
  test::ScriptRule counts;
  // The keys are the modes' numbers: 1 is shown as Rank and 2 as Normal5.
  counts.result = JObject::Parse(R"({"1": 4, "2": 9, "3": 0})");
  server.SetRule("Desk.GetPlayerCount", counts);
  LogIn();
  OpenMenu();
  c.world().Click(kMenu + "/Portrait/BtnOnline");
  ASSERT_TRUE(Sent("Desk.GetPlayerCount"));
  EXPECT_TRUE(
      c.StepUntil([&] { return c.world().TextOf(kLobby + "/Online/Rank/Count") == "4 online"; }));
  EXPECT_EQ(c.world().TextOf(kLobby + "/Online/Normal5/Count"), "9 online");
  EXPECT_EQ(c.world().TextOf(kLobby + "/Online/Normal20/Count"), "0 online");
  EXPECT_EQ(c.world().TextOf(kLobby + "/Online/Rank/Cost"), "200 coins a game");
  Idle();

  // The edition that words ranked play and the fields apart.
  OnlineSelectBoard::Group->GetComponent<OnlineSelectBoard>()->isQELVGame = true;
  // The lobby is already open, so the changed wording is brought up by leaving the match tab and
  // coming back, which asks for the counts a second time.
  c.world().Click(kLobby + "/Tabs/Watch");
  ASSERT_TRUE(Sent("Desk.GetList"));
  Idle();
  c.world().Click(kLobby + "/Tabs/Match");
  ASSERT_TRUE(Sent("Desk.GetPlayerCount", 2));
  EXPECT_TRUE(c.StepUntil(
      [&] { return c.world().TextOf(kLobby + "/Online/Rank/Count") == "4 in ranked play"; }));
  EXPECT_EQ(c.world().TextOf(kLobby + "/Online/Normal5/Count"), "9 in the fields");
  EXPECT_EQ(c.world().TextOf(kLobby + "/Online/Normal20/Count"), "0 in the fields");
  Idle();

  // Ranked play costs more than the 150 coins held: a tip and nothing sent.
  c.world().Click(kLobby + "/Online/Rank");
  c.Step(3);
  // The game costs 200 and the balance is 150. The client checks this itself, before any request
  // to join.
  EXPECT_TRUE(server.Requests("Desk.Join").empty());
  EXPECT_THAT(c.world().Dump("TipCanvas"),
              HasSubstr(LocalizedUtil::t("UI_SHOPPROPITEM_ONBUYCLICK")));
  // The player module's own offer of the shop.
  EXPECT_THAT(DialogTexts(), ::testing::ElementsAre(LocalizedUtil::t("MOD_PLAYER_CHECK_COIN")));
  // Closes the offer of the shop, which lies over the lobby's tabs.
  ZUI::ModMenu::Ins->Back(true);
  c.Step();

  c.world().Click(kLobby + "/Tabs/Local");
  c.Step();
  EXPECT_FALSE(c.world().IsVisible(kLobby + "/Online"));
  c.world().Click(kLobby + "/Local/Ai1");
  c.Step(3);
  // The mode is read through this pointer, so the test stops here if no game was set up.
  ASSERT_TRUE(CurrentGame::Info);
  EXPECT_EQ(CurrentGame::Info->Mode, GameMode::LocalAi);
}

TEST_F(MenuTest, TheFieldDialogJoinsAdmitsOrOffersCoins) {
  test::ScriptRule refused;
  // Every join is refused, so no table opens and the test can go on in the lobby and its dialog.
  refused.error = "no desk";
  server.SetRule("Desk.Join", refused);
  std::vector<std::pair<int, int>> mall;
  PlayerHooks hooks;
  hooks.showMall = [&](int page, int child) { mall.emplace_back(page, child); };
  PlayerHooks::Install(std::move(hooks));
  LogIn();
  const std::string dialog = std::string(kGroup) + "ChooseFieldDialog(Clone)";
  const std::string shortOf = std::string(kGroup) + "CoinNotEnoughDialog(Clone)";
  // The steps let the click's request start and Idle waits for its end, so the checks after a call
  // see the settled screen.
  auto click = [&](const std::string& path) {
    c.world().Click(path);
    c.Step(2);
    Idle();
  };
  OnlineSelectBoard::Show();
  c.Step(2);
  Idle();
  click(kLobby + "/Online/Normal5");
  ASSERT_TRUE(c.world().IsVisible(dialog));
  EXPECT_EQ(c.world().TextOf(dialog + "/Field1/Cost"), "1000");
  EXPECT_EQ(c.world().TextOf(dialog + "/Field1/Range/Limit"), "10000~100000");
  EXPECT_EQ(c.world().TextOf(dialog + "/Field2/Range/Limit"), "50000 and up");

  // Above the primary field's maximum: a tip and nothing sent.
  Coins().SetAmount(25000);
  // 25000 is above what the first field admits, so the dialog stays open for another choice.
  click(dialog + "/Field0");
  EXPECT_TRUE(server.Requests("Desk.Join").empty());
  EXPECT_TRUE(c.world().IsVisible(dialog));

  // Short of the middle field's entry: the coin-short offers.
  Coins().SetAmount(150);
  // 150 is far below the 10000 where the middle field's range starts. The chosen index is noted
  // even though the entry is refused.
  click(dialog + "/Field1");
  ASSERT_TRUE(c.world().IsVisible(shortOf));
  EXPECT_EQ(CurrentField::Index, 1);
  click(shortOf + "/Shop");
  EXPECT_EQ(mall, (std::vector<std::pair<int, int>>{{2, 0}}));

  // The video closes the offer as it starts and pays the configured coins once watched.
  test::ScriptRule grant;
  grant.result = JObject::Parse(R"({"id": 10, "amount": 450, "change": 300})");
  server.SetRule("User.GetAdCoinReward", grant);
  c.client().Config->SupportIAA = false;
  click(dialog + "/Field1");
  EXPECT_FALSE(c.world().IsVisible(shortOf + "/Ad"));
  // The offer is closed so that the next one is opened with the video setting changed.
  ZUI::ModMenu::Ins->Back(true);
  c.Step();
  c.client().Config->SupportIAA = true;
  click(dialog + "/Field1");
  ASSERT_TRUE(c.world().IsVisible(shortOf + "/Ad"));
  EXPECT_EQ(c.world().TextOf(shortOf + "/Ad/Coin"),
            std::to_string(c.client().Config->NewAdRewardCoin));
  click(shortOf + "/Ad");
  EXPECT_TRUE(c.StepUntil([&] { return !c.world().IsVisible(shortOf); }))
      << c.world().Dump("TipCanvas");
  ASSERT_TRUE(Sent("User.GetAdCoinReward"));
  // The client asks for the configured amount; the 300 in the scripted reply plays no part in this
  // check.
  EXPECT_EQ(LastParams("User.GetAdCoinReward")["amount"]->AsInt(),
            c.client().Config->NewAdRewardCoin);
  Idle();
  // The grant's reply has raised the balance to 450, so the starting amount is put back.
  Coins().SetAmount(150);

  click(dialog + "/Field1");
  // The offer's other way out is to join the first field instead, which takes the noted index from
  // 1 back to 0.
  click(shortOf + "/Primary");
  ASSERT_TRUE(Sent("Desk.Join"));
  EXPECT_EQ(LastParams("Desk.Join")->ToString(), R"({"mode":2,"index":0})");
  EXPECT_EQ(CurrentField::Index, 0);

  // In range: the dialog closes and the field's desk is asked for.
  click(dialog + "/QuickStart");
  // The total is 2 because the join above counts too. With 150 coins the quick start picks field
  // 0.
  ASSERT_TRUE(Sent("Desk.Join", 2));
  EXPECT_EQ(LastParams("Desk.Join")->ToString(), R"({"mode":2,"index":0})");
  EXPECT_FALSE(c.world().IsVisible(dialog));

  // A tuning table with lists of unequal length offers their common fields only; one
  // without fields refuses with a log line and sends nothing.
  Idle();
  SystemModule& system = *c.client().System;
  // The other lists keep their lengths, so one entry here leaves one common field and the dialog
  // shows Field0 alone.
  system.ModeEnterCostMax = {20000};
  click(kLobby + "/Online/Normal5");
  ASSERT_TRUE(c.world().IsVisible(dialog + "/Field0"));
  EXPECT_FALSE(c.world().IsVisible(dialog + "/Field1"));
  // Emptied while the dialog is open: the buttons are still there, but the click finds no field.
  // The two clicks below give the two log lines.
  system.ModeEnterCost.clear();
  click(dialog + "/QuickStart");
  click(dialog + "/Field0");
  EXPECT_EQ(c.CountLogs("the tuning table has no coin fields"), 2);
  // Still the two joins from before, so neither click reached the server.
  EXPECT_EQ(server.Requests("Desk.Join").size(), 2u);
  EXPECT_TRUE(c.world().IsVisible(dialog));
}

TEST_F(MenuTest, TheWatchTabListsLiveDesksAndEntersOne) {
  test::ScriptRule desks;
  // The first desk lists black before red, so the cell must place the names by side, 0 as red and
  // 1 as black, and not by position. The second has no players and must still get a cell.
  desks.result = JToken::Parse(R"([
      {"id": 41, "mode": 2, "watcher": 3, "steps": 12, "playTime": 90,
       "players": [{"name": "Wu", "side": 1}, {"name": "Zhao", "side": 0}]},
      {"id": 42, "mode": 1, "watcher": 0, "steps": 0, "playTime": 5, "players": []}])");
  server.SetRule("Desk.GetList", desks);
  test::ScriptRule desk;
  desk.result = JObject::Parse(R"({"id": 41, "state": 2, "mode": 2, "watcher": 4})");
  server.SetRule("Desk.EnterWatch", desk);
  int praiseAsked = 0;
  GameOverServices::PraiseShow = [&] { ++praiseAsked; };
  LogIn();
  OnlineSelectBoard::Show();
  c.Step(2);
  ASSERT_TRUE(Sent("Desk.GetPlayerCount"));
  EXPECT_EQ(praiseAsked, 1);
  Idle();
  c.world().Click(kLobby + "/Tabs/Watch");
  ASSERT_TRUE(Sent("Desk.GetList"));
  EXPECT_EQ(LastParams("Desk.GetList")->ToString(), "{}");
  OnlineSelectBoard* lobby = OnlineSelectBoard::Group->GetComponent<OnlineSelectBoard>();
  // Two desks make three children, because the template cell stays in the list as child 0. The
  // first desk is therefore child 1.
  ASSERT_TRUE(
      c.StepUntil([&] { return lobby->watchListItemParent->transform().childCount() == 3; }));
  rt::GameObject* first = lobby->watchListItemParent->transform().GetChild(1)->gameObject();
  // Cells made from one template are found by position; the path is derived from the object to
  // read its texts.
  const std::string cell = PathOf(first);
  EXPECT_EQ(c.world().TextOf(cell + "/Red"), "Zhao");
  EXPECT_EQ(c.world().TextOf(cell + "/Black"), "Wu");
  EXPECT_EQ(c.world().TextOf(cell + "/Info"), "12 moves · 3 watching");
  Idle();

  c.world().ClickRaw(first);
  ASSERT_TRUE(Sent("Desk.EnterWatch"));
  EXPECT_EQ(LastParams("Desk.EnterWatch")->ToString(), R"({"deskid":41})");
  const std::string watch = std::string(kGroup) + "WatchBoard(Clone)";
  ASSERT_TRUE(c.StepUntil([&] { return c.world().IsVisible(watch); }));
  // Leaving the board has to tell the server, and it uncovers the lobby with the watch tab still
  // chosen.
  ZUI::ModMenu::Ins->Back(true);
  ASSERT_TRUE(Sent("Desk.LeaveWatch"));
  // Back on the watch tab, the list is loaded again.
  ASSERT_TRUE(Sent("Desk.GetList", 2));
  Idle();

  // The filter asks for one mode only and folds away.
  const std::string filter = kLobby + "/Watch/SearchNode";
  EXPECT_FALSE(c.world().IsVisible(filter));
  c.world().Click(kLobby + "/Watch/Filter");
  c.Step();
  ASSERT_TRUE(c.world().IsVisible(filter));
  c.world().Click(filter + "/Normal10");
  // Requests of the list so far: opening the tab, the return from watching, and now the filter.
  ASSERT_TRUE(Sent("Desk.GetList", 3));
  EXPECT_EQ(LastParams("Desk.GetList")->ToString(), R"({"mode":3})");
  EXPECT_FALSE(c.world().IsVisible(filter));
  Idle();
  c.world().Click(kLobby + "/Watch/Filter");
  c.Step();
  c.world().Click(filter + "/All");
  ASSERT_TRUE(Sent("Desk.GetList", 4));
  // No filter is sent as no mode key at all, rather than as a special number.
  EXPECT_EQ(LastParams("Desk.GetList")->ToString(), "{}");
  Idle();

  // An empty list and a failed one each say so.
  desks.result = JToken::Parse("[]");
  server.SetRule("Desk.GetList", desks);
  lobby->OnRefreshClick();
  ASSERT_TRUE(
      c.StepUntil([&] { return lobby->loading->text() == "No game is being played right now."; }));
  // The template alone is left, so the cells of the earlier list have been removed.
  EXPECT_EQ(lobby->watchListItemParent->transform().childCount(), 1);
  // The rule keeps its empty result, yet with an error set the request fails, so the text has to
  // differ from the one for an empty list.
  desks.error = "down";
  server.SetRule("Desk.GetList", desks);
  lobby->OnRefreshClick();
  EXPECT_TRUE(c.StepUntil(
      [&] { return lobby->loading->text() == "The list did not load. Refresh to try again."; }));
  // A static that holds a reference to this test's counter, so it is cleared before the counter
  // goes.
  GameOverServices::PraiseShow = nullptr;
}

// The coin fields of a tuning table, one row per case.
TEST(CoinFieldsTest, AdmitsPicksAndWritesRanges) {
  // The third list holds the fields' minimum balances and the fourth their maximums. A maximum of
  // 0 or -1 sets no upper limit.
  const CoinFields packaged{
      {100, 1000, 5000}, {100, 1000, 5000}, {0, 10000, 50000}, {20000, 100000, -1}};
  const CoinFields open{{10}, {10}, {500}, {0}};
  struct Case {
    const CoinFields* fields;
    int field, coins;
    bool admitted;
  };
  // Both limits are inclusive: 500 is admitted from a minimum of 500 and 499 is not; 20000 is
  // within a maximum of 20000 and 20001 is not. 500 also passes a maximum of 0, which would be
  // impossible if that were a real limit.
  const Case cases[] = {
      {&open, 0, 500, true},        {&open, 0, 499, false},        {&packaged, 0, 20000, true},
      {&packaged, 0, 20001, false}, {&packaged, 2, 9000000, true}, {&packaged, 1, 9999, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.fields->Admits(c.field, c.coins), c.admitted) << c.field << " " << c.coins;

  // Neither field admits 5 coins, and the pick falls back to 0. The result is thus no proof of
  // admission; check it with Admits.
  EXPECT_EQ(CoinFields({{1, 1}, {1, 1}, {10, 20}, {0, 0}}).QuickPick(5), 0);
  // 50000 suits both field 1 (10000 to 100000) and field 2 (from 50000), and the higher one is
  // picked. One coin less leaves field 1.
  EXPECT_EQ(packaged.QuickPick(50000), 2);
  EXPECT_EQ(packaged.QuickPick(49999), 1);
  EXPECT_EQ(packaged.LimitText(1), "10000~100000");
  // rfind from position 0 can match only at the start, so this asks whether the text begins with
  // the minimum.
  EXPECT_NE(packaged.LimitText(2).rfind("50000", 0), std::string::npos);
  EXPECT_NE(packaged.LimitText(2), "50000~-1");
  // A maximum of 0 is written as it stands although it sets no limit; -1 is the value that gets
  // words instead.
  EXPECT_EQ(open.LimitText(0), "500~0");

  // Lists of unequal length are read on their common part; none gives no field.
  EXPECT_EQ(CoinFields({{1, 2, 3}, {1, 2}, {0, 0, 0}, {0, 0, 0}}).Count(), 2);
  EXPECT_EQ(CoinFields({{}, {1}, {0}, {0}}).Count(), 0);
  // With no fields at all the pick is still 0, which names no entry, so a caller has to look at
  // Count first.
  EXPECT_EQ(CoinFields({{}, {}, {}, {}}).QuickPick(100), 0);
}

// The mode-bound nodes of the table: one row per case.
TEST(ShowByModeTest, ShowsOrHidesItsTargetsByTheGamesMode) {
  // With Show false the targets are hidden in the rule's modes and shown in others; with Show true
  // it is the reverse. The rows use the component's default modes, which include LocalAi but not
  // LocalPvp, OnlinePvp or ViewRecord.
  struct Case {
    bool show;
    GameMode mode;
    bool targets;  // false: the component's own node
    bool expectShown;
  };
  const Case cases[] = {
      {false, GameMode::LocalAi, true, false},   {false, GameMode::LocalPvp, true, true},
      {false, GameMode::OnlinePvp, false, true}, {false, GameMode::LocalAi, false, false},
      {true, GameMode::LocalAi, true, true},     {true, GameMode::ViewRecord, true, false},
  };
  rt::test::World w;
  for (const Case& c : cases) {
    // The game has to be set before the holder is activated, because the rule is applied then.
    CurrentGame::Info = std::make_shared<GameInfo>();
    CurrentGame::Info->Mode = c.mode;
    rt::GameObject* holder = rt::GameObject::Create("Holder");
    rt::GameObject* target = rt::GameObject::Create("Target");
    // The component is added to an inactive object so that it does not run yet. Show and Targets
    // are filled in first, and the activation below applies them.
    holder->SetActive(false);
    auto* rule = holder->AddComponent<ShowByMode>();
    rule->Show = c.show;
    if (c.targets) rule->Targets = {target};
    holder->SetActive(true);
    rt::GameObject* watched = c.targets ? target : holder;
    EXPECT_EQ(watched->activeSelf(), c.expectShown)
        << "show " << c.show << " mode " << static_cast<int>(c.mode);
    // The rows share one world, so the objects are removed before the next row makes new ones of
    // the same names.
    rt::Destroy(holder);
    rt::Destroy(target);
  }
  // The game is a static and would be seen by later tests.
  CurrentGame::Info = nullptr;
}

TEST(ShowByModeTest, WithoutAGameItChangesNothingAndReplaysActAsViewRecord) {
  rt::test::World w;
  CurrentGame::Info = nullptr;
  rt::GameObject* target = rt::GameObject::Create("Target");
  rt::GameObject* holder = rt::GameObject::Create("Holder");
  holder->SetActive(false);
  auto* rule = holder->AddComponent<ShowByMode>();
  // The target starts active, so it would show a rule that hid it without knowing the mode.
  rule->Targets = {target};
  holder->SetActive(true);
  EXPECT_TRUE(target->activeSelf());
  EXPECT_TRUE(w.HasLog("ShowByMode: Can not get current game mode!"));
  rule->Show = false;
  rule->Modes = {GameMode::ViewRecord};
  // There is still no current game, so the message alone makes the rule act as in ViewRecord: that
  // mode is in its list and Show is false, so the target is hidden.
  holder->BroadcastMessage("ShowViewRecord");
  EXPECT_FALSE(target->activeSelf());
}

}  // namespace
}  // namespace xq::testing
