// The public profile's JSON form and what the local player's module keeps from a login.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/player/player_info.h"
#include "core/player/player_module.h"
#include "framework/json/jobject.h"
#include "framework/localization/localization.h"
#include "framework/tabledb/json_lite_db.h"
#include "tests/core/player/item_world.h"

namespace xq::test {
namespace {

JObjectPtr Obj(const std::string& json) {
  return JObject::Parse(json);
}

TEST(PlayerInfo, MissingOrMistypedScoresHaveNoValueAndAreWrittenAsNull) {
  struct Case {
    const char* json;
    const char* written;
  } cases[] = {
      {R"({"id": 5})", R"({"id":5,"name":"","avatar":null,"rScore":null,"nScore":null})"},
      {R"({"id": 5, "name": "Ann", "avatar": 3, "rScore": 10, "nScore": "12", "sScore": 7})",
       R"({"id":5,"name":"Ann","avatar":3,"rScore":10,"nScore":null})"},
      {R"({"name": "Bo", "avatar": "http://a/b.png", "rScore": null})",
       R"({"id":-1,"name":"Bo","avatar":"http://a/b.png","rScore":null,"nScore":null})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A score must be a JSON number: the text "12" reads as no value and is written as null, just
    // like a missing one. A missing id becomes -1, an avatar may be a number or a string, and
    // sScore is read but not written.
    EXPECT_EQ(PlayerInfo(Obj(c.json)).ToJson()->ToString(), c.written);
  }
  const PlayerInfo seven(Obj(R"({"id": 5, "sScore": 7})"));
  EXPECT_EQ(seven.SScore, 7);
  // Avatar is an object even when the JSON has none, so it can be asked IsValid without a null
  // check.
  EXPECT_FALSE(PlayerInfo(Obj(R"({"id": 5})")).Avatar->IsValid());
}

TEST(PlayerModule, StartsWithTheDefaultProfileAndNoLocationKnown) {
  ItemWorld w;
  LString::Load_ClientScriptText();
  PlayerModule player;
  int changed = 0;
  PlayerModule::EventMineInfoChanged.Register(
      [&](const ClientEvent&, const EventArgs&) { ++changed; });
  // Init alone sets the default profile and announces it once, before any login.
  player.Init(JsonLiteDB(), [] {});
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(player.Me.ID, -1);
  EXPECT_EQ(player.Me.Name, "棋手");
  // The fallback passed is 0, so a 2 can only come from the profile itself.
  EXPECT_EQ(player.Me.Avatar->OptInt(0), 2);
  EXPECT_EQ(player.Me.NScore, 0);
  EXPECT_FALSE(player.LoginOut);
  std::optional<bool> paid;
  // With the id still unset the callback gets false directly, and the last check on `sent`
  // confirms that no request went out.
  player.GetPayResult([&](bool got) { paid = got; });
  EXPECT_EQ(paid, false);  // no player yet: nothing asked

  player.ApplyLoginAccount(Obj(R"({"id": 7, "endGame": [1]})"));
  player.ApplyLoginEndGame(Obj(R"({"id": 7, "endGame": [1]})"));
  EXPECT_EQ(player.ID, 7);
  EXPECT_TRUE(player.ShowLocalTip());
  // An account without a location shows the whole country as a fallback text; nothing is stored
  // for it.
  EXPECT_EQ(player.GetLocal(), "全国");
  // The login gave endGame as an array. Only an object is taken as progress, so the result is an
  // empty one.
  EXPECT_EQ(player.UnlockedEndGame->ToString(), "{}");

  // Logged out: the location changes here and nothing is sent.
  const struct {
    const char* province;
    const char* city;
    const char* local;
  } places[] = {{"广东", "广州", "广东|广州"}, {"广东", "", ""}, {"", "广州", ""}};
  // Both parts are needed: with either one blank the whole location becomes empty, never "广东|".
  // Even the blank choice ends the tip, since the player has then answered.
  for (const auto& place : places) {
    player.ChangeLocal(place.province, place.city);
    EXPECT_EQ(player.Local, place.local);
    EXPECT_FALSE(player.ShowLocalTip());
  }
  EXPECT_EQ(player.GetLocal(), "全国");
  EXPECT_TRUE(w.sent.empty());

  // A location in the login replaces the blank one chosen above.
  player.ApplyLoginAccount(Obj(R"({"id": 7, "location": "广东|深圳"})"));
  EXPECT_EQ(player.GetLocal(), "广东|深圳");
}

TEST(PlayerModule, TheProfileAttachesTheBagsCurrencyRecordsAfterEachLogin) {
  ItemWorld w;
  MeInfo me;
  int attached = 0;
  MeInfo::EvtGetData.Register([&](const ClientEvent&, const EventArgs&) { ++attached; });
  w.bag().InitInfo(Obj(R"({"10": {"id": 10, "amount": 30}})"));
  me.InitInfo();
  EXPECT_EQ(attached, 1);
  ASSERT_TRUE(me.Coin && me.Bamboo);
  // The profile shares the bag's record and does not copy it, so a balance changed in the bag
  // shows in the profile.
  EXPECT_EQ(me.Coin, w.bag()[10]);
  EXPECT_EQ(me.Coin->Amount, 30);
  EXPECT_EQ(me.Bamboo, w.bag()[11]);  // made with 0 when the login listed none
  EXPECT_EQ(me.Bamboo->Amount, 0);

  // The profile still holds the records of the first login at this point; InitInfo has to run
  // again after each fill to pick up the new ones.
  w.bag().InitInfo(Obj(R"({"10": {"id": 10, "amount": 40}})"));  // new records
  me.InitInfo();
  EXPECT_EQ(me.Coin->Amount, 40);
}

}  // namespace
}  // namespace xq::test
