#pragma once
// The invitation to rate the game after a run of online wins, for players with enough games:
// at most a few showings in a series, then a rest of some days, and never again once the
// player went to the review page. Its content is not built yet: it shows the shared
// placeholder part and keeps the series count.

#include <cstdint>

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class RequestPraiseDialog final : public ZUI::Placeholder<RequestPraiseDialog> {
  RT_COMPONENT(RequestPraiseDialog, ZUI::Placeholder<RequestPraiseDialog>)

 public:
  // Online wins in a row during this run.
  static inline int winCount = 0;

  // A win extends the streak; a loss or a draw ends it.
  static void SetWinCount(bool isWin);
  // Opens the dialog when the build can review, the streak is long enough, the rest after
  // the last series is over and the server counts enough games for the player.
  static void Show();
  // The end of a series: now, as 100-ns ticks of local time since 0001-01-01.
  static void SaveOpenTime();

  // Local time now in those ticks.
  static int64_t LocalTicks();

  void OnUIShow(const rt::Args& args) override;
  void OnUIClose() override;

 protected:
  std::string_view TitleKey() const override;

 private:
  // Asks the server for the player's games and opens the dialog when there are enough.
  static void OpenWhenEnoughGames();
};

}  // namespace xq
