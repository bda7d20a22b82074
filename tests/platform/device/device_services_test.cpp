// Local notifications, the channel bonus, the quit key and the outside-account button, on the
// client with its real modules over the desktop host (whose journal shows what was asked).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/connection/network_module.h"
#include "framework/localization/localized_util.h"
#include "framework/storage/player_prefs_aes.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/widgets/ui_grey.h"
#include "platform/brenik/brenik_module.h"
#include "platform/device/quit_game_in_andorid.h"
#include "platform/device/sns_button.h"
#include "platform/notification/notification_module.h"
#include "runtime/assets/template.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/main_thread.h"
#include "runtime/core/world.h"
#include "runtime/ui/button.h"
#include "runtime/ui/image.h"
#include "runtime/ui/text.h"
#include "server/game_server.h"
#include "tests/core/connection/connection_client.h"
#include "tests/support/files/temp_folder.h"

namespace xq::testing {
namespace {

// Picks the host's journal entries with one call name, oldest first. The journal covers the
// client's whole run, so the counts in the tests are running totals and not what happened since
// the last check.
std::vector<JObjectPtr> Calls(ConnectionClient& c, const std::string& name) {
  std::vector<JObjectPtr> calls;
  for (const JObjectPtr& entry : c.host().Journal()) {
    if (entry["call"]->OptString() == name) calls.push_back(entry);
  }
  return calls;
}

// Gives nothing both when no tip was ever made and when the tip exists but is hidden. The null
// check must come first, since the second test reads through the pointer.
std::optional<std::string> ShownTip() {
  if (!CommonTip::Ins || !CommonTip::Ins->gameObject()->activeSelf()) return std::nullopt;
  return CommonTip::Ins->Content->text();
}

// The world's clock is 1'700'000'000 (2023-11-14 22:13:20 UTC) at UTC+8 when it starts.
constexpr int64_t kStart = 1'700'000'000;

class Notifications : public ::testing::Test {
 protected:
  // The client is a member declared further down, yet it is already built here: members are
  // constructed before the constructor's body runs.
  Notifications() { c.Start(""); }
  NotificationModule& Module() { return *c.client().Notification; }
  ConnectionClient c{ConnectionClient::Options{}};
};

TEST_F(Notifications, TimesResolveOnTodaysLocalDateOrFromNow) {
  c.world().SetUnixTime(kStart);
  const int64_t now = rt::Clock::UnixSeconds();
  // Local time is 06:13:20 on 2023-11-15; 20:00 local is 12:00 UTC.
  const int64_t localEight = 1'700'049'600;  // 2023-11-15 12:00:00 UTC
  NotificationTime evening;
  evening.Hour = 20;
  // Resolving a time also writes the defaults back into the object: only Hour was set here, and
  // afterwards the value equals {20, 0, 0, 0}.
  EXPECT_EQ(evening.ToTimeMillis(), localEight * 1000);
  EXPECT_EQ(evening, (NotificationTime{20, 0, 0, 0}));

  NotificationTime unset;
  // An unset hour becomes 6. It is already 06:13:20, so 06:00 lies 800 s in the past
  // (1'700'000'000 - 800), and the time stays on today instead of moving to tomorrow.
  EXPECT_EQ(unset.ToTimeMillis() / 1000, 1'699'999'200);  // today 06:00:00 local
  EXPECT_EQ(unset.Hour, 6);

  // A delay in the fourth field wins over the clock time: 5:30:10 is ignored and the result is now
  // plus 3600 s.
  NotificationTime later{5, 30, 10, 3600};
  EXPECT_EQ(later.ToTimeMillis(), (now + 3600) * 1000);
}

TEST_F(Notifications, PauseSchedulesTheDailyListAndStartAndResumeClearIt) {
  EXPECT_EQ(Calls(c, "cleanNotification").size(), 1u);  // at start-up
  // With no daily messages added, a pause schedules nothing, but the resume after it still clears
  // the host's notifications.
  c.world().Pause();
  c.Step();
  EXPECT_TRUE(Calls(c, "localNotification").empty());
  c.world().Resume();
  c.Step();
  EXPECT_EQ(Calls(c, "cleanNotification").size(), 2u);

  const NotificationInfo morning{"Tea", "The board is set", {8, -1, -1, 0}};
  const NotificationInfo noon{"Puzzle", "Today's puzzle", {12, 0, 0, 0}};
  Module().AddRepeat(morning);
  Module().AddRepeat(noon);
  // The same message added again is not kept twice, so the pause below schedules two entries and
  // not three.
  Module().AddRepeat(morning);
  c.world().Pause();
  c.Step();
  const auto scheduled = Calls(c, "localNotification");
  ASSERT_EQ(scheduled.size(), 2u);
  EXPECT_EQ(scheduled[0]["args"][0]->AsString(), "Tea");
  EXPECT_EQ(scheduled[1]["args"][0]->AsString(), "Puzzle");
  // The fourth argument tells the host whether to repeat the message: true for the daily list,
  // false for the single Send further down.
  EXPECT_TRUE(scheduled[0]["args"][3]->AsBool());
  EXPECT_TRUE(scheduled[1]["args"][3]->AsBool());
  // The stored entry was given -1 for minute and second; by now they are resolved to 0.
  EXPECT_EQ(Module().RepeatDayMessage[0].Time, (NotificationTime{8, 0, 0, 0}));
  c.world().Resume();
  c.Step();
  EXPECT_EQ(Calls(c, "cleanNotification").size(), 3u);

  // Send reaches the host at once, without waiting for a pause.
  Module().Send({"Once", "Now", {-1, -1, -1, 60}});
  EXPECT_FALSE(Calls(c, "localNotification").back()["args"][3]->AsBool());
}

TEST(NotificationsBeforeStartUp, PauseAndResumeSendNothing) {
  // The host script leaves "init" unanswered, so start-up never completes. Pausing and resuming in
  // that state must neither schedule nor clear anything.
  ConnectionClient c{ConnectionClient::Options{
      .data = "", .hostScript = R"({"answers": {"init": {"never": true}}})"}};
  Client* client = Client::Create();
  client->Init([] {});
  c.Step(3);
  c.world().Pause();
  c.Step();
  c.world().Resume();
  c.Step();
  EXPECT_TRUE(Calls(c, "localNotification").empty());
  EXPECT_TRUE(Calls(c, "cleanNotification").empty());
}

// Runs the bonus against a real game server whose reward handler is wrapped to note the amount
// asked for before the normal handling goes on.
class ChannelBonus : public ::testing::Test {
 protected:
  ChannelBonus() {
    server::ServerOptions options;
    options.dataFolder = serverData.path();
    // Port 0 lets the system pick a free port; the real one is read from WsPort() once the server
    // runs.
    options.wsPort = 0;
    options.httpPort = 0;
    options.settings.adRewardCap = 100;  // every bonus asks for more: the server refuses it
    server = std::make_unique<server::GameServer>(options);
    server::HandlerTable& user = server->Services().Service("User");
    // Copied out before Add puts the wrapper under the same name. The wrapper keeps its own copy,
    // so calling inner reaches the first handler and not the wrapper itself.
    server::Handler inner = user.Find("GetAdCoinReward")->handler;
    user.Add("GetAdCoinReward", [this, inner](const server::Call& call) {
      asked.push_back(call.params.Raw()["amount"]->AsInt());
      inner(call);
    });
    server->Start();
  }

  // Every client made here uses the same data folder, so a second one finds what the first one
  // saved, as after a restart of the game.
  std::unique_ptr<ConnectionClient> StartClient() {
    auto c = std::make_unique<ConnectionClient>(
        ConnectionClient::Options{.data = clientData.path().string(), .hostScript = ""});
    c->Start("ws://127.0.0.1:" + std::to_string(server->WsPort()));
    return c;
  }

  // Declared before the server, so the folders are removed only after it has been destroyed.
  test::TempFolder serverData{"xq-server"}, clientData{"xq-client"};
  std::unique_ptr<server::GameServer> server;
  std::vector<int> asked;  // written on the server's thread, read once it answered
};

TEST_F(ChannelBonus, OncePerUtc8DayAndTheTimeIsKeptEvenWhenTheServerRefuses) {
  auto c = StartClient();
  BrenikModule& bonus = *c->client().Brenik;
  ClientConfig& config = *c->client().Config;
  const struct {
    const char* typeName;
    bool support;
    bool brenik;
  } builds[] = {{"brenik", true, true}, {"brenik", false, false}, {"desktop", true, false}};
  // Both the type name and the support flag have to agree; either one alone does not make the
  // build count.
  for (const auto& b : builds) {
    const JObjectPtr layer = JObject::New();
    layer->Add("TypeName", b.typeName);
    layer->Add("SupportBrenik", b.support);
    config.UpdateNativeConfig(layer);
    EXPECT_EQ(BrenikModule::IsBrenik(), b.brenik) << b.typeName << " " << b.support;
  }

  // 2026-12-28 00:10 at UTC+8 is 2026-12-27 16:10 UTC.
  const int64_t tenPastMidnight = 1798416000 - 8 * 3600 + 10 * 60;
  bonus.todayClickTime = tenPastMidnight;
  // The limit is the calendar day at UTC+8, not a span of 24 hours. The click was at 00:10, so 23
  // h 49 min later it is 23:59 and still refused, and one minute more is midnight and allowed,
  // although 24 hours have not passed.
  c->world().SetUnixTime(tenPastMidnight + 23 * 3600 + 49 * 60);  // 23:59 the same day
  EXPECT_FALSE(bonus.CanGet());
  c->world().SetUnixTime(tenPastMidnight + 23 * 3600 + 50 * 60);  // 00:00 the next day
  EXPECT_TRUE(bonus.CanGet());

  ASSERT_TRUE(c->StepUntil([&] { return c->network().IsLogin; }));
  std::optional<bool> done;
  bonus.GetReward([&](bool ok) { done = ok; });
  // No step has run since the request, so the callback is called inside GetReward, before the
  // server can have answered. It reports that the bonus was taken, not that coins arrived.
  EXPECT_EQ(done, true);
  const int64_t taken = rt::Clock::UnixSeconds();
  EXPECT_EQ(bonus.todayClickTime, taken);
  // The time is in the saved preferences as well as in the field before the refusal comes in, so a
  // refused claim still uses up the day.
  EXPECT_EQ(PlayerPrefsAES::GetLong(BrenikModule::kTodayGetTimeKey, 0), taken);
  EXPECT_FALSE(bonus.CanGet());
  // The tip appears once the server's answer is back, which is also what makes reading the amounts
  // on this thread sound.
  ASSERT_TRUE(c->StepUntil([&] { return ShownTip().has_value(); }));  // the refusal
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_GE(asked[0], BrenikModule::kMinAmount);
  EXPECT_LE(asked[0], BrenikModule::kMaxAmount);

  // The first client must be gone before the second opens the same folder; the time it then shows
  // can only come from storage.
  c.reset();
  const auto again = StartClient();
  EXPECT_EQ(again->client().Brenik->todayClickTime, taken);
}

// A plain screen that carries the quit component; the covering screen below has only an image.
constexpr const char* kFixture = R"({ "rt": 1, "root": {
  "name": "QuitFixture", "rect": { "stretch": true },
  "components": [ { "type": "Image", "color": "#D8B283FF" }, { "type": "QuitGameInAndorid" } ] } })";
