/*
 * Runs the main menu from show to close: it refreshes badges, opens the entry notices and turns
 * button presses into calls to other features, largely through MenuServices hooks. Listeners come
 * in pairs with their release: Awake with OnDestroy, OnEnable with OnDisable, and OnUIShow with
 * StopShowListeners. OnUIPause and OnUIResume flip the shared inMainBoard_ flag and the
 * background, and resuming repeats the checks that may have gone stale meanwhile. Answers to
 * queries arrive in callbacks after the calling method has returned.
 */
#include "table/menu/main_board.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/client/date_time_ext.h"
#include "core/client/event_manager.h"
#include "core/client/notify_mark.h"
#include "core/client/red_point_system.h"
#include "core/connection/connect_dialog.h"
#include "core/connection/network_module.h"
#include "core/menu/mod_menu.h"
#include "core/native/native_module.h"
#include "core/player/player_hooks.h"
#include "core/player/player_module.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/audio/audio_manager.h"
#include "framework/ui/dialogs/big_common_dialog.h"
#include "framework/ui/dialogs/common_dialog.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/util/time_util.h"
#include "framework/util/utils.h"
#include "platform/ads/ads_module.h"
#include "platform/analytics/analytics_module.h"
#include "platform/brenik/brenik_module.h"
#include "platform/gamecenter/zgame_center.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/methods.h"
#include "runtime/core/prefs.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/text.h"
#include "table/menu/guide_btn_show.h"
#include "table/menu/main_bg_manager.h"
#include "table/menu/menu_services.h"
#include "table/online/online_select_board.h"

