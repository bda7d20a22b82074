/*
 * Presses keys, moves axes and steps frames in a headless world, then checks which item holds the
 * focus and which buttons were clicked. The fixture has already switched navigation on, so each
 * test builds its scopes and items and calls Settle before it relies on the current item, because
 * registration takes frames. Most tests go through the key handling; the ones on search and list
 * variants call the items directly with their own candidate lists. Loops destroy what they built
 * and settle again, so that no case inherits focus from the one before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/focus/focus_finger.h"
#include "framework/focus/focus_input_listener.h"
#include "framework/focus/focus_item_lists.h"
#include "framework/focus/focus_key_targets.h"
#include "tests/framework/focus/focus_fixture.h"

namespace xq::testing {
namespace {

using Focus::FocusItem;

TEST_F(FocusTest, TheFirstFocusIsInTheTopScope) {
  const struct {
    int first, second;
    const char* focused;
  } cases[] = {
      {1, 0, "InHigh"},    // the higher scope wins though the other registered later
      {0, 1, "InSecond"},  // priority 1 made second
      {0, 0, "InSecond"},  // equal: the later scope
  };
  for (const auto& c : cases) {
    rt::GameObject* a = Scope("A", c.first);
    rt::GameObject* b = Scope("B", c.second);
    // The first item is named InHigh only when its scope has the higher priority, so a wrong
    // choice shows in the failure text as InFirst.
    Item(a, c.first > c.second ? "InHigh" : "InFirst", {0, 0});
    Item(b, "InSecond", {0, 300});
    Settle();
    EXPECT_EQ(Current(), c.focused) << c.first << " " << c.second;
    // With both scopes gone no candidate is left, and the focus has to fall back to none instead
    // of staying on a destroyed item.
    rt::Destroy(a);
    rt::Destroy(b);
    Settle();
    EXPECT_EQ(Current(), "(none)");
  }
}

// The steps build on each other: flags set for one choice stay set for the next, and the order A,
// B, C in the scope decides ties.
TEST_F(FocusTest, PreferencesForTheFirstFocus) {
  rt::GameObject* scope = Scope("Dialog");
  Item(scope, "A", {-200, 0});
  FocusItem* b = Item(scope, "B", {0, 0});
  FocusItem* c = Item(scope, "C", {200, 0});
  b->FirstFocus = true;
  Settle();
  EXPECT_EQ(Current(), "B");

  // B is still focused and still marked, so only the force flag can move the focus to C.
  c->ForceFirstFocus = true;
  manager->OnUpdateList();
  w.Step();
  EXPECT_EQ(Current(), "C");

  // The current item stays when nothing forces another.
  c->ForceFirstFocus = false;
  manager->OnUpdateList();
  w.Step();
  EXPECT_EQ(Current(), "C");

  // A remembered path counts as a first focus; the earlier of two marked items wins.
  c->TraceFirstFocus = true;
  // HoldFirst remembers C by a path, and clearing FirstFocus afterwards leaves that path as its
  // only mark. The key reads as the scope's name followed by the names from the canvas down:
  // Dialog, then Canvas, Dialog, C.
  c->HoldFirst();
  c->FirstFocus = false;
  EXPECT_TRUE(manager->ContainsFirstFocus("DialogCanvasDialogC"));
  // C is the current item and would simply be kept, as above, so the focus is cleared to make the
  // manager choose afresh.
  manager->Focus(nullptr);
  manager->OnUpdateList();
  w.Step();
  EXPECT_EQ(Current(), "B");
  // B was marked by its flag and not by HoldFirst, yet releasing it takes it out of the choice,
  // which leaves C's remembered path.
  b->ReleaseFirst();
  manager->Focus(nullptr);
  manager->OnUpdateList();
  w.Step();
  EXPECT_EQ(Current(), "C");
  c->ReleaseFirst();
  EXPECT_FALSE(manager->ContainsFirstFocus("DialogCanvasDialogC"));
  manager->Focus(nullptr);
  manager->OnUpdateList();
  w.Step();
  EXPECT_EQ(Current(), "A");  // none marked: the first of the list
}

TEST_F(FocusTest, MovesByTheNeighbourRules) {
  // Row: L (-300, 0), C (0, 0), R (300, 0); above C: U (0, 300).
  struct Case {
    const char* what;
    // Runs once C has the focus and all four items are registered, so each case changes live items
    // and not their initial state.
    std::function<void(FocusItem& c, FocusItem& l, FocusItem& r, FocusItem& u)> setup;
    rt::Key key;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"nearest in the direction", [](auto&, auto&, auto&, auto&) {}, rt::Key::RightArrow, "R"},
      {"blocked direction", [](FocusItem& c, auto&, auto&, auto&) { c.DisableRight = true; },
       rt::Key::RightArrow, "C"},
      {"explicit neighbour", [](FocusItem& c, auto&, auto&, FocusItem& u) { c.Right = &u; },
       rt::Key::RightArrow, "U"},
      {"hidden explicit neighbour: the search runs",
       [](FocusItem& c, auto&, auto&, FocusItem& u) {
         // U is set as the neighbour and then hidden; the expected R shows that the hidden link is
         // passed over instead of blocking the move.
         c.Right = &u;
         u.gameObject()->SetActive(false);
       },
       rt::Key::RightArrow, "R"},
      {"inactive candidate skipped", [](auto&, auto&, FocusItem& r, auto&) { r.SetActive(false); },
       rt::Key::RightArrow, "C"},
      {"unaligned: nothing below", [](auto&, auto&, auto&, auto&) {}, rt::Key::DownArrow, "C"},
      {"a candidate at the same spot is skipped",
       [](auto&, FocusItem& l, auto&, auto&) {
         l.transform()->set_anchoredPosition({0, 0});
       },
       rt::Key::LeftArrow, "C"},
  };
  for (const Case& c : cases) {
    rt::GameObject* scope = Scope("Screen");
    FocusItem* center = Item(scope, "C", {0, 0});
    FocusItem* left = Item(scope, "L", {-300, 0});
    FocusItem* right = Item(scope, "R", {300, 0});
    FocusItem* up = Item(scope, "U", {0, 300});
    center->FirstFocus = true;
    Settle();
    ASSERT_EQ(Current(), "C");
    c.setup(*center, *left, *right, *up);
    // Counting starts after C gained the focus. The listener refers to this iteration's counter,
    // so the scope is destroyed before the counter goes out of scope.
    int events = 0;
    center->OnLoseFocus.AddListener([&] { ++events; });
    Press(c.key);
    EXPECT_EQ(Current(), c.expected) << c.what;
    // A key that leads nowhere must not tell C that it lost the focus and then give it back.
    if (std::string(c.expected) == "C") {
      EXPECT_EQ(events, 0) << c.what;
    }
    // An item at the same spot has an offset of length zero, and dividing by that length to get a
    // direction would yield nan.
    EXPECT_FALSE(w.HasLog("nan")) << c.what;
    rt::Destroy(scope);
    manager->Focus(nullptr);
    Settle();
  }
}

TEST_F(FocusTest, SearchScoresAlignmentAndDistanceAndKeepsTheEarlierOnATie) {
  rt::GameObject* scope = Scope("Screen");
  FocusItem* from = Item(scope, "From", {0, 0});
  FocusItem* up = Item(scope, "Up", {0, 200});
  FocusItem* down = Item(scope, "Down", {0, -200});
  FocusItem* same = Item(scope, "Same", {0, 0});
  Settle();
  // Mirror images score the same: the earlier in the list wins.
  EXPECT_EQ(from->Search({1, 0}, {up, down}), nullptr);  // both at 90 degrees
  // Dot is the lowest cosine accepted between the direction and the offset to a candidate. Up and
  // Down both give 0 against (1, 0), which the default refuses; -1 accepts every angle.
  from->Dot = -1;
  EXPECT_EQ(from->Search({1, 0}, {up, down}), up);
  EXPECT_EQ(from->Search({1, 0}, {down, up}), down);
  // With any alignment allowed, the one at the same spot is skipped with its log line.
  EXPECT_EQ(from->Search({1, 0}, {same}), nullptr);
  // The message says that a fully coincident point was found and that Same is skipped.
  EXPECT_TRUE(w.HasLog("找到完全重合的点，跳过Same", rt::LogLevel::Error));
}

TEST_F(FocusTest, ListVariantsNarrowTheMove) {
  rt::GameObject* scope = Scope("Screen");
  auto* multi = Item<Focus::FocusItemMulti>(scope, "Multi", {0, 0});
  FocusItem* right = Item(scope, "Right", {300, 0});
  FocusItem* hidden = Item(scope, "Hidden", {300, 300});
  auto* except = Item<Focus::FocusItemWithExcept>(scope, "Except", {0, -300});
  FocusItem* far = Item(scope, "Far", {600, -300});
  multi->FirstFocus = true;
  hidden->gameObject()->SetActive(false);
  Settle();

  multi->Rights = {hidden};  // only hidden items: the focus stays, no fall back to the search
  EXPECT_EQ(multi->Get(Focus::FocusDirType::Right, {multi, right}), multi);
  hidden->gameObject()->SetActive(true);
  // Hidden is not among the candidates passed in, yet it is returned: a filled Rights list
  // replaces the candidates. Once the list is empty, the ordinary search over the candidates finds
  // Right.
  EXPECT_EQ(multi->Get(Focus::FocusDirType::Right, {multi, right}), hidden);
  multi->Rights.clear();
  EXPECT_EQ(multi->Get(Focus::FocusDirType::Right, {multi, right}), right);

  Item(scope, "Near", {300, -300});
  auto* nearItem = scope->transform().Find("Near")->gameObject()->GetComponent<FocusItem>();
  // Near is 300 away and Far 600 in the same direction, so Near would win if it were not excluded.
  // With both excluded, the item returns itself and the focus stays.
  except->RightExcept = {nearItem};
  EXPECT_EQ(except->Get(Focus::FocusDirType::Right, {except, nearItem, far}), far);
  except->RightExcept = {nearItem, far};
  EXPECT_EQ(except->Get(Focus::FocusDirType::Right, {except, nearItem, far}), except);
}

TEST_F(FocusTest, KeysMoveClickAndReachTheirTargets) {
  rt::GameObject* scope = Scope("Screen");
  Item(scope, "A", {0, 0})->FirstFocus = true;
  Item(scope, "B", {300, 0});
  Item(scope, "C", {600, 0});
  Settle();
  ASSERT_EQ(Current(), "A");

  // Holding the axis: one Right until it falls below 0.1.
  w.Axis("Horizontal", 0.5f);
  w.Step(10);
  EXPECT_EQ(Current(), "B");
  w.Axis("Horizontal", 0.05f);
  w.Step();
  w.Axis("Horizontal", 1);
  w.Step();
  EXPECT_EQ(Current(), "C");
  w.Axis("Horizontal", 0);
  w.Step();

  // Two OK releases within 0.1 s of real time: one click.
  w.Advance(0.2);
  Press(rt::Key::Return);
  Press(rt::Key::Return);
  EXPECT_EQ(clicks["C"], 1);
  w.Advance(0.2);
  Press(rt::Key::Return);
  EXPECT_EQ(clicks["C"], 2);
}

TEST_F(FocusTest, SwitchingOffAndOnAgainHandlesEachKeyOnce) {
  rt::GameObject* scope = Scope("Screen");
  Item(scope, "A", {0, 0})->FirstFocus = true;
  Item(scope, "B", {300, 0});
  Item(scope, "C", {600, 0});
  Settle();
  // Switching on twice must not leave a second key handler behind: one Right handled twice would
  // run past B to C, which is why there are three items.
  manager->SetEnable(false);
  manager->SetEnable(true);
  manager->SetEnable(false);
  manager->SetEnable(true);
  Press(rt::Key::RightArrow);
  EXPECT_EQ(Current(), "B");
}

TEST_F(FocusTest, BackReachesTheNewestCancelTargetAndAShieldLimitsItToTheTopScope) {
  rt::GameObject* board = Scope("Board");
  Item(board, "Seat", {0, 0});
  rt::GameObject* boardClose = rt::GameObject::Create("BoardClose", &board->transform());
  boardClose->AddComponent<rt::Image>();
  boardClose->AddComponent<rt::Button>()->onClick.AddListener([this] { ++clicks["BoardClose"]; });
  // BoardClose has no focus item, so the arrows cannot land on it; its button is reached through
  // Back alone.
  boardClose->AddComponent<Focus::FocusCancelItem>();
  Settle();
  Press(rt::Key::Escape);
  EXPECT_EQ(clicks["BoardClose"], 1);

  // A dialog above without a cancel target of its own: with a shield Back does nothing.
  rt::GameObject* dialog = Scope("Dialog", 1);
  Item(dialog, "Ok", {0, 0});
  dialog->AddComponent<Focus::FocusShieldCancelItem>();
  Settle();
  Press(rt::Key::Escape);
  EXPECT_EQ(clicks["BoardClose"], 1);

  // The shield goes with the dialog, so Back reaches the board's target again and the count rises
  // from 1 to 2.
  rt::Destroy(dialog);
  Settle();
  Press(rt::Key::Escape);
  EXPECT_EQ(clicks["BoardClose"], 2);
}

TEST_F(FocusTest, AnItemGoneBeforeItRegisteredDoesNotHoldTheFocusBack) {
  rt::GameObject* board = Scope("Board");
  Item(board, "A", {0, 0})->FirstFocus = true;
  Item(board, "B", {300, 0});
  Settle();
  ASSERT_EQ(Current(), "A");
  rt::GameObject* flash = Scope("Flash", 1);
  FocusItem* shown = Item(flash, "Shown", {0, 300});
  // One step is too short for Shown to register. Its scope has priority 1, so once registered it
  // would have taken the focus from A.
  w.Step();
  shown->set_enabled(false);  // gone again within its two frames
  flash->SetActive(false);
  Settle();
  // The abandoned item may leave no trace: updates are allowed again and Board is the one scope
  // listed.
  EXPECT_TRUE(manager->canUpdate);
  EXPECT_EQ(manager->Containers().size(), 1u);
  // Hiding the focused control picks another one.
  board->transform().Find("A")->gameObject()->SetActive(false);
  Settle();
  EXPECT_EQ(Current(), "B");
}

TEST_F(FocusTest, MenuAndHomeReachTheNewestTargetsAndADelayedFocusKeepsToItsScope) {
  rt::GameObject* scope = Scope("Screen");
  FocusItem* a = Item(scope, "A", {0, 0});
  FocusItem* b = Item(scope, "B", {300, 0});
  a->FirstFocus = true;
  a->gameObject()->AddComponent<Focus::FocusMenuItem>();
  // Both items are menu targets, and B is the newer. Menu and RightControl each click it, giving
  // 2, while Home clicks A once.
  b->gameObject()->AddComponent<Focus::FocusMenuItem>();
  a->gameObject()->AddComponent<Focus::FocusHomeItem>();
  Settle();
  Press(rt::Key::Menu);
  Press(rt::Key::RightControl);
  Press(rt::Key::Home);
  EXPECT_EQ(clicks["B"], 2);
  EXPECT_EQ(clicks["A"], 1);

  manager->FocusDelayed(b);
  // The delay is four steps: after three the focus is still on A, and the fourth moves it to B.
  w.Step(3);
  EXPECT_EQ(Current(), "A");
  w.Step();
  EXPECT_EQ(Current(), "B");
  Item(Scope("Other"), "Elsewhere", {0, 600});
  Settle();
  ASSERT_EQ(Current(), "Elsewhere");
  manager->FocusDelayed(a);  // another scope's item: not taken
  // Five steps outlast the four-step delay, so a request that was going to be honoured would have
  // shown by now.
  w.Step(5);
  EXPECT_EQ(Current(), "Elsewhere");
}

TEST_F(FocusTest, ObjectsShownOnlyWithNavigationOnOrOff) {
  for (const bool on : {true, false}) {
    // The mode is set before the two hints are created, and each pass makes new ones, since the
    // previous pass left one of them inactive.
    manager->SetEnable(on);
    rt::GameObject* hint = rt::GameObject::Create("RemoteHint", &canvas->transform());
    hint->AddComponent<Focus::EnableOnFocusable>();
    rt::GameObject* touch = rt::GameObject::Create("TouchHint", &canvas->transform());
    touch->AddComponent<Focus::DisableOnFocusable>();
    w.Step();
    EXPECT_EQ(hint->activeSelf(), on);
    EXPECT_EQ(touch->activeSelf(), !on);
    rt::Destroy(hint);
    rt::Destroy(touch);
  }
}

TEST_F(FocusTest, OffNothingRegistersAndNoKeyIsHandled) {
  // The fixture switched navigation on, so it goes off before any item exists. B gives Right
  // somewhere to go, so an unchanged focus means the key was ignored.
  manager->SetEnable(false);
  rt::GameObject* scope = Scope("Screen");
  Item(scope, "A", {0, 0});
  Item(scope, "B", {300, 0});
  Settle();
  Press(rt::Key::RightArrow);
  Press(rt::Key::Return);
  EXPECT_EQ(Current(), "(none)");
  EXPECT_TRUE(manager->Containers().empty());
  EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusTest, TheManagerLivesOnAPersistentObjectAndIsMadeAgainAfterADestroy) {
  rt::GameObject* go = manager->gameObject();
  EXPECT_EQ(go->name(), "FocusManager(AUTO)");
  EXPECT_NE(go->GetComponent<Focus::FocusInputListener>(), nullptr);
  EXPECT_EQ(go->scene(), &w.world().persistentScene());
  rt::Destroy(go);
  // Current only reports the manager and gives null right after the destroy, while Ins creates
  // one. The new manager starts switched off, so the earlier setting is not carried over.
  EXPECT_EQ(Focus::FocusManager::Current(), nullptr);
  Focus::FocusManager* fresh = Focus::FocusManager::Ins();
  EXPECT_FALSE(fresh->Enable());
}

TEST_F(FocusTest, ThePointerJumpsToTheFirstFocusAndGlidesAfter) {
  rt::GameObject* fingle = rt::GameObject::Create("Fingle", &canvas->transform());
  auto* finger = fingle->AddComponent<Focus::FocusFinger>();
  w.Step();
  // Hidden before any item exists, so finding it active later shows that gaining the first focus
  // brought it back.
  fingle->SetActive(false);
  rt::GameObject* scope = Scope("Screen");
  FocusItem* first = Item(scope, "A", {-300, 0});
  first->FirstFocus = true;
  FocusItem* b = Item(scope, "B", {300, 0});
  Settle();
  ASSERT_EQ(Current(), "A");
  EXPECT_TRUE(fingle->activeSelf());
  const rt::Vec2 a = first->GetFocusPos(false);
  EXPECT_EQ(fingle->transform().position().xy(), a);

  Press(rt::Key::RightArrow);
  ASSERT_EQ(finger->item(), b);
  // One frame: 15 x frame time of the way.
  const rt::Vec2 target = b->GetFocusPos(false);
  // The factor is 0.25, so the pointer covers 150 of the 600 canvas units between A and B in this
  // frame.
  const float t = 15.0f / 60;
  const rt::Vec2 expected = a + (target - a) * t;
  EXPECT_NEAR(fingle->transform().position().x, expected.x, 0.5f);
  // A quarter of the remaining way per frame leaves about 0.75 to the power of 60 of it, far below
  // the tolerance of 0.5.
  w.Step(60);
  EXPECT_NEAR(fingle->transform().position().x, target.x, 0.5f);
}

}  // namespace
}  // namespace xq::testing
