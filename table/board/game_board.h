#pragma once
// The playing-table screen, "UI/GameBoard" on the main stack, for every game mode: it opens a
// game on the game object, shows the labels and buttons of the mode, and leaves the table
// through the back flows.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/client/client_event.h"
#include "framework/ui/stack/single_ui_behaviour.h"
#include "framework/ui/stack/ui_group.h"
#include "platform/analytics/stat_value.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/routine.h"
#include "table/board/table_seat.h"
#include "table/board/table_wait_tip.h"
#include "table/game/cchess.h"
#include "table/game/game_event_state.h"
#include "table/game/game_types.h"
#include "table/game/online_table.h"
#include "table/game/open_table.h"
#include "table/game/table_services.h"
#include "table/online/panels/online_game_panel.h"
#include "table/online/panels/player_info_item.h"
#include "table/online/panels/table_screen.h"

namespace rt {
class Text;
}

namespace xq {

class StallDeskInfo;

class GameBoard final : public ZUI::SingleUiBehaviour<GameBoard>,
                        public TableScreen,
                        public OnlineTable,
                        public IRPCReceiver {
  RT_COMPONENT(GameBoard, ZUI::SingleUiBehaviour<GameBoard>)

 public:
  static constexpr const char* kTemplate = "UI/GameBoard";
  static constexpr float kRestartFade = 0.6f;
  static constexpr float kNextLevelFade = 0.5f;

  static inline ZUI::UIGroupPtr Group;
  static inline bool IsGaming = false;  // the elapsed-time and move labels run
  static inline bool isOpen = false;

  rt::Ref<CChess> chess;
  rt::Ref<rt::GameObject> menuBox, nextLevel, hitBtn, undoBtn, hintRedPoint, dailyEndGameUI;
  rt::Ref<rt::GameObject> collectNode, unCollectNode, onlinePanel;
  rt::Ref<rt::Text> step, time, info1, info2;
  // The level name's container and its labels: landscape, portrait, and an optional extra one.
  rt::Ref<rt::GameObject> levelName;
  rt::Ref<rt::Text> levelNameText_tv, levelNameText_normal, levelNameText_en;
  rt::Ref<PlayerInfoItem> playerInfoItemBottom, playerInfoItemTop;

  std::shared_ptr<GameInfo> gameInfo;
  std::shared_ptr<DeskInfo> deskInfo;
  // What the features below the table read of it while it is shown.
  OpenTable shownTable;
  std::unique_ptr<GameEventState> eventState;
  bool isShowDialog = false;
  int64_t start = 0, current = 0, pass = 0;  // 100-ns ticks of the wall clock

  // Opens the table for the game, closing an open one first. No group when the main stack
  // is missing (logged).
  static ZUI::UIGroupPtr Show(GameInfo info, std::shared_ptr<DeskInfo> desk = nullptr,
                              CChess::MoveList mvList = std::nullopt);
  // The remote side of a desk game plays -1, the local person 0.
  static void SetSeatSides(GameInfo& info, int mySide);
  // "65:07": whole minutes, at least two digits, and seconds.
  static std::string ElapsedText(int64_t ticks);
  // The daily endgame's pass rate in whole percent (halves to even), and its fastest time
  // in seconds with two decimals.
  static std::string PassRateText(int joinCount, int passCount);
  static std::string FastTimeText(int64_t ticks);

  void OnUIShowArgs(std::shared_ptr<GameInfo> info, std::shared_ptr<DeskInfo> desk,
                    CChess::MoveList mvList);
  rt::ArgsReceiver* ShowArgsReceiver() override { return ShowArgs(&GameBoard::OnUIShowArgs); }
  void OnUIClose() override;
  // Back on top after a cover: the daily endgame's hint badge may have changed.
  void OnUIResume(bool fromCover) override;

  void RefreshDialog(std::shared_ptr<GameInfo> info, std::shared_ptr<DeskInfo> desk, bool isKicking,
                     CChess::MoveList mvList);
  // Turns the open table into the replay of a record: the screens above it close, the desk's
  // routes go, and every mode-dependent node shows as in a replay.
  void ViewRecord(std::shared_ptr<GameInfo> info);
  void OnBackClick();
  void OnResetClick();
  // The daily endgame's restart from its result dialog: a VIP player starts at once.
  void OnRestartClick();
  void OnHintClick();
  void OnNextLevelClick();
  void RefreshCollectButtons();
  void OnCollectClick();
  void OnUnCollectClick();
  void OnRecordShareClick();
  // Sharing from the table is not offered: both only show the tip.
  void OnShareClick();
  void OnEndGameWxShareClick();
  void RefreshHintCount();

  PlayerInfoItem* BottomSeat() const override;
  PlayerInfoItem* TopSeat() const override;
  SeatMarks Marks(bool bottom) const override;
  void SetMarks(bool bottom, bool ready, bool countdown) override;
  void ShowDesk(std::shared_ptr<DeskInfo> desk) override;

  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

  // Online and stall desks: the seats as the panels show them (bottom: the local player).
  TableSeat seatBottom, seatTop;
  rt::Ref<rt::Text> watchNumLabel;
  rt::Ref<rt::GameObject> kickingBtn;
  rt::Ref<rt::Text> stallTitleText;
  rt::Ref<rt::GameObject> recordControls;  // shown in record replay
  rt::Ref<CChessWaitTip> WaitTip;
  bool matching = false;  // the online panel's matching display runs

  void ShowWaiting() override;
  void HideWaiting() override;
  void RefreshOnline(std::shared_ptr<DeskInfo> desk) override;
  std::string ModeName() const override;
  // The mode parameter of the table's analytics events.
  StatParams ModeParam() const;
  void OnGiveUpClick();
  void OnDrawClick();
  void OnChatBtnClick();
  // The stall desk's owner sends the opponent away; the table is set up again without the
  // stall dialogs.
  void OnKickingClick();
  // The stall desk's rules.
  void OnStallTipClick();
  // Opens the menu box at the next frame, so that the release that opened it does not close it.
  void OnMenuClick();
  void OnRankBtnClick();
  // The pushes of the service "Desk".
  void RPCMethods(RPCInvokeTable& table) override;
  void Reset(const RPCReqPtr& req);
  void OnPlayerJoin(const RPCReqPtr& req);
  void OnPlayerLeave(const RPCReqPtr& req);
  void OnPlayerChangeReady(const RPCReqPtr& req);
  void OnPlayerConnect(const RPCReqPtr& req);
  void OnPlayerDisconnect(const RPCReqPtr& req);
  void OnStart(const RPCReqPtr& req);
  void OnKickout(const RPCReqPtr& req);
  void OnWatcherEnter(const RPCReqPtr& req);
  void OnWatcherLeave(const RPCReqPtr& req);
  void OnChatMsgPreset(const RPCReqPtr& req);
  // The end of a game: the reward by mode, then the result dialog.
  void OnGameEnd(const EventArgs& args);

 protected:
  void Update() override;
  // A table that goes with its scene, unclosed, leaves no open state behind.
  void OnDestroy() override;

 private:
  void Close();
  // The same set-up again after a fade, with the hook `restart`.
  void RestartAfterFade();
  void RefreshLabels();
  void ShowBanner();
  void ResetDaily();
  // The hint's move from the record, with a tip card used (bought first when an offer is
  // given).
  void PlayHint(std::optional<PropOffer> purchase);
  rt::Routine ShowMenuNextFrame();
  // A release of the pointer (on TV builds also of OK) or of escape while the box is shown
  // closes it just after the release's own click has run.
  void HideMenuOnRelease();
  void ListenToEndGame();
  void StopListeningToEndGame();
  void OnDailyStarted();
  // Restarts the elapsed time and fills the daily endgame's labels.
  void RefreshDailyLabels();
  // The level name of the mode: an endgame level's on the label of the screen's orientation
  // (the other hidden), nothing elsewhere.
  void ShowLevelName(GameMode mode, const CChessRecord* level);

  ListenerHandle dailyStarted_ = 0, dailyRefreshed_ = 0, dailyInfo_ = 0;
  // The seats of a game without a desk, before its start links them to its players.
  void FillSeats();
  // Draws a desk seat on its panel, changing only what changed since the panel last drew it.
  void DrawSeat(const TableSeat& seat);

  void OnlineSetUp();
  // Stall desks: the game's stall desk record (none elsewhere), whether the local player owns
  // it, and the kick button, shown only to the owner.
  std::shared_ptr<StallDeskInfo> StallDeskRecord() const;
  bool OwnsStallDesk() const;
  void ShowKickButton(bool shown);
  // The stall desk's title, kick button and desk set-up; the rules or the stake dialog unless
  // the set-up follows the owner's kick.
  void StallSetUp(bool isKicking);
  // The current stall's record of the desk takes the seats a reset push gave.
  void StallResetSeats();
  void OnBecameStallDeskOwner();
  void OnStallTermsChanged(int deskId);
  void ListenToStall();
  void StopListeningToStall();
  // The back button on an online desk: during a game only after the give-up confirm.
  void LeaveDesk();
  void RegisterRoutes();
  void RemoveRoutes();
  void ListenWhileShown();
  void StopListening();
  void OnGameStarted();
  void RefreshWatchers();
  void SeatsChanged();
  // The ready panel of the template, or null.
  OnlineGamePanel* ReadyPanel() const;
  void SetMatching(bool on);
  int LocalPlayerId() const;
  void HandleReward(const EventArgs& args, std::function<void(int reward)> onDone);
  void OpenResultDialog(const std::vector<int>& scoreChange, int reward);
  // Reports the daily game's end ("EndGame.Success" for a solution, else "EndGame.Fail") and,
  // once the server took it, has the endgame model end the game with the reply's record.
  rt::Task<> ReportDailyEnd(int reward);
  // The coins shown for a daily game: the tuning's win or loss value (a draw is not won).
  static int DailyReward(bool won);

  std::vector<ListenerHandle> shownListeners_;
  ListenerHandle stallOwner_ = 0, stallCoin_ = 0, stallSetting_ = 0;
  // The desk seats as their panels last drew them; none: not drawn since the desk's set-up.
  std::optional<TableSeat> drawnBottom_, drawnTop_;
};

}  // namespace xq
