/*
 * Builds the engine opponents from a fixed table and starts offline games from the screen's
 * buttons. Awake fills aiPlayers and the labels once through Opponent; EnterLocal later picks from
 * that array and hands the entry with its AiDepth to GameBoard, while EnterBattle needs no
 * opponent at all. Both showing and resuming the screen hide the ad banner.
 */
#include "table/menu/local_select_board.h"

#include <charconv>
#include <memory>

#include "core/client/client.h"
#include "core/client/defines.h"
#include "framework/json/jtoken.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/stack/screens_by_name.h"
#include "platform/ads/ads_module.h"
#include "platform/analytics/analytics_module.h"
#include "runtime/core/fields.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/methods.h"
#include "runtime/ui/text.h"
#include "table/board/game_board.h"
#include "table/game/game_types.h"

namespace xq {

namespace {

// Registers the screen during static initialization; the constant exists only to run that call,
// hence maybe_unused.
[[maybe_unused]] const bool kNamed =
    ZUI::ScreensByName::Register("LocalSelectBoard", [] { LocalSelectBoard::Show(); });

struct OpponentRow {
  const char* nameKey;
  int avatar;
  int rankScore;
  int score;
  int depth;
};
// A row's position is the index that Opponent and EnterLocal take, so reordering rows changes
// which opponent a button starts. The row count has to match the size of aiPlayers, because Awake
// asks for one row per element.
constexpr std::array<OpponentRow, 3> kOpponents = {{{"LOCAL_SELECT_BOARD", 1, 0, 0, 1},
                                                    {"LOCAL_SELECT_BOARD_1", 2, 1700, 420, 3},
                                                    {"LOCAL_SELECT_BOARD_2", 3, 8000, 2400, 5}}};

void HideBanner() {
  Client* client = Client::Ins();
  if (client && client->Ads) client->Ads->HideBanner();
}

void SetText(const std::vector<rt::Ref<rt::Text>>& labels, size_t i, const std::string& text) {
  if (i < labels.size() && labels[i]) labels[i]->set_text(text);
}

}  // namespace

LocalSelectBoard::AIPlayerInfo LocalSelectBoard::Opponent(int index) {
  // A negative index turns into a huge size_t, so at() throws std::out_of_range for it just as for
  // 3 and above.
  const OpponentRow& row = kOpponents.at(static_cast<size_t>(index));
  AIPlayerInfo player;
  player.ID = -1;
  player.Name = LocalizedUtil::t(row.nameKey);
  player.Avatar = JToken::Create(row.avatar);
  player.RScore = row.rankScore;
  player.NScore = row.score;
  player.AiDepth = row.depth;
  return player;
}

void LocalSelectBoard::Show() {
  ZUI::ModMenu* stack = ZUI::ModMenu::InsOr(kTemplate);
  if (!stack) return;
  stack->Cover({"UI/Bottom", "UI/TopPanel", kTemplate}, false, {});
}

void LocalSelectBoard::Awake() {
  UIBehaviour::Awake();
  for (size_t i = 0; i < aiPlayers.size(); ++i) {
    aiPlayers[i] = Opponent(static_cast<int>(i));
    SetText(nameLabels, i, aiPlayers[i].Name);
    SetText(titleLabels, i, Defines::GetRankNameByScore(*aiPlayers[i].RScore));
  }
}

void LocalSelectBoard::OnUIShow(const rt::Args& args) {
  UIBehaviour::OnUIShow(args);
  if (boardFrame) boardFrame->SetActive(true);
  HideBanner();
}

void LocalSelectBoard::OnUIResume(bool fromCover) {
  UIBehaviour::OnUIResume(fromCover);
  // Hidden again because a screen opened in between may have shown the banner, as ReportDialog
  // does.
  HideBanner();
}

void LocalSelectBoard::EnterLocal(const std::string& index) {
  int i = -1;
  const auto [end, error] = std::from_chars(index.data(), index.data() + index.size(), i);
  // The whole text must be one number in range: "2" picks the last row with depth 5, "2x" leaves
  // end before the x, "" sets error, and "-1" parses but fails the range test.
  if (error != std::errc{} || end != index.data() + index.size() || i < 0 ||
      i >= static_cast<int>(aiPlayers.size())) {
    rt::Log::Error("LocalSelectBoard: no opponent \"" + index + "\"");
    return;
  }
  const AIPlayerInfo& opponent = aiPlayers[static_cast<size_t>(i)];
  GameBoard::Show(GameInfo::LocalAi(opponent.AiDepth, opponent));
  const Client* client = Client::Ins();
  if (client && client->Analytcs) client->Analytcs->Event("单机_开始游戏", std::nullopt);
}

void LocalSelectBoard::EnterBattle() {
  GameBoard::Show(GameInfo::LocalPvp());
}

void LocalSelectBoard::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("nameLabels", nameLabels, rt::Optional);
  f("titleLabels", titleLabels, rt::Optional);
  f("boardFrame", boardFrame, rt::Optional);
}

void LocalSelectBoard::Methods(rt::MethodTable& m) {
  UIBehaviour::Methods(m);
  m.Add("EnterLocal", &LocalSelectBoard::EnterLocal);
  m.Add("EnterBattle", &LocalSelectBoard::EnterBattle);
}

}  // namespace xq
