/*
 * Fills the lobby's tabs from server answers and turns a tap on a mode into a seat at a desk. The
 * match and watch tabs send requests, and the answers arrive later to fill labels and list cells;
 * those callbacks hold a Ref to the board and do nothing once it is gone. A mode tap runs through
 * JoinGame: ranked play checks the coin cost and joins directly, while other modes go to the field
 * dialog first. JoinInDesk is static and uses no member of the board, so it can run without an
 * open lobby.
 */
#include "table/online/online_select_board.h"

#include <memory>
#include <string>

#include "core/client/client.h"
#include "core/client/system_module.h"
#include "core/connection/network_module.h"
#include "core/player/player_module.h"
#include "framework/json/log_mask.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/widgets/tab_btn.h"
#include "platform/ads/ads_module.h"
#include "platform/analytics/analytics_module.h"
#include "runtime/assets/template.h"
#include "runtime/core/clock.h"
#include "runtime/core/fields.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/methods.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/text.h"
#include "social/friends/friend_board.h"
#include "social/rank/rank_dialog.h"
#include "table/board/game_board.h"
#include "table/online/choose_field_dialog.h"
#include "table/online/game_over_links.h"
#include "table/online/watch_list_cell.h"

namespace xq {

namespace {

// Silently drops the event when the client or its analytics module is absent, so callers need no
// check of their own.
void Report(std::string_view event, std::optional<StatParams> params = std::nullopt) {
  const Client* client = Client::Ins();
  if (client && client->Analytcs) client->Analytcs->Event(event, params);
}

void HideBanner() {
  Client* client = Client::Ins();
  if (client && client->Ads) client->Ads->HideBanner();
}

}  // namespace

// Without a stack for this template nothing opens and Group keeps its old value. Otherwise Group
// holds the top panel and the board opened together, until OnUIClose releases it.
void OnlineSelectBoard::Show() {
  ZUI::ModMenu* stack = ZUI::ModMenu::InsOr(kTemplate);
  if (!stack) return;
  Group = stack->Cover({"UI/TopPanel", kTemplate}, false, {});
}

// Fields marked rt::Optional may be left unbound by a template. The methods test the others for
// null as well, so a new use of any field here should do the same.
void OnlineSelectBoard::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("matchBtn", matchBtn, rt::Optional);
  f("watchBtn", watchBtn, rt::Optional);
  f("searchNode", searchNode, rt::Optional);
  f("playerCountLabel", playerCountLabel);
  f("playerCountLabel_tv", playerCountLabel_tv, rt::Optional);
  f("rankCostText", rankCostText, rt::Optional);
  f("rankCostText_tv", rankCostText_tv, rt::Optional);
  f("onlineContent", onlineContent);
  f("localContent", localContent);
  f("watchListItemTemplate", watchListItemTemplate);
  f("watchListItemParent", watchListItemParent);
  f("loading", loading);
  f("isQELVGame", isQELVGame, rt::Optional);
}

// The handlers are registered under these strings, so renaming a method in C++ must leave its
// string as it is, or lookups by the old name no longer find it.
void OnlineSelectBoard::Methods(rt::MethodTable& m) {
  UIBehaviour::Methods(m);
  m.Add("OnTabBtnClick", &OnlineSelectBoard::OnTabBtnClick);
  m.Add("onMatchItemClick", &OnlineSelectBoard::onMatchItemClick);
  m.Add("OnWatchTabClick", &OnlineSelectBoard::OnWatchTabClick);
  m.Add("OnRefreshClick", &OnlineSelectBoard::OnRefreshClick);
  m.Add("OnSearchNodeClick", &OnlineSelectBoard::OnSearchNodeClick);
  m.Add("OnBattleClick", &OnlineSelectBoard::OnBattleClick);
  m.Add("OnRankClick", &OnlineSelectBoard::OnRankClick);
  m.Add("OnSearchItemClick", &OnlineSelectBoard::OnSearchItemClick);
}

void OnlineSelectBoard::OnUIShow(const rt::Args&) {
  if (watchListItemTemplate) watchListItemTemplate->SetActive(false);
  if (matchBtn) matchBtn->SetActive(true);
  if (GameOverServices::PraiseShow) GameOverServices::PraiseShow();
  const Client* client = Client::Ins();
  // This cost is for display only, and is 0 when the system module is absent. JoinGame reads
  // RankModeCost again at the tap, so a value that changed in between is the one checked.
  const int cost = client && client->System ? client->System->RankModeCost : 0;
  if (rt::Text* text = rankCostText.get()) {
    text->set_text(LocalizedUtil::t("RankMode_Cost_Amount", cost));
    if (rt::Text* tv = rankCostText_tv.get()) tv->set_text(text->text());
  }
  HideBanner();
}

