/*
 * Draws one seat of the table from three sources: the setters put a person in it and reset its
 * marks, the start event ties it to a side of the running game, and Update polls that side's timer
 * to choose between the plain clock, the final countdown and the turn ring. The person shown
 * (PlayerInfo) and the side in the game (Player) are set separately, and the clock needs both. The
 * get-ready countdown and the chat bubble are routines whose ids are kept, so that a new one can
 * first stop the one before.
 */
#include "table/online/panels/player_info_item.h"

#include <string>
#include <utility>

#include "core/client/client.h"
#include "core/client/defines.h"
#include "core/client/system_module.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/audio/audio_manager.h"
#include "runtime/anim/tween.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/image.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_tweens.h"
#include "table/game/cchess.h"
#include "table/game/chess_player.h"
#include "table/game/chess_res.h"
#include "table/game/chess_timer.h"
#include "table/game/game_types.h"
#include "table/game/turn_timer.h"

namespace xq {
namespace {

void Show(const rt::Ref<rt::GameObject>& node, bool on) {
  if (node) node->SetActive(on);
}

// Switches the whole object the part sits on, not just the part, so its children go with it.
void Show(rt::Component* part, bool on) {
  if (part) part->gameObject()->SetActive(on);
}

void Write(const rt::Ref<rt::Text>& label, const std::string& text) {
  if (label) label->set_text(text);
}

// The tuning numbers, or their built-in values before the client has read its tables.
const SystemModule& Tuning() {
  // The client is looked up on each call, so its tables count as soon as they are there. The
  // result may point into the client: read it at once and don't keep it.
  static const SystemModule defaults;
  const Client* client = Client::Ins();
  return client && client->System ? *client->System : defaults;
}

bool SpeaksChinese() {
  const LanguageEnum language = Localization::Language();
  return language == LanguageEnum::zh || language == LanguageEnum::zht;
}

}  // namespace

void PlayerInfoItem::Fields(rt::FieldVisitor& f) {
  PlayerIconItem::Fields(f);
  for (auto [name, text] :
       {std::pair{"stepTimeRemain", &stepTimeRemain}, {"readyTimerText", &readyTimerText}})
    f(name, *text);
  for (auto [name, text] :
       {std::pair{"totalTimeRemain", &totalTimeRemain}, {"finalCDText", &finalCDText}})
    f(name, *text, rt::Optional);
  for (auto [name, node] : {std::pair{"readyNode", &readyNode},
                            {"readyTimerNode", &readyTimerNode},
                            {"offlineNode", &offlineNode},
                            {"disconnect", &disconnect}})
    f(name, *node);
  f("timerNode", timerNode, rt::Optional);
  f("turnTimer", turnTimer);
  f("chatMsgNode", chatMsgNode, rt::Optional);
  f("ForMe", ForMe);
}

void PlayerInfoItem::OnEnable() {
  // The callback holds a bare `this`, so OnDisable has to give the handle back before the seat can
  // go away.
  start_ = CChess::EvtStart.Register(
      [this](const ClientEvent& evt, const EventArgs& args) { OnStart(evt, args); });
}

void PlayerInfoItem::OnDisable() {
  CChess::EvtStart.Remove(start_);
  start_ = 0;
}

void PlayerInfoItem::HidePassingMarks() {
  if (finalCDText) Show(finalCDText.get(), false);
  if (chatMsgNode) {
    // The routine stops first so that it can't start another fade; a fade already under way is a
    // tween of its own and needs the Kill.
    StopRoutine(chat_);
    rt::tw::Kill(chatMsgNode.get());
    Show(chatMsgNode.get(), false);
  }
  Show(disconnect, false);
}

void PlayerInfoItem::SetDeskPlayer(const DeskPlayerInfo* deskPlayer) {
  SetReadyTimer(false);
  HidePassingMarks();
  if (deskPlayer) {
    // The seat keeps its own copy: later changes to the caller's entry show only after another
    // call.
    SetData(std::make_shared<DeskPlayerInfo>(*deskPlayer));
    Robot = deskPlayer->Robot;
    Show(readyNode, deskPlayer->Ready);
  } else {
    auto empty = std::make_shared<xq::PlayerInfo>();
    empty->ID = -1;
    empty->Name = LocalizedUtil::t(kEmptySeatKey);
    empty->Avatar = JToken::Create(0);
    SetData(std::move(empty));
    Robot = false;
    Show(readyNode, false);
  }
  Show(timerNode, false);
  Show(offlineNode, false);
}

void PlayerInfoItem::SetPlayer(std::shared_ptr<xq::PlayerInfo> player) {
  HidePassingMarks();
  SetReadyTimer(false);
  if (!player) {
    // Returns before SetData, so PlayerInfo still holds the person shown last.
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  SetData(std::move(player));
  Show(readyNode, false);
  Show(timerNode, false);
  Show(offlineNode, false);
}

void PlayerInfoItem::SetStallPlayer(std::shared_ptr<xq::PlayerInfo> player) {
  // The chat bubble, the final countdown and the disconnect mark are cleared here too; what stays
  // is the ready mark, the get-ready countdown, timerNode and offlineNode.
  HidePassingMarks();
  if (!player) {
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  SetData(std::move(player));
}

bool PlayerInfoItem::Ready() const {
  // The node's own active flag is the only store of the ready state, so a seat without the node
  // reads as not ready whatever SetReady was given.
  return readyNode && readyNode->activeSelf();
}

void PlayerInfoItem::SetReady(bool ready) {
  Show(readyNode, ready);
  // Getting ready stops the count but leaves readyTimerNode on view; taking readiness back starts
  // no new count.
  if (ready) StopReadyTimer();
}

void PlayerInfoItem::SetReadyTimer(bool start) {
  Show(readyTimerNode, start);
  // Stopping on both paths keeps two countdowns from writing to the same label.
  StopReadyTimer();
  if (start) readyTimer_ = StartRoutine(ReadyCountDown());
}

void PlayerInfoItem::StopReadyTimer() {
  StopRoutine(readyTimer_);
  readyTimer_ = {};
}

// Counts down to 0 inclusive with a second for each number: from 3 it shows 3, 2, 1, 0 and ends
// after four seconds. Reaching 0 ends only the routine: the node stays visible and nobody is made
// ready.
rt::Routine PlayerInfoItem::ReadyCountDown() {
  // Real seconds: a paused or slowed game must not hold up the waiting opponent.
  for (int left = Tuning().ReadyCountDownFrom; left >= 0; --left) {
    Write(readyTimerText, std::to_string(left));
    co_await rt::RealSeconds(1);
  }
  readyTimer_ = {};
}

void PlayerInfoItem::OnStart(const ClientEvent&, const EventArgs&) {
  const CChess* chess = CChess::Ins;
  CChessPlayer* mine = chess ? chess->MyPlayer() : nullptr;
  // With no local player in the game the seat gets no side and so no clock. The pointer is not
  // owned, and only the next start event works it out again.
  Player = !mine ? nullptr : ForMe ? mine : mine->Opponent();
  if (timerNode) Show(timerNode, Player && Player->Timer && Player->Timer->Option().has_value());
}

void PlayerInfoItem::Update() {
  const CChess* chess = CChess::Ins;
  const CChessTimer* timer = Player ? Player->Timer.get() : nullptr;
  if (chess && chess->State == GameState::Playing && PlayerInfo && timer &&
      timer->Option().has_value()) {
    ShowClock(*timer);
    const bool toMove = chess->NowPlayer() == Player;
    if (turnTimer) {
      // A limit below 1 shows no ring, which also keeps the division below away from zero. With a
      // limit of 60 and 45000 ms used, 15 seconds are left and the ring is set to 0.25.
      const bool ring = toMove && timer->StepLimit >= 1;
      Show(turnTimer.get(), ring);
      if (ring) {
        const float left = timer->StepLimit - timer->StepTimeUsedMs() / 1000.f;
        turnTimer->Set(left / timer->StepLimit, left <= Tuning().ShowCDLimit);
      }
    }
  } else if (finalCDText) {
    HideClock();
  }
}

// Needs a timer whose Option() holds a value, which Update checks before the call.
void PlayerInfoItem::ShowClock(const CChessTimer& timer) {
  // The large number replaces the clock in a count-down, or when the step runs low while more than
  // a whole step is left in total. With a step time of 60 and a limit of 10, a total of 300 and 10
  // left in the step qualify; with a total of 40 only IsCountDown() decides. A seat without
  // finalCDText keeps the plain clock throughout.
  const bool finalCountDown =
      timer.IsCountDown() || (timer.TimeRemain() > timer.Option()->StepTime &&
                              timer.StepTimeRemain() <= Tuning().ShowCDLimit);
  if (finalCountDown && finalCDText) {
    Show(timerNode, false);
    Show(finalCDText.get(), true);
    finalCDText->set_text(std::to_string(timer.StepTimeRemain()));
    return;
  }
  if (finalCDText) Show(finalCDText.get(), false);
  Show(timerNode, true);
  Write(totalTimeRemain,
        LocalizedUtil::t("WatchBoard_Top_Top_PlayerInfo2_Timer_TotalTime") + timer.TimeRemainStr());
  Write(stepTimeRemain, LocalizedUtil::t("WatchBoard_Top_Top_PlayerInfo2_Timer_StepTime") +
                            timer.StepTimeRemainStr());
}

// timerNode is left alone, so a clock on view when play stops keeps its last readings.
void PlayerInfoItem::HideClock() {
  Show(finalCDText.get(), false);
  if (turnTimer) Show(turnTimer.get(), false);
}

void PlayerInfoItem::ShowChatById(int id) {
  if (id < 0 || id >= static_cast<int>(Defines::ChatPreset.size())) {
    rt::Log::Warning("chat preset " + std::to_string(id) + " is not in the list: ignored");
    return;
  }
  StopRoutine(chat_);
  chat_ = {};
  if (chatMsgNode) {
    rt::tw::Kill(chatMsgNode.get());
    // A fade cut short leaves the bubble partly transparent, so each message starts opaque again.
    chatMsgNode->alpha = 1;
    Show(chatMsgNode.get(), true);
    if (auto* text = chatMsgNode->gameObject()->GetComponentInChildren<rt::Text>(true))
      text->set_text(LocalizedUtil::t(Defines::ChatPreset[id]));
  }
  // The voice doesn't depend on the bubble: a seat without chatMsgNode still speaks.
  if (SpeaksChinese()) CChessRes::PlayVoice("ChatVoice/Chat_" + std::to_string(id));
  if (chatMsgNode) chat_ = StartRoutine(ChatBubble());
}

// Started only when chatMsgNode is set, hence no check here. The fade runs beside the routine, so
// the second wait lasts as long as the fade, and the node goes off after 3.3 seconds in all.
rt::Routine PlayerInfoItem::ChatBubble() {
  co_await rt::Seconds(kChatShowSeconds);
  rt::tw::Fade(chatMsgNode.get(), 0, kChatFadeSeconds);
  co_await rt::Seconds(kChatFadeSeconds);
  Show(chatMsgNode.get(), false);
  chat_ = {};
}

}  // namespace xq
