/*
 * Runs the result dialog of games played without a server. Opening it stores the reward and mode,
 * hides the content and starts a timer; when that fires, the current game decides which result
 * node, buttons, sound and table hook are used, and the coin count begins. Each frame then
 * advances the count. A watched video restarts the same counter toward a higher total. The buttons
 * act on the table through its hooks, so the game and its info must still be in place when the
 * timer fires.
 */
#include "table/online/local_game_over_dialog.h"

#include <string>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "framework/focus/focus_item.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/widgets/tv_mode.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/time.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "table/board/game_board.h"
#include "table/game/cchess.h"
#include "table/game/chess_player.h"
#include "table/game/game_event_state.h"
#include "table/online/game_over_item.h"
#include "table/online/game_over_links.h"

namespace xq {

namespace {

void SetShown(const rt::Ref<rt::GameObject>& node, bool shown) {
  if (node) node->SetActive(shown);
}

void SetShown(const rt::Ref<GameOverItem>& node, bool shown) {
  if (node) node->gameObject()->SetActive(shown);
}

bool SupportIAA() {
  const Client* client = Client::Ins();
  return client && client->Config && client->Config->SupportIAA;
}

// The current game is a won endgame level; `fromShare` tells how it was opened.
bool WonLevel(bool fromShare) {
  // The mode, the winner and the way the level was opened must all match; without a game or its
  // info the answer is false, which hides both the next and the back button.
  const auto& info = CChess::GameInfo();
  const CChess* chess = CChess::Ins;
  return info && chess && info->Mode == GameMode::LocalEndGame && chess->WinSide == info->MySide &&
         info->FromShare == fromShare;
}

}  // namespace

void LocalGameOverDialog::Show(int reward, GameMode gameMode) {
  if (ZUI::ModMenu* stack = ZUI::ModMenu::InsOr(kTemplate))
    stack->Overlay({kTemplate}, rt::MakeArgs(reward, static_cast<int>(gameMode)));
}

bool LocalGameOverDialog::IsNextbtnShow() {
  return WonLevel(false);
}
bool LocalGameOverDialog::IsBackBtnShow() {
  return WonLevel(true);
}

void LocalGameOverDialog::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("content", content);
  f("localWinNode", localWinNode);
  f("localLoseNode", localLoseNode);
  f("redWinNode", redWinNode);
  f("drawNode", drawNode);
  f("blackWinNode", blackWinNode);
  f("coinAddLabel", coinAddLabel);
  f("watchAddCoinLabel", watchAddCoinLabel);
  f("shareBtn", shareBtn);
  f("restartBtn", restartBtn);
  f("nextBtn", nextBtn);
  f("backBtn", backBtn);
  f("adBtn", adBtn);
}

void LocalGameOverDialog::Methods(rt::MethodTable& m) {
  UIBehaviour::Methods(m);
  m.Add("OnRestart", &LocalGameOverDialog::OnRestart);
  m.Add("OnNextClick", &LocalGameOverDialog::OnNextClick);
  m.Add("OnBackClick", &LocalGameOverDialog::OnBackClick);
  m.Add("OnCloseClick", &LocalGameOverDialog::OnCloseClick);
  m.Add("OnAdClick", &LocalGameOverDialog::OnAdClick);
  m.Add("OnGiveUpClick", &LocalGameOverDialog::OnGiveUpClick);
  m.Add("OnShareClick", &LocalGameOverDialog::OnShareClick);
}

void LocalGameOverDialog::OnUIShowArgs(int rewardArg, int mode) {
  gameMode = static_cast<GameMode>(mode);
  reward = rewardArg;
  count_.Restart(0, rewardArg);
  // Holds the counter still during the pause. The count lasts 0.5 seconds and the pause 0.8, so a
  // counter running from here would be finished before the content is seen.
  counting_ = false;
  SetShown(content, false);
  // An earlier fill may still be waiting if the dialog is opened again; without this both would
  // run and the hook and sound would fire twice.
  CancelFill();
  fill_ = Invoke([this] { Show(); }, kFillDelay);
  game_over::ShowBanner();
}

void LocalGameOverDialog::CancelFill() {
  if (fill_) CancelInvoke(fill_);
  // The emptied handle makes a second cancel harmless, as closing and despawning may both come
  // here.
  fill_ = {};
}

void LocalGameOverDialog::OnUIClose() {
  CancelFill();
}
void LocalGameOverDialog::OnUIDespawn() {
  CancelFill();
}