void OnlineSelectBoard::OnUIResume(bool fromCover) {
  UIBehaviour::OnUIResume(fromCover);
  // Reloads on return only if the watch tab is the active one; otherwise the next activation of
  // that tab does it.
  if (watchBtn && watchBtn->isActived) RefreshWatchList();
  HideBanner();
}

void OnlineSelectBoard::OnUIClose() {
  Group.reset();
}

// Acts only on the tab being switched on, since the one being switched off would otherwise bring
// its own pane back. "1" shows the online pane and "2" the local one; other arguments do nothing.
void OnlineSelectBoard::OnTabBtnClick(bool isOn, const std::string& arg) {
  if (!isOn) return;
  if (arg == "1") ShowMatch();
  if (arg == "2") ShowLocal();
}

void OnlineSelectBoard::ShowMatch() {
  if (localContent) localContent->SetActive(false);
  if (searchNode) searchNode->SetActive(false);
  if (onlineContent) onlineContent->SetActive(true);
  Client* client = Client::Ins();
  if (!client || !client->Network) return;
  // The answer can come after the board is closed, so the callback keeps a Ref and tests it
  // instead of capturing this.
  rt::Ref<OnlineSelectBoard> self = this;
  client->Network->Req("Desk.GetPlayerCount", JObject::New(), true, [self](const RPCResp& resp) {
    if (self && resp.Success()) self->FillCounts(resp.Ret);
  });
}

// Label i shows the count under key i + 1, so the first label reads "1" and the fourth "4". Labels
// beyond the fourth stay untouched because kKeys has no entry for them. A missing count, or an
// answer that is not an object, shows as 0. With isQELVGame set, the first label has its own
// wording and the rest share another.
void OnlineSelectBoard::FillCounts(const JTokenPtr& counts) {
  static constexpr const char* kKeys[] = {"1", "2", "3", "4"};
  for (std::size_t i = 0; i < playerCountLabel.size() && i < 4; ++i) {
    const char* format = !isQELVGame ? "ONLINE_SELECT_BOARD_ON_MATCH_ACTIVE"
                         : i == 0    ? "ONLINE_SELECT_BOARD_ON_MATCH_QJ"
                                     : "ONLINE_SELECT_BOARD_ON_MATCH_JF";
    const int64_t count = counts->IsObject() ? counts[kKeys[i]]->OptLong(0) : 0;
    const std::string text = LocalizedUtil::t(format, count);
    if (rt::Text* label = playerCountLabel[i].get()) label->set_text(text);
    // The _tv list is optional and may be shorter than the main one, so its length is tested
    // separately.
    if (i < playerCountLabel_tv.size()) {
      if (rt::Text* tv = playerCountLabel_tv[i].get()) tv->set_text(text);
    }
  }
}

void OnlineSelectBoard::OnWatchTabClick(bool isOn, const std::string&) {
  if (isOn) OnWatchActive();
}

void OnlineSelectBoard::OnWatchActive() {
  if (searchNode) searchNode->SetActive(false);
  // Every activation reloads: a list older than a moment is out of date for live desks.
  RefreshWatchList();
}

void OnlineSelectBoard::OnBattleClick() {
  FriendBoard::Show();
}

void OnlineSelectBoard::OnRankClick() {
  RankDialog::Show();
}

void OnlineSelectBoard::OnSearchNodeClick() {
  if (searchNode) searchNode->SetActive(!searchNode->activeSelf());
}

void OnlineSelectBoard::OnSearchItemClick(bool isOn, const std::string& filter) {
  if (!isOn) return;
  // std::stoi throws both for text without a leading number and for a number too large for int.
  // Either way the old filter stays and no reload is sent.
  try {
    searchModeFilter = std::stoi(filter);
  } catch (const std::exception&) {
    rt::Log::Error("OnlineSelectBoard: no filter " + filter);
    return;
  }
  if (searchNode) searchNode->SetActive(false);
  RefreshWatchList();
}

void OnlineSelectBoard::RefreshWatchList() {
  // Clears the message of an earlier empty or failed load before the new request, so it does not
  // stand beside fresh cells.
  if (rt::Text* text = loading.get()) text->set_text("");
  Client* client = Client::Ins();
  if (!client || !client->Network) return;
  JObjectPtr param = JObject::New();
  // 0 means no filter, so the "mode" key is left out entirely instead of being sent as 0.
  if (searchModeFilter != 0) param->Add("mode", searchModeFilter);
  rt::Ref<OnlineSelectBoard> self = this;
  client->Network->Req("Desk.GetList", param, true, [self](const RPCResp& resp) {
    if (!self) return;
    // A failed load keeps the cells already shown and the time of the last good load; only the
    // message line changes.
    if (!resp.Success()) {
      if (rt::Text* text = self->loading.get())
        text->set_text(LocalizedUtil::t("BOOK_BOARD_REFRESH_LIST"));
      return;
    }
    self->_lastRefreshTime = rt::Clock::Ticks();
    self->FillWatchList(resp.Ret);
  });
}

