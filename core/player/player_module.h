#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/client/base_module.h"
#include "core/client/client_event.h"
#include "core/client/today.h"
#include "core/player/player_info.h"
#include "framework/json/jtoken.h"

namespace xq {

// What the client knows about the local player, filled from the game server's login reply.
class PlayerModule : public BaseModule {
 public:
  static const ClientEvent EventMineInfoChanged;
  static const ClientEvent EventCoinChanged;
  static const ClientEvent EventBambooChanged;

  std::string_view ModuleName() const override;
  // The default profile; not logged out.
  void Init(const JsonLiteDB& db, std::function<void()> done) override;

  // ID -1, the localized "MOD_PLAYER_READ_MINE", avatar 2, every score 0.
  void ReadMyInfo();
  // Tells the screens that the profile changed (nothing is stored).
  void SaveMyInfo();

  // From a login reply: the advert-free seconds, the day state, the location, the account id
  // and whether the account is new.
  void ApplyLoginAccount(const JObjectPtr& result);
  // From a login reply: the endgame progress.
  void ApplyLoginEndGame(const JObjectPtr& result);
  // From a login reply whose "id", "name", "nScore" and "rScore" were checked: the profile.
  void ApplyLoginProfile(const JObjectPtr& result);

  // "全国" while no location is known.
  std::string GetLocal() const;

  MeInfo Me;
  int ID = 0;
  std::optional<std::string> Local;
  JObjectPtr UnlockedEndGame = JObject::New();
  int64_t RemoveAdv = 0;
  bool NewAccount = false;
  xq::Today Today{nullptr};
  // Set by a logout; stays set for the rest of the run.
  bool LoginOut = false;
};

}  // namespace xq
