// The screens that stand in for ones not built yet: each opens its own template on the main
// stack with the shared placeholder part, and its instance and group are reachable from the
// open call until the close button shuts it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/localization/localized_dict.h"
#include "framework/ui/stack/mod_menu.h"
#include "runtime/core/gameobject.h"
#include "shop/activities/flash_sales_dialog.h"
#include "shop/activities/request_praise_dialog.h"
#include "shop/payment/first_pay_dialog.h"
#include "social/friends/battle_dialog.h"
#include "social/friends/friend_chat_board.h"
#include "social/friends/user_info_dialog.h"
#include "social/rank/new_season.h"
#include "social/rank/rank_match_over_dialog.h"
#include "social/rank/score_rule_dialog.h"
#include "stall/guild_select_board.h"
#include "stall/stall_main_board.h"
#include "stall/stall_stake_dialog.h"
#include "stall/stall_tips_dialog.h"
#include "tests/framework/ui/hook_journal.h"
#include "tests/framework/ui/menu_scene.h"
#include "watch/endgame/end_game_rank_dialog.h"

namespace xq::testing {
namespace {

std::string NameOf(const rt::GameObject* object) {
  return object ? object->name() : "(none)";
}

std::string PathOf(const rt::GameObject* object) {
  return object ? object->path() : "(none)";
}

class PlaceholderScreens : public MenuScene {
 protected:
  PlaceholderScreens() {
    LocalizedDict::Ins().AddTable("placeholder", R"({"UI_PLACEHOLDER_STALLTIPSDIALOG": "Tips",
        "UI_PLACEHOLDER_NOT_AVAILABLE": "Not yet"})");
    // The main stack never closes its last group: a page stands under every screen here.
    menu().Cover({"UI/AlphaBGBlock"}, false);
  }

  static ZUI::ModMenu& menu() { return ZUI::testing::Must(ZUI::ModMenu::Ins); }
  static std::string TopName() { return NameOf(menu().TopGroup()->Items()[0].Instance()); }
};

struct Screen {
  const char* name;
  std::function<ZUI::UIGroupPtr()> show;
  std::function<ZUI::UIGroupPtr()> group;
  std::function<rt::GameObject*()> instance;
  const char* dimming;  // the template under a dialog, or null for a board
};

template <class T>
Screen Of(const char* name, std::function<ZUI::UIGroupPtr()> show, const char* dimming) {
  return {name, std::move(show), [] { return T::Group; },
          []() -> rt::GameObject* { return T::Ins ? T::Ins->gameObject() : nullptr; }, dimming};
}

TEST_F(PlaceholderScreens, KeepTheirGroupAndInstanceFromShowUntilClosed) {
  const Screen screens[] = {
      Of<BattleDialog>(
          "BattleDialog", [] { return BattleDialog::Show(nullptr); }, "AlphaBGBlock"),
      Of<FriendChatBoard>(
          "FriendChatBoard", [] { return FriendChatBoard::Show({}, false); }, nullptr),
      Of<FriendChatBoard>(
          "FriendChatBoard", [] { return FriendChatBoard::Show({}, true); }, nullptr),
      Of<ScoreRuleDialog>(
          "ScoreRuleDialog", [] { return ScoreRuleDialog::Show(2); }, "AlphaBG"),
      Of<NewSeason>(
          "NewSeason", [] { return NewSeason::Show(1200); }, "AlphaBG"),
      Of<StallMainBoard>(
          "StallMainBoard", [] { return StallMainBoard::Show(nullptr); }, nullptr),
      Of<GuildSelectBoard>(
          "StallSelectBoard", [] { return GuildSelectBoard::Show(); }, nullptr),
      Of<StallTipsDialog>(
          "StallTipsDialog", [] { return StallTipsDialog::Show(nullptr); }, "AlphaBGBlock"),
      Of<StallStakeDialog>(
          "StallStakeDialog", [] { return StallStakeDialog::Show(nullptr); }, "AlphaBGBlock"),
      Of<FirstPayDialog>(
          "FirstPayDialog", [] { return FirstPayDialog::Show(); }, "AlphaBG"),
      Of<FlashSalesDialog>(
          "FlashSalesDialog", [] { return FlashSalesDialog::Show(); }, "AlphaBG"),
      Of<UserInfoDialog>(
          "UserInfoDialog", [] { return UserInfoDialog::Show(PlayerInfo()); }, "AlphaBG"),
      Of<EndGameRankDialog>(
          "EndGameRankDialog", [] { return EndGameRankDialog::Show(); }, "AlphaBG"),
      Of<RankMatchOverDialog>(
          "RankMatchOverDialog",
          [] {
            return RankMatchOverDialog::Show({3, -3}, 0, {}, {});
          },
          nullptr),
  };
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.name);
    const ZUI::UIGroupPtr opened = screen.show();
    ASSERT_NE(opened, nullptr);
    w.Step();
    EXPECT_EQ(screen.group(), opened);
    EXPECT_EQ(NameOf(screen.instance()), std::string(screen.name) + "(Clone)");
    // A dialog is its dimming template and its own; a board, or the chat laid over a page, its
    // own alone.
    ASSERT_EQ(opened->Items().size(), screen.dimming ? 2u : 1u);
    if (screen.dimming) {
      EXPECT_EQ(NameOf(opened->Items()[0].Instance()), std::string(screen.dimming) + "(Clone)");
    }
    const std::string part = PathOf(screen.instance()) + "/Placeholder";
    EXPECT_EQ(w.TextOf(part + "/Message"), "Not yet");
    EXPECT_TRUE(w.IsVisible(part + "/CloseButton"));

    w.Click(part + "/CloseButton");
    w.Step();
    EXPECT_EQ(screen.group(), nullptr);
    EXPECT_EQ(screen.instance(), nullptr);
    EXPECT_EQ(TopName(), "AlphaBGBlock(Clone)");
  }
}

TEST_F(PlaceholderScreens, ShowTheScreensTitle) {
  StallTipsDialog::Show(nullptr);
  w.Step();
  const StallTipsDialog& dialog = ZUI::testing::Must(StallTipsDialog::Ins);
  EXPECT_EQ(w.TextOf(PathOf(dialog.gameObject()) + "/Placeholder/PlaceholderTitle"), "Tips");
}

// Opening a second one while the first is up moves both to the newer; closing the newer
// leaves none rather than a closed screen.
TEST_F(PlaceholderScreens, ASecondOpenTakesOverAndItsCloseLeavesNone) {
  NewSeason::Show(1);
  const ZUI::UIGroupPtr second = NewSeason::Show(2);
  w.Step();
  EXPECT_EQ(NewSeason::Group, second);
  EXPECT_EQ(ZUI::testing::Must(NewSeason::Ins).score, 2);
  menu().Back(true);
  w.Step();
  EXPECT_EQ(NewSeason::Group, nullptr);
  EXPECT_EQ(NewSeason::Ins, nullptr);
}

}  // namespace
}  // namespace xq::testing
