// The xqserver program killed in the middle of a burst of finished games: after a restart each
// player holds the coins his client was last told, the store is sound and every record whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <array>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/iccs.h"
#include "framework/json/jobject.h"
#include "server/settings.h"
#include "tests/server/desk_peer.h"
#include "tests/server/server_process.h"
#include "tests/support/files/temp_folder.h"

namespace xq::test {
namespace {

using namespace std::chrono_literals;

constexpr int kPairs = 3;
constexpr int kGamesBeforeTheKill = 30;
constexpr char kCoinItem[] = "10";
constexpr char kOpening[] = "h2e2";

std::vector<std::string> OnFreePorts(const TempFolder& folder) {
  return {"--data", folder.path().string(), "--port", "0", "--http-port", "0"};
}

JObjectPtr Online(WsTestClient& client, const std::string& device) {
  return client.Call("User.Online", JObject::Parse(R"({"udid":")" + device + R"("})"));
}

std::unique_ptr<Peer> Login(uint16_t port, const std::string& device) {
  auto client = std::make_unique<WsTestClient>(port, 10s);
  const JObjectPtr login = Online(*client, device);
  if (!login || !login["E"]->IsNone()) return nullptr;
  return std::make_unique<Peer>(login, std::move(client));
}

// What the clients of one player know; sides 0 red, 1 black.
struct Known {
  int64_t coins = -1;     // the last total the server told him
  int64_t record = 0;     // the game under way when the server went, 0 when none
  bool finished = false;  // that game's finish reached him
};

// Two players at one desk play game after game: red opens, the second to sit gives up. So the
// first gains and the second loses the field's reward each game, whichever side each plays.
class Pair {
 public:
  Pair(std::unique_ptr<Peer> first, std::unique_ptr<Peer> second) {
    peers_[0] = std::move(first);
    peers_[1] = std::move(second);
  }

  bool Seat() {
    for (auto& peer : peers_) {
      const JObjectPtr joined = peer->Call("Desk.Join", R"({"mode":2,"index":0})");
      if (!joined || !joined["E"]->IsNone()) return false;
    }
    return peers_[0]->Next("Desk.OnPlayerJoin") != nullptr;
  }

  // One game; false once the server is gone. `givenUp` runs as the give-up is answered, while
  // the server stores the finish.
  bool PlayOne(const std::function<void()>& givenUp) {
    std::array<int, 2> sides{};
    int64_t record = 0;
    for (auto& peer : peers_)
      if (!peer->Call("Desk.ChangeReady", R"({"ready":true})")) return false;
    for (int i = 0; i < 2; ++i) {
      const JObjectPtr start = peers_[i]->Next("Desk.OnStart");
      if (!start) return false;
      sides[i] = start["P"]["side"]->AsInt();
      record = start["P"]["recordID"]->AsLong();
      Update(i, [&](Known& known) {
        known.coins = start["P"]["coin"]->AsLong();
        known.record = record;
        known.finished = false;
      });
    }
    Peer& red = *peers_[sides[0] == 0 ? 0 : 1];
    Peer& black = *peers_[sides[0] == 0 ? 1 : 0];
    const JObjectPtr moved =
        red.Call("Game.AddMove", R"({"mv":)" + std::to_string(engine::IccsToMove(kOpening)) + "}");
    if (!moved || !black.Next("Game.OnAddMove")) return false;
    if (!peers_[1]->Call("Game.GiveUp")) return false;
    givenUp();
    for (int i = 0; i < 2; ++i) {
      const JObjectPtr finish = peers_[i]->Next("Game.OnFinish");
      if (!finish) return false;
      Update(i, [&](Known& known) {
        known.coins = finish["P"]["coinChange"][sides[i]][0]->AsLong();
        known.finished = true;
      });
    }
    return true;
  }

  int64_t Id(int i) const { return peers_[i]->id; }
  Known Seen(int i) {
    std::lock_guard lock(mutex_);
    return known_[i];
  }

 private:
  template <class F>
  void Update(int i, F change) {
    std::lock_guard lock(mutex_);
    change(known_[i]);
  }

  std::array<std::unique_ptr<Peer>, 2> peers_;
  std::mutex mutex_;
  std::array<Known, 2> known_;
};

// A read-only look at the data file while no server runs.
class StoredData {
 public:
  explicit StoredData(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << file;
    }
  }
  ~StoredData() { sqlite3_close(db_); }

