/*
 * Runs a game server inside the test process and lets a test change or read its stored items
 * between runs. Open builds and starts the server; Seed and Stored destroy it, work on the
 * database file directly and then call Open again, so the port, settings and noted actions carry
 * over. The wrappers that Note installs fill requests_, and Requests copies the matching entries
 * out under the same mutex.
 */
#include "tests/core/player/seeded_server.h"

#include <utility>

#include "server/store/database.h"
#include "server/store/schema.h"

namespace xq::testing {

SeededServer::SeededServer(std::filesystem::path folder, std::vector<std::string> noted,
                           Prepare prepare, server::ServerSettings settings)
    : folder_(std::move(folder)),
      noted_(std::move(noted)),
      prepare_(std::move(prepare)),
      settings_(std::move(settings)) {
  Open();
}

SeededServer::~SeededServer() = default;

void SeededServer::Open() {
  server::ServerOptions options;
  options.dataFolder = folder_;
  // Zero on the first run, so the system picks a port; later runs ask for the port kept at the end
  // of Open.
  options.wsPort = port_;
  options.httpPort = 0;
  options.settings = settings_;
  server_ = std::make_unique<server::GameServer>(options);
  // Runs before the noting, so that the wrappers go around replaced handlers, and before Start, so
  // that no call reaches a handler that is not yet wrapped.
  if (prepare_) prepare_(*server_);
  for (const std::string& action : noted_) Note(action);
  server_->Start();
  port_ = server_->WsPort();
}

// Splits at the first dot, so "Desk.Join" gives service "Desk" and method "Join". The method must
// already be in the table, because the result of Find is used directly.
void SeededServer::Note(const std::string& action) {
  const size_t dot = action.find('.');
  server::HandlerTable& table = server_->Services().Service(action.substr(0, dot));
  const std::string method = action.substr(dot + 1);
  server::Handler inner = table.Find(method)->handler;
  table.Add(method, [this, action, inner = std::move(inner)](const server::Call& call) {
    {
      const std::lock_guard lock(mutex_);
      const JObjectPtr params = call.params.Raw();
      // A copy is kept, so changes the handler makes to the parameters do not show up in the
      // record. The lock ends before the handler runs.
      requests_.push_back({action, params ? params->Copy()->AsObject() : nullptr});
    }
    inner(call);
  });
}

void SeededServer::Seed(int64_t player, const std::vector<Held>& items) {
  // The server goes before the file is opened here, and the inner block closes this connection
  // before the next server starts.
  server_.reset();
  {
    server::Database db(folder_ / "xqserver.db", server::ServerMigrations());
    // An existing row is overwritten; rows of items that are not listed stay as they are.
    for (const Held& held : items) {
      db.Prepare(
            "INSERT INTO items (player_id, item_id, amount, state) VALUES (?1, ?2, ?3, ?4) "
            "ON CONFLICT (player_id, item_id) DO UPDATE SET amount = excluded.amount, "
            "state = excluded.state")
          .Bind(1, player)
          .Bind(2, held.item)
          .Bind(3, held.amount)
          .Bind(4, held.state)
          .Run();
    }
  }
  Open();
}

int64_t SeededServer::Stored(int64_t player, int item) {
  server_.reset();
  int64_t amount = 0;
  {
    server::Database db(folder_ / "xqserver.db", server::ServerMigrations());
    server::Statement query =
        db.Prepare("SELECT amount FROM items WHERE player_id = ?1 AND item_id = ?2");
    query.Bind(1, player).Bind(2, item);
    if (query.Step()) amount = query.Int(0);
  }
  Open();
  return amount;
}

std::vector<SeededServer::Request> SeededServer::Requests(const std::string& action) const {
  const std::lock_guard lock(mutex_);
  std::vector<Request> found;
  for (const Request& request : requests_) {
    if (request.action == action) found.push_back(request);
  }
  return found;
}

}  // namespace xq::testing
