/*
 * Brings up a client and the table in a headless world, then plays on it with real clicks at world
 * points. The constructor either makes the table on a bare canvas or leaves a menu scene on which
 * the test opens it. Start and StartFen hand a game to the table, and the tap methods click and
 * then step the world so that the click takes effect. BoardMatchesPosition and Tray read the scene
 * back for assertions. The table is reached through the static CChess::Ins, so one must exist
 * before any of these run.
 */
#include "tests/table/table_screen_fixture.h"

#include <gtest/gtest.h>

#include "app/client_assembly.h"
#include "core/client/client.h"
#include "engine/chess_util.h"
#include "framework/localization/localization.h"
#include "framework/ui/stack/mod_menu.h"
#include "runtime/assets/resources.h"
#include "runtime/assets/template.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/text.h"
#include "table/game/chess_board.h"
#include "table/game/chess_piece.h"
#include "table/game/chess_player.h"

namespace xq::testing {

// Files count up from column 3 and ranks count down from row 12, so "e2" is column 7, row 10 and
// "a9" is column 3, row 3. The text is not checked and must hold at least two characters.
int Sq(std::string_view at) {
  return engine::CChessUtil::COORD_XY(3 + (at[0] - 'a'), 12 - (at[1] - '0'));
}

// The screens test unpacks engine moves with the origin in the low byte and the destination above
// it.
int Mv(std::string_view from, std::string_view to) {
  return engine::CChessUtil::MOVE(Sq(from), Sq(to));
}

TableFixture::TableFixture(rt::test::ScreenSize screen, Where where)
    : w_({.assets = XQ_PACKAGED_ASSETS, .screen = screen}) {
  InstallClientAssembly();
  // The texts are read once per process, as at the program's start.
  static const bool texts = (Localization::StartUp(), true);
  (void)texts;
  // Set before Create and Init, with a body that adds no modules to the client.
  Client::InstallModuleAssembly([](Client&) {});
  if (where == Where::MenuScene) w_.LoadScene("Scenes/Menu");
  client_ = Client::Create();
  client_->Init(nullptr);
  if (where == Where::MenuScene) {
    // Stands in for the main menu, the screen the stack never closes.
    ZUI::ModMenu::Ins->Cover({"UI/AlphaBG"}, false);
    w_.Step();
    // No table exists yet on this path, and chess() dereferences CChess::Ins, so a test calls
    // GameBoard::Show first.
    return;
  }
  rt::GameObject* canvas = rt::GameObject::Create("Canvas");
  canvas->AddComponent<rt::Canvas>();
  auto tpl = rt::Assets::Load<rt::Template>("UI/GameBoard");
  if (!tpl) throw std::runtime_error("no table template");
  rt::Instantiate(*tpl, &canvas->transform(), false)->set_name("GameBoard");
  w_.Step();
}

// The game info is static and would otherwise carry over into the next test.
TableFixture::~TableFixture() {
  CurrentGame::Info = nullptr;
}

GameInfo TableFixture::Info(GameMode mode, int aiDepth0, int aiDepth1) {
  GameInfo info;
  info.Mode = mode;
  info.AiDepth0 = aiDepth0;
  info.AiDepth1 = aiDepth1;
  return info;
}

// The info is copied, so a caller can change or reuse its own afterwards.
void TableFixture::Start(const GameInfo& info, std::optional<std::vector<int>> moves) {
  chess().StartGame(std::make_shared<GameInfo>(info), std::move(moves));
  w_.Step();
}

void TableFixture::StartFen(GameMode mode, const std::string& fen,
                            std::optional<std::vector<int>> moves) {
  GameInfo info = Info(mode);
  // The position travels as a record with no moves, no result and -1 as the winner.
  info.Record = std::make_shared<CChessRecord>(fen, std::nullopt, GameResult::None, -1);
  Start(info, std::move(moves));
}

// Climbs the parents and puts each name in front, giving paths such as "Canvas/GameBoard/...".
std::string TableFixture::PathOf(const rt::GameObject* go) {
  std::string path = go->name();
  for (rt::RectTransform* t = go->transform().parent(); t; t = t->parent())
    path = t->gameObject()->name() + "/" + path;
  return path;
}

void TableFixture::TapPiece(int sq) {
  CChessPiece* piece = chess().PieceMap[sq].get();
  if (!piece) throw std::runtime_error("no piece on " + std::to_string(sq));
  // Clicks the view's own origin turned into a world point, so the tap follows the piece at any
  // screen size.
  w_.ClickAt(piece->transform()->TransformPoint({0, 0}));
  w_.Step();
}

void TableFixture::TapBoard(int sq) {
  const CChessBoard& board = *chess().Board;
  w_.ClickAt(board.transform()->TransformPoint(board.SqToPos(sq)));
  w_.Step();
}

void TableFixture::Play(int from, int to) {
  TapPiece(from);
  // Looked up after the piece is tapped, by the square's decimal number: 0x42 is "Hint66". With no
  // such mark the tap goes to the board point instead.
  rt::RectTransform* mark = chess().HintRoot->Find("Hint" + std::to_string(to));
  if (mark)
    w_.ClickAt(mark->TransformPoint({0, 0}));
  else
    TapBoard(to);
  w_.Step();
  Settle();
}

::testing::AssertionResult TableFixture::BoardMatchesPosition() {
  CChess& c = chess();
  // Checks both ways: each view must be the one the map holds for its square, then each occupied
  // square must have a matching view. Two views claiming one square fail in the first pass.
  int views = 0;
  for (int i = 0; i < c.PieceRoot->childCount(); ++i) {
    // Other children are skipped, such as the substitute focus item that can be parented here
    // after a capture.
    if (auto* piece = c.PieceRoot->GetChild(i)->gameObject()->GetComponent<CChessPiece>()) {
      ++views;
      if (c.PieceMap[piece->sq].get() != piece)
        return ::testing::AssertionFailure() << "stray view " << piece->gameObject()->name();
    }
  }
  int pieces = 0;
  for (int sq = 0; sq < 256; ++sq) {
    const int pc = c.Pos.squares[sq];
    if (pc == 0) continue;
    ++pieces;
    CChessPiece* piece = c.PieceMap[sq].get();
    if (!piece || piece->pc != pc || piece->sq != sq)
      return ::testing::AssertionFailure() << "square " << sq << " has no view of piece " << pc;
    const rt::Vec2 at = c.Board->SqToPos(sq);
    const rt::Vec3 pos = piece->transform()->localPosition();
    // Half a unit allows for rounding but not for a piece still sliding, so let animations finish
    // first.
    if (std::abs(pos.x - at.x) > 0.5f || std::abs(pos.y - at.y) > 0.5f)
      return ::testing::AssertionFailure() << "view of square " << sq << " is not on it";
  }
  // Catches a view still mapped to a square that the position has emptied, which both passes let
  // through.
  if (views != pieces)
    return ::testing::AssertionFailure() << views << " views for " << pieces << " pieces";
  return ::testing::AssertionSuccess();
}

std::string TableFixture::Tray(int side) {
  CChessPlayer* player = chess().PlayerOf(side);
  rt::RectTransform* tray = player ? player->CaptureRoot.get() : nullptr;
  std::string out;
  if (!tray) return out;
  for (int i = 0; i < tray->childCount(); ++i) {
    auto* piece = tray->GetChild(i)->gameObject()->GetComponent<CChessPiece>();
    if (!piece) continue;
    // A piece without a badge, or with an empty one, counts as one; a knight whose badge reads "2"
    // gives "n2".
    int count = 1;
    if (rt::RectTransform* badge = piece->transform()->Find("RedPoint")) {
      auto* text = badge->gameObject()->GetComponentInChildren<rt::Text>(true);
      if (text && !text->text().empty()) count = std::stoi(text->text());
    }
    if (!out.empty()) out += " ";
    // The type indexes the letters, so it must be 0 to 6; 3 gives "n".
    out += "kabnrcp"[piece->Type()];
    out += std::to_string(count);
  }
  return out;
}

}  // namespace xq::testing
