#pragma once
// The main menu: the launcher the start screen leads to and every feature returns to. Its
// buttons open the boards and dialogs of the features; around them it keeps the badges fresh
// (new messages, feedback answers, a new season, the shop's mark), shows the configured game
// tip and, on entering, opens the automatic notices in a fixed order.

#include <cstdint>
#include <vector>

#include "core/client/client_event.h"
#include "core/client/multicast.h"
#include "core/client/timer_module.h"
#include "framework/ui/stack/ui_behaviour.h"
#include "framework/ui/stack/ui_group.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"

namespace rt {
class GameObject;
class Text;
}  // namespace rt

namespace xq {

class MainBoard final : public ZUI::UIBehaviour {
  RT_COMPONENT(MainBoard, ZUI::UIBehaviour)

 public:
  static constexpr const char* kTemplate = "UI/MainBoard/MainBoard";
  static constexpr const char* kChangedTemplate = "UI/MainBoard/MainBoard_1";
  // Seconds between two feedback-badge queries.
  static constexpr int64_t kFeedbackInterval = 1800;

  // The main menu's group while it is open.
  static inline ZUI::UIGroupPtr Group;
  // The last answer of the feedback-badge query; the settings dialog clears it.
  static inline bool showFeedbackPoint = false;

  std::vector<rt::Ref<rt::GameObject>> newMsg;
  rt::Ref<rt::Text> Tip, seasonText;
  rt::Ref<rt::GameObject> seasonRedPoint, tempNotice, shopRedPoint, goBrenik;

  // Unix seconds of the last feedback-badge query.
  int64_t lastRequestTime = 0;

  static void Show();
  // The menu is the active board.
  static bool InMainBoard() { return inMainBoard_; }

  void OnShopClick();
  void OnSignClick();
  void OnRankingClick();
  void OnRankListClick();
  void OnBookClick();
  void OnFollowClick();
  void OnBattleSelectClick();
  void OnEndGameClick();
  void OnFriendClick();
  void OnOnlineGiftClick();
  void OnFirstPayClick();
  void OnActivityClick();
  void OnGuideMobileClick();
  void OnbrenikClick();

  void IsShopRedPointShow(bool show);
  void SetSeasonTitle();
  void CheckNewMsg();
  void CheckFeedbackRedPoint();
  void UpdateRedPoint();

  void OnUIShow(const rt::Args& args) override;
  void OnUIPause(bool cover) override;
  void OnUIResume(bool fromCover) override;
  void OnUIClose() override;
  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ShowDeletedStalls();
  void ShowForbidSpeak();
  void CheckSeasonRedPoint();
  void ShowDialogByOrder();
  void ShowTip();
  void QueryFlashSale();
  void StopShowListeners();

  static inline bool inMainBoard_ = false;

  ListenerHandle titleOnConnect_ = 0, bannerLoaded_ = 0;
  std::vector<std::pair<const ClientEvent*, ListenerHandle>> msgListeners_;
  Multicast<bool>::Subscription shopMark_;
  TimerModule::Handle redPointTimer_ = 0;
};

}  // namespace xq
