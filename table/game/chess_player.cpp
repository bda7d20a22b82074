/*
 * Presents one side's play on screen: selection and move marks, animated moves, the tray of
 * captured pieces and the clock turn that a move ends. MovePiece marks the piece, sends it to its
 * target and, once it arrives, passes a captured piece to CapturePiece; UndoMove goes the other
 * way and takes the move back from the shared position chess_.Pos. The tray keeps one piece object
 * per type and counts further ones on a badge, which both capture methods raise and
 * DelCapturePiece lowers. Reset must lay out the slots before a capture, because tray targets are
 * found by slot name.
 */
#include "table/game/chess_player.h"

#include <string>

#include "engine/chess_util.h"
#include "framework/ui/widgets/atlas.h"
#include "framework/ui/widgets/red_point.h"
#include "framework/ui/widgets/tv_mode.h"
#include "runtime/anim/sequence.h"
#include "runtime/anim/tweens.h"
#include "runtime/assets/template.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/image.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_tweens.h"
#include "table/game/cchess.h"
#include "table/game/chess_board.h"
#include "table/game/chess_piece.h"
#include "table/game/table_focus.h"
#include "table/game/watch_board_state.h"

namespace xq {

namespace {

// Indexed by piece type, so type 4 gives 'r' and type 6 gives 'p'. The order must match the type
// numbers in PlaceHolderType.
constexpr char kTypeLetters[] = "kabnrcp";
constexpr char kBadgeName[] = "RedPoint";

rt::GameObject* MakeHidden(const std::shared_ptr<rt::Template>& tpl, rt::RectTransform* parent) {
  if (!tpl) return nullptr;
  rt::GameObject* go = rt::Instantiate(*tpl, parent, false);
  if (go) go->SetActive(false);
  return go;
}

// A badge whose text is missing, empty or not a number counts as 1, the same as a tray piece
// without a badge.
int BadgeCount(rt::GameObject* badge) {
  auto* text = badge->GetComponentInChildren<rt::Text>(true);
  if (!text || text->text().empty()) return 1;
  try {
    return std::stoi(text->text());
  } catch (const std::exception&) {
    return 1;
  }
}

void ShowCount(rt::GameObject* badge, int count) {
  if (auto* point = badge->GetComponent<RedPoint>()) point->SetText(count);
}

}  // namespace

CChessPlayer::CChessPlayer(int side, rt::RectTransform* captureRoot, CChess& chess)
    : Side(side), CaptureRoot(captureRoot), chess_(chess) {
  if (captureRoot) rect = captureRoot->rect();
  isLie = chess.isLie;
  const auto& mark = side == 0 ? chess.markTemplateWhite : chess.markTemplateBlack;
  SelectMark1 = MakeHidden(mark, chess.transform());
  SelectMark2 = MakeHidden(mark, chess.transform());
  Timer = std::make_unique<CChessTimer>();
}

CChessPlayer* CChessPlayer::Opponent() const {
  return chess_.PlayerOf(1 - Side);
}

bool CChessPlayer::IsMe() const {
  return Side == (CChess::GameInfo() ? CChess::GameInfo()->MySide : 0);
}

// Unflipped, side 0 gets -1 and side 1 gets 1; a flipped board swaps the two. Without a board the
// unflipped values apply.
int CChessPlayer::UpDir() const {
  const bool flip = chess_.Board && chess_.Board->Flip;
  const int red = flip ? 1 : -1;
  return Side == 0 ? red : -red;
}

// mvList holds one entry ahead of the real moves. After 3 moves count is 4, so side 0 gets 4 / 2 =
// 2 and side 1 gets (4 - 1) / 2 = 1.
int CChessPlayer::Step() const {
  const int count = static_cast<int>(chess_.Pos.mvList.size());
  return (Side == 1 ? count - 1 : count) / 2;
}

bool CChessPlayer::Flipped() const {
  return Side == 1 && CChess::GameInfo() && CChess::GameInfo()->FlipOpponent;
}

// The new clock forgets used time and any running step, and the king reference is dropped, so it
// has to be set again for the new set-up. Without a CaptureRoot the tray part is skipped.
void CChessPlayer::Reset() {
  HideMark();
  IsOver = false;
  King = nullptr;
  Timer = std::make_unique<CChessTimer>();
  if (!CaptureRoot) return;
  CaptureRoot->DestroyChildren();
  rect = CaptureRoot->rect();
  std::shared_ptr<Atlas> atlas = chess_.res.PlaceHolderAtlas();
  // Black's tray holds red pieces and red's tray black ones.
  const std::string side = Side == 1 ? "r" : "b";
  const bool vertical = chess_.isVerticalPlacement();
  for (size_t i = 0; i < PlaceHolderType.size(); ++i) {
    if (!chess_.placeHolderTemplate) break;
    rt::GameObject* slot = rt::Instantiate(*chess_.placeHolderTemplate, CaptureRoot.get(), false);
    if (!slot) continue;
    const std::string letter(1, kTypeLetters[PlaceHolderType[i]]);
    // Slot() finds the slot by this name, so both places must build it the same way.
    slot->set_name(side + letter);
    // The slot's centre measured from the tray's starting edge: 50 for the first slot, 150 for the
    // second, 550 for the sixth. The two sides of a vertical layout start from opposite edges.
    const float c = (i + 0.5f) * PlaceHolderWidth;
    rt::Vec3 at{rect.center().x, rect.center().y, 0};
    if (vertical)
      at.y = Side == 0 ? rect.y + c : (rect.y + rect.height) - c;
    else
      at.x = CaptureRoot.get() == chess_.Capture1.get() ? rect.x + c : (rect.x + rect.width) - c;
    slot->transform().set_localPosition(at);
    if (Flipped()) slot->transform().set_localEulerAngles({0, 0, 180});
    if (auto* image = slot->GetComponent<rt::Image>(); image && atlas) {
      // A sprite for the side, such as "rc", is preferred; an atlas without it falls back to the
      // plain letter "c".
      std::shared_ptr<rt::Sprite> sprite = atlas->GetSprite(side + letter);
      image->sprite = sprite ? sprite : atlas->GetSprite(letter);
    }
  }
}

// Children without a CChessPiece component are passed over. Comparing the type alone is enough
// because a tray holds pieces of one side.
CChessPiece* CChessPlayer::TrayPiece(int pieceType) const {
  if (!CaptureRoot) return nullptr;
  for (int i = 0; i < CaptureRoot->childCount(); ++i) {
    auto* piece = CaptureRoot->GetChild(i)->gameObject()->GetComponent<CChessPiece>();
    if (piece && piece->Type() == pieceType) return piece;
  }
  return nullptr;
}

// A type that PlaceHolderType does not list, such as 0, gives null; callers take that as a piece
// the tray does not show.
rt::RectTransform* CChessPlayer::Slot(int pieceType) const {
  for (size_t i = 0; i < PlaceHolderType.size(); ++i) {
    if (PlaceHolderType[i] != pieceType) continue;
    const std::string name = std::string(Side == 1 ? "r" : "b") + kTypeLetters[pieceType];
    return CaptureRoot ? CaptureRoot->Find(name) : nullptr;
  }
  return nullptr;
}

// Leaves the output untouched when it returns false.
bool CChessPlayer::TrayTarget(int pieceType, rt::Vec3* at) const {
  rt::RectTransform* slot = Slot(pieceType);
  if (!slot) return false;
  *at = slot->localPosition();
  // Just the coordinate along the tray's axis comes from the piece already there; the other one
  // stays the slot's.
  if (CChessPiece* same = TrayPiece(pieceType)) {
    const rt::Vec3 there = same->transform()->localPosition();
    if (chess_.isVerticalPlacement())
      at->y = there.y;
    else
      at->x = there.x;
  }
  return true;
}

void CChessPlayer::PutInTray(CChessPiece* piece, rt::Vec3 at) const {
  rt::RectTransform* t = piece->transform();
  // The parent changes first, since the position set next is local to the tray.
  t->SetParent(CaptureRoot.get(), false);
  t->set_localPosition(at);
  t->set_localEulerAngles({0, 0, Flipped() ? 180.f : 0.f});
  // An exchanged view mirrors the piece by negating its current x scale, so a second call on the
  // same piece would turn it back.
  if (WatchBoardState::isExchange) {
    rt::Vec3 s = t->localScale();
    t->set_localScale({-s.x, s.y, s.z});
  }
}

// A piece without a badge stands for one capture, so the first duplicate creates the badge and
// shows 1 + 1 = 2. Without a badge template the result is null and no count is kept.
rt::GameObject* CChessPlayer::RaiseBadge(CChessPiece* trayPiece) const {
  rt::RectTransform* found = trayPiece->transform()->Find(kBadgeName);
  rt::GameObject* badge = found ? found->gameObject() : nullptr;
  int count = 1;
  if (badge) {
    count = BadgeCount(badge);
  } else if (chess_.badgeTemplate) {
    badge = rt::Instantiate(*chess_.badgeTemplate, trayPiece->transform(), false);
    if (badge) badge->set_name(kBadgeName);
  }
  if (badge) ShowCount(badge, count + 1);
  return badge;
}

void CChessPlayer::CapturePieceDirect(CChessPiece* enemyPiece) {
  enemyPiece->transform()->set_localEulerAngles({0, 0, 0});
  enemyPiece->isBeEaten = true;
  // The search has to come before PutInTray, or it would find the new piece itself. A duplicate
  // just raises the count and its own object is destroyed.
  if (CChessPiece* same = TrayPiece(enemyPiece->Type())) {
    RaiseBadge(same);
    rt::Destroy(enemyPiece->gameObject());
    return;
  }
  rt::Vec3 at;
  if (!TrayTarget(enemyPiece->Type(), &at)) return;
  PutInTray(enemyPiece, at);
  rt::Vec3 s = enemyPiece->transform()->localScale();
  // PutInTray may have mirrored the piece, so the sign of x is kept while its size becomes
  // kTrayScale.
  enemyPiece->transform()->set_localScale({s.x < 0 ? -kTrayScale : kTrayScale, kTrayScale, 1});
}

// Lifts and enlarges the piece, fades it out, moves it to the tray while faded, then shrinks and
// fades it in there. A duplicate is merged into the badge at the very end, so its flight is still
// seen.
void CChessPlayer::CapturePiece(CChessPiece* enemyPiece, std::function<void()> cb) {
  rt::RectTransform* t = enemyPiece->transform();
  t->set_localEulerAngles({0, 0, 0});
  enemyPiece->isBeEaten = true;
  TableFocus::OnCaptured(*enemyPiece);
  rt::Vec3 at;
  // The callback still runs for a type without a slot, so a caller waiting for the capture can go
  // on.
  if (!TrayTarget(enemyPiece->Type(), &at)) {
    if (cb) cb();
    return;
  }
  rt::Image* image = enemyPiece->Image.get();
  const rt::Vec3 start = t->localPosition();
  const float lift = -UpDir() * t->rect().width * 0.5f;
  auto seq = rt::tw::NewSequence();
  seq->Append(rt::tw::LocalMove(t, {start.x, start.y + lift, start.z}, 0.1f))
      .Append(rt::tw::Scale(t, {1.5f, 1.5f, 1}, 0.15f));
  // Starting at 0.15 and lasting 0.1, the fade ends together with the enlarging at 0.1 + 0.15 =
  // 0.25, just before the piece changes parent.
  if (image) seq->Insert(0.15f, rt::tw::Fade(image, 0, 0.1f));
  seq->AppendCallback([this, enemyPiece, at] { PutInTray(enemyPiece, at); })
      .AppendInterval(0.15f)
      .Append(rt::tw::Scale(t, {kTrayScale, kTrayScale, 1}, 0.1f));
  if (image) seq->Join(rt::tw::Fade(image, 1, 0.025f));
  // Held as a reference and tested in the callback, because the piece may be gone by the time the
  // animation ends.
  rt::Ref<CChessPiece> piece = enemyPiece;
  seq->AppendCallback([this, piece, cb = std::move(cb)] {
    if (piece) {
      // TrayPiece cannot be used here: the captured piece is already a child of the tray and could
      // be returned as its own duplicate.
      CChessPiece* same = nullptr;
      for (int i = 0; i < CaptureRoot->childCount(); ++i) {
        auto* other = CaptureRoot->GetChild(i)->gameObject()->GetComponent<CChessPiece>();
        if (other && other != piece.get() && other->Type() == piece->Type()) {
          same = other;
          break;
        }
      }
      if (same) {
        if (rt::GameObject* badge = RaiseBadge(same)) {
          auto pulse = rt::tw::NewSequence();
          pulse->Append(rt::tw::Scale(&badge->transform(), {1.2f, 1.2f, 1}, 0.1f))
              .Append(rt::tw::Scale(&badge->transform(), {1, 1, 1}, 0.1f));
        }
        rt::Destroy(piece->gameObject());
      }
    }
    if (cb) cb();
  });
  seq->SetTarget(enemyPiece);
}

// A badge showing 3 goes down to 2 and the piece stays; with a count of 1 or no badge the piece
// itself is destroyed. A type not in the tray changes nothing.
void CChessPlayer::DelCapturePiece(int pieceType) {
  CChessPiece* piece = TrayPiece(pieceType);
  if (!piece) return;
  if (rt::RectTransform* found = piece->transform()->Find(kBadgeName)) {
    const int count = BadgeCount(found->gameObject());
    if (count != 1) {
      ShowCount(found->gameObject(), count - 1);
      return;
    }
  }
  rt::Destroy(piece->gameObject());
}

namespace {

// The selection mark sits on the piece so that it follows the piece's animation.
void PlaceMark(rt::GameObject* mark, rt::RectTransform* parent, rt::Vec2 at) {
  if (!mark || !parent) return;
  mark->transform().SetParent(parent, false);
  mark->transform().set_localPosition({at.x, at.y, 0});
  mark->SetActive(true);
}

}  // namespace

// Selecting also hides the opponent's marks, so its last move is no longer shown while this side
// chooses.
void CChessPlayer::MarkSelect(CChessPiece* piece) {
  CurSelected = piece;
  PlaceMark(SelectMark1.get(), piece->transform(), {0, 0});
  if (SelectMark1) SelectMark1->transform().SetAsFirstSibling();
  if (SelectMark2) SelectMark2->SetActive(false);
  if (CChessPlayer* opponent = Opponent()) opponent->HideMark();
}

// The first mark rides on the moving piece and the second stays on the square it leaves. UndoMove
// therefore passes the move's destination as src.
void CChessPlayer::MarkMove(CChessPiece* piece, int src) {
  CurSelected = nullptr;
  PlaceMark(SelectMark1.get(), piece->transform(), {0, 0});
  if (SelectMark1) SelectMark1->transform().SetAsFirstSibling();
  if (chess_.Board) {
    PlaceMark(SelectMark2.get(), chess_.PieceRoot.get(), chess_.Board->SqToPos(src));
    if (SelectMark2) SelectMark2->transform().SetAsFirstSibling();
  }
}

void CChessPlayer::HideMark() {
  CurSelected = nullptr;
  if (SelectMark1) {
    SelectMark1->SetActive(false);
    // Taken off the piece, so that destroying a captured piece does not destroy the mark with it.
    SelectMark1->transform().SetParent(chess_.transform(), false);
  }
  if (SelectMark2) SelectMark2->SetActive(false);
}

void CChessPlayer::MovePiece(CChessPiece* piece, int dst, std::function<void()> cb) {
  if (!piece || piece->Side() != Side) return;
  if (Timer->Option()) Timer->TurnEnd(true);
  // The occupant of dst is looked up before the piece is sent there and kept for the callback. A
  // piece already standing on dst is not its own capture.
  rt::Ref<CChessPiece> enemy = chess_.PieceMap[dst];
  if (enemy.get() == piece) enemy = nullptr;
  MarkMove(piece, piece->sq);
  // On arrival the sound plays first. With a capture, cb is handed on and runs after the tray
  // animation; otherwise it runs at once.
  piece->MoveTo(dst, [this, enemy, cb = std::move(cb)]() mutable {
    PlayMoveSnd(enemy.get() != nullptr);
    if (enemy) {
      enemy->OffBoard();
      CapturePiece(enemy.get(), std::move(cb));
    } else if (cb) {
      cb();
    }
  });
}

void CChessPlayer::UndoMove(std::function<void()> cb) {
  engine::CChessPosition& pos = chess_.Pos;
  // When this side is to move, the last move was the opponent's and is not this player's to take
  // back.
  if (chess_.TotalMoves() == 0 || chess_.NowSide() == Side) {
    if (cb) cb();
    return;
  }
  CChessPlayer* opponent = Opponent();
  opponent->HideMark();
  // Taking back a mating move revives the opponent: its king gets its normal sprite back in place
  // of the one OnMate set.
  if (opponent->IsOver) {
    opponent->IsOver = false;
    if (opponent->King) {
      if (std::shared_ptr<Atlas> atlas = chess_.res.PieceAtlas())
        opponent->King->Image->sprite =
            atlas->GetSprite(CChessPiece::SpriteName(opponent->King->pc));
    }
  }
  // The move and the captured piece must be read before UndoMakeMove, which takes them off the
  // position's lists.
  const int mv = pos.mvList.back();
  const int captured = pos.pcList.back();
  pos.UndoMakeMove();
  const int src = engine::CChessUtil::SRC(mv), dst = engine::CChessUtil::DST(mv);
  CChessPiece* piece = chess_.PieceMap[dst].get();
  if (!piece) {
    if (cb) cb();
    return;
  }
  MarkMove(piece, dst);
  piece->MoveTo(src, std::move(cb));
  if (captured > 0) {
    // The low three bits of a piece code are its type, so 20 & 7 = 4, a rook. The tray gives up
    // one of that type and AddPiece sets a piece up on the square again.
    DelCapturePiece(captured & 7);
    chess_.AddPiece(dst, captured);
  }
}

void CChessPlayer::OnCheck() {
  chess_.res.SpawnFx(chess_.res.fxCheck);
  CChessRes::PlayVoice(chess_.res.voCheck);
}

// Called on the side that has been mated: its own king gets the sprite with the "m" suffix, and
// IsOver tells UndoMove to restore it.
void CChessPlayer::OnMate() {
  IsOver = true;
  chess_.res.SpawnFx(Side == 1 ? chess_.res.fxMate1 : chess_.res.fxMate2);
  if (King) {
    if (std::shared_ptr<Atlas> atlas = chess_.res.PieceAtlas())
      King->Image->sprite = atlas->GetSprite(CChessPiece::SpriteName(King->pc) + "m");
  }
  CChessRes::PlayVoice(chess_.res.voMate);
}

void CChessPlayer::PlayMoveSnd(bool capture) {
  CChessRes::PlaySfx(chess_.res.sfxMove);
  if (capture) CChessRes::PlayVoice(chess_.res.voCapture);
}

}  // namespace xq
