/*
 * Runs the life of the table screen, from opening through mode set-up and per-frame labels to
 * closing. Show publishes the game in CurrentGame::Info and puts the screen on the stack;
 * OnUIShowArgs then registers listeners and hands over to RefreshDialog, which picks the set-up
 * for the mode. The static Group, isOpen and IsGaming describe the one open table, while
 * CChess::TableHooks and OpenTable::Shown are raw pointers into this object. OnUIClose and
 * OnDestroy therefore undo what the show set up, and both can run for the same table.
 */
#include "table/board/game_board.h"

#include <string>

#include "framework/ui/adapt/adaptor_manager.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/widgets/tv_mode.h"
#include "runtime/core/clock.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/methods.h"
#include "runtime/input/input.h"
#include "runtime/ui/text.h"
#include "table/game/chess_player.h"
#include "table/game/game_event_state.h"
#include "table/game/table_services.h"

namespace xq {

void GameBoard::Fields(rt::FieldVisitor& f) {
  SingleUiBehaviour::Fields(f);
  f("chess", chess);
  // Everything bound from here on is optional in the template, which is why these references are
  // tested before use.
  for (auto [name, field] : {std::pair{"menuBox", &menuBox},
                             {"nextLevel", &nextLevel},
                             {"hitBtn", &hitBtn},
                             {"undoBtn", &undoBtn},
                             {"hintRedPoint", &hintRedPoint},
                             {"dailyEndGameUI", &dailyEndGameUI},
                             {"collectNode", &collectNode},
                             {"unCollectNode", &unCollectNode},
                             {"onlinePanel", &onlinePanel}})
    f(name, *field, rt::Optional);
  f("kickingBtn", kickingBtn, rt::Optional);
  f("stallTitleText", stallTitleText, rt::Optional);
  f("recordControls", recordControls, rt::Optional);
  f("watchNumLabel", watchNumLabel, rt::Optional);
  f("WaitTip", WaitTip, rt::Optional);
  f("step", step, rt::Optional);
  f("time", time, rt::Optional);
  f("info1", info1, rt::Optional);
  f("info2", info2, rt::Optional);
  f("levelName", levelName, rt::Optional);
  f("levelNameText_tv", levelNameText_tv, rt::Optional);
  f("levelNameText_normal", levelNameText_normal, rt::Optional);
  f("levelNameText_en", levelNameText_en, rt::Optional);
  f("playerInfoItemBottom", playerInfoItemBottom, rt::Optional);
  f("playerInfoItemTop", playerInfoItemTop, rt::Optional);
}

void GameBoard::Methods(rt::MethodTable& m) {
  SingleUiBehaviour::Methods(m);
  m.Add("OnBackClick", &GameBoard::OnBackClick);
  m.Add("OnResetClick", &GameBoard::OnResetClick);
  m.Add("OnRestartClick", &GameBoard::OnRestartClick);
  m.Add("OnHintClick", &GameBoard::OnHintClick);
  m.Add("OnNextLevelClick", &GameBoard::OnNextLevelClick);
  m.Add("OnCollectClick", &GameBoard::OnCollectClick);
  m.Add("OnUnCollectClick", &GameBoard::OnUnCollectClick);
  m.Add("OnRecordShareClick", &GameBoard::OnRecordShareClick);
  m.Add("OnShareClick", &GameBoard::OnShareClick);
  m.Add("OnEndGameWxShareClick", &GameBoard::OnEndGameWxShareClick);
  m.Add("OnGiveUpClick", &GameBoard::OnGiveUpClick);
  m.Add("OnDrawClick", &GameBoard::OnDrawClick);
  m.Add("OnChatBtnClick", &GameBoard::OnChatBtnClick);
  m.Add("OnKickingClick", &GameBoard::OnKickingClick);
  m.Add("OnStallTipClick", &GameBoard::OnStallTipClick);
  m.Add("OnMenuClick", &GameBoard::OnMenuClick);
  m.Add("OnRankBtnClick", &GameBoard::OnRankBtnClick);
}

ZUI::UIGroupPtr GameBoard::Show(GameInfo info, std::shared_ptr<DeskInfo> desk,
                                CChess::MoveList mvList) {
  auto shared = std::make_shared<GameInfo>(std::move(info));
  CurrentGame::Info = shared;
  IsGaming = true;
  ZUI::ModMenu* menu = ZUI::ModMenu::InsOr("GameBoard");
  if (!menu) return nullptr;
  // BackTo first brings the old table to the top of the stack, so that the following Back closes
  // the table and not a screen above it.
  if (isOpen && Group) {
    menu->BackTo(Group, true);
    menu->Back(true);
  }
  Group = menu->Cover({kTemplate}, false, {shared, desk, std::move(mvList)});
  // OnUIShowArgs copies Group into shownTable. If it runs inside Cover, Group is not assigned yet,
  // so the new group is filled in here.
  if (OpenTable::Shown) OpenTable::Shown->Group = Group;
  return Group;
}

void GameBoard::SetSeatSides(GameInfo& info, int mySide) {
  // With mySide 0 the depths become 0 and -1, with mySide 1 they become -1 and 0. Any other value
  // leaves both at 0, so neither side is marked as remote.
  info.MySide = mySide;
  info.AiDepth0 = mySide == 1 ? -1 : 0;
  info.AiDepth1 = mySide == 0 ? -1 : 0;
}

std::string GameBoard::ElapsedText(int64_t ticks) {
  // Fractions of a second are dropped. 3907 seconds give 65 minutes and 7 seconds, printed digit
  // by digit as "65:07"; at 100 minutes the first part is "10" followed by "0", so the text grows
  // to "100:00".
  const int64_t seconds = ticks / rt::WallClock::kTicksPerSecond;
  const int64_t minutes = seconds / 60, rest = seconds % 60;
  return std::to_string(minutes / 10) + std::to_string(minutes % 10) + ":" +
         std::to_string(rest / 10) + std::to_string(rest % 10);
}

void GameBoard::OnUIShowArgs(std::shared_ptr<GameInfo> info, std::shared_ptr<DeskInfo> desk,
                             CChess::MoveList mvList) {
  isOpen = true;
  TableScreen::Register(this);
  // The game's start lays out the trays, before the adaptors would apply at their first frame.
  for (ComponentAdaptor* adaptor : gameObject()->GetComponentsInChildren<ComponentAdaptor>(true))
    adaptor->ApplyConfig();
  isShowDialog = false;
  start = rt::Clock::Ticks();
  current = pass = 0;
  // The listeners are in place before RefreshDialog starts the game, so events raised during the
  // set-up are not missed.
  ListenToEndGame();
  ListenWhileShown();
  HideWaiting();
  RefreshDialog(std::move(info), std::move(desk), false, std::move(mvList));
  // Filled after RefreshDialog because that call sets gameInfo and may set deskInfo. Shown points
  // at this member, so OnUIClose has to clear it.
  shownTable = {gameInfo, deskInfo, Group};
  OpenTable::Shown = &shownTable;
}

void GameBoard::RefreshDialog(std::shared_ptr<GameInfo> info, std::shared_ptr<DeskInfo> desk,
                              bool isKicking, CChess::MoveList mvList) {
  // A null info becomes an empty GameInfo, so the code below can read the mode without a check.
  gameInfo = info ? std::move(info) : std::make_shared<GameInfo>();
  CurrentGame::Info = gameInfo;
  const GameMode mode = gameInfo->Mode;
  // The assignment destroys the previous state, to which TableHooks may still point. Keep the two
  // lines together so that nothing calls a hook in between.
  eventState = MakeGameEventState(mode);
  CChess::TableHooks = eventState.get();
  if (chess) chess->Clean();
  if (menuBox) menuBox->SetActive(false);
  if (nextLevel) nextLevel->SetActive(false);
  if (kickingBtn) kickingBtn->SetActive(false);
  if (recordControls) recordControls->SetActive(mode == GameMode::ViewRecord);
  CChess::EvtEnter.Trigger();
  ListenToStall();
  // The desk modes take the desk and set up their own game, then return. The hint count, level
  // name, seat filling and StartGame below are for games without a desk.
  if (mode == GameMode::OnlinePvp || mode == GameMode::StallGame) {
    deskInfo = std::move(desk);
    if (mode == GameMode::StallGame)
      StallSetUp(isKicking);
    else
      OnlineSetUp();
    RefreshCollectButtons();
    ShowBanner();
    return;
  }
  RefreshHintCount();
  ShowLevelName(mode, gameInfo->Record.get());
  if (onlinePanel) onlinePanel->SetActive(false);
  // The seats must be filled before StartGame, which links them to the game's players.
  FillSeats();
  if (chess) chess->StartGame(gameInfo, std::move(mvList));
  const bool daily = mode == GameMode::DailyEndGame;
  if (dailyEndGameUI) dailyEndGameUI->SetActive(daily);
  // Comes after StartGame, since the daily labels read the move count of the new game and restart
  // the clock.
  if (daily) {
    if (hitBtn) hitBtn->SetActive(true);
    if (undoBtn) undoBtn->SetActive(false);
    RefreshDailyLabels();
  }
  RefreshCollectButtons();
  ShowBanner();
}

void GameBoard::OnUIResume(bool fromCover) {
  SingleUiBehaviour::OnUIResume(fromCover);
  if (gameInfo && gameInfo->Mode == GameMode::DailyEndGame) RefreshHintCount();
  ShowBanner();
}

void GameBoard::ShowBanner() {
  if (TableServices::ShowBanner) TableServices::ShowBanner();
}

void GameBoard::RefreshCollectButtons() {
  const bool replay = gameInfo && gameInfo->Mode == GameMode::ViewRecord;
  // A record whose collect state is not set counts as not collected. Outside a replay both nodes
  // are hidden.
  const bool collected = replay && gameInfo->Collect.value_or(false);
  if (collectNode) collectNode->SetActive(replay && !collected);
  if (unCollectNode) unCollectNode->SetActive(collected);
}

void GameBoard::Update() {
  HideMenuOnRelease();
  // isShowDialog keeps a second escape from opening another exit confirm over the first.
  if (rt::Input::GetKeyUp(rt::Key::Escape) && !isShowDialog && !TvMode::IsOn()) OnBackClick();
  if (IsGaming) RefreshLabels();
}

void GameBoard::RefreshLabels() {
  current = rt::Clock::Ticks();
  // The time is the distance from start, not a sum of frames, so time spent under a cover counts
  // too. ReportDailyEnd sends this same value.
  pass = current - start;
  if (time) time->set_text(ElapsedText(pass));
  // Two moves make one step, rounded up: 0 moves show 0, 1 and 2 show 1, 3 show 2.
  if (step && chess) step->set_text(std::to_string((chess->TotalMoves() + 1) / 2));
}

void GameBoard::Close() {
  ZUI::ModMenu* menu = ZUI::ModMenu::Ins;

  if (menu && Group) {
    menu->BackTo(Group, true);
    menu->Back(true);
  }
}

void GameBoard::OnDestroy() {
  StopListeningToEndGame();
  StopListeningToStall();
  // The static state is cleared only by the current instance, so an old table that is destroyed
  // late does not wipe the state of a newer one.
  if (Ins == this) {
    isOpen = false;
    Group = nullptr;
    if (CChess::TableHooks == eventState.get()) CChess::TableHooks = nullptr;
  }
  TableScreen::Unregister(this);
  StopListening();
  RemoveRoutes();
  SingleUiBehaviour::OnDestroy();
}

void GameBoard::OnUIClose() {
  StopListeningToEndGame();
  StopListeningToStall();
  isOpen = false;
  // Leaving counts as quitting a game only when it is still running and at least one move was
  // made. The hook has to run before TableHooks and the listeners are dropped.
  if (chess && chess->State == GameState::Playing && chess->TotalMoves() > 0 && eventState)
    eventState->leaveWhilePlaying();
  // Another table may have installed its own hooks by now, and those must stay. The check on
  // OpenTable::Shown below follows the same rule.
  if (CChess::TableHooks == eventState.get()) CChess::TableHooks = nullptr;
  StopListening();
  RemoveRoutes();
  Group = nullptr;
  if (OpenTable::Shown == &shownTable) OpenTable::Shown = nullptr;
  shownTable = {};
  TableScreen::Unregister(this);
  SingleUiBehaviour::OnUIClose();
}

}  // namespace xq