void OnlineSelectBoard::FillWatchList(const JTokenPtr& desks) {
  rt::GameObject* parent = watchListItemParent.get();
  rt::GameObject* cell = watchListItemTemplate.get();
  if (parent) {
    // Walks from the last child to the first so that removing one cannot shift the index of those
    // still to visit. The template is skipped because it may sit under the same parent, and
    // destroying it would leave nothing to copy. This runs before the empty check, so an empty
    // answer also clears the old desks.
    for (int i = parent->transform().childCount() - 1; i >= 0; --i) {
      rt::GameObject* child = parent->transform().GetChild(i)->gameObject();
      if (child != cell) rt::Destroy(child);
    }
  }
  const JArrayPtr list = desks->OptArray();
  if (list->Count() == 0) {
    if (rt::Text* text = loading.get())
      text->set_text(LocalizedUtil::t("ONLINE_SELECT_BOARD_REFRESH_WATCH_LIST"));
    return;
  }
  if (!parent || !cell) return;
  for (const JTokenPtr& desk : list) {
    rt::GameObject* copy = rt::Instantiate(*cell, &parent->transform(), false);
    // OnUIShow hides the template, and a copy starts out hidden like it.
    copy->SetActive(true);
    for (rt::Component* part : copy->GetComponents<rt::Component>()) {
      if (auto* item = dynamic_cast<WatchListCell*>(part)) item->SetData(desk);
    }
  }
}

void OnlineSelectBoard::ShowLocal() {
  if (localContent) localContent->SetActive(true);
  if (onlineContent) onlineContent->SetActive(false);
}

// Takes the mode as text because it comes from a menu item's argument; text that is no number is
// logged and ignored. Only ranked play is settled here, with a coin check in place of a choice of
// field.
void OnlineSelectBoard::JoinGame(const std::string& text) {
  int number = 0;
  try {
    number = std::stoi(text);
  } catch (const std::exception&) {
    rt::Log::Error("OnlineSelectBoard: no mode " + text);
    return;
  }
  const auto mode = static_cast<OnlineGameMode>(number);
  if (mode != OnlineGameMode::Rank) {
    ChooseFieldDialog::Show(mode);
    return;
  }
  const Client* client = Client::Ins();
  if (!client || !client->Player) return;
  const int cost = client->System ? client->System->RankModeCost : 0;
  // Short of coins the player module offers the shop itself; the tip says why nothing started.
  client->Player->CheckCoin(
      cost,
      [](bool enough) {
        if (!enough) {
          CommonTip::Show(LocalizedUtil::t("UI_SHOPPROPITEM_ONBUYCLICK"));
          return;
        }
        // Ranked play has no field to choose, so index and reward are both 0. The event is
        // reported once the join request is sent, not when a desk is granted.
        JoinInDesk(OnlineGameMode::Rank, 0, 0);
        Report("对弈_棋技博弈");
      },
      true);
}

// The server receives only mode and index; reward goes nowhere but into the analytics value, such
// as ",coin:500" for a reward of 500. The table opens only after a successful answer that holds an
// object, as DeskInfo is built from one.
void OnlineSelectBoard::JoinInDesk(OnlineGameMode mode, int reward, int index) {
  Client* client = Client::Ins();
  if (!client || !client->Network) return;
  JObjectPtr param = JObject::New();
  param->Add("mode", static_cast<int>(mode));
  param->Add("index", index);
  client->Network->Req("Desk.Join", param, true, [mode, reward](const RPCResp& resp) {
    if (!resp.Success() || !resp.Ret->IsObject()) return;
    auto desk = std::make_shared<DeskInfo>(resp.Ret->AsObject());
    rt::Log::Info("Desk.Join: " + MaskedLogText("Desk.Join", resp.Ret));
    GameBoard::Show(GameInfo::OnlinePvp(mode), desk, std::nullopt);
    const std::string value =
        "mode:" + OnlineGameModeName(mode) + ",coin:" + std::to_string(reward);
    Report("联机_模式选择", StatParams{{LocalizedUtil::t("UI_GAMEBOARD_ONGAMESTART"), value}});
  });
}

}  // namespace xq
