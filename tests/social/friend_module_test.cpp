// The "Friend" pushes on a client over the packaged menu scene, and the full profile's rates.
#include "social/friends/friend_module.h"

#include <gtest/gtest.h>

#include <string>

#include "core/client/client.h"
#include "core/rpc/rpc_req.h"
#include "core/rpc/rpc_router.h"
#include "framework/json/jobject.h"
#include "framework/localization/localized_dict.h"
#include "framework/ui/dialogs/common_dialog.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/stack/mod_menu.h"
#include "social/friends/battle_dialog.h"
#include "social/friends/friend_chat_board.h"
#include "social/friends/full_player_info.h"
#include "table/game/open_table.h"
#include "tests/framework/ui/hook_journal.h"
#include "tests/framework/ui/menu_scene.h"

namespace xq::testing {
namespace {

using ZUI::testing::Must;

// The payload must be the text of a JSON object, because it is parsed and then read with AsObject;
// a push without parameters is passed as "{}".
RPCReqPtr Push(const std::string& action, const std::string& payload) {
  return std::make_shared<RPCReq>(0, action, JToken::Parse(payload)->AsObject());
}

// The client here has the Friend module alone, and the router belongs to the fixture. Each test
// first calls RegisterPushes(router), then passes pushes to Route, which runs the handler directly
// with no server involved. Results are read from tips, static events and the groups of the menu
// stack.
class FriendPushes : public MenuScene {
 protected:
  FriendPushes() {
    LocalizedDict::Ins().AddTable("friend", R"({"MOD_FRIEND_ON_ACCEPT": "accepted by {0}",
        "MOD_FRIEND_ON_REFUSE": "refused by {0}", "MOD_FRIEND_ON_RECV_CHAT": "new message",
        "MOD_FRIEND_ON_INVITE_BATTLE_REFUSE": "invitation refused"})");
    Client::InstallModuleAssembly([](Client& c) { c.AddModule(c.Friend); });
    Client::Create()->Init(nullptr);
    w.Step();
    // The main stack never closes its last group: a page stands under everything here.
    menu().Cover({"UI/AlphaBGBlock"}, false);
  }
  // Shown is static and one test points it at an OpenTable on its own stack, so it is cleared
  // before another test could read it.
  ~FriendPushes() override { OpenTable::Shown = nullptr; }

  static ZUI::ModMenu& menu() { return Must(ZUI::ModMenu::Ins); }
  static FriendModule& friends() { return *Client::Ins()->Friend; }
  // A missing handler fails the test but returns from Route alone; the test body carries on. The
  // step after the handler lets the tip or dialog it asked for appear before the caller looks.
  void Route(const RPCReqPtr& push) {
    const OnRPCReq handler = router.Get(push->Action);
    ASSERT_TRUE(handler) << push->Action;
    handler(push);
    w.Step();
  }
  // Gives an empty string while no tip exists, so a test can also ask before the first one is
  // shown.
  std::string TipText() const {
    return CommonTip::Ins ? w.TextOf("TipCanvas/ModTip/CommonTip(Clone)/Content") : "";
  }
  // Counts the groups of the last page only. Tests compare it with a count taken earlier, which
  // keeps them independent of what the scene opens itself.
  size_t OpenGroups() const { return menu().Pages().back()->Groups().size(); }

