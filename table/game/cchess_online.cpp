// The game object on a server desk: the local player's moves wait for the server's answer,
// the server's "Game" pushes move the opponent, end the game and negotiate draws and
// take-backs, and the server may ask this client's engine for a robot's move.

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/chess_util.h"
#include "framework/json/jarray.h"
#include "framework/json/jobject.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/black.h"
#include "framework/ui/dialogs/common_dialog.h"
#include "framework/ui/dialogs/common_tip.h"
#include "platform/analytics/stat_event.h"
#include "runtime/core/log.h"
#include "table/game/cchess.h"
#include "table/game/chess_player.h"
#include "table/game/chess_timer.h"
#include "table/game/game_server_link.h"
#include "table/game/online_table.h"

namespace xq {

using engine::CChessUtil;

namespace {

constexpr float kResumeFade = 0.6f;

// A push without a request or parameters throws here, before its handler has changed anything. The
// reference points into the request, so it is good only while the handler still holds req.
const JObject& Params(const RPCReqPtr& req) {
  if (!req || !req->Param) throw std::invalid_argument("push without parameters");
  return *req->Param;
}

std::vector<int> IntList(const JTokenPtr& token) {
  std::vector<int> list;
  for (const JTokenPtr& item : *token->AsArray()) list.push_back(item->AsInt());
  return list;
}

// The parameter attached to the draw and take-back statistics. With no desk table shown the mode
// is sent as an empty string.
StatParams ModeParam() {
  const std::string mode = CChess::DeskTable ? CChess::DeskTable->ModeName() : std::string();
  return {{"模式", mode}};
}

// Sends the yes or no without a callback, so nothing here waits for the outcome. A take-back that
// was agreed to is carried out when the server pushes OnUndo.
void Answer(const std::string& action, bool agree) {
  JObjectPtr params = JObject::New();
  params->Add("agree", agree);
  ServerRequest(action, params, false, nullptr);
}

// The confirm of an opponent's offer; both answers go back to the server.
void AskAgree(const char* textKey, const std::string& answerAction, const StatEvent& agreed,
              const StatEvent& refused) {
  // The action name is copied into the callbacks, but the two events are captured by reference and
  // must outlive the dialog. The callers pass static members of StatEvent, which do.
  CommonDialog::Confirm(
      LocalizedUtil::t(textKey), LocalizedUtil::t("C_CHESS_ON_REQUEST_UNDO_1"),
      LocalizedUtil::t("C_CHESS_ON_REQUEST_UNDO_2"),
      [answerAction, &agreed] {
        Answer(answerAction, true);
        agreed.Trigger(ModeParam());
      },
      [answerAction, &refused] {
        Answer(answerAction, false);
        refused.Trigger(ModeParam());
      },
      true);
}

}  // namespace

// The strings are the names under which the server's pushes find their handlers, so renaming a
// method must leave its string alone.
void CChess::RPCMethods(RPCInvokeTable& table) {
  table.Add("OnAddMove", this, &CChess::OnAddMove);
  table.Add("OnFinish", this, &CChess::OnFinish);
  table.Add("OnRequestUndo", this, &CChess::OnRequestUndo);
  table.Add("OnRejectUndo", this, &CChess::OnRejectUndo);
  table.Add("OnUndo", this, &CChess::OnUndo);
  table.Add("OnRequestDraw", this, &CChess::OnRequestDraw);
  table.Add("OnRejectDraw", this, &CChess::OnRejectDraw);
  table.Add("RequestAIMove", this, &CChess::RequestAIMove);
}

// Expects mv to be the last move already made on Pos. Until the answer arrives only the position
// holds it; the board shows it from AnimateMove on.
void CChess::SendOwnMove(int mv, GameResult result) {
  if (DeskTable) DeskTable->ShowWaiting();
  JObjectPtr params = JObject::New();
  params->Add("mv", mv);
  params->Add("result", static_cast<int>(result));
  params->Add("v", 2);
  rt::Ref<CChess> self = this;
  // Counts mv itself. Together with the check of the last move this tells the callback whether the
  // position is still the one the request was sent for.
  const size_t movesBefore = Pos.mvList.size();
  ServerRequest("Game.AddMove", params, false,
                [self, mv, result, movesBefore](const RPCResp& resp) {
                  if (!self) return;
                  if (DeskTable) DeskTable->HideWaiting();
                  // A rebuild meanwhile (a resume) has replaced the position the move was made on.
                  const bool stillMade =
                      self->Pos.mvList.size() == movesBefore && self->Pos.mvList.back() == mv;
                  // The move is no longer the last one, so undoing or animating it now would
                  // damage the rebuilt position.
                  if (!stillMade) return;
                  if (resp.Success()) {
                    const int64_t used = resp.Ret["timeUsed"]->OptLong(0);
                    rt::Log::Info("own move " + std::to_string(mv) + " taken, " +
                                  std::to_string(used) + " s used");
                    // The move has already passed the turn on, so the mover is the other side:
                    // after a red move NowSide() is 1 and the clock set is that of player 0.
                    self->player(1 - self->NowSide()).Timer->Set(used, 0);
                    self->AnimateMove(mv, result);
                    return;
                  }
                  // The board never showed the move: the position gives it up at once, so both
                  // agree whatever becomes of the rebuild.
                  self->Pos.UndoMakeMove();
                  // Without an answer it is unknown whether the server took the move. Only Busy is
                  // released here, and no resume is requested from this place.
                  if (resp.IsNetErr) {
                    // The reconnection's resume rebuilds the table when the server took the move
                    // after all.
                    self->Busy = false;
                    return;
                  }
                  // A real refusal means the two positions may differ, so the server's desk
                  // replaces the local one. Busy stays set until ResumeDesk ends.
                  self->ResumeDesk();
                });
}

// Asks for the desk and rebuilds from it behind a fade. When no desk comes back, or no desk table
// is there to refresh, it clears Busy itself, since the board would otherwise stay blocked.
void CChess::ResumeDesk() {
  rt::Ref<CChess> self = this;
  ServerRequest("Desk.Resume", nullptr, true, [self](const RPCResp& resp) {
    if (!self) return;
    std::shared_ptr<DeskInfo> desk;
    if (resp.Success()) {
      // A successful answer can still hold something that is no desk. The exception is caught here
      // so that desk stays null and the failure path below releases Busy.
      try {
        desk = std::make_shared<DeskInfo>(resp.Ret->AsObject());
      } catch (const std::exception& e) {
        rt::Log::Error(std::string("Desk.Resume answered no desk: ") + e.what());
      }
    }
    if (!desk) {
      self->Busy = false;
      return;
    }
    // Runs at once or in the middle of the fade. By then the game object or the desk table may be
    // gone, so both are tested again instead of relying on the earlier check.
    auto rebuild = [self, desk] {
      if (!self) return;
      if (DeskTable)
        DeskTable->RefreshOnline(desk);
      else
        self->Busy = false;
    };
    // Without the fade layer the fade never reaches its middle: the table is rebuilt at once.
    if (!Black::Ins) {
      rebuild();
      return;
    }
    Black::FadeOutIn(kResumeFade, rebuild, nullptr);
  });
}

void CChess::OnAddMove(const RPCReqPtr& req) {
  const JObject& p = Params(req);
  const int mv = p["mv"]->AsInt();
  const int64_t timeUsed = p["timeUsed"]->AsLong();
  rt::Log::Info("opponent's move " + std::to_string(mv) + ", " + std::to_string(timeUsed) +
                " s used");
  // The clock must be set before AddMove: until the move is made NowPlayer() is the mover,
  // afterwards it would be the other player.
  NowPlayer()->Timer->Set(timeUsed, 0);
  AddMove(CChessUtil::SRC(mv), CChessUtil::DST(mv), true);
}

// Takes over the result the server decided. All parameters are read before State, Result and
// WinSide are touched, so a malformed push throws and leaves the running game as it was.
void CChess::OnFinish(const RPCReqPtr& req) {
  const JObject& p = Params(req);
  const auto result = static_cast<GameResult>(p["result"]->AsInt());
  // A missing winner becomes -1, the value WinSide also has before any game has ended.
  const int winner = p["winner"]->OptInt(-1);
  std::vector<int> scoreChange = IntList(p["scoreChange"]);
  std::vector<std::vector<int>> coinChange;
  // One inner list of coin changes per entry, while scoreChange is a flat list.
  for (const JTokenPtr& side : *p["coinChange"]->AsArray()) coinChange.push_back(IntList(side));
  State = GameState::End;
  Result = result;
  WinSide = winner;
  rt::Log::Info("game end from the server: " + std::to_string(static_cast<int>(result)) +
                ", winner " + std::to_string(winner));
  // Fired last, so listeners that look at the game object already find the final state, result and
  // winner. The event itself carries only the score and coin changes.
  EvtGameEnd.Trigger({scoreChange, coinChange});
}

void CChess::OnRequestUndo(const RPCReqPtr&) {
  StatEvent::联机对战_收到悔棋.Trigger(ModeParam());
  AskAgree("C_CHESS_ON_REQUEST_UNDO", "Game.ConfirmUndo", StatEvent::联机对战_同意悔棋,
           StatEvent::联机对战_拒绝悔棋);
}

void CChess::OnRejectUndo(const RPCReqPtr&) {
  CommonTip::Show(LocalizedUtil::t("C_CHESS_ON_REJECT_UNDO"));
}

// The side comes from the server, as the turn alone does not tell whose take-back was granted.
void CChess::OnUndo(const RPCReqPtr& req) {
  UndoMove(Params(req)["side"]->AsInt());
}

void CChess::OnRequestDraw(const RPCReqPtr&) {
  StatEvent::联机对战_收到和棋.Trigger(ModeParam());
  // The dialog is shared with the take-back offer, so its two button texts are the same; only the
  // question, the action and the statistics differ.
  AskAgree("C_CHESS_ON_REQUEST_DRAW", "Game.ConfirmDraw", StatEvent::联机对战_同意和棋,
           StatEvent::联机对战_拒绝和棋);
}

void CChess::OnRejectDraw(const RPCReqPtr&) {
  CommonTip::Show(LocalizedUtil::t("C_CHESS_ON_REJECT_DRAW"));
}

// Searches a move for the robot, tries it on the position to judge it, then takes it back. The
// board view is not touched, and the move is only reported in the answer.
void CChess::RequestAIMove(const RPCReqPtr& req) {
  const JObject& p = Params(req);
  const int side = p["side"]->AsInt();
  const int depth = p["depth"]->AsInt();
  const std::string refused = LocalizedUtil::t("C_CHESS_REQUESTAI_MOVE");
  // The engine searches for the side to move, so a request for the other side is refused rather
  // than answered with the wrong side's move.
  if (side != NowSide()) {
    req->RetError(refused);
    return;
  }
  // A depth of zero or less is raised to 1; the time limit is 10 seconds.
  const int mv = Search->searchMain(depth > 0 ? depth : 1, AiTimeLimit);
  // Zero stands for no move found, and a move the position does not accept is refused in the same
  // way.
  if (mv == 0 || !Pos.makeMove(mv)) {
    req->RetError(refused);
    return;
  }
  // Judging the trial move overwrites repStatus_, so the value belonging to the real position is
  // kept and put back after the undo.
  const int repBefore = repStatus_;
  const GameResult result = CheckResult();
  // Status 5: the side that just moved, the asked one, gave every check of the repetition.
  const bool perpetualChecker = result == GameResult::None && CheckRep() == 1 && repStatus_ == 5;
  Pos.UndoMakeMove();
  repStatus_ = repBefore;
  rt::Log::Info("engine move for side " + std::to_string(side) + ": " + std::to_string(mv) +
                (perpetualChecker ? ", a perpetual check" : ""));
  // The answer holds either rep or result, not both: a perpetual check is reported in place of the
  // result None.
  JObjectPtr answer = JObject::New();
  answer->Add("mv", mv);
  if (perpetualChecker)
    answer->Add("rep", true);
  else
    answer->Add("result", static_cast<int>(result));
  req->RetSuccess(answer);
}

}  // namespace xq
