#pragma once
// The game object of the table, the scene's one instance: the position and the engine, the
// square-to-view map, the board view, the trays and the two players. Every move (a click, the
// engine's, a replayed or a remote one) goes through AddMove, is judged after it is made, and
// is announced through the static events.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/client/client_event.h"
#include "core/rpc/rpc_router.h"
#include "engine/position.h"
#include "engine/search.h"
#include "framework/ui/stack/singleton.h"
#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "table/game/chess_res.h"
#include "table/game/current_game.h"

namespace rt {
class Template;
struct PointerEventData;
}  // namespace rt

namespace xq {

class CChessBoard;
class CChessPiece;
class CChessPlayer;
class GameEventState;
class OnlineTable;

class CChess : public Singleton<CChess>, public IRPCReceiver {
  RT_COMPONENT(CChess, Singleton<CChess>)

 public:
  using MoveList = std::optional<std::vector<int>>;

  static constexpr int AiTimeLimit = 10000;  // ms
  static constexpr int kHashLevel = 16;

  static inline const ClientEvent EvtEnter, EvtStart, EvtMove, EvtUndo, EvtGameEnd;
  // The hooks of the table screen that shows this game; none while no table is shown (the
  // watch board uses the game object without one).
  static inline GameEventState* TableHooks = nullptr;
  // The table screen of the online or stall desk being played; none otherwise.
  static inline OnlineTable* DeskTable = nullptr;

  CChess();
  ~CChess() override;

  CChessRes res;
  rt::Ref<CChessBoard> Board;
  rt::Ref<rt::RectTransform> PieceRoot;
  rt::Ref<rt::RectTransform> HintRoot;
  rt::Ref<rt::RectTransform> Capture1;  // the tray of player 0 (red)
  rt::Ref<rt::RectTransform> Capture2;  // the tray of player 1 (black)
  std::shared_ptr<rt::Template> pieceTemplate;
  std::shared_ptr<rt::Template> markTemplateWhite;  // red's selection marks
  std::shared_ptr<rt::Template> markTemplateBlack;  // black's
  std::shared_ptr<rt::Template> hintTemplateWhite;  // legal-move markers
  std::shared_ptr<rt::Template> hintTemplateBlack;
  std::shared_ptr<rt::Template> placeHolderTemplate;
  std::shared_ptr<rt::Template> badgeTemplate;
  bool isLie = false;  // trays run along the board even on a landscape screen

  engine::CChessPosition Pos;
  std::unique_ptr<engine::CChessSearch> Search;
  std::array<rt::Ref<CChessPiece>, 256> PieceMap;
  bool Busy = false;  // a move or a take-back is being animated
  GameState State = GameState::Prepare;
  GameResult Result = GameResult::None;
  int WinSide = -1;

  static const std::shared_ptr<xq::GameInfo>& GameInfo() { return CurrentGame::Info; }
  // On a landscape screen without isLie the trays run up and down beside the board.
  bool isVerticalPlacement() const;
  CChessPlayer* PlayerOf(int side) const;
  CChessPlayer* MyPlayer() const;
  int NowSide() const { return Pos.sdPlayer; }
  CChessPlayer* NowPlayer() const { return &player(NowSide()); }
  CChessPlayer* Winner() const { return PlayerOf(WinSide); }
  int TotalMoves() const { return static_cast<int>(Pos.mvList.size()) - 1; }

  void StartGame(std::shared_ptr<xq::GameInfo> gameInfo, MoveList mvList = std::nullopt);
  void Restart(MoveList mvList = std::nullopt);
  void ResetToDefault(MoveList mvList = std::nullopt);
  // Replays only moves that are legal in turn; a bad one ends the replay there (logged).
  void FromFEN(const std::string& fen, MoveList mvList = std::nullopt);
  void FlushBoard();
  void Clean();
  CChessPiece* AddPiece(int sq, int pc);
  // The marks of every destination of the piece on sq; 0 removes them.
  void MarkHint(int sq);
  void OnPieceClick(CChessPiece* piece);
  void OnBoardClick(const rt::PointerEventData& eventData);
  // A tap on the legal-move marker of square sq.
  void OnHintClick(int sq);
  void AddMove(int srcSq, int dstSq, bool fromRemote);
  void PostMove(GameResult result);
  GameResult CheckResult();
  // 0 no repetition, 1 a one-sided perpetual check, 2 a draw by repetition.
  int CheckRep();
  void GenerateAIMove(const std::function<void(int)>& cb);
  void NextMove();
  void UndoMove(int side);
  void UndoLastMove() { UndoMove(1 - NowSide()); }
  // Lets the TV build's pointer graphic follow the focus again.
  void ResetFingerState();

  // The pushes and requests of the game server's service "Game".
  void RPCMethods(RPCInvokeTable& table) override;
  void OnAddMove(const RPCReqPtr& req);
  void OnFinish(const RPCReqPtr& req);
  void OnRequestUndo(const RPCReqPtr& req);
  void OnRejectUndo(const RPCReqPtr& req);
  void OnUndo(const RPCReqPtr& req);
  void OnRequestDraw(const RPCReqPtr& req);
  void OnRejectDraw(const RPCReqPtr& req);
  void RequestAIMove(const RPCReqPtr& req);

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override;

 private:
  CChessPlayer& player(int side) const { return *players_[side & 1]; }
  // Moves the selected piece of the side to move to sq, as a tap there asks.
  void MoveSelectedTo(int sq);
  bool OnlineOrStall() const;
  void AnnounceEnd();
  // The local player's move on a desk, already made on the position: the server's answer
  // decides whether it is animated.
  void SendOwnMove(int mv, GameResult result);
  void AnimateMove(int mv, GameResult result);
  // After a refused move: the table is rebuilt from the server's desk.
  void ResumeDesk();

  // The repetition status behind the last one-sided perpetual check: tells which side checked.
  int repStatus_ = 0;
  std::array<std::unique_ptr<CChessPlayer>, 2> players_;
};

}  // namespace xq
