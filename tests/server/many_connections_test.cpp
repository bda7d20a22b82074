// Many clients at once on one server.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>

#include "tests/server/server_fixture.h"

namespace xq::test {
namespace {

// Adds nothing to the fixture but the suite's name, so the test starts the server itself.
class ManyConnectionsTest : public ServerFixture {};

TEST_F(ManyConnectionsTest, TwoHundredDevicesLogInAtOnceAndEachConnectionStillAnswersPings) {
  constexpr int kClients = 200;
  StartServer();
  std::vector<std::unique_ptr<WsTestClient>> clients;
  for (int i = 0; i < kClients; ++i) clients.push_back(Connect());
  // Every request goes out before the first answer is read.
  for (int i = 0; i < kClients; ++i)
    ASSERT_TRUE(clients[i]->Send(R"({"T":"Req","ID":1,"A":"User.Online","P":{"udid":"many-)" +
                                 std::to_string(i) + R"("}})"));
  // Sets drop duplicates, so a size of 200 below proves that no two devices share an id or a
  // token.
  std::set<int64_t> ids;
  std::set<std::string> tokens;
  for (const auto& client : clients) {
    const JObjectPtr answer = client->ReceiveFrame();
    ASSERT_TRUE(answer);
    ASSERT_TRUE(answer["E"]->IsNone()) << answer->ToString();
    ids.insert(answer["P"]["id"]->AsLong());
    tokens.insert(answer["P"]["token"]->AsString());
  }
  EXPECT_EQ(ids.size(), static_cast<size_t>(kClients));
  EXPECT_EQ(tokens.size(), static_cast<size_t>(kClients));
  // The pings also go out on all connections before a reply is read, so the server has to keep 200
  // open connections apart.
  for (const auto& client : clients) ASSERT_TRUE(client->Send(R"({"T":"Ping","P":7})"));
  for (const auto& client : clients) EXPECT_EQ(client->Receive(), R"({"T":"Pong","P":7})");

  // The server is stopped before its database is opened directly, so the count is taken when it
  // has finished writing.
  server_->Stop();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder_.path() / "xqserver.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM players", -1, &count, nullptr);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  // One row per device: no login was lost and none made a second player.
  EXPECT_EQ(sqlite3_column_int(count, 0), kClients);
  // The statement has to be finalized first, because sqlite3_close refuses to close a connection
  // that still has one.
  sqlite3_finalize(count);
  sqlite3_close(db);
}

}  // namespace
}  // namespace xq::test