  // Each row's columns as text, NULL as "null".
  std::vector<std::vector<std::string>> Rows(const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return rows;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::vector<std::string>& row = rows.emplace_back();
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        row.emplace_back(text ? text : "null");
      }
    }
    sqlite3_finalize(statement);
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST(DeskCrash, AfterAKillTheCoinsAreTheLastToldAndEveryRecordIsWhole) {
  TempFolder folder;
  std::vector<std::unique_ptr<Pair>> pairs;
  std::map<int64_t, std::string> devices;
  int gamesTold = 0;  // games whose finish reached both players
  {
    ServerProcess server(OnFreePorts(folder));
    ASSERT_TRUE(server.Started()) << server.Line();
    for (int p = 0; p < kPairs; ++p) {
      std::array<std::unique_ptr<Peer>, 2> peers;
      for (int i = 0; i < 2; ++i) {
        const std::string device = "crash-" + std::to_string(p) + "-" + std::to_string(i);
        peers[i] = Login(server.WsPort(), device);
        ASSERT_TRUE(peers[i]) << device;
        devices[peers[i]->id] = device;
      }
      pairs.push_back(std::make_unique<Pair>(std::move(peers[0]), std::move(peers[1])));
      ASSERT_TRUE(pairs.back()->Seat());
    }
    // Once enough games have ended, the kill comes with the next give-up: the finish it brings
    // is then on its way to the store.
    std::mutex mutex;
    std::condition_variable armed;
    int games = 0;
    bool killNow = false;
    auto killOnceArmed = [&] {
      std::lock_guard lock(mutex);
      if (games < kGamesBeforeTheKill) return;
      killNow = true;
      armed.notify_all();
    };
    std::vector<std::thread> burst;
    for (auto& pair : pairs) {
      burst.emplace_back([&pair, &mutex, &games, &killOnceArmed] {
        while (pair->PlayOne(killOnceArmed)) {
          std::lock_guard lock(mutex);
          ++games;
        }
      });
    }
    {
      std::unique_lock lock(mutex);
      EXPECT_TRUE(armed.wait_for(lock, 120s, [&] { return killNow; }));
    }
    server.Signal(SIGKILL);
    EXPECT_EQ(server.Wait(), -SIGKILL);
    for (std::thread& thread : burst) thread.join();
    gamesTold = games;
  }

  // The coins each player logs in with on the restarted server.
  std::map<int64_t, int64_t> restartedCoins;
  {
    ServerProcess restarted(OnFreePorts(folder));
    ASSERT_TRUE(restarted.Started()) << restarted.Line();
    for (const auto& [id, device] : devices) {
      WsTestClient client(restarted.WsPort(), 10s);
      const JObjectPtr login = Online(client, device);
      ASSERT_TRUE(login && login["E"]->IsNone()) << device;
      const JTokenPtr entry = login["P"]["bag"][kCoinItem];
      restartedCoins[id] = entry->IsObject() ? entry["amount"]->AsLong() : 0;
    }
    restarted.Signal(SIGTERM);
    EXPECT_EQ(restarted.Wait(), 0);
  }

  StoredData stored(folder.path() / "xqserver.db");
  EXPECT_EQ(stored.Rows("PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
  EXPECT_EQ(stored.Rows("PRAGMA foreign_key_check"), (std::vector<std::vector<std::string>>{}));

  // A finished record has its moves, a given-up result, a winner and one history row whose
  // changes add up; one the kill cut short has none of them.
  const std::string opening = "[" + std::to_string(engine::IccsToMove(kOpening)) + "]";
  std::map<int64_t, std::array<int64_t, 2>> coinChangeOf;  // finished record to red, black
  for (const auto& row : stored.Rows(
           "SELECT r.id, r.moves, r.result, r.winner, r.ended_at, COUNT(h.id), "
           "SUM(h.red_coin_change), SUM(h.black_coin_change), "
           "MIN(h.result = r.result AND h.winner = r.winner) "
           "FROM game_records r LEFT JOIN desk_history h ON h.record_id = r.id GROUP BY r.id")) {
    SCOPED_TRACE("record " + row[0]);
    if (row[4] == "null") {
      EXPECT_EQ((std::vector<std::string>{row[1], row[2], row[3], row[5]}),
                (std::vector<std::string>{"[]", "0", "-1", "0"}));
      continue;
    }
    EXPECT_EQ(row[1], opening);
    EXPECT_EQ(row[2], "4");
    EXPECT_TRUE(row[3] == "0" || row[3] == "1") << row[3];
    EXPECT_EQ(row[5], "1");
    EXPECT_EQ(row[8], "1");
    coinChangeOf[std::stoll(row[0])] = {std::stoll(row[6]), std::stoll(row[7])};
  }
  // At most one finish per pair was stored without its push.
  EXPECT_GE(coinChangeOf.size(), static_cast<size_t>(kGamesBeforeTheKill));
  EXPECT_LE(coinChangeOf.size(), static_cast<size_t>(gamesTold + kPairs));
  // Each finished game counted once for each of its players.
  const auto tallies =
      stored.Rows("SELECT SUM(wins), SUM(losses), SUM(draws), SUM(escapes) FROM game_counts");
  ASSERT_EQ(tallies.size(), 1u);
  const std::string finished = std::to_string(coinChangeOf.size());
  EXPECT_EQ(tallies[0], (std::vector<std::string>{finished, finished, "0", "0"}));

  for (const auto& pair : pairs) {
    for (int i = 0; i < 2; ++i) {
      const int64_t id = pair->Id(i);
      SCOPED_TRACE(devices[id]);
      const Known known = pair->Seen(i);
      ASSERT_GE(known.coins, 0);
      int64_t expected = known.coins;
      // The game whose finish was committed as the server went, its push never sent: the
      // store holds it whole, the coins with it.
      const auto cut = coinChangeOf.find(known.record);
      if (!known.finished && cut != coinChangeOf.end()) {
        const auto sides = stored.Rows("SELECT red_id FROM game_records WHERE id = " +
                                       std::to_string(known.record));
        ASSERT_EQ(sides.size(), 1u);
        expected += cut->second[sides[0][0] == std::to_string(id) ? 0 : 1];
      }
      EXPECT_EQ(restartedCoins[id], expected);
      // No change was stored without its game's history row, nor one twice.
      const auto changes = stored.Rows(
          "SELECT SUM(CASE WHEN red_id = " + std::to_string(id) +
          " THEN red_coin_change ELSE black_coin_change END) FROM desk_history WHERE red_id = " +
          std::to_string(id) + " OR black_id = " + std::to_string(id));
      ASSERT_EQ(changes.size(), 1u);
      EXPECT_EQ(restartedCoins[id],
                server::ServerSettings{}.newPlayerCoins + std::stoll(changes[0][0]));
    }
  }
}

}  // namespace
}  // namespace xq::test
