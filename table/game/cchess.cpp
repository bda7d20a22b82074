/*
 * Runs one game: the position, the piece views that mirror it, the two players and the engine
 * search. Setting up goes from StartGame through Restart to FromFEN, which replays any move list
 * on the position and then rebuilds the views. Taps, engine moves and recorded moves meet in
 * AddMove, which changes the position first; the view follows by animation, and PostMove then
 * announces the move and opens the next turn or ends the game. Busy marks a move or undo in
 * progress and holds back other local ones.
 */
#include "table/game/cchess.h"

#include <string>

#include "core/client/client.h"
#include "core/connection/network_module.h"
#include "engine/chess_util.h"
#include "engine/move_list.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/widgets/tv_mode.h"
#include "runtime/assets/template.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/rect_transform.h"
#include "runtime/core/screen.h"
#include "runtime/ui/image.h"
#include "table/game/chess_board.h"
#include "table/game/chess_piece.h"
#include "table/game/chess_player.h"
#include "table/game/game_event_state.h"
#include "table/game/table_clicks.h"
#include "table/game/table_focus.h"

namespace xq {

using engine::CChessUtil;

CChess::CChess() = default;
CChess::~CChess() = default;

void CChess::Fields(rt::FieldVisitor& f) {
  Singleton::Fields(f);
  f("res", res);
  f("Board", Board);
  f("PieceRoot", PieceRoot);
  f("HintRoot", HintRoot);
  f("Capture1", Capture1);
  f("Capture2", Capture2);
  f("pieceTemplate", pieceTemplate);
  f("markTemplateWhite", markTemplateWhite);
  f("markTemplateBlack", markTemplateBlack);
  f("hintTemplateWhite", hintTemplateWhite);
  f("hintTemplateBlack", hintTemplateBlack);
  f("placeHolderTemplate", placeHolderTemplate);
  f("badgeTemplate", badgeTemplate);
  f("isLie", isLie);
}

void CChess::Awake() {
  Singleton::Awake();
  Pos.ParseFen(engine::CChessPosition::START_FEN);
  Search = std::make_unique<engine::CChessSearch>(Pos, kHashLevel);
  players_[0] = std::make_unique<CChessPlayer>(0, Capture1.get(), *this);
  players_[1] = std::make_unique<CChessPlayer>(1, Capture2.get(), *this);
}

bool CChess::isVerticalPlacement() const {
  return rt::Screen::orientation() == rt::Orientation::Landscape && !isLie;
}

// A side other than 0 or 1, such as the -1 of a game without a winner, gives null instead of
// reading outside the array.
CChessPlayer* CChess::PlayerOf(int side) const {
  return side == 0 || side == 1 ? players_[side].get() : nullptr;
}

CChessPlayer* CChess::MyPlayer() const {
  // Without game info the local player is side 0.
  return PlayerOf(GameInfo() ? GameInfo()->MySide : 0);
}

bool CChess::OnlineOrStall() const {
  const GameMode mode = GameInfo() ? GameInfo()->Mode : GameMode::LocalAi;
  return mode == GameMode::OnlinePvp || mode == GameMode::StallGame;
}

void CChess::StartGame(std::shared_ptr<xq::GameInfo> gameInfo, MoveList mvList) {
  CurrentGame::Info = std::move(gameInfo);
  const xq::GameInfo& info = *GameInfo();
  // The start effect and sound are for a fresh desk game; one set up with a move list is already
  // under way and opens quietly.
  if (OnlineOrStall() && !mvList) {
    res.SpawnFx(res.fxStart);
    CChessRes::PlaySfx(res.sfxStart);
  }
  players_[0]->AiDepth = info.AiDepth0;
  players_[1]->AiDepth = info.AiDepth1;
  // The local side gets Capture1 whichever side it plays: with MySide 1, player 1 takes Capture1,
  // player 0 takes Capture2 and the board is flipped.
  const bool black = info.MySide == 1;
  players_[0]->CaptureRoot = black ? Capture2 : Capture1;
  players_[1]->CaptureRoot = black ? Capture1 : Capture2;
  if (Board) Board->Flip = black;
  // This comes last because the set-up already ends in PostMove, which reads AiDepth and may start
  // the engine.
  Restart(std::move(mvList));
}

void CChess::Restart(MoveList mvList) {
  const auto& record = GameInfo() ? GameInfo()->Record : nullptr;
  // A record without a FEN begins from the standard starting position.
  if (record && !record->FEN.empty())
    FromFEN(record->FEN, std::move(mvList));
  else
    ResetToDefault(std::move(mvList));
}

void CChess::ResetToDefault(MoveList mvList) {
  FromFEN(std::string(engine::CChessPosition::START_FEN), std::move(mvList));
}

namespace {

const char* GameResultName(GameResult result) {
  switch (result) {
    case GameResult::Mate:
      return "Mate";
    case GameResult::Draw:
      return "Draw";
    case GameResult::Timeout:
      return "Timeout";
    case GameResult::GiveUp:
      return "GiveUp";
    case GameResult::Leave:
      return "Leave";
    case GameResult::None:
      break;
  }
  return "None";
}

// A move of the list that can be replayed: inside the move range, both squares on the board,
// legal, and not leaving the mover's king attacked (then it is made).
bool Replay(engine::CChessPosition& pos, int mv) {
  if (mv <= 0 || mv >= 65536) return false;
  if (!CChessUtil::IN_BOARD(CChessUtil::SRC(mv)) || !CChessUtil::IN_BOARD(CChessUtil::DST(mv)))
    return false;
  return pos.legalMove(mv) && pos.makeMove(mv);
}

}  // namespace

// The list is played on the position alone, without animation or an event for each move, and the
// views are built once from the result. A move that cannot be played ends the replay, and the game
// continues from the position reached so far.
void CChess::FromFEN(const std::string& fen, MoveList mvList) {
  Busy = false;
  Pos.ParseFen(fen);
  std::array<std::vector<rt::Ref<CChessPiece>>, 2> captured;
  if (mvList) {
    for (size_t i = 0; i < mvList->size(); ++i) {
      const int mv = (*mvList)[i];
      // The mover and the piece on the target square are read before Replay, which passes the turn
      // and overwrites that square.
      const int side = NowSide();
      // This repeats Replay's range checks because the square is used as an index before Replay
      // has run.
      const int taken = CChessUtil::IN_BOARD(CChessUtil::DST(mv)) && mv > 0 && mv < 65536
                            ? Pos.squares[CChessUtil::DST(mv)]
                            : 0;
      if (!Replay(Pos, mv)) {
        rt::Log::Warning("move list stops at move " + std::to_string(i) + ": " +
                         std::to_string(mv) + " cannot be played");
        break;
      }
      if (taken > 0 && pieceTemplate) {
        // Kept beside the board, out of the reach of the clean-up before the trays fill.
        rt::GameObject* go = rt::Instantiate(*pieceTemplate, transform(), false);
        if (auto* view = go ? go->GetComponent<CChessPiece>() : nullptr) {
          view->SetPiece(taken, 0);
          captured[side].push_back(view);
        }
      }
    }
  }
  FlushBoard();
  for (int side = 0; side < 2; ++side) {
    for (const auto& view : captured[side])
      if (view) players_[side]->CapturePieceDirect(view.get());
  }
  if (TotalMoves() > 0) {
    const int mv = Pos.mvList.back();
    // The turn has already passed, so the last mover is the other side: with side 1 to move, 1 - 1
    // gives player 0.
    CChessPlayer* mover = &player(1 - NowSide());
    if (CChessPiece* view = PieceMap[CChessUtil::DST(mv)].get())
      mover->MarkMove(view, CChessUtil::SRC(mv));
  }
  // Raised last, so that listeners find the board, the trays and the last-move mark complete.
  // EvtMove has already been raised once by FlushBoard.
  EvtStart.Trigger();
}

void CChess::FlushBoard() {
  Clean();
  // Clean leaves the state at Prepare; it must be Playing before PostMove, which starts timers and
  // the engine only then.
  State = GameState::Playing;
  for (int sq = 0; sq < 256; ++sq) {
    if (Pos.squares[sq] > 0) AddPiece(sq, Pos.squares[sq]);
  }
  // No move was made here; PostMove is used to open the first turn, or to end the game at once if
  // the position is already decided.
  PostMove(CheckResult());
}

void CChess::Clean() {
  State = GameState::Prepare;
  Result = GameResult::None;
  WinSide = -1;
  repStatus_ = 0;
  MarkHint(0);
  TableFocus::OnCleaned(*this);
  // The marks may sit on piece views: they go back to the table before the views go.
  for (auto& player : players_) player->HideMark();
  if (PieceRoot) {
    // Counting down keeps the remaining indexes right even if a child leaves the list when
    // destroyed. Children that are not pieces stay.
    for (int i = PieceRoot->childCount() - 1; i >= 0; --i) {
      rt::GameObject* child = PieceRoot->GetChild(i)->gameObject();
      if (child->GetComponent<CChessPiece>()) rt::Destroy(child);
    }
  }
  PieceMap.fill(nullptr);
  // The snapshot mode keeps what the players hold across a clean-up; in other modes they are
  // reset.
  if (!GameInfo() || GameInfo()->Mode != GameMode::DailyEndGameSnapShot) {
    for (auto& player : players_) player->Reset();
  }
}

CChessPiece* CChess::AddPiece(int sq, int pc) {
  if (!pieceTemplate || !Board) return nullptr;
  rt::GameObject* go = rt::Instantiate(*pieceTemplate, PieceRoot.get(), false);
  auto* view = go ? go->GetComponent<CChessPiece>() : nullptr;
  if (!view) return nullptr;
  const rt::Vec2 at = Board->SqToPos(sq);
  view->transform()->set_localPosition({at.x, at.y, 0});
  view->SetPiece(pc, sq);
  PieceMap[sq] = view;
  const bool flip = GameInfo() && GameInfo()->FlipOpponent;
  const int mySide = GameInfo() ? GameInfo()->MySide : 0;
  // With FlipOpponent set, the other side's pieces are turned by 180 degrees, so they face a
  // person sitting opposite.
  if (flip && view->Side() != mySide) view->transform()->set_localEulerAngles({0, 0, 180});
  if (view->Type() == 0) player(view->Side()).King = view;
  TableFocus::AddPieceItem(*view);
  // Activated after it has been placed, set and turned, so it is not seen in the template's state.
  go->SetActive(true);
  return view;
}

// Old hints are removed before any test, so a call with 0 simply clears them. The marks are only a
// guide: AddMove checks the chosen move again.
void CChess::MarkHint(int sq) {
  if (HintRoot) HintRoot->DestroyChildren();
  if (sq <= 0 || sq > 255 || !xq::GameInfo::ShowHint() || !Board) return;
  const auto& tpl = NowSide() == 0 ? hintTemplateWhite : hintTemplateBlack;
  if (!tpl) return;
  engine::MoveList moves;
  Pos.GeneratePieceMove(sq, moves);
  for (int mv : moves) {
    const int dst = CChessUtil::DST(mv);
    rt::GameObject* mark = rt::Instantiate(*tpl, HintRoot.get(), false);
    if (!mark) continue;
    mark->set_name("Hint" + std::to_string(dst));
    const rt::Vec2 at = Board->SqToPos(dst);
    mark->transform().set_localPosition({at.x, at.y, 0});
    if (auto* btn = mark->GetComponent<HintBtn>()) btn->sq = dst;
  }
}

void CChess::OnPieceClick(CChessPiece* piece) {
  CChessPlayer* player = NowPlayer();
  // Square 0 belongs to a captured piece in a tray, which cannot be selected.
  if (!piece || piece->sq == 0 || piece->Side() != NowSide()) return;
  // A side played by the engine takes no taps, and tapping the selected piece again changes
  // nothing.
  if (player->AiDepth != 0 || player->IsOver || player->CurSelected.get() == piece) return;
  CChessRes::PlaySfx(res.sfxClick);
  player->MarkSelect(piece);
  MarkHint(piece->sq);
}

void CChess::OnBoardClick(const rt::PointerEventData& eventData) {
  if (!Board) return;
  rt::Vec2 local;
  if (!rt::RectTransform::ScreenPointToLocalPoint(*Board->transform(), eventData.position, &local))
    return;
  MoveSelectedTo(Board->PosToSq(local));
}

void CChess::OnHintClick(int sq) {
  MoveSelectedTo(sq);
}

void CChess::MoveSelectedTo(int sq) {
  CChessPiece* selected = NowPlayer()->CurSelected.get();
  if (State != GameState::Playing || !selected) return;
  // The login is tested before AddMove because that changes the position before the move is sent;
  // without a connection the board would run ahead of the server.
  if (GameInfo() && GameInfo()->Mode == GameMode::OnlinePvp) {
    const Client* client = Client::Ins();
    if (!client || !client->Network || !client->Network->IsLogin) {
      CommonTip::Show(LocalizedUtil::t("C_CHESS_ON_BOARD_CLICK"));
      return;
    }
  }
  // The target may be any square, even one beside the board: AddMove rejects what cannot be
  // played.
  AddMove(selected->sq, sq, false);
}

void CChess::AddMove(int srcSq, int dstSq, bool fromRemote) {
  // Both squares are checked before anything is looked up with them: they may come from a
  // point beside the board or from the server.
  if (!CChessUtil::IN_BOARD(srcSq) || !CChessUtil::IN_BOARD(dstSq)) return;
  // A second move during an animation would leave the views behind the position.
  if (Busy && !fromRemote) return;
  CChessPlayer* mover = NowPlayer();
  mover->Opponent()->HideMark();
  const int mv = CChessUtil::MOVE(srcSq, dstSq);
  if (!Pos.legalMove(mv)) return;
  if (!Pos.makeMove(mv)) {
    rt::Log::Info("无法走棋");
    // The move has a legal shape but was refused by makeMove, as when it leaves the mover's own
    // king attacked, so the check is signalled and the turn stays.
    mover->OnCheck();
    return;
  }
  MarkHint(0);
  // The position has already moved on, but PieceMap still holds the view under its source square
  // until the animation step.
  CChessPiece* view = PieceMap[srcSq].get();
  TableFocus::AfterMove(*this, view);
  const GameResult result = CheckResult();
  Busy = true;
  // The move stands in the position even without a view, so the turn is finished at once instead
  // of waiting for an animation.
  if (!view) {
    rt::Log::Error("no piece view on square " + std::to_string(srcSq));
    Busy = false;
    PostMove(result);
    return;
  }
  // An own move at a desk goes to the server with its result, and Busy stays set meanwhile. Remote
  // and local-mode moves are animated directly.
  if (!fromRemote && OnlineOrStall()) {
    SendOwnMove(mv, result);
    return;
  }
  AnimateMove(mv, result);
}

void CChess::AnimateMove(int mv, GameResult result) {
  CChessPiece* view = PieceMap[CChessUtil::SRC(mv)].get();
  if (!view) {
    Busy = false;
    PostMove(result);
    return;
  }
  player(view->Side()).MovePiece(view, CChessUtil::DST(mv), [this, result] {
    // Busy must be off before PostMove: the engine may answer from inside it through AddMove,
    // which drops local moves while Busy is set.
    Busy = false;
    PostMove(result);
  });
}

void CChess::AnnounceEnd() {
  rt::Log::Info("game end: " + std::string(GameResultName(Result)) + ", winner " +
                std::to_string(WinSide));
  EvtGameEnd.Trigger();
}

// Called after the turn has passed, so NowSide is the side to play next and the mover is the other
// one. EvtMove comes before Result and State are updated, so its listeners still see the earlier
// values.
void CChess::PostMove(GameResult result) {
  EvtMove.Trigger();
  if (TotalMoves() == 1 && TableHooks) TableHooks->firstStep();
  CChessPlayer* mover = &player(1 - NowSide());
  mover->CurSelected = nullptr;
  Result = result;
  switch (result) {
    case GameResult::GiveUp:
      State = GameState::End;
      // The checking side loses: the one to move when it gave the checks (status 3).
      WinSide = repStatus_ == 3 ? mover->Side : NowSide();
      break;
    case GameResult::Draw:
      // At a desk a drawn position does not end the game here: State and WinSide stay as they are
      // and no end event is raised.
      if (OnlineOrStall()) return;
      State = GameState::End;
      WinSide = -1;
      AnnounceEnd();
      return;
    case GameResult::Mate:
      State = GameState::End;
      // The side to move is the one mated: after a mating move by side 0, NowSide is 1 and WinSide
      // becomes 0.
      WinSide = mover->Side;
      NowPlayer()->OnMate();
      break;
    default: {
      CChessPlayer* player = NowPlayer();
      TableFocus::OnTurn();
      if (Pos.inCheck()) player->OnCheck();
      if (State == GameState::Playing && player->Timer->Option()) player->Timer->TurnStart();
      if (player->AiDepth > 0 && State == GameState::Playing) {
        GenerateAIMove(
            [this](int mv) { AddMove(CChessUtil::SRC(mv), CChessUtil::DST(mv), false); });
      }
      return;
    }
  }
  // Mate and GiveUp set State and WinSide in all modes, but at a desk the end event is not raised
  // from here.
  if (!OnlineOrStall()) AnnounceEnd();
}

// A recorded continuation is played before any search; when the record has no next move, the
// engine searches at the depth of the player to move.
void CChess::GenerateAIMove(const std::function<void(int)>& cb) {
  const auto& record = GameInfo() ? GameInfo()->Record : nullptr;
  if (record && record->MoveList) {
    if (std::optional<int> mv = record->NextMove()) {
      cb(*mv);
      return;
    }
  }
  // A search result of 0 means no move, and the callback is not called.
  if (const int mv = Search->searchMain(NowPlayer()->AiDepth, AiTimeLimit)) cb(mv);
}

void CChess::NextMove() {
  // A call during an animation is dropped, not queued; the caller has to ask again.
  if (Busy || !GameInfo() || !GameInfo()->Record) return;
  if (std::optional<int> mv = GameInfo()->Record->NextMove())
    AddMove(CChessUtil::SRC(*mv), CChessUtil::DST(*mv), false);
}

void CChess::ResetFingerState() {
  TableFocus::SetFinger(true);
}

// Takes the game back to the given side's turn before its latest move. That is one move if the
// other side is to play, and two if the given side is.
void CChess::UndoMove(int side) {
  MarkHint(0);
  if (Busy || TotalMoves() == 0 || (side != 0 && side != 1)) return;
  Busy = true;
  auto done = [this] {
    Busy = false;
    // An undo after the end reopens the game. The state is set before EvtUndo, so listeners
    // already find it playing.
    State = GameState::Playing;
    EvtUndo.Trigger();
  };
  // The opponent's reply is the later move, so it goes first: after 10 moves with side 0 to play,
  // undoing for side 0 removes move 10 and then move 9. The turn ends where it was, so the timers
  // are not switched.
  if (side == NowSide()) {
    player(1 - side).UndoMove([this, side, done] { player(side).UndoMove(done); });
    return;
  }
  // Here only one move is removed and the turn passes back to `side`, so the running timer ends
  // and that player's starts.
  CChessPlayer* now = NowPlayer();
  if (now->Timer->Option()) now->Timer->TurnEnd(true);
  if (player(side).Timer->Option()) player(side).Timer->TurnStart();
  player(side).UndoMove(done);
}

}  // namespace xq
