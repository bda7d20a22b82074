#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "server/store/schema.h"
#include "tests/server/server_fixture.h"

namespace xq::test {

inline std::string Error(const JObjectPtr& answer) {
  return answer ? answer["E"]->OptString() : "<no answer>";
}

// A started server whose players log in by device, with balances the test sets in the store.
class ItemFixture : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    StartServer(settings_);
  }

  server::ServerSettings settings_;  // what every start of the server is given

  // Sets balances in the store with the server stopped, then starts it again.
  void Seed(int64_t player, const std::vector<std::pair<int, int64_t>>& items) {
    server_.reset();
    {
      server::Database db(folder_.path() / "xqserver.db", server::ServerMigrations());
      for (const auto& [item, amount] : items) {
        db.Prepare(
              "INSERT INTO items (player_id, item_id, amount) VALUES (?1, ?2, ?3) "
              "ON CONFLICT (player_id, item_id) DO UPDATE SET amount = excluded.amount")
            .Bind(1, player)
            .Bind(2, item)
            .Bind(3, amount)
            .Run();
      }
    }
    StartServer(settings_);
  }

  // The amount of the item in a fresh login's bag (0 when it is not listed).
  int64_t BagAmount(const std::string& device, int item) {
    const Session again = Login(device);
    const JTokenPtr entry = again.login["bag"][std::to_string(item)];
    return entry->IsObject() ? entry["amount"]->AsLong() : 0;
  }
};

}  // namespace xq::test
