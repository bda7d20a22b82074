// The seat panels on the real table: who sits there, the get-ready countdown on real time, the
// clock display with its final countdown and ring, and the preset chat with its voice.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/client/defines.h"
#include "framework/json/jtoken.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_util.h"
#include "runtime/assets/sprite.h"
#include "runtime/audio/recording_audio_device.h"
#include "runtime/core/gameobject.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/image.h"
#include "runtime/ui/text.h"
#include "social/friends/user_info_dialog.h"
#include "table/board/game_board.h"
#include "table/game/chess_player.h"
#include "table/game/chess_timer.h"
#include "table/game/turn_timer.h"
#include "table/online/panels/player_info_item.h"
#include "table/online/panels/table_screen.h"
#include "tests/table/table_screen_fixture.h"

namespace xq::testing {
namespace {

// A missing node counts as hidden, and so does a node under an inactive parent, so this tells
// whether the whole branch is switched on.
bool Shown(const rt::Ref<rt::GameObject>& node) {
  return node && node->activeInHierarchy();
}

bool Shown(const rt::Component* part) {
  return part && part->gameObject()->activeInHierarchy();
}

// The marker keeps a missing label apart from one set to the empty string, as an empty seat's rank
// is.
std::string TextOf(const rt::Ref<rt::Text>& text) {
  return text ? text->text() : "<none>";
}

class Seats : public ::testing::Test {
 protected:
  // The set-up is made once the world runs: the factories read the stored settings.
  explicit Seats(GameInfo (*info)() = +[] { return GameInfo::LocalPvp(); })
      : t({1080, 1920}, TableFixture::Where::MenuScene) {
    // t, and with it the world, is built by now, so info may be called; the step then gives the
    // new board one frame before a test reads it.
    GameBoard::Show(info());
    t.world().Step();
  }
  PlayerInfoItem& top() { return *GameBoard::Ins->playerInfoItemTop; }
  PlayerInfoItem& bottom() { return *GameBoard::Ins->playerInfoItemBottom; }
  // The voice clips played since the table opened.
  std::vector<std::string> Voices() {
    std::vector<std::string> out;
    for (const rt::AudioEvent& e : t.world().Audio())
      if (e.source == "AudioManager/Voice" && !e.clip.empty()) out.push_back(e.clip);
    return out;
  }

