// The common dialogs and the toast tip on the packaged menu scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "framework/ui/dialogs/big_common_dialog.h"
#include "framework/ui/dialogs/common_dialog.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/dialogs/wait_tip.h"
#include "framework/ui/stack/mod_menu.h"
#include "runtime/audio/recording_audio_device.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/core/task.h"
#include "runtime/ui/button.h"
#include "runtime/ui/canvas_group.h"
#include "tests/framework/ui/hook_journal.h"
#include "tests/framework/ui/menu_scene.h"

namespace xq::testing {
namespace {

using ZUI::testing::Must;

// A path finds the first Group under the stack, so with two dialogs open this is the lower one;
// the upper one is reached through TopGroup.
constexpr const char* kDialog = "Canvas/GameArea/SafeArea/ModMenu/Group/CommonDialog(Clone)";

std::string Part(const char* part) {
  return std::string(kDialog) + "/" + part;
}

// Asks, and notes whether a common dialog was still on top when the answer came.
rt::Task<void> Ask(std::optional<bool>* answer, std::optional<std::string> content,
                   bool* dialogOnTop = nullptr) {
  *answer = co_await CommonDialog::ConfirmAsync("Title", std::move(content), std::nullopt,
                                                std::nullopt, true);
  // The page under the dialogs keeps a top group in place after the dialog has closed.
  if (dialogOnTop) *dialogOnTop = ZUI::ModMenu::Ins->TopGroup()->GetComponent<CommonDialog>();
}

class Dialogs : public MenuScene {
 protected:
  // The main stack never closes its last group: a page stands under every dialog here, as
  // the start screen does in the client. It has no container of its own, so that the first
  // "Group" under the stack is the first dialog's.
  Dialogs() {
    menu().CreateGroupObject = false;
    base = menu().Cover({"UI/AlphaBGBlock"}, false);
    // On again before a dialog opens, since kDialog leads through the dialog's own Group
    // container.
    menu().CreateGroupObject = true;
  }

  ZUI::ModMenu& menu() { return Must(ZUI::ModMenu::Ins); }
  // The page of the fixture counts as one group, so 1 means that no dialog is open.
  size_t OpenGroups() {
    return menu().Pages().empty() ? 0 : menu().Pages().back()->Groups().size();
  }

