// The xqserver program killed in the middle of card uses from two players: every balance the
// store holds afterwards is one a client was told, and none is below 0.
#include <gtest/gtest.h>
#include <signal.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "framework/json/jobject.h"
#include "tests/server/server_process.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/ws/ws_test_client.h"

namespace xq::test {
namespace {

using namespace std::chrono_literals;

// The merge request below spells this id out as 13 in its JSON, so the two must change together.
constexpr int kTip = 13;
constexpr int kCards = 400;

// Port 0 lets the system choose a free port. Both starts of the program get the same folder, which
// is how the second one finds the store the first left behind.
std::vector<std::string> OnFreePorts(const TempFolder& folder) {
  return {"--data", folder.path().string(), "--port", "0", "--http-port", "0"};
}

// The device is pasted into the JSON text as it is, so it must hold nothing that needs escaping.
JObjectPtr Online(WsTestClient& client, const std::string& device) {
  return client.Call("User.Online", JObject::Parse(R"({"udid":")" + device + R"("})"));
}

// The bag leaves out an item whose amount is 0, so a missing entry is read as 0 and not as a
// failure.
int64_t TipCards(const JObjectPtr& login) {
  const JTokenPtr entry = login["P"]["bag"][std::to_string(kTip)];
  return entry->IsObject() ? entry["amount"]->AsLong() : 0;
}

// Each player has one thread that waits for an answer before it sends the next use. At the kill at
// most one use per player is therefore undecided, and the stored balance may differ from the last
// answer by one card at most.
TEST(ItemCrash, AfterAKillEachBalanceIsTheLastOneAnsweredOrTheOneInFlight) {
  TempFolder folder;
  struct Player {
    std::string device;
    int64_t lastTotal = kCards;
    bool inFlight = false;  // a use was sent and no answer came before the kill
  };
  // The braces set the device alone; lastTotal and inFlight keep their defaults, which match the
  // balance right after the merge.
  std::array<Player, 2> players{{{"crash-a"}, {"crash-b"}}};
  {
    // The inner block ends the first server's object before the second server opens the same
    // folder.
    ServerProcess server(OnFreePorts(folder));
    ASSERT_TRUE(server.Started()) << server.Line();
    // Guards uses and both players' inFlight and lastTotal while the threads run. After the joins
    // the main thread reads the players without it.
    std::mutex mutex;
    std::condition_variable changed;
    int uses = 0;
    std::vector<std::thread> burst;
    for (Player& player : players) {
      // Shared so that the thread's copy keeps the connection open after this loop iteration ends.
      auto client = std::make_shared<WsTestClient>(server.WsPort());
      ASSERT_TRUE(Online(*client, player.device));
      const JObjectPtr merged = client->Call(
          "User.MergeLocalItem",
          JObject::Parse(R"({"param":[{"id":13,"amount":)" + std::to_string(kCards) + "}]}"));
      ASSERT_TRUE(merged && merged["E"]->IsNone());
      burst.emplace_back([client, &player, &mutex, &changed, &uses] {
        for (;;) {
          {
            std::lock_guard lock(mutex);
            // Set before the request goes out, so a kill at any moment of the call finds it true.
            // The lock is released before the call, which would otherwise hold up the other player
            // and the waiting main thread.
            player.inFlight = true;
          }
          const JObjectPtr answer =
              client->Call("Item.UseTipCard", JObject::Parse(R"({"amount":1})"));
          // When the kill cuts the call off, the thread ends here with inFlight still true, and
          // the final check relies on that.
          if (!answer || !answer["E"]->IsNone()) return;
          std::lock_guard lock(mutex);
          player.inFlight = false;
          player.lastTotal = answer["P"]["amount"]->AsLong();
          ++uses;
          changed.notify_all();
          // Stops at an empty balance, since a further use would be refused.
          if (player.lastTotal == 0) return;
        }
      });
    }
    {
      std::unique_lock lock(mutex);
      // 200 answered uses end the wait, counted over both players. One player alone has 400 cards,
      // so neither can have run out when the count is reached.
      changed.wait_for(lock, 10s, [&] { return uses >= kCards / 2; });
    }
    // SIGKILL can't be caught, so the server gets no chance to finish or flush anything.
    server.Signal(SIGKILL);
    EXPECT_EQ(server.Wait(), -SIGKILL);
    // The joins come after the kill because the broken connections are what ends the calls. They
    // must also come before the block ends, as the threads use its locals by reference.
    for (std::thread& thread : burst) thread.join();
  }
  ServerProcess restarted(OnFreePorts(folder));
  ASSERT_TRUE(restarted.Started()) << restarted.Line();
  for (const Player& player : players) {
    SCOPED_TRACE(player.device);
    WsTestClient client(restarted.WsPort());
    const int64_t stored = TipCards(Online(client, player.device));
    EXPECT_GE(stored, 0);
    EXPECT_LT(player.lastTotal, kCards);                              // the burst was under way
    // With 250 as the last answer and a use in flight, 249 is accepted here; 250 passes the
    // comparison below, and other values fail.
    if (player.inFlight && stored == player.lastTotal - 1) continue;  // committed, not answered
    EXPECT_EQ(stored, player.lastTotal);
  }
  restarted.Signal(SIGTERM);
  EXPECT_EQ(restarted.Wait(), 0);
}

}  // namespace
}  // namespace xq::test
