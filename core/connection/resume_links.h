#pragma once
// What the resume after a login reaches above the client core: the table screen, the lobby and
// the main menu, the online game-over dialog, the chess stall, the friend module and the TV
// guide. The composition root installs one; the features that own these fill in their parts.
// Every answer of this base is "not there": no table shown, no group open, and each step that
// needs a screen fails, which stops the resume as a failed request would, with nothing shown.

#include <functional>
#include <memory>
#include <optional>

#include "framework/json/jtoken.h"
#include "framework/ui/stack/ui_group.h"

namespace xq {

class ResumeLinks {
 public:
  // The kind of game the shown table plays.
  enum class TableGame { Other, Online, Stall };
  struct Table {
    TableGame game = TableGame::Other;
    bool deskEnded = false;  // the table's desk has finished its game
  };
  using Done = std::function<void(bool ok)>;

  virtual ~ResumeLinks() = default;

  // The table screen, when it is shown.
  virtual std::optional<Table> ShownTable() const { return std::nullopt; }
  // Opens the table for an online game at the desk (a server desk object), of the desk's mode.
  virtual void ShowOnlineTable(const JObjectPtr& /*desk*/) {}
  // Redraws the shown table from the desk.
  virtual void RefreshTable(const JObjectPtr& /*desk*/) {}
  // The online game-over dialog is in its advert step.
  virtual bool GameOverAdvertRunning() const { return false; }

  // The groups of the online lobby and the main menu while each is open.
  virtual ZUI::UIGroupPtr LobbyGroup() const { return nullptr; }
  virtual ZUI::UIGroupPtr MainMenuGroup() const { return nullptr; }

  // The stall the player is in.
  virtual std::optional<int> CurrentStall() const { return std::nullopt; }
  virtual void EnterStall(int /*stallId*/, Done done) { done(false); }
  // The current stall has the desk.
  virtual bool HasStallDesk(int /*deskId*/) const { return false; }
  virtual void ShowStallBoard() {}
  // The stall board's group while it is open.
  virtual ZUI::UIGroupPtr StallBoardGroup() const { return nullptr; }
  // Joins the current stall's desk with the password kept for it.
  virtual void JoinStallDesk(int /*deskId*/, Done done) { done(false); }
  // Keeps the server desk object with the current stall's desk.
  virtual void KeepStallDesk(int /*deskId*/, const JObjectPtr& /*desk*/) {}
  // Opens the table for the stall game at the current stall's desk.
  virtual void ShowStallTable(int /*deskId*/) {}

  // Marks the desk as one of a friend battle the player was invited to.
  virtual void MarkInvitedRoom(int /*deskId*/) {}
  // The TV build's bind-to-phone guide checks whether to show itself, when it exists.
  virtual void CheckPhoneGuide() {}

  // Null restores this base.
  static void Install(std::unique_ptr<ResumeLinks> links);
  static ResumeLinks& Installed();
};

}  // namespace xq
