#pragma once
// The result of a game without a server (an engine game, two players on one device, an
// endgame level): after a short pause the result node with its reason, the coin reward
// counted up, and the ways on: play again, the next level, back, a video for more coins.

#include "framework/ui/stack/ui_behaviour.h"
#include "runtime/core/fields.h"
#include "runtime/core/methods.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "table/game/game_types.h"
#include "table/online/count_up.h"

namespace rt {
class Button;
class GameObject;
class Text;
}  // namespace rt

namespace xq {

class GameOverItem;

class LocalGameOverDialog final : public ZUI::UIBehaviour {
  RT_COMPONENT(LocalGameOverDialog, ZUI::UIBehaviour)

 public:
  static constexpr const char* kTemplate = "UI/LocalGameOverDialog";
  static constexpr float kFillDelay = 0.8f;

  rt::Ref<rt::GameObject> content;
  rt::Ref<GameOverItem> localWinNode, localLoseNode, redWinNode, drawNode, blackWinNode;
  rt::Ref<rt::Text> coinAddLabel, watchAddCoinLabel;
  rt::Ref<rt::GameObject> shareBtn, restartBtn, nextBtn, backBtn;
  rt::Ref<rt::Button> adBtn;

  GameMode gameMode = GameMode::LocalAi;
  int reward = 0;

  // The mode travels as its number, as the stack's open arguments carry it.
  static void Show(int reward, GameMode gameMode);
  void OnUIShowArgs(int reward, int gameMode);
  rt::ArgsReceiver* ShowArgsReceiver() override {
    return ShowArgs(&LocalGameOverDialog::OnUIShowArgs);
  }
  // A dialog closed before its pause ends is never filled.
  void OnUIClose() override;
  void OnUIDespawn() override;

  // The delayed filling.
  void Show();

  void OnRestart();
  void OnNextClick();
  void OnBackClick();
  void OnCloseClick();
  void OnAdClick();
  void OnGiveUpClick();
  void OnShareClick() {}
  static bool IsEndGameShareWxBtnShow() { return false; }
  // A won endgame level opened from its chapter / from a share.
  static bool IsNextbtnShow();
  static bool IsBackBtnShow();

  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

 protected:
  void Update() override;

 private:
  void OnVideoWatched();
  void CancelFill();

  CountUp count_;
  bool counting_ = false;
  rt::TimerId fill_{};
};

}  // namespace xq