constexpr const char* kCover = R"({ "rt": 1, "root": {
  "name": "CoverFixture", "rect": { "stretch": true },
  "components": [ { "type": "Image", "color": "#4A2E1AFF" } ] } })";

class QuitKey : public ::testing::Test {
 protected:
  void Start(bool supportQuit) {
    // Replaces the host's answer to "init" to say it has no quit of its own. An empty script keeps
    // the host's default answer, with which quitting goes to the host.
    const std::string script = supportQuit ? "" : R"({"answers": {"init": {"value": {"Config":
        {"CanAutoLogin": true, "SupportQuit": false}, "LoginData": null}}}})";
    c = std::make_unique<ConnectionClient>(
        ConnectionClient::Options{.data = "", .hostScript = script});
    c->Start("");
    // The qualified call picks UIStack's own Cover, whatever ModMenu declares under that name.
    menu().UIStack::Cover({Fixture(kFixture)}, false, {});
    c->Step();
  }
  std::shared_ptr<rt::Template> Fixture(const char* json) {
    std::string error;
    auto tpl = rt::Template::Parse("Fixture", json, &rt::World::Get().resources(), &error);
    // Throws so that a malformed fixture fails the test with the parser's message instead of
    // passing a null template on.
    if (!tpl) throw std::runtime_error(error);
    return tpl;
  }
  ZUI::ModMenu& menu() { return *ZUI::ModMenu::Ins; }
  // Counts the open confirmation dialogs in the text dump of the world. The searched name is 19
  // characters long, so the 11 characters after it show whether the object is marked inactive;
  // hidden ones are not counted.
  int Dialogs() {
    const std::string dump = c->world().Dump();
    int n = 0;
    for (size_t at = dump.find("CommonDialog(Clone)"); at != std::string::npos;
         at = dump.find("CommonDialog(Clone)", at + 1)) {
      if (dump.compare(at + 19, 11, " (inactive)") != 0) ++n;
    }
    return n;
  }
  void Escape() {
    c->world().Key(rt::Key::Escape);
    c->Step(2);
  }
  std::unique_ptr<ConnectionClient> c;
};

