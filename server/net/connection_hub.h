#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/json/jtoken.h"

namespace xq::server {

// An open connection the server can end.
class Connection {
 public:
  virtual ~Connection() = default;
  // Ends the connection at once (no close handshake is awaited).
  virtual void Shutdown() = 0;
  // Tells the client why and closes: another login of its player.
  virtual void Kill(std::string_view reason) = 0;
  // Writes a frame the server starts (a push or a request of its own).
  virtual void Push(std::string text) { (void)text; }
};

// Told when a player's link comes and goes: the features that keep a player's place across
// links (desks). Network thread only.
class PlayerPresence {
 public:
  virtual ~PlayerPresence() = default;
  // Before the login reply goes out: may add to the reply's result.
  virtual void LoggedIn(int64_t player, const JTokenPtr& result) = 0;
  // The player's current link closed (not a link replaced by a newer login).
  virtual void LinkLost(int64_t player) = 0;
  // The player's answer to a request the server sent him.
  virtual void Answered(int64_t player, int id, const std::optional<std::string>& error,
                        const JTokenPtr& result) = 0;
};

// The open connections and which player each plays as. Network thread only.
class ConnectionHub {
 public:
  void Opened(const std::shared_ptr<Connection>& connection);
  void Closed(const Connection* connection);
  // Makes `connection` the player's; an older connection of the player is killed.
  void LoggedIn(const std::shared_ptr<Connection>& connection, int64_t player,
                const JTokenPtr& result = nullptr);
  // Sends to the player's current link; false when he has none.
  bool Push(int64_t player, std::string text);
  // An answer frame from a connection, handed to the presence when it is a player's.
  void Answered(const Connection* connection, int id, const std::optional<std::string>& error,
                const JTokenPtr& result);
  void SetPresence(PlayerPresence* presence) { presence_ = presence; }
  void ShutdownAll();
  size_t OpenCount() const { return open_.size(); }
  bool IsOnline(int64_t player) const;

 private:
  std::unordered_map<const Connection*, std::weak_ptr<Connection>> open_;
  std::unordered_map<int64_t, std::weak_ptr<Connection>> players_;
  std::unordered_map<const Connection*, int64_t> playerOf_;
  PlayerPresence* presence_ = nullptr;
};

}  // namespace xq::server
