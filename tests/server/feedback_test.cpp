// "User.Feedback": what text it takes, the daily limit by the UTC+8 day, and what it stores.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "server/store/schema.h"
#include "tests/server/server_fixture.h"

namespace xq::test {
namespace {

// Midnight in UTC+8 is 16:00 UTC, so one second after this value the UTC+8 date changes while the
// UTC date does not.
constexpr int64_t k20261227At2359 = 1798387199;  // 23:59:59 UTC+8, 15:59:59 UTC

// Runs the server on a clock the tests set by hand, so stored times are exact and a day can turn
// without waiting.
class FeedbackTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    now_->store(k20261227At2359);
    // Set before StartServer so the server starts on this clock. The lambda holds its own shared
    // pointer, which keeps the atomic alive as long as the clock is.
    wallClock_ = [now = now_] { return now->load(); };
    StartServer();
  }

  // Returns the error text in E if there is one, else "{}" when P is an object and "?" when it is
  // not, so a malformed success matches no expected answer. A null content sends the call without
  // the field.
  static std::string Send(WsTestClient& client, const JTokenPtr& content) {
    const JObjectPtr params = JObject::New();
    if (content) params->Add("content", content);
    const JObjectPtr answer = client.Call("User.Feedback", params);
    return answer["E"]->OptString(answer["P"]->IsObject() ? "{}" : "?");
  }

  // The stored feedback rows, read with the server stopped: "<player> <time> <content>".
  std::vector<std::string> Stored() {
    // No Send can follow this, so tests call Stored() last.
    server_->Stop();
    server::Database db(folder_.path() / "xqserver.db", server::ServerMigrations());
    Statement rows = db.Prepare("SELECT player_id, content, created_at FROM feedback ORDER BY id");
    std::vector<std::string> stored;
    while (rows.Step()) {
      std::string row = std::to_string(rows.Int(0));
      // The content goes last because it may itself hold spaces and newlines.
      row.append(" ").append(std::to_string(rows.Int(2))).append(" ").append(rows.Text(1));
      stored.push_back(std::move(row));
    }
    return stored;
  }

  using Statement = server::Statement;
  std::shared_ptr<std::atomic<int64_t>> now_ = std::make_shared<std::atomic<int64_t>>(0);
};

TEST_F(FeedbackTest, TakesOneTo2000CharactersWithNewlinesAndStoresThemWithThePlayer) {
  auto client = Connect();
  const int64_t player = Online(*client, "writer")["P"]["id"]->AsLong();
  const std::string longest(2000, 'a');
  std::string chinese = "棋";  // 2000 characters, 2002 bytes
  chinese.append(1999, 'b');
  std::string tooLong = longest;
  tooLong.push_back('a');
  // The limit is tried at 2000 and 2001 characters. The NUL case passes its length, 4, because the
  // literal alone would end at the NUL.
  const struct {
    JTokenPtr content;
    bool stored;
  } cases[] = {
      {JToken::Create("好玩"), true},
      {JToken::Create("   "), true},
      {JToken::Create("第一行\n第二行"), true},
      {JToken::Create(longest), true},
      {JToken::Create(chinese), true},
      {JToken::Create(""), false},
      {JToken::Create(tooLong), false},
      {JToken::Create("tab\there"), false},
      {JToken::Create("line\r\nbreak"), false},
      {JToken::Create(std::string("nul\0", 4)), false},
      {JToken::Create("\xC2\x85"), false},  // a C1 control
      {JToken::Create(12), false},
      {nullptr, false},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    const std::string answer = Send(*client, c.content);
    EXPECT_EQ(answer, c.stored ? "{}" : "参数错误: content")
        << (c.content ? c.content->ToString() : "none");
    // Only accepted texts are expected, so a refused one that still reached the table would fail
    // the final comparison.
    if (c.stored)
      expected.push_back(std::to_string(player)
                             .append(" ")
                             .append(std::to_string(k20261227At2359))
                             .append(" ")
                             .append(c.content->AsString()));
  }
  EXPECT_EQ(Stored(), expected);
}

TEST_F(FeedbackTest, TenADayPerPlayerCountedByTheUtcPlus8Day) {
  auto first = Connect();
  auto second = Connect();
  Online(*first, "first");
  Online(*second, "second");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Send(*first, JToken::Create(std::to_string(i))), "{}");
  EXPECT_EQ(Send(*first, JToken::Create("eleventh")), "今天的反馈次数已用完，请明天再来");
  EXPECT_EQ(Send(*second, JToken::Create("another player")), "{}");
  // One second later it is the next day in UTC+8, though not in UTC.
  now_->store(k20261227At2359 + 1);
  // The clock now reads 00:00:00 in UTC+8; a count by UTC day would still refuse this.
  EXPECT_EQ(Send(*first, JToken::Create("next day")), "{}");
  const std::vector<std::string> stored = Stored();
  // Ten from the first player, one from the second and one after midnight.
  EXPECT_EQ(stored.size(), 12u);
  EXPECT_EQ(std::count_if(stored.begin(), stored.end(),
                          [](const std::string& row) { return row.ends_with(" eleventh"); }),
            0);
}

}  // namespace
}  // namespace xq::test