TEST_F(QuitKey, WithTheHostsQuitTheKeyQuitsAtOnce) {
  Start(true);
  Escape();
  EXPECT_EQ(Calls(*c, "quit").size(), 1u);
  EXPECT_EQ(Dialogs(), 0);
}

TEST_F(QuitKey, OtherwiseOneConfirmationAsksAndConfirmingQuits) {
  Start(false);
  Escape();
  EXPECT_EQ(Dialogs(), 1);
  EXPECT_EQ(
      c->world().TextOf("Canvas/GameArea/SafeArea/ModMenu/Group/CommonDialog(Clone)/ContentText"),
      LocalizedUtil::t("Quit_Game"));
  // A second press while the dialog is open must not stack another one, nor count as a
  // confirmation.
  Escape();
  EXPECT_EQ(Dialogs(), 1);
  EXPECT_FALSE(c->world().QuitRequested());
  c->world().Click(
      "Canvas/GameArea/SafeArea/ModMenu/Group/CommonDialog(Clone)/Buttons/ConfirmSlot/BtnConfirm");
  c->Step(2);
  // Without the host's quit, confirming ends the world itself and the host is never asked.
  EXPECT_TRUE(c->world().QuitRequested());
  EXPECT_TRUE(Calls(*c, "quit").empty());
}

