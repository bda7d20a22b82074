/*
 * Requests a random coin bonus and remembers when it was last requested. Init loads the stored
 * time, which CanGet needs for its answer; GetReward updates it both in memory and in the
 * preferences, so the two stay equal.
 */
#include "platform/brenik/brenik_module.h"

#include <utility>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/client/date_time_ext.h"
#include "core/player/player_module.h"
#include "framework/storage/player_prefs_aes.h"
#include "framework/util/time_util.h"
#include "runtime/core/random.h"

namespace xq {

std::string_view BrenikModule::ModuleName() const {
  return "BrenikModule";
}

void BrenikModule::Init(const JsonLiteDB&, std::function<void()> done) {
  todayClickTime = PlayerPrefsAES::GetLong(kTodayGetTimeKey, 0);
  if (done) done();
}

bool BrenikModule::IsBrenik() {
  const Client* client = Client::Ins();
  return client && client->Config && client->Config->TypeName == "brenik" &&
         client->Config->SupportBrenik;
}

bool BrenikModule::CanGet() const {
  // Compares the starts of days, not elapsed time: a bonus taken at 23:59 can be followed by one
  // at 00:00. A current time on a day before the stored one gives false.
  return DateTimeExt::GetTodayStart(todayClickTime) <
         DateTimeExt::GetTodayStart(TimeUtil::Timestamp());
}

void BrenikModule::GetReward(std::function<void(bool)> onDone) {
  // The upper bound passed is 1500, one past kMaxAmount, as for a half-open range.
  const int amount = rt::Random::Range(kMinAmount, kMaxAmount + 1);
  Client* client = Client::Ins();
  // A refusal shows the server's tip; a grant sets the wallet to the balance it answers.
  if (client && client->Player) client->Player->GetAdCoinReward(amount, false, {});
  todayClickTime = TimeUtil::Timestamp();
  PlayerPrefsAES::SetLong(kTodayGetTimeKey, todayClickTime);
  if (onDone) onDone(true);
}

}  // namespace xq
