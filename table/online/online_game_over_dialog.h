#pragma once
// The result of an online or stall desk game: both players with their score changes, the
// coins won or lost (with the VIP bonus), and the ways on: play again, close back to the
// desk, review or collect the record, a video to double the coins, and after a poor result
// a video that takes the score loss back a few times a day.

#include <memory>
#include <vector>

#include "framework/ui/stack/ui_behaviour.h"
#include "platform/analytics/stat_value.h"
#include "runtime/core/fields.h"
#include "runtime/core/methods.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "table/board/stall_dialog_holder.h"
#include "table/game/game_types.h"
#include "table/online/count_up.h"

namespace rt {
class Button;
class GameObject;
class Text;
}  // namespace rt

namespace xq {

class GameOverPlayerItem;

class OnlineGameOverDialog final : public ZUI::UIBehaviour, public StallDialogHolder {
  RT_COMPONENT(OnlineGameOverDialog, ZUI::UIBehaviour)

 public:
  static constexpr const char* kTemplate = "UI/OnlineGameOverDialog";
  // The open dialog from its opening to its close.
  static inline OnlineGameOverDialog* ins = nullptr;

  rt::Ref<rt::GameObject> content, winObj, loseObj, drawObj, adObj, VipTip;
  rt::Ref<GameOverPlayerItem> leftPlayer, rightPlayer;
  rt::Ref<rt::Text> watchAddCoinLabel, coinAddLabel, collectLabel, labAdAddScore, VipCoin;

  bool isWin = false;
  std::vector<int> scoreChange;  // by side: 0 red, 1 black
  int reward = 0;                // negative for a loss
  bool noReward = false;         // ranked and friend desks pay no coins
  bool needShowAppraise = false;
  // Set by the table when the stall desk's owner changed while the dialog was open.
  bool ShowStallStake = false;
  // Set by the table when the stall desk's settings changed; closing shows the stall tips
  // either way, so nothing reads it.
  bool ShowStallTips = false;
  void OpenStakeOnClose() override { ShowStallStake = true; }
  void OpenTipsOnClose() override { ShowStallTips = true; }
  // Set once the add-score video has been watched, cleared by the coin-doubling grant; the
  // reconnection step reads it to keep the finished table open.
  bool IsAdSouse = false;
  int id = 0;

  static void Show(std::vector<int> scoreChange, int reward, float delay,
                   std::shared_ptr<GameInfo> gameInfo, std::shared_ptr<DeskInfo> deskInfo);
  void OnUIShowArgs(std::vector<int> scoreChange, int reward, float delay,
                    std::shared_ptr<GameInfo> gameInfo, std::shared_ptr<DeskInfo> deskInfo);
  rt::ArgsReceiver* ShowArgsReceiver() override;
  // A dialog closed before its delay ends is never filled.
  void OnUIClose() override;
  void OnUIDespawn() override;

  // The delayed filling.
  void show();
  // The coin count's end: the coins, plus the VIP bonus for a VIP winner.
  int FinalReward() const;
  // The score change of the local player's side; a list too short for it counts 0.
  int MyScoreChange() const;

  void OnRestartClick();
  void OnCloseClick();
  void OnReviewClick();
  void OnCollectClick();
  void OnShareClick();
  void OnAdClick();
  void OnAdAddScoreClick();
  // After a coin game: the player's coins fit the chosen field, else a confirm offers the
  // highest field they reach and false is returned.
  bool CheckCoinInArea();

  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void CancelFill();
  void Forget();
  bool VipWinner() const;
  int UsesLeftToday() const;
  void FillAddScoreOffer();
  // The coin-doubling offer: the button that holds watchAddCoinLabel.
  rt::Button* DoublingButton() const;
  StatParams ModeParam() const;

  std::shared_ptr<GameInfo> _gameInfo;
  std::shared_ptr<DeskInfo> _deskInfo;
  int _finalReward = 0;
  CountUp count_;
  bool counting_ = false;
  rt::TimerId fill_{};
};

}  // namespace xq
