/*
 * Steps time by hand and sends simulated keys, so the click timing of a held OK key and the upkeep
 * of an input's text can be checked closely. The fixture's `w` moves time and delivers keys, and
 * `clicks` counts clicks by item name. Settle() runs once the items are built and before Current()
 * is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/focus/focus_input_item.h"
#include "framework/focus/focus_item_press.h"
#include "runtime/ui/input_field.h"
#include "runtime/ui/text.h"
#include "tests/framework/focus/focus_fixture.h"

namespace xq::testing {
namespace {

TEST_F(FocusTest, HoldingOkOnAPressItemRepeatsTheClick) {
  rt::GameObject* scope = Scope("Screen");
  Item<Focus::FocusItemPress>(scope, "Plus", {0, 0});
  Item(scope, "Other", {300, 0});
  Settle();
  w.Advance(0.2);
  ASSERT_EQ(Current(), "Plus");

  // Held one second: the first click at 0.3 s, then 15 a second.
  w.KeyDown(rt::Key::Return);
  w.Advance(0.25);
  EXPECT_EQ(clicks["Plus"], 0);
  w.Advance(0.1);
  EXPECT_EQ(clicks["Plus"], 1);
  w.Advance(0.65);
  w.KeyUp(rt::Key::Return);
  w.Step();
  // The first click leaves 0.7 s of holding; at 15 a second that is 10.5 repeats, so 11 or 12
  // clicks in all.
  EXPECT_GE(clicks["Plus"], 11);
  EXPECT_LE(clicks["Plus"], 12);

  // A short press: exactly one click, on release.
  clicks.clear();
  w.Advance(0.2);
  w.KeyDown(rt::Key::Return);
  w.Step(3);
  EXPECT_EQ(clicks["Plus"], 0);
  w.KeyUp(rt::Key::Return);
  w.Step();
  EXPECT_EQ(clicks["Plus"], 1);

  // Losing the focus stops the repeats.
  clicks.clear();
  w.Advance(0.2);
  w.KeyDown(rt::Key::Return);
  // The second click would be due at about 0.367 s, so 0.35 s gives exactly one.
  w.Advance(0.35);
  EXPECT_EQ(clicks["Plus"], 1);
  // OK is still down here, so half a second without another click shows that the repeat ended with
  // the focus.
  w.Key(rt::Key::RightArrow);
  w.Advance(0.5);
  EXPECT_EQ(Current(), "Other");
  EXPECT_EQ(clicks["Plus"], 1);
}

TEST_F(FocusTest, AnInputItemPutsItsTextBackWhenChangedWhileNotEdited) {
  rt::GameObject* scope = Scope("Screen");
  auto* item = Item<Focus::FocusInputItem>(scope, "Name", {0, 0});
  auto* field = item->gameObject()->AddComponent<rt::InputField>();
  field->textComponent =
      rt::GameObject::Create("Text", item->transform())->AddComponent<rt::Text>();
  field->set_characterLimit(4);
  field->set_text("abc");
  Settle();
  ASSERT_EQ(Current(), "Name");
  EXPECT_EQ(item->strInput, "abc");

  field->set_text("zzz");  // changed by something else
  w.Step();
  EXPECT_EQ(field->text(), "abc");

  w.Type("Canvas/Screen/Name", "d");
  w.Step(2);
  EXPECT_EQ(item->strInput, "abcd");
}

}  // namespace
}  // namespace xq::testing
