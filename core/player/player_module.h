#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/client/base_module.h"
#include "core/client/client_event.h"
#include "core/client/today.h"
#include "core/player/item_data.h"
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
  // No location was ever received or set; an empty one counts as set.
  bool ShowLocalTip() const { return !Local.has_value(); }
  // The location becomes "province|city", or "" when either is empty, and is uploaded.
  void ChangeLocal(const std::string& province, const std::string& city);

  // Only while logged in; the reply is ignored.
  void UploadLocal() const;
  // Sends the whole endgame progress while logged in, unless `compare` holds the same
  // chapters with the same values.
  void UploadEndGame(const JObjectPtr& compare = nullptr) const;

  // Whether the coins cover `cost`. A shortage shows the tip in TV mode, else (when
  // `isOpenTip`) the confirm that opens the mall's coin page.
  void CheckCoin(int cost, std::function<void(bool enough)> onDone, bool isOpenTip) const;

  // The rewards below are paid by the game server, which answers with the new total; each
  // callback gets the reply's success.
  // Bamboo after a rewarded advert; the tip shows the gain.
  void GetAdBamboo();
  void GetAdCoinReward(int amount, bool showTip, std::function<void(bool ok)> onDone);
  void GetAdBambooReward(int amount, std::function<void(bool ok)> onDone);
  // `onDone` gets the reply's item record on success, none on failure.
  void GetLocalGameReward(const std::string& key,
                          std::function<void(bool ok, ItemInfoPtr reward)> onDone);
  void GetReviewReward(std::function<void(bool ok)> onDone);
  // Asks for the delivery of paid orders (after a login when not logged in); `cb` hears
  // whether anything came: a reward, or more VIP time than is left.
  void GetPayResult(std::function<void(bool got)> cb);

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
