/*
 * Show makes its local checks first, and only when they all pass does a server request decide
 * whether the overlay opens. The streak lives in a static counter for this run, while the series
 * count and the end of the last series are kept in player prefs. Each showing moves the series
 * count on, and each closing clears the streak.
 */
#include "shop/activities/request_praise_dialog.h"

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/client/system_module.h"
#include "core/connection/network_module.h"
#include "core/player/player_module.h"
#include "framework/json/jobject.h"
#include "framework/storage/player_prefs_aes.h"
#include "platform/ads/ads_module.h"
#include "platform/analytics/stat_event.h"
#include "runtime/core/clock.h"
#include "social/friends/full_player_info.h"

namespace xq {
namespace {

constexpr const char* kReviewed = "hadAlreadyReview";
constexpr const char* kShowTime = "ShowPraiseTime";
constexpr const char* kLastShow = "LastShowTime";
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// Seconds from 0001-01-01 to 1970-01-01.
constexpr int64_t kEpochSeconds = 62'135'596'800;

const SystemModule* System() {
  const Client* client = Client::Ins();
  return client ? client->System : nullptr;
}

// Whole days from the end of the last series to the start of today, both local.
int64_t DaysOfRest() {
  // A series that ended on Monday at 15:00 gives 9 hours and so 0 days on Tuesday, then 33 hours
  // and so 1 day on Wednesday. With nothing stored the count starts in year 1, so the rest is long
  // over.
  const int64_t now = RequestPraiseDialog::LocalTicks();
  const int64_t todayStart = now - now % kTicksPerDay;
  return (todayStart - PlayerPrefsAES::GetLong(kLastShow, 0)) / kTicksPerDay;
}

}  // namespace

void RequestPraiseDialog::SetWinCount(bool isWin) {
  winCount = isWin ? winCount + 1 : 0;
}

void RequestPraiseDialog::Show() {
  const Client* client = Client::Ins();
  const SystemModule* system = System();
  if (!client || !client->Config || !client->Config->SupportReview || !system) return;
  if (winCount < system->ContinueWinCount || PlayerPrefsAES::GetBool(kReviewed, false)) return;
  if (DaysOfRest() < system->ReviewDays) return;
  OpenWhenEnoughGames();
}

void RequestPraiseDialog::OpenWhenEnoughGames() {
  Client* client = Client::Ins();
  if (!client || !client->Network || !client->Player) return;
  const JObjectPtr param = JObject::New();
  param->Add("id", client->Player->ID);
  // The player did not ask for this: the screen he is on stays in use while it runs.
  client->Network->Req("User.GetUserInfo", param, false, [](const RPCResp& resp) {
    if (!resp.Success() || !resp.Ret->IsObject()) return;
    const FullPlayerInfo player(resp.Ret->AsObject());
    // Fetched again because the reply comes later than the checks in Show.
    const SystemModule* system = System();
    if (system && player.TotalGame() >= system->NeedGameCount) {
      Keep(OpenOverlay({"UI/AlphaBG", "UI/RequsetPraiseDialog"}));
    }
  });
}

void RequestPraiseDialog::SaveOpenTime() {
  PlayerPrefsAES::SetLong(kLastShow, LocalTicks());
}

int64_t RequestPraiseDialog::LocalTicks() {
  // The offset is widened to 64 bits and added in seconds, so one multiplication scales both parts
  // to ticks.
  return rt::Clock::Ticks() +
         (static_cast<int64_t>(rt::Clock::UtcOffsetSeconds()) + kEpochSeconds) * kTicksPerSecond;
}

void RequestPraiseDialog::OnUIShow(const rt::Args& args) {
  Placeholder::OnUIShow(args);
  StatEvent::请求好评.Trigger();
  const SystemModule* system = System();
  const int n = PlayerPrefsAES::GetInt(kShowTime, 1);
  // With a limit of 3 the showings read 1, 2 and 3; the third writes 1 back and starts the rest.
  // Earlier ones leave the rest date alone, or DaysOfRest could block the remainder of the series.
  if (system && n == system->LimitShowTimes) {
    PlayerPrefsAES::SetInt(kShowTime, 1);
    SaveOpenTime();
  } else {
    PlayerPrefsAES::SetInt(kShowTime, n + 1);
  }
  Client* client = Client::Ins();
  if (client && client->Ads) client->Ads->ShowBanner("");
}

void RequestPraiseDialog::OnUIClose() {
  Placeholder::OnUIClose();
  // The next invitation needs a whole new streak.
  winCount = 0;
}

std::string_view RequestPraiseDialog::TitleKey() const {
  return "UI_PLACEHOLDER_REQUESTPRAISEDIALOG";
}

}  // namespace xq
