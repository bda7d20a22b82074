/*
 * Gives the events declared in the class their single definition, each default-constructed. They
 * are const yet shared by those who raise and those who listen: RedPointSystem, for one, registers
 * on RedPoint_UpdateEvent and later removes itself with the handle it got. Code that runs during
 * another source file's static initialisation must not count on them being constructed.
 */
#include "core/client/event_manager.h"

namespace xq {

const ClientEvent EventManager::Activity_FindActivity;
const ClientEvent EventManager::Activity_BannerLoaded;
const ClientEvent EventManager::FirstPay_OnDataChangeEvent;
const ClientEvent EventManager::FlashSales_GetAdReward;
const ClientEvent EventManager::LuckyTurn_StartEvent;
const ClientEvent EventManager::LuckyTurn_GetRewardEvent;
const ClientEvent EventManager::Sign_DataChange;
const ClientEvent EventManager::EndGame_OnStartGameEvent;
const ClientEvent EventManager::EndGame_OnGetTotalRankEvent;
const ClientEvent EventManager::EndGame_OnGetDayRankEvent;
const ClientEvent EventManager::EndGame_OnRefreshInfoEvent;
const ClientEvent EventManager::EndGame_GetEndInfoEvent;
const ClientEvent EventManager::OnlineGift_OnDataChanged;
const ClientEvent EventManager::Rank_RefreshList;
const ClientEvent EventManager::Rank_SeasonMeRefreshList;
const ClientEvent EventManager::RedPoint_UpdateEvent;
const ClientEvent EventManager::WatchGame_UpdateListByTime;

}  // namespace xq