  ZUI::UIGroupPtr base;
};

TEST_F(Dialogs, AlertShowsOnlyTheConfirmButtonWithTheDefaultText) {
  int confirmed = 0;
  CommonDialog::Alert("Hello", [&] { ++confirmed; });
  w.Step();
  EXPECT_EQ(w.TextOf(Part("ContentText")), "Hello");
  // Alert is given no title, so the title's object is hidden and not left blank.
  EXPECT_FALSE(w.IsVisible(Part("TitleText")));
  EXPECT_EQ(w.TextOf(Part("Buttons/ConfirmSlot/BtnConfirm/ConfirmText")), "OK");
  EXPECT_FALSE(w.IsVisible(Part("Buttons/CancelSlot")));
  EXPECT_TRUE(w.IsVisible(Part("CloseButton")));
  w.Click(Part("Buttons/ConfirmSlot/BtnConfirm"));
  w.Step();
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(w.Find(kDialog), nullptr);
}

TEST_F(Dialogs, ConfirmHidesWhatHasNoText) {
  struct Case {
    std::optional<std::string> title, content, confirm, cancel;
    bool isBtn;
    bool titleShown, contentShown, confirmShown, cancelShown;
  };
  // The four texts and isBtn come first, then what should be visible in the same order. Both
  // nullopt and "" count as no text, and isBtn decides whether the close control shows.
  const Case cases[] = {
      {"T", "C", "Yes", "No", true, true, true, true, true},
      {std::nullopt, "C", "", "No", false, false, true, false, true},
      {"", "", "Yes", std::nullopt, true, false, false, true, false},
  };
  for (const Case& c : cases) {
    ZUI::UIGroupPtr g =
        CommonDialog::Show(c.title, c.content, c.confirm, c.cancel, nullptr, nullptr, c.isBtn);
    ASSERT_NE(g, nullptr);
    w.Step();
    EXPECT_EQ(w.IsVisible(Part("TitleText")), c.titleShown);
    EXPECT_EQ(w.IsVisible(Part("ContentText")), c.contentShown);
    EXPECT_EQ(w.IsVisible(Part("Buttons/ConfirmSlot")), c.confirmShown);
    EXPECT_EQ(w.IsVisible(Part("Buttons/CancelSlot")), c.cancelShown);
    EXPECT_EQ(w.IsVisible(Part("CloseButton")), c.isBtn);
    // Closes the dialog without a press, so that the next case finds its own dialog under the same
    // path.
    menu().Back(true);
  }
}

TEST_F(Dialogs, ALoneButtonSitsInTheMiddle) {
  CommonDialog::Confirm("C", nullptr, nullptr, true);
  w.Step();
  const float both = Must(w.Find(Part("Buttons/ConfirmSlot"))).transform().anchoredPosition().x;
  // The first dialog must go before the second opens, or the path would still find the old slot.
  menu().Back(true);
  CommonDialog::Alert("C", nullptr);
  w.Step();
  // Beside a cancel button the confirm slot stands right of the centre; alone it sits exactly on
  // it.
  EXPECT_GT(both, 0);
  EXPECT_EQ(Must(w.Find(Part("Buttons/ConfirmSlot"))).transform().anchoredPosition().x, 0);
}

TEST_F(Dialogs, CancelAndTheCloseControlRunTheCancelAction) {
  for (const char* control : {"Buttons/CancelSlot/BtnCancel", "CloseButton"}) {
    // The list records order and repeats, so running both actions, or one of them twice, would
    // fail the check.
    std::vector<std::string> ran;
    CommonDialog::Confirm(
        "C", [&] { ran.push_back("confirm"); }, [&] { ran.push_back("cancel"); }, true);
    w.Step();
    w.Click(Part(control));
    w.Step();
    EXPECT_THAT(ran, ::testing::ElementsAre("cancel")) << control;
    EXPECT_EQ(w.Find(kDialog), nullptr);
  }
}

TEST_F(Dialogs, AnAwaitedConfirmContinuesOnTheNextFrameWithTheDialogClosed) {
  std::optional<bool> answer;
  bool dialogOnTop = true;
  rt::Spawn(Ask(&answer, "Sure?", &dialogOnTop));
  w.Step();
  // The handler is called directly, so the next line can look before any frame has passed.
  Must(w.Find(Part("Buttons/ConfirmSlot/BtnConfirm"))).GetComponent<rt::Button>()->onClick.Invoke();
  EXPECT_FALSE(answer.has_value());  // not inside the press
  w.Step();
  EXPECT_EQ(answer, true);
  // It began as true, so false shows that Ask really ran on and found the dialog gone.
  EXPECT_FALSE(dialogOnTop);

  // A plain confirm afterwards answers only through its own actions.
  std::vector<std::string> ran;
  CommonDialog::Confirm(
      "Again", [&] { ran.push_back("confirm"); }, [&] { ran.push_back("cancel"); }, true);
  w.Step();
  w.Click(Part("Buttons/CancelSlot/BtnCancel"));
  w.Step(2);
  EXPECT_THAT(ran, ::testing::ElementsAre("cancel"));
  // The later cancel must not reach the confirm that was answered before.
  EXPECT_EQ(answer, true);
}

TEST_F(Dialogs, EachAwaitedConfirmKeepsItsOwnAnswer) {
  std::optional<bool> first, second;
  rt::Spawn(Ask(&first, "first"));
  rt::Spawn(Ask(&second, "second"));
  w.Step();
  ASSERT_EQ(OpenGroups(), 3u);  // the page's own group and the two dialogs
  // Answers the upper dialog first, against the order of opening, so an answer kept in one shared
  // place would go to the wrong waiter.
  Must(menu().TopGroup()->GetComponent<CommonDialog>()).BtnConfirm->onClick.Invoke();
  w.Step();
  EXPECT_EQ(second, true);
  EXPECT_FALSE(first.has_value());
  // With the upper dialog gone the path leads to the remaining one.
  w.Click(Part("Buttons/CancelSlot/BtnCancel"));
  w.Step(2);
  EXPECT_EQ(first, false);
}

TEST_F(Dialogs, AnAwaitedConfirmClosedWithoutAnAnswerGivesFalse) {
  ZUI::UIGroupPtr board = menu().Cover({"UI/AlphaBG"}, false);
  std::optional<bool> answer;
  rt::Spawn(Ask(&answer, "Sure?"));
  w.Step();
  // Going back to the board closes the dialog above it without a button press. The waiting task
  // must still be resumed, or it would hang; it gets false, as for a cancel.
  menu().BackTo(board, true);
  w.Step();
  EXPECT_EQ(answer, false);
}

TEST_F(Dialogs, AwaitingAConfirmThatCannotOpenThrows) {
  // Without the menu stack there is nothing to open the dialog on.
  rt::Destroy(menu().gameObject());
  w.Step();
  bool threw = false;
  // The flag is passed as a parameter because a coroutine copies its parameters into its frame. A
  // capture would live in the temporary lambda, which is gone once the coroutine has been
  // suspended.
  rt::Spawn([](bool* out) -> rt::Task<void> {
    try {
      co_await CommonDialog::ConfirmAsync(std::nullopt, "x", std::nullopt, std::nullopt, true);
    } catch (const std::exception&) {
      *out = true;
    }
  }(&threw));
  w.Step();
  EXPECT_TRUE(threw);
}

TEST_F(Dialogs, WrongOpenArgumentsReachTheOpener) {
  // The mismatch is thrown by the Overlay call itself, where the caller can catch it, and not in a
  // later frame.
  EXPECT_THROW(menu().Overlay(CommonDialog::UINames, rt::MakeArgs("only", "two")),
               rt::ArgsMismatch);
}

TEST_F(Dialogs, BigDialogShowsOneBodyAndRunsItsActionAfterClosing) {
  for (bool isLong : {true, false}) {
    int done = 0;
    // The lookup inside the action proves the order: the dialog is already gone when the action
    // runs.
    BigCommonDialog::Show(isLong, [&] {
      ++done;
      EXPECT_EQ(w.Find("Canvas/GameArea/SafeArea/ModMenu/Group/BigCommonDialog(Clone)"), nullptr);
    });
    w.Step();
    const std::string dialog = "Canvas/GameArea/SafeArea/ModMenu/Group/BigCommonDialog(Clone)";
    // Exactly one of the two bodies is visible, whichever way isLong is set.
    EXPECT_EQ(w.IsVisible(dialog + "/LongContent"), isLong);
    EXPECT_EQ(w.IsVisible(dialog + "/ShortContent"), !isLong);
    w.Click(dialog + "/Button");
    w.Step();
    EXPECT_EQ(done, 1);
  }
}

TEST_F(Dialogs, ATapOnTheDimmedBackgroundClosesTheDialog) {
  int done = 0;
  BigCommonDialog::Show(true, [&] { ++done; });
  w.Step();
  // A point near the corner, outside the dialog's own panel.
  w.ClickAt({20, 20});
  w.Step();
  EXPECT_EQ(w.Find("Canvas/GameArea/SafeArea/ModMenu/Group/BigCommonDialog(Clone)"), nullptr);
  // Closing by the background is not the button, so the action does not run.
  EXPECT_EQ(done, 0);

  // The common dialog behaves differently: the same tap leaves it open, so it has to be answered
  // by a control.
  CommonDialog::Alert("blocked", nullptr);
  w.Step();
  w.ClickAt({20, 20});
  w.Step();
  EXPECT_NE(w.Find(kDialog), nullptr);
}

TEST_F(Dialogs, TheBusyIndicatorsRingTurnsWhileItIsShown) {
  WaitTip::Show();
  // A quarter of a second is a quarter turn, 90 degrees. One more second adds a full turn and
  // comes back to the same angle; the tolerance of 2 allows for the frame steps.
  w.Advance(0.25);
  const rt::GameObject* ring = w.Find("Canvas/GameArea/SafeArea/WaitTip/Ring");
  ASSERT_NE(ring, nullptr);
  EXPECT_NEAR(ring->transform().localEulerAngles().z, -90, 2);
  w.Advance(1);
  EXPECT_NEAR(ring->transform().localEulerAngles().z, -90, 2);  // a turn a second
}

// Every control that closes its dialog still gives the click sound: the press reaches the
// click sound of a control whose screen the same press destroys.
TEST_F(Dialogs, ControlsThatCloseTheirDialogStillClick) {
  struct Case {
    const char* control;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"Canvas/GameArea/SafeArea/ModMenu/Group/CommonDialog(Clone)/Buttons/ConfirmSlot/BtnConfirm",
       [] { CommonDialog::Confirm("C", nullptr, nullptr, true); }},
      {"Canvas/GameArea/SafeArea/ModMenu/Group/CommonDialog(Clone)/Buttons/CancelSlot/BtnCancel",
       [] { CommonDialog::Confirm("C", nullptr, nullptr, true); }},
      {"Canvas/GameArea/SafeArea/ModMenu/Group/CommonDialog(Clone)/CloseButton",
       [] { CommonDialog::Confirm("C", nullptr, nullptr, true); }},
      {"Canvas/GameArea/SafeArea/ModMenu/Group/BigCommonDialog(Clone)/Button",
       [] { BigCommonDialog::Show(true, nullptr); }},
  };
  for (const Case& c : cases) {
    c.open();
    w.Step();
    // Taken after the dialog has opened, so that only sounds from the press onwards are counted.
    const size_t before = w.Audio().size();
    w.Click(c.control);
    w.Step();
    // Just the fixture's page is left, so the press did close the dialog.
    EXPECT_EQ(OpenGroups(), 1u) << c.control;
    size_t clicks = 0;
    for (size_t i = before; i < w.Audio().size(); ++i) {
      const rt::AudioEvent& e = w.Audio()[i];
      // The comparison adds 0 or 1. The total must be exactly one: the sound is neither lost with
      // the destroyed button nor played twice.
      clicks += e.kind == rt::AudioEvent::Kind::PlayOneShot && e.clip == "Audio/Audio_BtnClick";
    }
    EXPECT_EQ(clicks, 1u) << c.control;
  }
}

class ToastTip : public MenuScene {
 protected:
  // Short, fixed frames, so that a duration can be measured to within one frame.
  ToastTip() : MenuScene({.frameTime = 0.05}) {}
  double Now() { return w.world().clock().unscaledTime(); }
};

TEST_F(ToastTip, ASecondTipReplacesTheFirstAndStaysItsFullTime) {
  CommonTip::Show("first");
  const std::string tip = "TipCanvas/ModTip/CommonTip(Clone)";
  w.Advance(0.5);
  EXPECT_EQ(w.TextOf(tip + "/Content"), "first");
  // Shown while the first tip is still up, half a second into its time.
  CommonTip::Show("second");
  const double shown = Now();
  CommonTip& ins = Must(CommonTip::Ins);
  // Showing again starts the fade from nothing, within the call and before any frame.
  EXPECT_EQ(ins.CanvasGroup->alpha, 0);
  EXPECT_EQ(w.TextOf(tip + "/Content"), "second");
  w.Advance(0.2);
  EXPECT_FLOAT_EQ(ins.CanvasGroup->alpha, 1);
  while (w.IsVisible(tip) && Now() - shown < 3) w.Step();
  // Two seconds counted from the second tip and not from the first. The tolerance is one 0.05
  // frame and a little for rounding; the loop's limit of 3 keeps a tip that stays up from hanging
  // the test.
  EXPECT_NEAR(Now() - shown, 2.0, 0.051);
  // The tip is hidden and not destroyed, so the third one uses the same object and is visible at
  // once.
  EXPECT_EQ(CommonTip::Ins, &ins);  // kept for the next tip
  CommonTip::Show("third");
  EXPECT_TRUE(w.IsVisible(tip));
}

}  // namespace
}  // namespace xq::testing