namespace xq {

namespace {

// Calling an empty std::function throws std::bad_function_call, so hooks that may not be installed
// go through this test.
void Run(const std::function<void()>& hook) {
  if (hook) hook();
}

// A plain stored time that does not parse is sent as 0.
int64_t StoredTime(const char* key) {
  const std::string text = rt::PlayerPrefs::GetString(key, "0");
  try {
    std::size_t used = 0;
    const int64_t value = std::stoll(text, &used);
    // Trailing characters void the value: "12x" parses as 12 but uses 2 of 3 characters, so the
    // result is 0.
    return used == text.size() ? value : 0;
  } catch (const std::exception&) {
    // Reached when stoll finds no number at all or one too large for its type.
    return 0;
  }
}

// "yyyy/MM/dd" of Unix seconds on the UTC+8 base.
std::string DateText(int64_t seconds) {
  const auto day = std::chrono::floor<std::chrono::days>(DateTimeExt::ToDateTime(seconds));
  const std::chrono::year_month_day ymd{day};
  char out[16];
  // A four-digit year gives 10 characters plus the terminator, which fits the 16 bytes; snprintf
  // would cut a longer text rather than overrun the buffer.
  std::snprintf(out, sizeof out, "%04d/%02u/%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return out;
}

// A true result also proves that Client and its Network are non-null, which CheckNewMsg relies on
// when it uses them without another test.
bool LoggedIn() {
  const Client* client = Client::Ins();
  return client && client->Network && client->Network->IsLogin;
}

void Report(const char* event) {
  const Client* client = Client::Ins();
  if (client && client->Analytcs) client->Analytcs->Event(event, std::nullopt);
}

}  // namespace

void MainBoard::Show() {
  ZUI::ModMenu* stack = ZUI::ModMenu::InsOr(kTemplate);
  if (!stack) return;
  const Client* client = Client::Ins();
  // Without a client or its config the ordinary template is used.
  const bool changed = client && client->Config && client->Config->IsChangeMainMenu;
  Group = stack->Cover({"UI/TopPanel", changed ? kChangedTemplate : kTemplate}, false, {});
}

void MainBoard::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("newMsg", newMsg);
  f("Tip", Tip, rt::Optional);
  f("seasonText", seasonText, rt::Optional);
  f("seasonRedPoint", seasonRedPoint, rt::Optional);
  f("tempNotice", tempNotice);
  f("shopRedPoint", shopRedPoint);
  f("goBrenik", goBrenik);
}

void MainBoard::Methods(rt::MethodTable& m) {
  UIBehaviour::Methods(m);
  m.Add("OnShopClick", &MainBoard::OnShopClick);
  m.Add("OnSignClick", &MainBoard::OnSignClick);
  m.Add("OnRankingClick", &MainBoard::OnRankingClick);
  m.Add("OnRankListClick", &MainBoard::OnRankListClick);
  m.Add("OnBookClick", &MainBoard::OnBookClick);
  m.Add("OnFollowClick", &MainBoard::OnFollowClick);
  m.Add("OnBattleSelectClick", &MainBoard::OnBattleSelectClick);
  m.Add("OnEndGameClick", &MainBoard::OnEndGameClick);
  m.Add("OnFriendClick", &MainBoard::OnFriendClick);
  m.Add("OnOnlineGiftClick", &MainBoard::OnOnlineGiftClick);
  m.Add("OnFirstPayClick", &MainBoard::OnFirstPayClick);
  m.Add("OnActivityClick", &MainBoard::OnActivityClick);
  m.Add("OnGuideMobileClick", &MainBoard::OnGuideMobileClick);
  m.Add("OnbrenikClick", &MainBoard::OnbrenikClick);
}

void MainBoard::Awake() {
  // The callback captures a raw this, so the handle is kept and OnDestroy removes it before the
  // board goes away.
  bannerLoaded_ = EventManager::Activity_BannerLoaded.Register([this](auto&, auto&) {
    if (tempNotice) tempNotice->SetActive(false);
  });
}

void MainBoard::OnEnable() {
  // One callback serves the connect event and every friend event. Each handle is stored beside the
  // event it came from, because OnDisable has to remove it from that same event.
  auto check = [this](auto&, auto&) { CheckNewMsg(); };
  msgListeners_.emplace_back(&NetworkModule::EvtConnect, NetworkModule::EvtConnect.Register(check));
  if (const auto& events = MenuServices::Installed().friendEvents) {
    for (const ClientEvent* event : events())
      msgListeners_.emplace_back(event, event->Register(check));
  }
  if (goBrenik) goBrenik->SetActive(BrenikModule::IsBrenik());
}

void MainBoard::OnDisable() {
  for (const auto& [event, handle] : msgListeners_) event->Remove(handle);
  msgListeners_.clear();
}

void MainBoard::OnDestroy() {
  // Covers a board destroyed without OnUIClose; the callbacks registered on show capture a raw
  // this as well.
  StopShowListeners();
  EventManager::Activity_BannerLoaded.Remove(bannerLoaded_);
  bannerLoaded_ = 0;
  UIBehaviour::OnDestroy();
}

void MainBoard::OnUIShow(const rt::Args& args) {
  UIBehaviour::OnUIShow(args);
  ShowDeletedStalls();
  inMainBoard_ = true;
  CheckNewMsg();
  CheckFeedbackRedPoint();
  if (AudioManager* audio = AudioManager::Ins) audio->PlayRandomMusic();
  ShowTip();
  ShowForbidSpeak();
  Run(MenuServices::Installed().updatePayResults);
  CheckSeasonRedPoint();
  SetSeasonTitle();
  // Releases what an earlier show registered before registering again; otherwise the old handles
  // would be overwritten and their callbacks could no longer be removed.
  StopShowListeners();
  titleOnConnect_ = NetworkModule::EvtConnect.Register([this](auto&, auto&) { SetSeasonTitle(); });
  Client* client = Client::Ins();
  if (client && client->Ads) client->Ads->HideBanner();
  if (const auto& mark = MenuServices::Installed().shopMark) {
    if (NotifyMark* shop = mark())
      shopMark_ = shop->OnChange([this](bool on) { IsShopRedPointShow(on); });
  }
  // Comes after the alerts for deleted stalls and the speaking ban, so the location, nickname and
  // sign-in hooks run once those have been raised.
  ShowDialogByOrder();
  if (client && client->Timer)
    redPointTimer_ = client->Timer->AddUpdateTimer(1, [this] { UpdateRedPoint(); });
}

void MainBoard::OnUIPause(bool cover) {
  UIBehaviour::OnUIPause(cover);
  inMainBoard_ = false;
  if (MainBGManager* bg = MainBGManager::Ins) bg->OnMainBoardCover();
}

void MainBoard::OnUIResume(bool fromCover) {
  UIBehaviour::OnUIResume(fromCover);
  inMainBoard_ = true;
  if (MainBGManager* bg = MainBGManager::Ins) bg->OnMainBoardResume();
  ShowTip();
  CheckNewMsg();
  CheckFeedbackRedPoint();
  Run(MenuServices::Installed().signShow);
  // A patch that arrived while the player was elsewhere restarts the client here.
  if (auto* root = dynamic_cast<ModMenu*>(ZUI::ModMenu::Ins)) root->RestartIfUpdate();
  Client* client = Client::Ins();
  if (client && client->Ads) client->Ads->HideBanner();
  // Asked only on resume, not on the first show, so the sale is offered to a player coming back to
  // the menu.
  QueryFlashSale();
}

void MainBoard::OnUIClose() {
  UIBehaviour::OnUIClose();
  StopShowListeners();
  inMainBoard_ = false;
  Group.reset();
}

// Called from OnUIShow, OnUIClose and OnDestroy, which can follow one another, so each member is
// reset once released. The timer is removed with the same interval of 1 it was added with in
// OnUIShow.
void MainBoard::StopShowListeners() {
  NetworkModule::EvtConnect.Remove(titleOnConnect_);
  titleOnConnect_ = 0;
  shopMark_ = {};
  if (redPointTimer_) {
    if (Client* client = Client::Ins(); client && client->Timer)
      client->Timer->RemoveUpdateTimer(1, redPointTimer_);
    redPointTimer_ = 0;
  }
}

void MainBoard::ShowDeletedStalls() {
  const auto& deleted = MenuServices::Installed().deletedStalls;
  if (!deleted) return;
  for (int stall : deleted())
    CommonDialog::Alert(LocalizedUtil::t("UI_MAINBOARD_CHECKSTALLDELETE", stall), nullptr);
}

void MainBoard::ShowForbidSpeak() {
  const int64_t until = NetworkModule::ForbidSpeak;
  // The ban is announced only while FirstLogin2 is set and the end still lies ahead; at the exact
  // second of until it counts as over.
  if (until <= 0 || !NetworkModule::FirstLogin2 || TimeUtil::Timestamp() >= until) return;
  CommonDialog::Alert(LocalizedUtil::t("NetworkModule_OnLogin_forbidSpeak", DateText(until)),
                      nullptr);
}

void MainBoard::ShowTip() {
  const Client* client = Client::Ins();
  // Without a configured tip the template's own stays.
  if (rt::Text* tip = Tip.get();
      tip && client && client->Config && !client->Config->GameTip.empty())
    tip->set_text(client->Config->GameTip);
}

void MainBoard::CheckSeasonRedPoint() {
  if (!seasonRedPoint) return;
  const auto& red = MenuServices::Installed().seasonRedPoint;
  // Without an installed hook the badge is switched off rather than left as the template has it.
  seasonRedPoint->SetActive(red && red());
}

// Runs on show and again on each connect event, so a season that was not available at first can
// still fill the title.
void MainBoard::SetSeasonTitle() {
  const auto& season = MenuServices::Installed().curSeason;
  rt::Text* text = seasonText.get();
  if (!text || !season) return;
  text->set_text(Utils::SeasonTitle(season()));
  // The title's plate stays hidden until a season is known.
  if (rt::RectTransform* plate = text->transform()->parent()) plate->gameObject()->SetActive(true);
}

void MainBoard::IsShopRedPointShow(bool show) {
  if (shopRedPoint) shopRedPoint->SetActive(show);
}

// Calls the hooks one after another without waiting for a dialog to close: location first, then
// the nickname, then the daily sign-in. Location is asked for only when the language is zh and the
// player has no Local value; the nickname only for a new account, with the present name passed
// along.
void MainBoard::ShowDialogByOrder() {
  Client* client = Client::Ins();
  if (!client || !client->Player) return;
  const MenuServices& services = MenuServices::Installed();
  if (Localization::Language() == LanguageEnum::zh && !client->Player->Local)
    Run(services.showLocation);
  if (client->Player->NewAccount && services.showChangeNick)
    services.showChangeNick(client->Player->Me.Name);
  Run(services.signShow);
}

void MainBoard::CheckNewMsg() {
  // The marks go off before the login test, so a logged-out player sees none, and a logged-in one
  // sees them again only after a positive answer.
  for (const auto& node : newMsg) {
    if (node) node->SetActive(false);
  }
  Client* client = Client::Ins();
  if (!LoggedIn()) return;
  JObjectPtr param = JObject::New();
  param->Add("friend", StoredTime("LastFriendQuery"));
  param->Add("chat", StoredTime("LastChatQuery"));
  // The answer comes later, so the callback holds a Ref and tests it before touching newMsg,
  // instead of capturing a raw this.
  rt::Ref<MainBoard> self = this;
  client->Network->Req(
      "Friend.RedPoint", param, false,
      [self](const RPCResp& resp) {
        if (!self || !resp.Success()) return;
        const JTokenPtr& r = resp.Ret;
        // The three counts share one mark: 0 friends, 2 requests and 1 chat give 3 and light it,
        // while three zeros leave it off. A value that cannot be read as a number counts as 0.
        const int64_t sum =
            r["friend"]->OptLong(0) + r["request"]->OptLong(0) + r["chat"]->OptLong(0);
        if (sum <= 0) return;
        for (const auto& node : self->newMsg) {
          if (node) node->SetActive(true);
        }
      },
      false, true);
}

void MainBoard::CheckFeedbackRedPoint() {
  const Client* client = Client::Ins();
  const int64_t now = TimeUtil::Timestamp();
  // More than 1800 seconds must have passed: after a query at 10000 the next can go out at 11801.
  // lastRequestTime starts at 0, so the first check passes this part at once.
  if (now - lastRequestTime <= kFeedbackInterval || !client || !client->Player ||
      client->Player->ID <= 0)
    return;
  // The callback captures nothing and writes a static flag, so it does not depend on this board
  // still existing.
  ZGameCenter::CheckFeedbackRedPoint(std::to_string(client->Player->ID),
                                     [](bool show) { showFeedbackPoint = show; });
  if (client->Config->TVMode && GuideBtnShow::Ins) GuideBtnShow::Ins->Check();
  // Set only once a query has gone out, so a check that returned early for lack of a player is
  // tried again next time.
  lastRequestTime = now;
}

void MainBoard::UpdateRedPoint() {
  EventManager::RedPoint_UpdateEvent.Trigger({RedPointEnum::TimeGift});
}

void MainBoard::QueryFlashSale() {
  const MenuServices& services = MenuServices::Installed();
  // Both the permission hook and the query hook must be installed, and nothing is queried while
  // the sale may not be offered.
  if (!services.flashSaleCanShow || !services.flashSaleCanShow() || !services.flashSaleQuery)
    return;
  services.flashSaleQuery([](bool) {
    // A sale the query found empty has cleared the offer; a failed query leaves it standing.
    const MenuServices& now = MenuServices::Installed();
    if (now.flashSaleCanShow && now.flashSaleCanShow()) Run(now.showFlashSale);
  });
}

void MainBoard::OnShopClick() {
  PlayerHooks::ShowMall(0, 0);
}

void MainBoard::OnSignClick() {
  ConnectDialog::Show([] { Run(MenuServices::Installed().showDailySign); });
}

void MainBoard::OnRankingClick() {
  Run(MenuServices::Installed().showBattleSelect);
  // Reported even when no hook is installed, since Run then simply does nothing.
  Report("主界面_比赛_进入");
}

void MainBoard::OnRankListClick() {
  Run(MenuServices::Installed().showRankDialog);
  Report("排行榜_入口");
}

void MainBoard::OnBookClick() {
  Run(MenuServices::Installed().showBookBoard);
}
void MainBoard::OnFollowClick() {
  Run(MenuServices::Installed().showFollowBoard);
}
void MainBoard::OnBattleSelectClick() {
  OnlineSelectBoard::Show();
}
void MainBoard::OnEndGameClick() {
  Run(MenuServices::Installed().showEndGame);
}
void MainBoard::OnFriendClick() {
  Run(MenuServices::Installed().showFriendBoard);
}
void MainBoard::OnOnlineGiftClick() {
  Run(MenuServices::Installed().showOnlineGift);
}
void MainBoard::OnFirstPayClick() {
  Run(MenuServices::Installed().showFirstPay);
}
void MainBoard::OnGuideMobileClick() {
  Run(MenuServices::Installed().showGuideMobile);
}

void MainBoard::OnActivityClick() {
  if (const auto& show = MenuServices::Installed().showActivity) show(0);
}

void MainBoard::OnbrenikClick() {
  // The tests run in order: login, then whether a reward can be had, then whether the account is
  // linked. A linked account is paid at once; an unlinked one gets a dialog whose callback starts
  // the linking and pays after it succeeds.
  if (!LoggedIn()) {
    CommonTip::Show(LocalizedUtil::t("UI_MAINBOARD_ONBRENIKCLICK"));
    return;
  }
  Client* client = Client::Ins();
  if (!client || !client->Brenik || !client->Config) return;
  if (!client->Brenik->CanGet()) {
    BigCommonDialog::Show(false, nullptr);
    return;
  }
  if (client->Config->IsConnectSNS) {
    client->Brenik->GetReward();
    return;
  }
  BigCommonDialog::Show(true, [] {
    // Looked up again here and in the answer below, because both callbacks run later, when the
    // client or its modules may be gone.
    Client* linking = Client::Ins();
    if (!linking || !linking->Native) return;
    linking->Native->ConnectSNS("brenik", [](const JObjectPtr& answer) {
      // A failed link must not count as linked: the next press would pay without one.
      Client* answered = Client::Ins();
      if (!NativeModule::Succeeded(answer)) {
        CommonTip::Show(LocalizedUtil::t("Connect Failed"));
        return;
      }
      if (!answered || !answered->Config || !answered->Brenik) return;
      // Set before the reward is requested, so the next press takes the linked branch and skips
      // the dialog.
      answered->Config->IsConnectSNS = true;
      answered->Brenik->GetReward();
    });
  });
}

}  // namespace xq
