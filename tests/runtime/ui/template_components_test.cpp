// The built-in UI components as template data: their field names and values load, and a
// persistent call wired in data runs on a click.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/assets/template.h"
#include "runtime/core/methods.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/button.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/canvas_scaler.h"
#include "runtime/ui/image.h"
#include "runtime/ui/text.h"
#include "runtime/ui/toggle.h"
#include "runtime/ui/toggle_group.h"

namespace rt::testing {
namespace {

using ::testing::ElementsAre;

// Receives the calls wired in the template. It sits on the root object, and its record of calls
// shows both which handler ran and in what order.
class Screen : public Script {
  RT_COMPONENT(Screen, Script)

 public:
  std::vector<std::string> calls;
  void OnOk() { calls.push_back("OnOk"); }
  void OnSound(bool on) { calls.push_back(on ? "OnSound(true)" : "OnSound(false)"); }
  // The names added here are the ones the template's "method" entries use, so renaming one means
  // changing both places. The base class registers its own methods first.
  void Methods(MethodTable& m) override {
    Script::Methods(m);
    m.Add("OnOk", &Screen::OnOk);
    m.Add("OnSound", &Screen::OnSound);
  }
};

// Target "@" resolves to the root, where Screen lives, and "@Options" to the child of that name.
// Some keys differ from the C++ fields: "imageType" fills Image::type, because "type" already
// names the component, and "align" fills Text::alignment. The group allows switching off, so that
// a click can turn its lone toggle from on to off.
constexpr const char* kTemplate = R"({ "rt": 1, "root": {
  "name": "Canvas",
  "components": [
    {"type": "Canvas", "sortOrder": 2},
    {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1},
    {"type": "Screen"}],
  "children": [
    {"name": "Bg", "rect": {"stretch": true},
     "components": [{"type": "Image", "imageType": "sliced", "color": "#102030FF"}]},
    {"name": "Title", "rect": {"pos": [0, 600], "size": [800, 100]},
     "components": [{"type": "Text", "text": "标题", "fontSize": 48, "align": "center",
                     "wrap": true}]},
    {"name": "Ok", "rect": {"pos": [0, -600], "size": [300, 100]},
     "components": [{"type": "Image", "raycastTarget": true}, {"type": "Button",
       "onClick": [{"target": "@", "type": "Screen", "method": "OnOk"}]}]},
    {"name": "Options", "components": [{"type": "ToggleGroup", "allowSwitchOff": true}],
     "children": [
       {"name": "Sound", "rect": {"pos": [0, 0], "size": [100, 100]},
        "components": [{"type": "Image"},
                       {"type": "Toggle", "isOn": true, "group": "@Options",
                        "onValueChanged": [{"target": "@", "type": "Screen",
                                            "method": "OnSound"}]}]}]}]}})";

TEST(UiTemplates, BuiltInComponentsLoadFromDataAndTheirEventsCallRegisteredMethods) {
  rt::test::World w;
  std::string error;
  auto tpl = Template::Parse("UI/Test", kTemplate, nullptr, &error);
  ASSERT_TRUE(tpl) << error;
  // The instance is named "Canvas(Clone)", so the lookup paths below start with that and not with
  // the name in the data.
  GameObject* root = Instantiate(*tpl);
  ASSERT_TRUE(root);
  w.Step();
  const auto* canvas = root->GetComponent<Canvas>();
  const auto* scaler = root->GetComponent<CanvasScaler>();
  const auto* title = w.Find("Canvas(Clone)/Title")->GetComponent<Text>();
  const auto* bg = w.Find("Canvas(Clone)/Bg")->GetComponent<Image>();
  ASSERT_TRUE(canvas && scaler && title && bg);
  EXPECT_EQ(canvas->sortOrder(), 2);
  EXPECT_EQ(scaler->matchWidthOrHeight, 1);
  EXPECT_TRUE(title->alignment == TextAnchor::MiddleCenter);
  EXPECT_TRUE(title->wrap);
  EXPECT_EQ(w.TextOf("Canvas(Clone)/Title"), "标题");
  EXPECT_TRUE(bg->type == Image::Type::Sliced);

  // Ok is centred 600 units below Sound and both are 100 high, so neither click can land on the
  // other control.
  w.Click("Canvas(Clone)/Ok");
  w.Click("Canvas(Clone)/Options/Sound");
  w.Step();
  const auto* screen = root->GetComponent<Screen>();
  ASSERT_TRUE(screen);
  // Sound loads as on, so its click reports false. The list has no "OnSound(true)" because loading
  // the initial state does not raise the event.
  EXPECT_THAT(screen->calls, ElementsAre("OnOk", "OnSound(false)"));
}

}  // namespace
}  // namespace rt::testing
