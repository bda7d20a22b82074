// The table's drop-down menu box and the daily endgame's rankings button.

#include "framework/ui/widgets/tv_mode.h"
#include "runtime/core/gameobject.h"
#include "runtime/input/input.h"
#include "table/board/game_board.h"
#include "watch/endgame/end_game_rank_dialog.h"

namespace xq {

namespace {

// Opens the menu box one frame after the click and hides it shortly after a later release.
// HideMenuOnRelease has to run every frame, since a release is reported only in the frame it
// happens.
constexpr float kMenuHideDelay = 0.01f;  // seconds

}  // namespace

void GameBoard::OnMenuClick() {
  if (menuBox) StartRoutine(ShowMenuNextFrame());
}

rt::Routine GameBoard::ShowMenuNextFrame() {
  // Opened at once, the box could be hidden again by the release belonging to the same click.
  co_await rt::NextFrame();
  if (menuBox) menuBox->SetActive(true);
}

void GameBoard::HideMenuOnRelease() {
  if (!menuBox || !menuBox->activeSelf()) return;
  const bool released = rt::Input::GetMouseButtonUp(0) || rt::Input::GetKeyUp(rt::Key::Escape) ||
                        (TvMode::IsOn() && rt::Input::GetKeyUp(rt::Key::Return));
  if (!released) return;
  rt::Ref<rt::GameObject> box = menuBox;
  // The short delay leaves a button inside the box time to receive its click.
  Invoke(
      [box] {
        if (box) box->SetActive(false);
      },
      kMenuHideDelay);
}

void GameBoard::OnRankBtnClick() {
  EndGameRankDialog::Show();
}

}  // namespace xq
