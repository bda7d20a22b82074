// The item handlers over the WebSocket port: balances in the store, refusals that change
// nothing, one-time claims and what the next login reports.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/server/item_fixture.h"

namespace xq::test {
namespace {

// The ids as the store and the bag use them; the JSON texts in the tests repeat them as plain
// numbers.
constexpr int kCoin = 10, kBamboo = 11, kUndo = 12, kTip = 13, kName = 14, kReset = 15;

using ItemServiceTest = ItemFixture;

// The first login makes the player and gives the id that Seed needs. Seed stops the server and
// starts a new one, so the session under test has to be opened after it. The cases run in order on
// the same balances: 3 tip cards become 2, and the next case asks for 5 of those 2.
TEST_F(ItemServiceTest, CardUsesTakeTheAskedAmountAndNeverGoBelowZero) {
  const int64_t player = Login("cards").id;
  Seed(player, {{kTip, 3}, {kUndo, 1}, {kReset, 1}});
  Session s = Login("cards");
  struct Case {
    const char* action;
    const char* params;
    const char* error;  // "" for success
    const char* result;
  } cases[] = {
      {"Item.UseTipCard", R"({"amount":1})", "", R"({"amount":2})"},
      {"Item.UseTipCard", R"({"amount":5})", "道具不足", ""},
      {"Item.UseTipCard", R"({"amount":0})", "参数错误: amount", ""},
      {"Item.UseTipCard", R"({"amount":-1})", "参数错误: amount", ""},
      {"Item.UseTipCard", R"({"amount":1.5})", "参数错误: amount", ""},
      {"Item.UseUndo", R"({"amount":1})", "", R"({"amount":0})"},
      {"Item.UseUndo", R"({"amount":1})", "道具不足", ""},
      {"Item.UseResetGame", R"({"id":13})", "参数错误: id", ""},
      {"Item.UseResetGame", R"({"id":15})", "", R"({"amount":0})"},
      {"Item.UseChangeName", R"({"name":"棋手"})", "道具不足", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " " + c.params);
    const JObjectPtr answer = Call(*s.client, c.action, c.params);
    ASSERT_TRUE(answer);
    EXPECT_EQ(Error(answer), c.error);
    // An empty result marks a refusal, for which the error alone is compared.
    if (*c.result) {
      EXPECT_EQ(answer["P"]->ToString(), c.result);
    }
  }
  // One card of three is gone, so the four refused uses took nothing.
  EXPECT_EQ(BagAmount("cards", kTip), 2);
  EXPECT_EQ(BagAmount("cards", kUndo), 0);  // an amount of 0 is not listed
}

// All four requests are sent before an answer is read, so they queue up on one connection while a
// single card is left. The balance check and the deduction must act as one step for exactly one of
// them to succeed.
TEST_F(ItemServiceTest, PipelinedUsesOfTheLastCardSucceedOnce) {
  const int64_t player = Login("pipe").id;
  Seed(player, {{kTip, 1}});
  Session s = Login("pipe");
  for (int id = 100; id < 104; ++id) {
    ASSERT_TRUE(s.client->Send(R"({"T":"Req","ID":)" + std::to_string(id) +
                               R"(,"A":"Item.UseTipCard","P":{"amount":1}})"));
  }
  std::vector<std::string> errors;
  for (int i = 0; i < 4; ++i) {
    const JObjectPtr answer = s.client->ReceiveFrame();
    ASSERT_TRUE(answer);
    errors.push_back(Error(answer));
  }
  // The order matters: the first request sent takes the card, and the three after it are refused.
  EXPECT_EQ(errors, (std::vector<std::string>{"", "道具不足", "道具不足", "道具不足"}));
  EXPECT_EQ(BagAmount("pipe", kTip), 0);
}

// The limit is eight characters and not bytes: the eight-character Chinese name passes although it
// takes 24 bytes in UTF-8, and nine characters are refused. An empty name, one with a control
// character and a bare number are refused too.
TEST_F(ItemServiceTest, ANameCardRenamesOnlyWithANameOfOneToTheLimitOfCharacters) {
  const int64_t player = Login("names").id;
  Seed(player, {{kName, 1}});
  Session s = Login("names");
  for (const char* bad : {R"("")", R"("九个字的名字太长了")", R"("a\u0001b")", "5"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Error(Call(*s.client, "Item.UseChangeName", std::string(R"({"name":)") + bad + "}")),
              "参数错误: name");
  }
  const JObjectPtr renamed =
      Call(*s.client, "Item.UseChangeName", R"({"name":"八个字的好名字啊"})");
  EXPECT_EQ(Error(renamed), "");
  EXPECT_EQ(renamed["P"]["name"]->AsString(), "八个字的好名字啊");
  // The single seeded card is spent by this rename, so the four refusals before it left the card
  // in place.
  EXPECT_EQ(renamed["P"]["amount"]->AsInt(), 0);
  // A new login reads the name again, which shows that it was stored and not just echoed.
  EXPECT_EQ(Login("names").login["name"]->AsString(), "八个字的好名字啊");
}

// In the bag, state 2 is the skin in use and 1 an owned one not in use. Choosing 305 puts it at 2
// and moves 301, of the same kind, from 2 to 1.
TEST_F(ItemServiceTest, UsingASkinSwapsTheStatesOfItsKindAndNeedsItOwned) {
  const int64_t player = Login("skins").id;
  Session s = Login("skins");
  EXPECT_EQ(Error(Call(*s.client, "Item.UseSkin", R"({"id":305})")), "道具不足");
  // Id 10 is the coin item and not a skin, so the id itself is refused; 305 above is a skin that
  // the player lacks.
  EXPECT_EQ(Error(Call(*s.client, "Item.UseSkin", R"({"id":10})")), "参数错误: id");
  EXPECT_EQ(Error(Call(*s.client, "Item.UseSkin", R"({"id":301})")), "");  // default: owned
  Seed(player, {{305, 1}});
  // Seed replaced the server, so the old connection is of no more use. The new login also shows
  // that the choice of 301 outlived the restart.
  s = Login("skins");
  EXPECT_EQ(s.login["bag"]["301"]["state"]->AsInt(), 2);
  const JObjectPtr used = Call(*s.client, "Item.UseSkin", R"({"id":305})");
  EXPECT_EQ(Error(used), "");
  EXPECT_EQ(used["P"]->ToString(), "{}");
  const JTokenPtr bag = Login("skins").login["bag"];
  EXPECT_EQ(bag["305"]["state"]->AsInt(), 2);
  EXPECT_EQ(bag["301"]["state"]->AsInt(), 1);
  EXPECT_EQ(bag["201"]["state"]->AsInt(), 0);  // another kind, never chosen
}

// The refused merges come first on purpose: they must not use up the one-time claim, or the valid
// merge after them would credit nothing.
TEST_F(ItemServiceTest, TheLocalItemMergeCreditsOnceAndOnlyTheCountedItems) {
  Session s = Login("merge");
  const std::string five = R"({"param":[{"id":10,"amount":5},{"id":12,"amount":0},)"
                           R"({"id":13,"amount":2},{"id":14,"amount":0},{"id":15,"amount":0}]})";
  // In order: an item that can't be merged, a negative amount, the same id twice, and an object
  // where a list is expected. The test asks for some error and leaves its text open.
  for (const char* bad :
       {R"({"param":[{"id":11,"amount":5}]})", R"({"param":[{"id":13,"amount":-1}]})",
        R"({"param":[{"id":13,"amount":1},{"id":13,"amount":1}]})", R"({"param":{"id":13}})"}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(Error(Call(*s.client, "User.MergeLocalItem", bad)), "");
  }
  const JObjectPtr first = Call(*s.client, "User.MergeLocalItem", five);
  EXPECT_EQ(Error(first), "");
  // A new player starts with 10000 coins, and the merge adds 5.
  EXPECT_EQ(first["P"]["10"]["amount"]->AsInt(), 10005);
  EXPECT_EQ(first["P"]["13"]["amount"]->AsInt(), 2);
  EXPECT_TRUE(first["P"]["12"]->IsNone());  // unchanged: not listed
  const JObjectPtr second = Call(*s.client, "User.MergeLocalItem", five);
  // A repeat of the same merge answers an empty object, and the bag checks below show that nothing
  // was credited twice.
  EXPECT_EQ(second["P"]->ToString(), "{}");
  EXPECT_EQ(BagAmount("merge", kCoin), 10005);
  EXPECT_EQ(BagAmount("merge", kTip), 2);
}

// The coin totals build on each other: 10000 at the start, plus 100 for the win, 1000000 for the
// ad and 1000 for the review make 1011100. A refusal that paid something would shift a later
// total.
TEST_F(ItemServiceTest, RewardsPayTheirRuleAndRefusalsChangeNoBalance) {
  Session s = Login("rewards");
  const JObjectPtr win = Call(*s.client, "User.LocalGameReward", R"({"key":"LocalAiWin"})");
  EXPECT_EQ(Error(win), "");
  EXPECT_EQ(win["P"]->ToString(), R"({"id":10,"amount":10100,"change":100})");
  struct Case {
    const char* action;
    const char* params;
    const char* error;
  } refused[] = {
      {"User.LocalGameReward", R"({"key":"LocalAiDraw"})", "参数错误: key"},
      {"User.GetAdCoinReward", R"({"amount":0})", "参数错误: amount"},
      {"User.GetAdCoinReward", R"({"amount":-5})", "参数错误: amount"},
      {"User.GetAdCoinReward", R"({"amount":1000001})", "参数错误: amount"},
      {"User.GetAdBambooReward", R"({"amount":0})", "参数错误: amount"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(std::string(c.action) + " " + c.params);
    EXPECT_EQ(Error(Call(*s.client, c.action, c.params)), c.error);
  }
  // 1000000 is the highest amount accepted; 1000001 is refused above.
  const JObjectPtr ad = Call(*s.client, "User.GetAdCoinReward", R"({"amount":1000000})");
  EXPECT_EQ(ad["P"]->ToString(), R"({"id":10,"amount":1010100,"change":1000000})");
  const JObjectPtr review = Call(*s.client, "User.ReviewReward");
  EXPECT_EQ(review["P"]["amount"]->AsInt(), 1011100);
  EXPECT_EQ(Error(Call(*s.client, "User.ReviewReward")), "已领取过好评奖励");
  // This action answers the new balance as a bare number and not as an object. It pays 100 a call
  // and, unlike the review reward, can be claimed again.
  EXPECT_EQ(Call(*s.client, "User.GetAdBamboo")["P"]->ToString(), "100");
  EXPECT_EQ(Call(*s.client, "User.GetAdBamboo")["P"]->ToString(), "200");
  EXPECT_EQ(BagAmount("rewards", kCoin), 1011100);
  EXPECT_EQ(BagAmount("rewards", kBamboo), 200);
}

TEST_F(ItemServiceTest, ProgressAndPlaceAreStoredForTheNextLogin) {
  Session s = Login("progress");
  EXPECT_TRUE(s.login["location"]->IsNone());
  // Refused are a key that isn't a number, a value below 0 or above 10000, a key with a leading
  // zero, a fraction, and a list in place of the object.
  for (const char* bad : {R"({"info":{"x":1}})", R"({"info":{"1":-1}})", R"({"info":{"1":10001}})",
                          R"({"info":{"01":1}})", R"({"info":{"1":1.5}})", R"({"info":[1]})"}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(Error(Call(*s.client, "User.UploadEndGame", bad)), "");
  }
  EXPECT_EQ(Error(Call(*s.client, "User.UploadEndGame", R"({"info":{"1":3,"2":0}})")), "");
  // An empty place is valid and is stored as "", which the next login tells apart from a place
  // never uploaded.
  EXPECT_EQ(Error(Call(*s.client, "User.UploadLocal", R"({"local":""})")), "");
  EXPECT_EQ(
      Error(Call(*s.client, "User.UploadLocal", R"({"local":")" + std::string(65, 'a') + R"("})")),
      "参数错误: local");
  const JTokenPtr next = Login("progress").login;
  EXPECT_EQ(next["endGame"]->ToString(), R"({"1":3,"2":0})");
  EXPECT_EQ(next["location"]->AsString(), "");
  EXPECT_TRUE(next["rewardCoin"]->IsNone());
}

// The uid in the request must be the logged-in player's own. The second request names the next id
// and is refused for its uid, although it also lacks the other two fields.
TEST_F(ItemServiceTest, APayOrderCheckAnswersOnlyForTheSessionsPlayer) {
  Session s = Login("pay");
  const std::string own = R"({"uid":)" + std::to_string(s.id) + R"(,"appId":"a","pkgType":"p"})";
  const JObjectPtr answer = Call(*s.client, "COrder.GetPayOrderResult", own);
  EXPECT_EQ(answer["P"]->ToString(), R"({"rewards":[],"vip":0})");
  const std::string other = R"({"uid":)" + std::to_string(s.id + 1) + "}";
  EXPECT_EQ(Error(Call(*s.client, "COrder.GetPayOrderResult", other)), "参数错误: uid");
}

// Chapter 1 stands at 91, its last level, so chapter 2 opens free. Chapter 2 then stands at 1, so
// chapter 3 costs 4000 of the 5000 coins. Chapter 4 would cost coins too, and the 1000 left don't
// cover it.
TEST_F(ItemServiceTest, AChapterOpensFreeAfterTheLastLevelOfTheOneBeforeElseForCoins) {
  const int64_t player = Login("chapters").id;
  Seed(player, {{kCoin, 5000}});
  Session s = Login("chapters");
  ASSERT_EQ(Error(Call(*s.client, "User.UploadEndGame", R"({"info":{"1":91}})")), "");
  const JObjectPtr free = Call(*s.client, "User.UnlockEndGameChapter", R"({"index":2})");
  EXPECT_EQ(free["P"]->ToString(), R"({"id":10,"amount":5000,"change":0})");
  const JObjectPtr paid = Call(*s.client, "User.UnlockEndGameChapter", R"({"index":3})");
  EXPECT_EQ(paid["P"]->ToString(), R"({"id":10,"amount":1000,"change":-4000})");

  struct Case {
    const char* params;
    const char* error;
  };
  // These cases depend on the unlocks above: index 2 counts as already open, and index 4 fails for
  // lack of coins. Chapter 1 can't be unlocked at all, so its index is refused like 0.
  const Case refusals[] = {
      {R"({"index":0})", "参数错误: index"},   {R"({"index":1})", "参数错误: index"},
      {R"({"index":"x"})", "参数错误: index"}, {R"({"index":2})", "章节已解锁"},
      {R"({"index":4})", "道具不足"},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.params);
    EXPECT_EQ(Error(Call(*s.client, "User.UnlockEndGameChapter", c.params)), c.error);
  }
  // An opened chapter is stored with progress 1, and the refused ones leave no entry.
  EXPECT_EQ(Login("chapters").login["endGame"]->ToString(), R"({"1":91,"2":1,"3":1})");
  EXPECT_EQ(BagAmount("chapters", kCoin), 1000);
}

}  // namespace
}  // namespace xq::test
