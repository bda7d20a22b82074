#pragma once
// The online lobby: how many players wait in each online mode, the way into a desk of one,
// and the local games (against the engine or for two on this device).

#include <cstdint>
#include <string>
#include <vector>

#include "framework/ui/stack/ui_behaviour.h"
#include "framework/ui/stack/ui_group.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "table/game/game_types.h"

namespace rt {
class GameObject;
class Text;
}  // namespace rt

namespace xq {

class TabBtn;

class OnlineSelectBoard final : public ZUI::UIBehaviour {
  RT_COMPONENT(OnlineSelectBoard, ZUI::UIBehaviour)

 public:
  static constexpr const char* kTemplate = "UI/OnlineSelectBoard";

  static inline ZUI::UIGroupPtr Group;

  rt::Ref<TabBtn> matchBtn, watchBtn;
  std::vector<rt::Ref<rt::Text>> playerCountLabel, playerCountLabel_tv;
  rt::Ref<rt::Text> rankCostText, rankCostText_tv;
  rt::Ref<rt::GameObject> onlineContent, localContent;
  // The watch list: its cell (hidden, copied per desk), where the copies go, and the line
  // shown while it loads, is empty or failed.
  rt::Ref<rt::GameObject> watchListItemTemplate, watchListItemParent;
  rt::Ref<rt::Text> loading;
  // The watch list's mode filter: its drop-down and the chosen mode number (0: every mode).
  rt::Ref<rt::GameObject> searchNode;
  int searchModeFilter = 0;
  // The local clock's ticks at the last watch list that loaded.
  int64_t _lastRefreshTime = 0;
  bool isQELVGame = false;

  static void Show();
  // Joins a desk of the mode in field `index`; `reward` is the field's amount for analytics.
  static void JoinInDesk(OnlineGameMode mode, int reward, int index);
  void JoinGame(const std::string& mode);

  void OnTabBtnClick(bool isOn, const std::string& arg);
  void OnWatchTabClick(bool isOn, const std::string& arg);
  void OnWatchActive();
  void OnRefreshClick() { RefreshWatchList(); }
  void OnSearchNodeClick();
  void OnBattleClick();
  void OnRankClick();
  void OnSearchItemClick(bool isOn, const std::string& filter);
  void RefreshWatchList();
  void onMatchItemClick(const std::string& mode) { JoinGame(mode); }

  void OnUIShow(const rt::Args& args) override;
  void OnUIResume(bool fromCover) override;
  void OnUIClose() override;
  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

 private:
  void ShowMatch();
  void ShowLocal();
  void FillCounts(const JTokenPtr& counts);
  void FillWatchList(const JTokenPtr& desks);
};

}  // namespace xq
