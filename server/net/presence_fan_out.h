#pragma once

#include <vector>

#include "server/net/connection_hub.h"

namespace xq::server {

// Hands the hub's presence news to several features, in the order they were added (so the
// login reply gets their parts in that order).
class PresenceFanOut final : public PlayerPresence {
 public:
  void Add(PlayerPresence* presence) { presences_.push_back(presence); }

  void LoggedIn(int64_t player, const JTokenPtr& result) override {
    for (PlayerPresence* presence : presences_) presence->LoggedIn(player, result);
  }
  void LinkLost(int64_t player) override {
    for (PlayerPresence* presence : presences_) presence->LinkLost(player);
  }
  void Answered(int64_t player, int id, const std::optional<std::string>& error,
                const JTokenPtr& result) override {
    for (PlayerPresence* presence : presences_) presence->Answered(player, id, error, result);
  }

 private:
  std::vector<PlayerPresence*> presences_;
};

}  // namespace xq::server
