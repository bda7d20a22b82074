/*
 * Chooses where the player goes after a login, from the server's answer and the table now on
 * screen. NetworkModule::DoReconnectResume picks a branch, and the helpers run it as a chain of
 * callbacks: enter the stall, join the desk, request "Desk.Resume", then fade to the opened or
 * redrawn table. A failed step ends its chain. Callbacks carry ids and desk objects only and fetch
 * the links and the module again when they run.
 */
#include <functional>
#include <optional>
#include <utility>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/connection/network_module.h"
#include "core/connection/resume_links.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/black.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/stack/mod_menu.h"

namespace xq {
namespace {

// The fade before the table opens after a first login, and before a shown table is redrawn.
constexpr float kOpenFade = 1.0f;
constexpr float kRefreshFade = 0.6f;

ResumeLinks& Links() {
  return ResumeLinks::Installed();
}

// Each step looks the module up when it runs: a restart may have replaced it meanwhile.
NetworkModule* Network() {
  Client* client = Client::Ins();
  return client ? client->Network : nullptr;
}

void BackTo(const ZUI::UIGroupPtr& group) {
  // With no group or no screen stack the player stays where they are.
  if (group && ZUI::ModMenu::Ins) ZUI::ModMenu::Ins->BackTo(group, true);
}

void BackToLobbyOrMainMenu() {
  const ZUI::UIGroupPtr lobby = Links().LobbyGroup();
  BackTo(lobby ? lobby : Links().MainMenuGroup());
}

void LeaveDesk(NetworkModule& network) {
  network.Req("Desk.Leave", JObject::New(), true, nullptr);
  CommonTip::Show(LocalizedUtil::t("MOD_NETWORK_LOGIN_3"));
}

// "Desk.Resume": `resumed` gets the server's desk object, `failed` runs after the request's tip.
void ResumeDesk(std::function<void(JObjectPtr desk)> resumed, std::function<void()> failed = {}) {
  NetworkModule* network = Network();
  if (!network) return;
  network->Req("Desk.Resume", nullptr, true,
               [resumed = std::move(resumed), failed = std::move(failed)](const RPCResp& resp) {
                 if (resp.Success()) {
                   // The desk is whatever object the answer holds; its contents are not checked
                   // here.
                   resumed(resp.Ret->OptObject());
                 } else if (failed) {
                   failed();
                 }
               });
}

void ReenterStall() {
  // Having no current stall ends this before any request.
  const std::optional<int> stall = Links().CurrentStall();
  if (!stall) return;
  Links().EnterStall(*stall, [](bool entered) {
    if (!entered) return;
    // The board is looked up only after entry has succeeded, since it may have opened or closed
    // during the wait.
    const ZUI::UIGroupPtr board = Links().StallBoardGroup();
    BackTo(board ? board : Links().MainMenuGroup());
  });
}

void ResumeStallDeskAfterFirstLogin(int stallId, int deskId) {
  Links().EnterStall(stallId, [deskId](bool entered) {
    // HasStallDesk asks about the current stall, so the test has to wait until the stall has been
    // entered.
    if (!entered || !Links().HasStallDesk(deskId)) return;
    Links().ShowStallBoard();
    Links().JoinStallDesk(deskId, [deskId](bool joined) {
      if (!joined) return;
      ResumeDesk(
          [deskId](JObjectPtr desk) {
            // The desk object is stored before the fade because ShowStallTable receives only the
            // id.
            Links().KeepStallDesk(deskId, desk);
            Black::FadeOutIn(
                kOpenFade, [deskId] { Links().ShowStallTable(deskId); }, nullptr);
          },
          [] { BackTo(Links().MainMenuGroup()); });
    });
  });
}

void RefreshStallDesk(int deskId) {
  Links().JoinStallDesk(deskId, [deskId](bool joined) {
    if (!joined) return;
    // No failure handler is given, so a refused resume leaves the shown table as it is.
    ResumeDesk([deskId](JObjectPtr desk) {
      Links().KeepStallDesk(deskId, desk);
      Black::FadeOutIn(
          kRefreshFade, [desk] { Links().RefreshTable(desk); }, nullptr);
    });
  });
}

void ResumeOnlineDesk(bool firstLogin) {
  ResumeDesk([firstLogin](JObjectPtr desk) {
    // A later login finds the table already open and only redraws it; a first login has to open
    // it.
    if (!firstLogin) {
      Black::FadeOutIn(
          kRefreshFade, [desk] { Links().RefreshTable(desk); }, nullptr);
      return;
    }
    Links().MarkInvitedRoom(desk["id"]->OptInt(0));
    Black::FadeOutIn(
        kOpenFade,
        [desk] {
          // The stack returns to the main menu first, so the table opens on top of it.
          BackTo(Links().MainMenuGroup());
          Links().ShowOnlineTable(desk);
        },
        nullptr);
  });
}

}  // namespace

void NetworkModule::DoReconnectResume(const JObjectPtr& result) {
  const bool firstLogin = FirstLogin2;
  const JTokenPtr desk = result["desk"];
  // A missing desk and an explicit JSON null both count as no desk.
  const bool hasDesk = !desk->IsNone() && !desk->IsNull();
  const std::optional<ResumeLinks::Table> table = Links().ShownTable();
  // The optional tests presence, not value: a stallId of 0 still selects the stall branch, while a
  // missing one selects the online branch.
  const std::optional<int32_t> stallId = result["stallId"]->GetInt();
  if (!hasDesk) {
    if (table && table->game == ResumeLinks::TableGame::Online) {
      // The advert step is left undisturbed; this return also skips the phone guide check below.
      if (table->deskEnded && Links().GameOverAdvertRunning()) return;
      BackToLobbyOrMainMenu();
    } else if (table && table->game == ResumeLinks::TableGame::Stall) {
      ReenterStall();
    }
  } else if (stallId) {
    const int deskId = result["stallDeskId"]->OptInt(0);
    if (firstLogin) {
      ResumeStallDeskAfterFirstLogin(*stallId, deskId);
    } else if (table) {
      // With stallId 7 and stallDeskId 3 on a later login, the shown table is refreshed only if
      // the current stall has desk 3.
      if (!Links().HasStallDesk(deskId)) return;
      RefreshStallDesk(deskId);
    } else {
      LeaveDesk(*this);
    }
  } else if (!firstLogin && !table) {
    // The server still holds a desk but no table is shown, so the desk is given up rather than
    // reopened.
    LeaveDesk(*this);
  } else {
    ResumeOnlineDesk(firstLogin);
  }
  // The steps above may still be waiting for answers when this runs.
  if (Client::Ins()->Config->TVMode) Links().CheckPhoneGuide();
}

}  // namespace xq
