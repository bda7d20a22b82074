#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "server/net/http_routes.h"
#include "server/net/services.h"
#include "server/settings.h"
#include "server/wall_clock.h"

namespace xq::server {

struct ServerOptions {
  std::filesystem::path dataFolder;  // holds the store and the lock file
  std::string host = "127.0.0.1";
  uint16_t wsPort = 10000;  // 0: chosen by the system
  uint16_t httpPort = 10080;
  // Holds the packaged "Data.json" whose "Item" table the item handlers go by.
  std::filesystem::path assetsFolder = XQ_SERVER_ASSETS;
  // Holds the house adverts' "adverts.json" and their pictures.
  std::filesystem::path advertsFolder = XQ_SERVER_ADVERTS;
  ServerSettings settings;
  // Milliseconds of a monotonic clock for the desks' timing; empty: the steady clock.
  std::function<int64_t()> monotonicMs;
  // The date and hour the day-bound rules go by (play hours, ages, daily limits); empty: the
  // system's clock.
  WallClock wallClock;
};

// The stand-in game server: a WebSocket port for the RPC frames and an HTTP port for the
// web services, one network thread and one store writer thread.
//
//   GameServer server(options);         // locks the folder, opens the store, adds handlers
//   server.Services().Service("X")...;  // optional: more handlers and routes
//   server.Start();                     // listens; ports known from here
//   server.Stop();                      // also done by the destructor
class GameServer {
 public:
  // Throws std::runtime_error (a locked folder, a store that cannot be opened or migrated).
  explicit GameServer(ServerOptions options);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Read-only once started.
  xq::server::Services& Services();
  HttpRoutes& Routes();

  // Binds both ports and starts serving; throws when a port cannot be bound.
  void Start();
  uint16_t WsPort() const;
  uint16_t HttpPort() const;
  // Closes the ports and every connection, waits for the threads; idempotent.
  void Stop();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace xq::server
