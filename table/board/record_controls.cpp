/*
 * Keeps the replay's buttons and counter matched to the current game and its record. Each control
 * registers for game events when enabled and drops them when disabled, with the handles kept in
 * the shared base. Auto-play is a loop through the game: a timed step plays the next recorded
 * move, and the resulting move event schedules another step. While it runs, the step buttons it
 * lists are switched off.
 */
#include "table/board/record_controls.h"

#include <string>

#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_tip.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/methods.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "table/game/cchess.h"

namespace xq {

namespace {

// Null covers a missing game, record or list, so a caller with a result may read the list without
// further tests.
const std::optional<std::vector<int>>* RecordMoves() {
  const auto& info = CChess::GameInfo();
  if (!info || !info->Record || !info->Record->MoveList) return nullptr;
  return &info->Record->MoveList;
}

bool MovesRemain() {
  // This only asks the record for its next move and plays nothing. RecordMoves comes first because
  // it proves that the game info and record exist.
  return RecordMoves() && CChess::Ins && CChess::GameInfo()->Record->NextMove().has_value();
}

void Enable(rt::GameObject* go, bool on) {
  if (auto* button = go ? go->GetComponent<rt::Button>() : nullptr) button->set_interactable(on);
}

}  // namespace

void GameEventsListener::OnEnable() {
  Script::OnEnable();
  Listen();
}

void GameEventsListener::OnDisable() {
  for (auto [evt, handle] : listeners_) evt->Remove(handle);
  listeners_.clear();
  Script::OnDisable();
}

void GameEventsListener::On(const ClientEvent& evt, void (GameEventsListener::*step)()) {
  rt::Ref<GameEventsListener> self = this;
  // The event's address is stored for OnDisable, so an event passed here must outlive the
  // registration.
  listeners_.emplace_back(&evt, evt.Register([self, step](const ClientEvent&, const EventArgs&) {
    if (self) (self.get()->*step)();
  }));
}

void StepBtn::Fields(rt::FieldVisitor& f) {
  GameEventsListener::Fields(f);
  f("next", next);
}

void StepBtn::Methods(rt::MethodTable& m) {
  GameEventsListener::Methods(m);
  m.Add("OnClick", &StepBtn::OnClick);
}

void StepBtn::Listen() {
  using Step = void (GameEventsListener::*)();
  // The cast to a base member pointer is valid because On calls it on this same object, which is a
  // StepBtn.
  const auto step = static_cast<Step>(&StepBtn::refresh);
  On(CChess::EvtStart, step);
  On(CChess::EvtMove, step);
  On(CChess::EvtUndo, step);
  refresh();
}

void StepBtn::refresh() {
  // Without this, each move event during auto-play would switch the button on again.
  if (autoPlay) return;
  CChess* chess = CChess::Ins;
  Enable(gameObject(), next ? MovesRemain() : chess && chess->TotalMoves() > 0);
}

void StepBtn::setAuto(bool v) {
  // The flag is set before refresh, which does nothing while it is true.
  autoPlay = v;
  if (v)
    Enable(gameObject(), false);
  else
    refresh();
}

void StepBtn::OnClick() {
  CChess* chess = CChess::Ins;
  if (!chess || autoPlay) return;
  if (next)
    chess->NextMove();
  else
    chess->UndoLastMove();
}

void AutoBtn::Fields(rt::FieldVisitor& f) {
  GameEventsListener::Fields(f);
  f("play", play);
  f("stop", stop);
  f("buttons", buttons);
}

void AutoBtn::Methods(rt::MethodTable& m) {
  GameEventsListener::Methods(m);
  m.Add("OnClick", &AutoBtn::OnClick);
}

void AutoBtn::Listen() {
  using Step = void (GameEventsListener::*)();
  On(CChess::EvtStart, static_cast<Step>(&AutoBtn::OnStarted));
  On(CChess::EvtMove, static_cast<Step>(&AutoBtn::OnMoved));
  RefreshEnabled();
}

void AutoBtn::OnDisable() {
  // The pending step ends with the button; the next showing starts stopped.
  SetAuto(false);
  GameEventsListener::OnDisable();
}

void AutoBtn::RefreshEnabled() {
  Enable(gameObject(), MovesRemain());
}

void AutoBtn::OnClick() {
  if (!MovesRemain()) {
    CommonTip::Show(LocalizedUtil::t("AUTO_BTN_ON_CLICK"));
    return;
  }
  SetAuto(!autoPlay);
}

void AutoBtn::SetAuto(bool v) {
  if (v == autoPlay) return;
  autoPlay = v;
  if (play) play->SetActive(!v);
  if (stop) stop->SetActive(v);
  if (pending_) CancelInvoke(pending_);
  pending_ = {};
  // The first step has no added delay; later ones wait kStepDelay after a move event.
  if (v) Schedule(0);
  for (const auto& button : buttons)
    if (button) button->setAuto(v);
}

void AutoBtn::Schedule(double delay) {
  // At most one step is pending, so two quick move events cannot play two moves.
  if (pending_) CancelInvoke(pending_);
  pending_ = Invoke([this] { StepOnce(); }, delay, rt::TimeMode::Unscaled);
}

void AutoBtn::StepOnce() {
  // This timer has fired, so its handle is dropped before SetAuto could cancel it. If a move is
  // still animating, NextMove does nothing and that move's own event schedules the next try.
  pending_ = {};
  if (MovesRemain())
    CChess::Ins->NextMove();
  else
    SetAuto(false);
  RefreshEnabled();
}

void AutoBtn::OnMoved() {
  if (autoPlay) Schedule(kStepDelay);
}

void AutoBtn::OnStarted() {
  SetAuto(false);
  RefreshEnabled();
}

void StepNumLabel::Fields(rt::FieldVisitor& f) {
  GameEventsListener::Fields(f);
  f("text", text);
  f("playBtn", playBtn, rt::Optional);
}

void StepNumLabel::OnEnable() {
  GameEventsListener::OnEnable();
  // This Listen does not draw by itself, so the counter is filled here on each showing.
  Refresh();
}

void StepNumLabel::Listen() {
  using Step = void (GameEventsListener::*)();
  const auto step = static_cast<Step>(&StepNumLabel::Refresh);
  On(CChess::EvtStart, step);
  On(CChess::EvtMove, step);
  On(CChess::EvtUndo, step);
}

void StepNumLabel::Refresh() {
  const auto* moves = RecordMoves();
  CChess* chess = CChess::Ins;
  if (!text) return;
  if (!moves || !chess) {
    text->set_text("");
    return;
  }
  // With 3 moves made of a 40-move record, the localized text is followed by "3/40".
  text->set_text(LocalizedUtil::t("STEP_NUM_LABEL_REFRESH") + std::to_string(chess->TotalMoves()) +
                 "/" + std::to_string((*moves)->size()));
  if (playBtn) playBtn->set_interactable(MovesRemain());
}

}  // namespace xq
