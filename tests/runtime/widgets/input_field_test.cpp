/*
 * Types into an input field through the test world and checks its text, the shown text, the
 * placeholder and the recorded events. MakeField builds the objects and attaches listeners that
 * write into a Field, so each test makes the Field, then the World, then calls MakeField. After
 * typing, clicking or submitting, the tests step at least one frame before they read the outcome.
 */
#include "runtime/ui/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/gameobject.h"
#include "runtime/input/key.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "tests/runtime/ui/ui_fixture.h"

namespace rt::testing {
namespace {

// Declared before the test world, which still calls its listeners while it tears down.
struct Field {
  InputField* input;
  Text* shown;
  Text* hint;
  // Each entry is the whole text at the time of the event, not the character typed: "ab" gives
  // "a", then "ab".
  std::vector<std::string> changes, endEdits;
};

// "Canvas/Name" with its "Text" and "Placeholder" children; records its events.
void MakeField(Field& f) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* go = MakeChild(canvas, "Name", {0, 300}, {400, 60});
  go->AddComponent<Swatch>();
  f.shown = MakeStretched(go, "Text")->AddComponent<Text>();
  f.hint = MakeStretched(go, "Placeholder")->AddComponent<Text>();
  f.hint->set_text("your name");
  f.input = go->AddComponent<InputField>();
  f.input->textComponent = f.shown;
  f.input->placeholder = f.hint;
  // Both listeners keep a reference to f, which is why f is filled in place: a Field returned by
  // value could leave them writing to a dead object.
  f.input->onValueChanged.AddListener([&f](std::string t) { f.changes.push_back(t); });
  f.input->onEndEdit.AddListener([&f](std::string t) { f.endEdits.push_back(t); });
}

// A listener that ends the editing (here by disabling the field) ends it for the rest of the
// frame's typing too: nothing changes after the end-edit.
TEST(InputField, TypingStopsWhenAListenerEndsTheEditing) {
  Field f;
  rt::test::World w;
  MakeField(f);
  // The recording listener sees "ab" too. Disabling the field raises the end-edit with that text,
  // and the c and d still waiting are dropped.
  f.input->onValueChanged.AddListener([&f](std::string t) {
    if (t == "ab") f.input->set_enabled(false);
  });
  w.Step();
  w.Type("Canvas/Name", "abcd");
  w.Step();
  EXPECT_EQ(f.input->text(), "ab");
  EXPECT_EQ(f.changes, (std::vector<std::string>{"a", "ab"}));
  EXPECT_EQ(f.endEdits, (std::vector<std::string>{"ab"}));
}

TEST(InputField, LimitValidationAndEventsWhileTyping) {
  Field f;
  rt::test::World w;
  MakeField(f);
  f.input->set_characterLimit(10);
  // Returning 0 drops the character; any other result is what gets inserted.
  f.input->onValidateInput = [](const std::string&, int, char32_t c) -> char32_t {
    return c == U'x' ? 0 : c;
  };
  w.Step();
  EXPECT_TRUE(f.hint->enabled());

  w.Type("Canvas/Name", "abxcdefghijklmn");  // 15 characters, one of them dropped
  w.Step();
  // Dropping the x leaves 14 characters, and the limit of 10 keeps a to j.
  EXPECT_EQ(f.input->text(), "abcdefghij");
  EXPECT_EQ(f.shown->text(), "abcdefghij");
  EXPECT_FALSE(f.hint->enabled());
  // One event for each accepted character. The x and the four beyond the limit raise none, so the
  // third entry is "abc" although x was typed third.
  ASSERT_EQ(f.changes.size(), 10u);
  EXPECT_EQ(f.changes.front(), "a");
  EXPECT_EQ(f.changes[2], "abc");
  EXPECT_TRUE(f.endEdits.empty());
  EXPECT_TRUE(f.input->isFocused());

  w.Submit("Canvas/Name");
  w.Step();
  EXPECT_EQ(f.endEdits, (std::vector<std::string>{"abcdefghij"}));
  EXPECT_FALSE(f.input->isFocused());
  // Further frames must not repeat either event.
  w.Step(3);
  EXPECT_EQ(f.endEdits.size(), 1u);
  EXPECT_EQ(f.changes.size(), 10u);
  EXPECT_THROW(w.Submit("Canvas/Name"), rt::test::DriverError);
}

TEST(InputField, ContentTypes) {
  using Type = InputField::ContentType;
  // text is the stored value and shown what the Text component displays; they differ only for
  // Password. The integer row loses the letter and the second minus, since a minus counts only at
  // the start. The password row has five characters, so it shows five asterisks, however many
  // bytes the last one takes.
  struct Case {
    Type type;
    const char* typed;
    const char* text;
    const char* shown;
  } cases[] = {
      {Type::Standard, "象棋 ok", "象棋 ok", "象棋 ok"},
      {Type::IntegerNumber, "-12a3-4", "-1234", "-1234"},
      {Type::Password, "pa55象", "pa55象", "*****"},
  };
  for (const Case& c : cases) {
    Field f;
    rt::test::World w;
    MakeField(f);
    f.input->set_contentType(c.type);
    w.Type("Canvas/Name", c.typed);
    w.Step();
    EXPECT_EQ(f.input->text(), c.text) << c.typed;
    EXPECT_EQ(f.shown->text(), c.shown) << c.typed;
  }
}

TEST(InputField, TextSetInCodeKeepsTheRulesAndBackspaceRemovesWholeCharacters) {
  Field f;
  rt::test::World w;
  MakeField(f);
  f.input->set_contentType(InputField::ContentType::IntegerNumber);
  f.input->set_characterLimit(4);
  // Text set in code passes the same rules as typing: the x goes, then the limit of 4 cuts 12345
  // to 1234. It raises one event for the whole text, not one per character.
  f.input->set_text("12x345");
  EXPECT_EQ(f.input->text(), "1234");
  EXPECT_EQ(f.changes, (std::vector<std::string>{"1234"}));

  // Back to Standard first, because the integer type would refuse these characters.
  f.input->set_contentType(InputField::ContentType::Standard);
  f.input->set_text("棋子");
  w.Type("Canvas/Name", "");
  // Each of the two characters takes three bytes in UTF-8, so one Backspace has to remove three
  // bytes; removing one would leave a broken string.
  w.Key(Key::Backspace);
  w.Step();
  EXPECT_EQ(f.input->text(), "棋");
}

TEST(InputField, EditingEndsWhenSomethingElseIsPressedOrTheFieldIsHidden) {
  Field f;
  rt::test::World w;
  MakeField(f);
  GameObject* other = MakeChild(f.input->gameObject()->transform().parent()->gameObject(), "Other",
                                {0, -300}, {200, 80});
  other->AddComponent<Swatch>();
  other->AddComponent<Button>();
  w.Step();
  w.Click("Canvas/Name");
  w.Step();
  EXPECT_TRUE(f.input->isFocused());
  w.Click("Canvas/Other");
  w.Step(2);
  EXPECT_FALSE(f.input->isFocused());
  EXPECT_EQ(f.endEdits.size(), 1u);

  w.Type("Canvas/Name", "a");
  w.Step();
  // Hiding the object ends the editing at once: the event is checked with no frame in between.
  f.input->gameObject()->SetActive(false);
  EXPECT_EQ(f.endEdits, (std::vector<std::string>{"", "a"}));
  // The object becomes active again below, so it is the interactable flag that makes the driver
  // refuse to type.
  f.input->set_interactable(false);
  f.input->gameObject()->SetActive(true);
  EXPECT_THROW(w.Type("Canvas/Name", "b"), rt::test::DriverError);
}

}  // namespace
}  // namespace rt::testing
