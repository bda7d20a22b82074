// "User.Merge": the older version's accounts, found by account and password or by device id,
// merged into a player once, keeping the larger scores and levels and paying no coins.
#include <gtest/gtest.h>

#include <string>

#include "server/account/old_accounts.h"
#include "server/store/schema.h"
#include "tests/server/server_fixture.h"

namespace xq::test {
namespace {

// Puts two old accounts into the database before the server starts, then sends requests as a
// client would. One account has a name, a password and a device id; the other can be found by
// device id only.
class AccountMergeTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    {
      // The inner block destroys this Database before StartServer runs, so the test holds no
      // handle of its own on the file while the server is up.
      server::Database db(folder_.path() / "xqserver.db", server::ServerMigrations());
      server::AddOldAccount(db, {.account = "oldbob",
                                 .password = "old_pw_1",
                                 .deviceId = "old-device-1",
                                 .name = "老棋手",
                                 .rScore = 500,
                                 .nScore = 30,
                                 .endGame = R"({"2":91,"3":40})"});
      server::OldAccount deviceOnly;
      deviceOnly.deviceId = "old-device-2";
      deviceOnly.rScore = 10;
      deviceOnly.endGame = R"({"2":5})";
      server::AddOldAccount(db, deviceOnly);
    }
    StartServer();
  }

  // Owns its connection, which lasts as long as the Session; login is the "P" payload of the login
  // reply.
  struct Session {
    std::unique_ptr<WsTestClient> client;
    JObjectPtr login;
  };

  Session Login(const std::string& device) {
    Session session{Connect(), nullptr};
    session.login = Online(*session.client, device)["P"]->AsObject();
    return session;
  }

  // Returns the whole reply: "P" holds the result and "E" the error, so a test can check either.
  static JObjectPtr Call(Session& s, const std::string& action, const std::string& params) {
    return s.client->Call(action, JObject::Parse(params));
  }

  static int64_t Coins(const JObjectPtr& login) { return login["bag"]["10"]["amount"]->AsLong(); }
};

TEST_F(AccountMergeTest, AnOldAccountMergesOnceKeepingTheLargerValues) {
  Session s = Login("new-device");
  const int64_t coins = Coins(s.login);
  // These levels make each rule show: level 2 takes the old 91 over 50, level 3 keeps the new 60
  // over 40, and level 4, which only the new player has, stays at 1.
  ASSERT_TRUE(Call(s, "User.UploadEndGame", R"({"info":{"2":50,"3":60,"4":1}})")["E"]->IsNone());

  const JObjectPtr merged = Call(s, "User.Merge", R"({"account":"oldbob","pwd":"old_pw_1"})");
  ASSERT_TRUE(merged["P"]->IsObject()) << merged->ToString();
  EXPECT_EQ(merged["P"]->ToString(), JObject::Parse(R"({"rScore":500,"name":"老棋手","nScore":30,)"
                                                    R"("endGame":{"2":91,"3":60,"4":1}})")
                                         ->ToString());
  EXPECT_EQ(Call(s, "User.Merge", R"({"account":"oldbob","pwd":"old_pw_1"})")["E"]->OptString(""),
            "旧账号已合并过");
  // Its device id names the same, merged account.
  EXPECT_EQ(Call(s, "User.Merge", R"({"udid":"old-device-1"})")["E"]->OptString(""),
            "旧账号已合并过");

  // A second login on the same device reads back what was stored, so the merge is proved by more
  // than its own reply. Coins are compared with the amount taken before the merge.
  const JObjectPtr next = Login("new-device").login;
  EXPECT_EQ(next["name"]->AsString(), "老棋手");
  EXPECT_EQ(next["rScore"]->AsLong(), 500);
  EXPECT_EQ(next["endGame"]->ToString(), R"({"2":91,"3":60,"4":1})");
  EXPECT_EQ(Coins(next), coins);
  // Both values were sent in requests above, and neither may appear in the server's log.
  EXPECT_FALSE(log_->Has("old_pw_1"));
  EXPECT_FALSE(log_->Has("old-device-1"));
}

TEST_F(AccountMergeTest, ADeviceOnlyAccountKeepsTheNameAndRefusalsChangeNothing) {
  Session s = Login("other-device");
  // The first three are well formed but match no account, and share one message, so a wrong
  // password reads the same as an unknown account. A number in place of a string is a parameter
  // error that names the field, udid or pwd.
  const struct {
    const char* params;
    const char* error;
  } refusals[] = {
      {R"({"account":"oldbob","pwd":"wrong"})", "没有可合并的旧账号"},
      {R"({"account":"nobody","pwd":"old_pw_1"})", "没有可合并的旧账号"},
      {R"({"udid":"never-seen"})", "没有可合并的旧账号"},
      {R"({"account":"oldbob","pwd":""})", "参数错误: udid"},
      {R"({})", "参数错误: udid"},
      {R"({"udid":7})", "参数错误: udid"},
      {R"({"account":"oldbob","pwd":5})", "参数错误: pwd"},
  };
  // All refusals go through the session that merges successfully afterwards, so a failed attempt
  // must not use up the player's chance.
  for (const auto& r : refusals)
    EXPECT_EQ(Call(s, "User.Merge", r.params)["E"]->OptString(""), r.error) << r.params;

  // This player goes on to merge the other old account too: the limit of one merge belongs to the
  // old account, not to the player.
  const JObjectPtr merged = Call(s, "User.Merge", R"({"udid":"old-device-2"})");
  ASSERT_TRUE(merged["P"]->IsObject()) << merged->ToString();
  // The old account was stored without a name, so the player's own name stays, while its score of
  // 10 and its level are taken over.
  EXPECT_EQ(merged["P"]["name"]->AsString(), s.login["name"]->AsString());
  EXPECT_EQ(merged["P"]["rScore"]->AsLong(), 10);
  EXPECT_EQ(merged["P"]["endGame"]->ToString(), R"({"2":5})");

  // The account and password still find the first old account, untouched by the refusals.
  EXPECT_TRUE(Call(s, "User.Merge", R"({"account":"oldbob","pwd":"old_pw_1"})")["P"]->IsObject());
}

}  // namespace
}  // namespace xq::test