void LocalGameOverDialog::Show() {
  // The timer has just fired, so its handle is forgotten before anything can try to cancel it.
  fill_ = {};
  const CChess* chess = CChess::Ins;
  const auto& info = CChess::GameInfo();
  // With no game to describe, the content stays hidden and the count never starts.
  if (!chess || !info) return;
  counting_ = true;
  if (watchAddCoinLabel) {
    watchAddCoinLabel->set_text(LocalizedUtil::t(gameMode == GameMode::LocalEndGame
                                                     ? "LOCAL_GAME_OVER_DIALOG_ON_UI_SHOW_1"
                                                     : "LOCAL_GAME_OVER_DIALOG_ON_UI_SHOW"));
    if (TvMode::IsOn()) watchAddCoinLabel->gameObject()->SetActive(false);
  }
  SetShown(shareBtn, false);
  // Restart and next exclude each other, while back can stand beside restart: a won level opened
  // from a share shows restart and back.
  const bool next = IsNextbtnShow();
  SetShown(restartBtn, !next);
  SetShown(nextBtn, next);
  SetShown(backBtn, IsBackBtnShow());

  const GameMode mode = info->Mode;
  const int mySide = info->MySide;
  const bool draw = chess->Result == GameResult::Draw;
  const bool own =
      mode == GameMode::LocalAi || mode == GameMode::LocalEndGame || mode == GameMode::DailyEndGame;
  const bool pvp = mode == GameMode::LocalPvp;
  SetShown(drawNode, draw);
  SetShown(localWinNode, !draw && own && chess->WinSide == mySide);
  // Compared with the other side rather than by "not mine", so a WinSide outside 0 and 1 shows
  // neither the win nor the lose node.
  SetShown(localLoseNode, !draw && own && chess->WinSide == 1 - mySide);
  SetShown(redWinNode, !draw && pvp && chess->WinSide == 0);
  SetShown(blackWinNode, !draw && pvp && chess->WinSide == 1);
  if (GameBoard* table = GameBoard::Ins; table && table->nextLevel)
    table->nextLevel->SetActive(next);

  GameEventState* hooks = game_over::Hooks();
  // The draw is tested first, so that WinSide plays no part in a drawn game.
  if (draw) {
    CChessRes::PlaySfx(chess->res.sfxDraw);
    if (hooks) hooks->draw();
  } else if (chess->WinSide == mySide) {
    CChessRes::PlaySfx(chess->res.sfxWin);
    if (hooks) hooks->win();
    if (mode == GameMode::LocalEndGame) {
      // Level 0 is reported when the game has no record or no numbering service is installed.
      const int level = info->Record && TableServices::LevelNumber
                            ? TableServices::LevelNumber(*info->Record)
                            : 0;
      game_over::Track(StatEvent::残局_胜利, {{"level", level}});
    }
  } else {
    CChessRes::PlaySfx(chess->res.sfxLose);
    if (hooks) hooks->lose();
  }
  // Shown once the result nodes and buttons below it are set, so the state of the previous game
  // does not appear.
  SetShown(content, true);
  if (adBtn) adBtn->gameObject()->SetActive(SupportIAA());
}

void LocalGameOverDialog::Update() {
  int value = 0;
  if (!counting_ || !count_.Step(static_cast<float>(rt::Time::deltaTime()), &value)) return;
  // For a reward of 100 the label reads "+50" after a quarter of a second and stays at "+100" from
  // half a second on.
  if (coinAddLabel && value <= count_.to) coinAddLabel->set_text(Signed('+', value));
}

void LocalGameOverDialog::OnRestart() {
  // The dialogs are closed before the new game starts, and the hook is told once the restart has
  // been made.
  game_over::BackToTable();
  if (CChess* chess = CChess::Ins) chess->Restart();
  if (GameEventState* hooks = game_over::Hooks()) hooks->over_restart();
}

void LocalGameOverDialog::OnBackClick() {
  if (GameEventState* hooks = game_over::Hooks()) hooks->over_close();
  game_over::BackToTable();
}

void LocalGameOverDialog::OnCloseClick() {
  OnBackClick();
}

void LocalGameOverDialog::OnNextClick() {
  // The table's own next-level step: the hook, back to its group, the fade to the next level
  // or the chapter screen after the last one.
  if (GameBoard* table = GameBoard::Ins) table->OnNextLevelClick();
}

void LocalGameOverDialog::OnAdClick() {
  if (!game_over::VideoReady()) return;
  if (GameEventState* hooks = game_over::Hooks()) hooks->over_ad();
  // The dialog can be closed while the video plays; the reference is tested before use, and a
  // dialog that is gone asks for no coins.
  rt::Ref<LocalGameOverDialog> self = this;
  game_over::PlayVideo([self] {
    if (self) self->OnVideoWatched();
  });
}

void LocalGameOverDialog::OnVideoWatched() {
  // The count goes on from the reward already shown. Outside endgame levels the bonus equals the
  // reward, so 20 runs on to 40. In an endgame level it is the configured amount: with 50, the
  // label runs from 20 to 70 and the reward becomes 50. No config means a bonus of 0.
  const int start = reward;
  int bonus = reward;
  if (gameMode == GameMode::LocalEndGame) {
    const Client* client = Client::Ins();
    bonus = client && client->Config ? client->Config->AdRewardCoin : 0;
    reward = bonus;
  }
  count_.Restart(start, start + bonus);
  // Asked without a callback: the label counts up and the button is spent without waiting for the
  // server's answer.
  game_over::GrantAdCoins(bonus, nullptr);
  if (adBtn) game_over::DisableSpent(*adBtn);
  game_over::Track(StatEvent::残局结算_观看视频);
}

void LocalGameOverDialog::OnGiveUpClick() {
  // The press counts in endgame levels only, and only while the table's "backBtn" is visible in
  // the hierarchy; in other cases it does nothing.
  if (gameMode != GameMode::LocalEndGame) return;
  GameBoard* table = GameBoard::Ins;
  rt::RectTransform* exit = table ? table->transform()->Find("backBtn") : nullptr;
  if (!exit || !exit->gameObject()->activeInHierarchy()) return;
  if (auto* focus = exit->gameObject()->GetComponent<ZPlugin::Focus::FocusItem>())
    focus->HoldFirst();
}

}  // namespace xq