  TableFixture t;
};

TEST_F(Seats, ALocalGameFillsBothSeatsAndTheTableIsTheOpenOne) {
  EXPECT_EQ(TableScreen::Current(), GameBoard::Ins);
  EXPECT_EQ(TableScreen::Current()->TopSeat(), &top());
  EXPECT_EQ(TextOf(bottom().nickname), LocalizedUtil::t("GAME_BOARD_SEAT_RED"));
  EXPECT_EQ(TextOf(top().nickname), LocalizedUtil::t("GAME_BOARD_SEAT_BLACK"));
  EXPECT_TRUE(bottom().ForMe);
  EXPECT_FALSE(top().ForMe);
  // Linked at the start: the bottom seat to the local player, the top one to his opponent;
  // a local game has no clock setting, so neither shows a clock.
  EXPECT_EQ(bottom().Player, t.chess().MyPlayer());
  EXPECT_EQ(top().Player, t.chess().MyPlayer()->Opponent());
  EXPECT_FALSE(Shown(bottom().timerNode));
  EXPECT_FALSE(Shown(top().timerNode));
}

class EngineSeat : public Seats {
 protected:
  EngineSeat() : Seats(+[] { return GameInfo::LocalAi(5, {}); }) {}
};

TEST_F(EngineSeat, TheEngineIsNamedAfterItsStrengthWithItsRankTitle) {
  EXPECT_EQ(TextOf(top().nickname), LocalizedUtil::t("LOCAL_SELECT_BOARD_2"));
  EXPECT_EQ(TextOf(top().rankName), Defines::GetRankNameByScore(8000));
  EXPECT_TRUE(top().avatar->sprite->name().ends_with("Avatars:3")) << top().avatar->sprite->name();
  ASSERT_TRUE(bottom().PlayerInfo);
  EXPECT_FALSE(bottom().PlayerInfo->Name.empty());
}

TEST_F(Seats, EmptyRobotAndMissingSeats) {
  PlayerInfoItem& seat = top();
  // A null desk player leaves the seat on the screen as an open place, while SetPlayer(nullptr)
  // further down switches the whole seat off.
  seat.SetDeskPlayer(nullptr);
  EXPECT_EQ(TextOf(seat.nickname), LocalizedUtil::t(PlayerInfoItem::kEmptySeatKey));
  EXPECT_EQ(TextOf(seat.rankName), "");
  EXPECT_EQ(seat.PlayerInfo->ID, -1);  // no profile card behind an empty seat
  EXPECT_FALSE(seat.Ready());
  EXPECT_FALSE(seat.Robot);

  const DeskPlayerInfo robot(JObject::Parse(
      R"({"id":12,"name":"Bot","avatar":4,"nScore":1250,"ready":true,"robot":true})"));
  seat.SetDeskPlayer(&robot);
  EXPECT_EQ(TextOf(seat.nickname), "Bot");
  EXPECT_EQ(TextOf(seat.rankName), Defines::GetScoreNameByScore(1250));
  EXPECT_TRUE(seat.Ready());
  EXPECT_TRUE(Shown(seat.readyNode));
  EXPECT_TRUE(seat.Robot);
  EXPECT_FALSE(Shown(seat.offlineNode));

  seat.SetPlayer(nullptr);
  EXPECT_FALSE(seat.gameObject()->activeSelf());
  seat.SetPlayer(std::make_shared<PlayerInfo>(robot));
  EXPECT_TRUE(seat.gameObject()->activeSelf());
  // The robot's data says ready, but a seat filled through SetPlayer does not take that over.
  EXPECT_FALSE(seat.Ready());
}

TEST_F(Seats, ASeatClickOpensItsPlayersCardAndAnEmptyOrUnclickableSeatNothing) {
  // 0 stands for no card open. The two clicks that must open nothing come first, since a card once
  // open would keep reporting its ID.
  const auto cardsOpened = [] { return UserInfoDialog::Ins ? UserInfoDialog::Ins->player.ID : 0; };
  const DeskPlayerInfo opp(JObject::Parse(R"({"id":22,"name":"opp"})"));
  top().SetDeskPlayer(&opp);
  top().canClick = false;
  t.world().ClickRaw(top().gameObject());
  t.world().Step();
  EXPECT_EQ(cardsOpened(), 0);
  top().SetDeskPlayer(nullptr);
  top().canClick = true;
  t.world().ClickRaw(top().gameObject());
  t.world().Step();
  EXPECT_EQ(cardsOpened(), 0);
  top().SetDeskPlayer(&opp);
  t.world().ClickRaw(top().gameObject());
  t.world().Step();
  EXPECT_EQ(cardsOpened(), 22);
}

TEST_F(Seats, TheGetReadyCountdownRunsOnRealTime) {
  PlayerInfoItem& seat = top();
  // With the time scale at 0 game time stands still, so a countdown that still moves must run on
  // real time.
  t.world().SetTimeScale(0);
  seat.SetReadyTimer(true);
  EXPECT_TRUE(Shown(seat.readyTimerNode));
  EXPECT_EQ(TextOf(seat.readyTimerText), "20");
  // The extra 0.05 s carries the countdown past the full second: 20 less 5 is 15.
  t.world().Advance(5.05);
  EXPECT_EQ(TextOf(seat.readyTimerText), "15");
  seat.SetReadyTimer(true);
  EXPECT_EQ(TextOf(seat.readyTimerText), "20");
  t.world().Advance(20.05);
  EXPECT_EQ(TextOf(seat.readyTimerText), "0");
  t.world().Advance(3);
  EXPECT_EQ(TextOf(seat.readyTimerText), "0");
  EXPECT_TRUE(Shown(seat.readyTimerNode));  // the end takes no action

  seat.SetReadyTimer(true);
  t.world().Advance(2.05);
  // Getting ready freezes the number: 20 less 2 is 18, and three more seconds leave it there.
  seat.SetReady(true);
  t.world().Advance(3);
  EXPECT_EQ(TextOf(seat.readyTimerText), "18");
  EXPECT_TRUE(seat.Ready());
  t.world().SetTimeScale(1);
}

// A 20-minute game with 90 s steps and a 30 s count-down, the red seat's clock at a given
// point: total seconds used before the step and milliseconds into the running step.
struct ClockCase {
  const char* what;
  int64_t totalUsed, stepMs;
  bool finalCountDown;
  const char* shown;  // the final countdown's number, or the step clock's mm:ss
  float ring;         // share of the step left
  bool red;
};

class SeatClock : public Seats, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(SeatClock, ShowsTheClockOrTheFinalCountdownAndTheRing) {
  const ClockCase& c = GetParam();
  CChessPlayer& red = *t.chess().PlayerOf(0);
  // A local game has no clock, so the red player is given one here and Restore puts it at the
  // case's point in the step. OnStart is then called by hand so that the seat links to the player
  // with the new timer.
  red.Timer = std::make_unique<CChessTimer>([] { return TimeOption(1200, 90, 30, 0); });
  red.Timer->Restore(c.totalUsed, c.stepMs);
  bottom().OnStart(CChess::EvtStart, {});
  ASSERT_EQ(bottom().Player, &red);
  t.world().Step();
  const PlayerInfoItem& seat = bottom();
  EXPECT_EQ(Shown(seat.finalCDText.get()), c.finalCountDown);
  EXPECT_EQ(Shown(seat.timerNode), !c.finalCountDown);
  if (c.finalCountDown) {
    EXPECT_EQ(TextOf(seat.finalCDText), c.shown);
  } else {
    EXPECT_EQ(TextOf(seat.stepTimeRemain),
              LocalizedUtil::t("WatchBoard_Top_Top_PlayerInfo2_Timer_StepTime") + c.shown);
    EXPECT_EQ(TextOf(seat.totalTimeRemain),
              LocalizedUtil::t("WatchBoard_Top_Top_PlayerInfo2_Timer_TotalTime") +
                  red.Timer->TimeRemainStr());
  }
  ASSERT_TRUE(Shown(seat.turnTimer.get()));
  // The tolerance leaves room for the clock to run on during the frame above: 0.02 of a 90 s step
  // is 1.8 s.
  EXPECT_NEAR(seat.turnTimer->ring->fillAmount(), c.ring, 0.02);
  EXPECT_TRUE(seat.turnTimer->ring->sprite->name().ends_with(c.red ? "Menu:d_progress_red"
                                                                   : "Menu:d_progress"));
  // The side not to move shows no ring.
  EXPECT_FALSE(Shown(top().turnTimer.get()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeatClock,
    ::testing::Values(
        ClockCase{"fresh step", 0, 500, false, "01:29", 89.5f / 90, false},
        ClockCase{"last 15 s of a step", 0, 75500, true, "14", 14.5f / 90, true},
        ClockCase{"16 s left", 0, 73500, false, "00:16", 16.5f / 90, false},
        // Nine seconds of the step left, but no more total than a step: no final countdown.
        ClockCase{"total shorter than a step", 1150, 40500, false, "00:09", 39.5f / 80, false},
        ClockCase{"count-down phase", 1200, 4500, true, "25", 25.5f / 30, false}),
    [](const auto& param) {
      // Test names may hold only letters, digits and underscores, so "16 s left" becomes
      // 16_s_left. The cast is needed because isalnum is undefined for negative char values.
      std::string name = param.param.what;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(Seats, WithoutAStepLimitTheRingHides) {
  CChessPlayer& red = *t.chess().PlayerOf(0);
  // The second argument is the step limit, 90 in the cases above. At 0 there is no step length for
  // the ring to show a share of, even though red is to move.
  red.Timer = std::make_unique<CChessTimer>([] { return TimeOption(1200, 0, 0, 0); });
  red.Timer->Restore(0, 1000);
  bottom().OnStart(CChess::EvtStart, {});
  t.world().Step();
  EXPECT_FALSE(Shown(bottom().turnTimer.get()));
}

TEST_F(Seats, APresetChatShowsItsBubbleAndInChineseItsVoice) {
  // The language is global state, so the test's last line sets zh again after the switch to en.
  Localization::SetLanguage(LanguageEnum::zh);
  PlayerInfoItem& seat = top();
  seat.ShowChatById(2);
  t.world().Advance(1.0);
  // A second preset takes over the bubble and starts its time anew: the bubble is still fading 3.2
  // s later, 4.2 s after the first preset, and is gone at 3.4 s. Both voices are played.
  seat.ShowChatById(3);
  ASSERT_TRUE(Shown(seat.chatMsgNode.get()));
  EXPECT_EQ(seat.chatMsgNode->gameObject()->GetComponentInChildren<rt::Text>()->text(),
            LocalizedUtil::t(Defines::ChatPreset[3]));
  t.world().Advance(3.2);
  EXPECT_TRUE(Shown(seat.chatMsgNode.get()));
  EXPECT_LT(seat.chatMsgNode->alpha, 1);  // fading
  t.world().Advance(0.2);
  EXPECT_FALSE(Shown(seat.chatMsgNode.get()));
  EXPECT_EQ(Voices(), (std::vector<std::string>{"ChatVoice/Chat_2", "ChatVoice/Chat_3"}));

  // An ID outside the list is logged and otherwise ignored: no bubble opens and the voice count
  // stays at 2.
  for (int id : {14, -1}) {
    seat.ShowChatById(id);
    EXPECT_TRUE(t.world().HasLog("chat preset " + std::to_string(id) + " is not in the list"));
  }
  EXPECT_FALSE(Shown(seat.chatMsgNode.get()));
  EXPECT_EQ(Voices().size(), 2u);

  Localization::SetLanguage(LanguageEnum::en);
  // In English the bubble appears as before, but no clip joins the two already played.
  seat.ShowChatById(3);
  EXPECT_TRUE(Shown(seat.chatMsgNode.get()));
  EXPECT_EQ(Voices().size(), 2u);
  Localization::SetLanguage(LanguageEnum::zh);
}

}  // namespace
}  // namespace xq::testing
