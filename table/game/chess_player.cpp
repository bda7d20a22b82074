#include "table/game/chess_player.h"

#include <string>

#include "framework/ui/widgets/atlas.h"
#include "framework/ui/widgets/red_point.h"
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
#include "table/game/watch_board_state.h"

namespace xq {

namespace {

constexpr char kTypeLetters[] = "kabnrcp";
constexpr char kBadgeName[] = "RedPoint";

rt::GameObject* MakeHidden(const std::shared_ptr<rt::Template>& tpl, rt::RectTransform* parent) {
  if (!tpl) return nullptr;
  rt::GameObject* go = rt::Instantiate(*tpl, parent, false);
  if (go) go->SetActive(false);
  return go;
}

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

int CChessPlayer::UpDir() const {
  const bool flip = chess_.Board && chess_.Board->Flip;
  const int red = flip ? 1 : -1;
  return Side == 0 ? red : -red;
}

bool CChessPlayer::Flipped() const {
  return Side == 1 && CChess::GameInfo() && CChess::GameInfo()->FlipOpponent;
}

void CChessPlayer::Reset() {
  if (SelectMark1) SelectMark1->SetActive(false);
  if (SelectMark2) SelectMark2->SetActive(false);
  CurSelected = nullptr;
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
    slot->set_name(side + letter);
    const float c = (i + 0.5f) * PlaceHolderWidth;
    rt::Vec3 at{rect.center().x, rect.center().y, 0};
    if (vertical)
      at.y = Side == 0 ? rect.y + c : (rect.y + rect.height) - c;
    else
      at.x = CaptureRoot.get() == chess_.Capture1.get() ? rect.x + c : (rect.x + rect.width) - c;
    slot->transform().set_localPosition(at);
    if (Flipped()) slot->transform().set_localEulerAngles({0, 0, 180});
    if (auto* image = slot->GetComponent<rt::Image>(); image && atlas) {
      std::shared_ptr<rt::Sprite> sprite = atlas->GetSprite(side + letter);
      image->sprite = sprite ? sprite : atlas->GetSprite(letter);
    }
  }
}

CChessPiece* CChessPlayer::TrayPiece(int pieceType) const {
  if (!CaptureRoot) return nullptr;
  for (int i = 0; i < CaptureRoot->childCount(); ++i) {
    auto* piece = CaptureRoot->GetChild(i)->gameObject()->GetComponent<CChessPiece>();
    if (piece && piece->Type() == pieceType) return piece;
  }
  return nullptr;
}

rt::RectTransform* CChessPlayer::Slot(int pieceType) const {
  for (size_t i = 0; i < PlaceHolderType.size(); ++i) {
    if (PlaceHolderType[i] != pieceType) continue;
    const std::string name = std::string(Side == 1 ? "r" : "b") + kTypeLetters[pieceType];
    return CaptureRoot ? CaptureRoot->Find(name) : nullptr;
  }
  return nullptr;
}

bool CChessPlayer::TrayTarget(int pieceType, rt::Vec3* at) const {
  rt::RectTransform* slot = Slot(pieceType);
  if (!slot) return false;
  *at = slot->localPosition();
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
  t->SetParent(CaptureRoot.get(), false);
  t->set_localPosition(at);
  t->set_localEulerAngles({0, 0, Flipped() ? 180.f : 0.f});
  if (WatchBoardState::isExchange) {
    rt::Vec3 s = t->localScale();
    t->set_localScale({-s.x, s.y, s.z});
  }
}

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
  if (CChessPiece* same = TrayPiece(enemyPiece->Type())) {
    RaiseBadge(same);
    rt::Destroy(enemyPiece->gameObject());
    return;
  }
  rt::Vec3 at;
  if (!TrayTarget(enemyPiece->Type(), &at)) return;
  PutInTray(enemyPiece, at);
  rt::Vec3 s = enemyPiece->transform()->localScale();
  enemyPiece->transform()->set_localScale({s.x < 0 ? -kTrayScale : kTrayScale, kTrayScale, 1});
}

void CChessPlayer::CapturePiece(CChessPiece* enemyPiece, std::function<void()> cb) {
  rt::RectTransform* t = enemyPiece->transform();
  t->set_localEulerAngles({0, 0, 0});
  enemyPiece->isBeEaten = true;
  rt::Vec3 at;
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
  if (image) seq->Insert(0.15f, rt::tw::Fade(image, 0, 0.1f));
  seq->AppendCallback([this, enemyPiece, at] { PutInTray(enemyPiece, at); })
      .AppendInterval(0.15f)
      .Append(rt::tw::Scale(t, {kTrayScale, kTrayScale, 1}, 0.1f));
  if (image) seq->Join(rt::tw::Fade(image, 1, 0.025f));
  rt::Ref<CChessPiece> piece = enemyPiece;
  seq->AppendCallback([this, piece, cb = std::move(cb)] {
    if (piece) {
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

}  // namespace xq
