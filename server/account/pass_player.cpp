/*
 * Finds or makes the game player behind an account-pass login, once the account's token digest has
 * matched.
 */
#include "server/account/pass_player.h"

#include "server/account/pass_store.h"
#include "server/store/player_store.h"
#include "server/user/credentials.h"

namespace xq::server {

std::optional<PassPlayer> PlayerOfPassLogin(Database& db, std::string_view openId,
                                            std::string_view tokenDigest, int avatar) {
  PassAccountStore accounts(db);
  const std::optional<PassAccount> account = accounts.ByOpenId(openId);
  if (!account || !account->tokenDigest || !SameDigest(*account->tokenDigest, tokenDigest))
    return std::nullopt;
  if (account->player) return PassPlayer{*account->player, false};
  // The player comes first because SetPlayer needs its id. Both writes share the caller's
  // transaction, so a rollback leaves no player without its account.
  const PlayerRow player = PlayerStore(db).Create(avatar);
  accounts.SetPlayer(account->id, player.id);
  return PassPlayer{player.id, true};
}

}  // namespace xq::server