  RPCRouter router;
};

TEST_F(FriendPushes, RegisteringOnEveryConnectRoutesEachPushOnce) {
  // Registering again must replace the handler and not add a second one: three rounds and one push
  // still have to give accepted == 1.
  for (int connect = 0; connect < 3; ++connect) friends().RegisterPushes(router);
  int accepted = 0;
  const ListenerHandle handle =
      FriendModule::EventOnAccept.Register([&](const ClientEvent&, const EventArgs& args) {
        ++accepted;
        EXPECT_EQ(args.size(), 1u);
        // Listeners hear the push before the tip is drawn.
        EXPECT_EQ(TipText().find("accepted"), std::string::npos);
      });
  Route(Push("Friend.OnAccept", R"({"name": "Lan"})"));
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(TipText(), "accepted by Lan");
  FriendModule::EventOnAccept.Remove(handle);
}

TEST_F(FriendPushes, TheRefusalRoutesOnlyUnderItsLowerCaseName) {
  friends().RegisterPushes(router);
  // Lookup is case sensitive, so the spelling used by the other pushes finds no handler for a
  // refusal.
  EXPECT_FALSE(router.Get("Friend.OnRefuse"));
  Route(Push("Friend.onRefuse", R"({"name": "Mei"})"));
  EXPECT_EQ(TipText(), "refused by Mei");
}

TEST_F(FriendPushes, AChatTipsOnlyWhileTheChatBoardIsClosed) {
  friends().RegisterPushes(router);
  int heard = 0;
  const ListenerHandle handle = FriendModule::EventOnRecvChat.Register(
      [&](const ClientEvent&, const EventArgs&) { ++heard; });
  FriendChatBoard::Show({}, true);
  w.Step();
  Route(Push("Friend.OnRecvChat", "{}"));
  EXPECT_EQ(TipText(), "");
  // Closes the chat board, so the same push now meets the other branch and draws a tip.
  menu().Back(true);
  w.Step();
  Route(Push("Friend.OnRecvChat", "{}"));
  EXPECT_EQ(TipText(), "new message");
  // Both pushes reached the listeners; the open board holds back the tip, not the event.
  EXPECT_EQ(heard, 2);
  FriendModule::EventOnRecvChat.Remove(handle);
}

TEST_F(FriendPushes, AnInvitationOpensTheBattleDialog) {
  friends().RegisterPushes(router);
  Route(Push("Friend.OnInviteBattle", R"({"friend": true, "user": {"id": 3}, "desk": 12})"));
  EXPECT_NE(BattleDialog::Group, nullptr);
}

TEST_F(FriendPushes, ARefusedInvitationLeavesOnlyTheWaitingTable) {
  friends().RegisterPushes(router);
  const size_t base = OpenGroups();
  OpenTable table;
  table.Info = std::make_shared<GameInfo>();
  // The id 7 is what the later push with "desk": 7 is matched against.
  table.Desk = std::make_shared<DeskInfo>(
      JToken::Parse(R"({"id": 7, "state": 1, "mode": 5, "watcher": 0})")->AsObject());
  table.Group = menu().Overlay({"UI/AlphaBGBlock"});
  OpenTable::Shown = &table;
  menu().Overlay({"UI/AlphaBG", "UI/FirstPayDialog"});  // a dialog over the table
  friends().InviteBattleRooms = {{7, true}, {8, true}};

  // Another desk: only its room goes. A push without "desk": nothing changes at all.
  Route(Push("Friend.OnInviteBattleRefuse", R"({"desk": 8})"));
  EXPECT_EQ(OpenGroups(), base + 3);  // the table, the dialog, the alert
  EXPECT_FALSE(friends().InviteBattleRooms.contains(8));
  EXPECT_TRUE(friends().InviteBattleRooms.contains(7));
  EXPECT_NE(menu().TopGroup()->GetComponent<CommonDialog>(), nullptr);
  menu().Back(true);

  // Called without Route because the handler throws. The key has to be read before a room is
  // erased or a group closed, or the two checks below would fail.
  EXPECT_ANY_THROW(
      router.Get("Friend.OnInviteBattleRefuse")(Push("Friend.OnInviteBattleRefuse", "{}")));
  EXPECT_EQ(OpenGroups(), base + 2);
  EXPECT_TRUE(friends().InviteBattleRooms.contains(7));

  // The open table's desk: back to the table's group, once more, then the alert.
  Route(Push("Friend.OnInviteBattleRefuse", R"({"desk": 7})"));
  EXPECT_TRUE(friends().InviteBattleRooms.empty());
  // From base + 2 the dialog and the table's group both go and the alert comes, which leaves base
  // + 1.
  EXPECT_EQ(OpenGroups(), base + 1);
  EXPECT_NE(menu().TopGroup()->GetComponent<CommonDialog>(), nullptr);
}

// Finished games are win + lose + draw; escapes are left out of the total but measured against it.
// So 3, 1, 0 with 2 escapes gives 4 games, 75 and 50, and 3 escapes over 1 game gives 300. No
// games gives 0 instead of a division by zero, and values of the wrong JSON type count as 0.
TEST(FullPlayerInfo, RatesAreWholePercentagesOfFinishedGames) {
  struct Case {
    const char* json;
    int total;
    float winRate;
    int escapeRate;
  } cases[] = {
      {R"({"win": 3, "lose": 1, "draw": 0, "escape": 2})", 4, 75, 50},
      {R"({"win": 29, "lose": 71})", 100, 29, 0},
      {R"({"win": 1, "lose": 0, "escape": 3})", 1, 100, 300},
      {"{}", 0, 0, 0},
      {R"({"win": "5", "lose": true})", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const FullPlayerInfo info(JToken::Parse(c.json)->AsObject());
    EXPECT_EQ(info.TotalGame(), c.total) << c.json;
    // The comparison is exact, so 29 wins of 100 must give 29 and not a value just below it.
    EXPECT_EQ(info.WinRate(), c.winRate) << c.json;
    EXPECT_EQ(info.EscapeRate(), c.escapeRate) << c.json;
  }
}

TEST(FullPlayerInfo, AbsentKeysGiveTheirDefaults) {
  const FullPlayerInfo info(
      JToken::Parse(R"({"id": 9, "name": "Hua", "Received": 40})")->AsObject());
  EXPECT_EQ(info.ID, 9);
  // Without a desk the id is -1, both from JSON and from the default constructor; 0 would look
  // like a real id.
  EXPECT_EQ(info.DeskID, -1);
  EXPECT_EQ(info.ReceivedCoin, 40);
  EXPECT_FALSE(info.Status);
  EXPECT_FALSE(info.Friend);
  EXPECT_FALSE(info.Follow);
  EXPECT_EQ(FullPlayerInfo().DeskID, -1);
}

}  // namespace
}  // namespace xq::testing
