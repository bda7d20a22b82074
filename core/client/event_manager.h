#pragma once

#include "core/client/client_event.h"

namespace xq {

// The events of the per-feature models, gathered in one holder. Arguments, where there are
// any: a bool telling whether the query succeeded (the ranking events), or the badge kind to
// look at again (RedPoint_UpdateEvent).
class EventManager {
 public:
  EventManager() = delete;

  static const ClientEvent Activity_FindActivity;
  static const ClientEvent Activity_BannerLoaded;
  static const ClientEvent FirstPay_OnDataChangeEvent;
  static const ClientEvent FlashSales_GetAdReward;
  static const ClientEvent LuckyTurn_StartEvent;
  static const ClientEvent LuckyTurn_GetRewardEvent;
  static const ClientEvent Sign_DataChange;
  static const ClientEvent EndGame_OnStartGameEvent;
  static const ClientEvent EndGame_OnGetTotalRankEvent;
  static const ClientEvent EndGame_OnGetDayRankEvent;
  static const ClientEvent EndGame_OnRefreshInfoEvent;
  static const ClientEvent EndGame_GetEndInfoEvent;
  static const ClientEvent OnlineGift_OnDataChanged;
  static const ClientEvent Rank_RefreshList;
  static const ClientEvent Rank_SeasonMeRefreshList;
  static const ClientEvent RedPoint_UpdateEvent;
  static const ClientEvent WatchGame_UpdateListByTime;
};

}  // namespace xq