TEST_F(QuitKey, ACoveringScreenAndTheReleaseThatClosesItDoNotQuit) {
  Start(true);
  menu().UIStack::Cover({Fixture(kCover)}, false, {});
  c->Step();
  Escape();
  EXPECT_TRUE(Calls(*c, "quit").empty());
  // The release that closes the cover comes in the same frame as the close.
  rt::NextFrame([this] { menu().Back(true); });
  // The queued Back runs during these steps and uncovers the quit screen while the key is still
  // being handled. That press belongs to the cover; only the next one may quit.
  Escape();
  EXPECT_TRUE(Calls(*c, "quit").empty());
  Escape();
  EXPECT_EQ(Calls(*c, "quit").size(), 1u);
}

class OutsideAccount : public ::testing::Test {
 protected:
  void Start(const std::string& answer) {
    const std::string script =
        answer.empty() ? "" : R"({"answers": {"connectSNS": )" + answer + "}}";
    c = std::make_unique<ConnectionClient>(
        ConnectionClient::Options{.data = data.path().string(), .hostScript = script});
    c->Start("");
  }
  // Builds a button with its image first and SNSButton last, then steps once, so that a link saved
  // earlier has already disabled it when it is returned.
  rt::Button* NewButton() {
    rt::GameObject* go = rt::GameObject::Create("SnsButton");
    go->AddComponent<rt::Image>();
    rt::Button* button = go->AddComponent<rt::Button>();
    go->AddComponent<SNSButton>();
    c->Step();
    return button;
  }
  static bool Grey(rt::Button* button) {
    return UiGrey::IsGrey(*button->gameObject()->GetComponent<rt::Image>());
  }
  test::TempFolder data{"xq-client"};
  std::unique_ptr<ConnectionClient> c;
};

TEST_F(OutsideAccount, ALinkedAccountDisablesTheButtonForGood) {
  Start(R"({"value": {"Status": true}})");
  rt::Button* button = NewButton();
  EXPECT_TRUE(button->interactable());
  EXPECT_FALSE(Grey(button));
  c->world().ClickRaw(button->gameObject());
  c->Step(3);
  const auto calls = Calls(*c, "connectSNS");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["args"][0]->AsString(), "Facebook");
  EXPECT_TRUE(calls[0]["args"][1]->IsNumber());
  EXPECT_FALSE(button->interactable());
  EXPECT_TRUE(Grey(button));
  // The link is saved in the preferences, and the next button starts out disabled from that alone,
  // without another click.
  EXPECT_TRUE(PlayerPrefsAES::GetBool(SNSButton::SnsState, false));
  rt::Button* later = NewButton();
  EXPECT_FALSE(later->interactable());
  EXPECT_TRUE(Grey(later));
}

TEST_F(OutsideAccount, AnAnswerWithoutATrueStatusFails) {
  // Three ways to fail: a value without Status, a reply that is text and not a value, and, for the
  // empty entry, the desktop host's own default answer. The button stays usable so the player can
  // try again.
  for (const char* answer : {R"({"value": {}})", R"({"text": "linked!"})", ""}) {
    Start(answer);
    rt::Button* button = NewButton();
    c->world().ClickRaw(button->gameObject());
    c->Step(3);
    EXPECT_EQ(ShownTip(), LocalizedUtil::t("Connect Failed")) << answer;
    EXPECT_TRUE(button->interactable()) << answer;
    EXPECT_FALSE(PlayerPrefsAES::GetBool(SNSButton::SnsState, false)) << answer;
    // Start builds the new client before its assignment drops the old one, so without this reset
    // two clients would exist at once.
    c.reset();
  }
}

}  // namespace
}  // namespace xq::testing
