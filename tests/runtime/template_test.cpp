/*
 * Turns JSON templates into object trees and checks both the wiring and the messages for broken
 * input. Good templates come from the test assets through Assets::Load and are placed in the world
 * by Instantiate, or built detached by Build. Broken ones are mostly written inline and passed to
 * Template::Check, which returns its errors as a list, while failures during a load are looked up
 * in the world's log. A reference is filled either from a node with the field's name or from a
 * path that starts with "@".
 */
#include "runtime/assets/template.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "runtime/assets/resources.h"
#include "runtime/core/gameobject.h"
#include "runtime/testing/test_world.h"
#include "tests/runtime/recorder.h"
#include "tests/support/runtime/demo_components.h"

namespace rt::testing {
namespace {

using demo::Clicker;
using demo::Demo;
using demo::Label;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// RT_TEST_ASSETS has to be defined at compile time as the path of the asset folder.
const std::filesystem::path kAssets = RT_TEST_ASSETS;

// Checks a template text against the test assets.
std::vector<std::string> ErrorsOf(const std::string& json) {
  // A new Resources for each call keeps what one case has loaded away from the next. The folder
  // matters even for inline JSON, because a template may include others or name sprites.
  Resources resources(kAssets);
  // The name given here is what the messages start with; the text itself comes from the argument.
  return Template::Check("UI/Test", json, &resources).errors;
}

TEST(Templates, FieldsBindByNameAndByPathAndEventsCallRegisteredMethods) {
  rt::test::World w({.assets = kAssets.string()});
  GameObject* canvas = GameObject::Create("Canvas");
  auto tpl = Assets::Load<Template>("UI/Demo");
  ASSERT_NE(tpl, nullptr);
  GameObject& go = Must(Instantiate(*tpl, &canvas->transform()));
  EXPECT_EQ(go.name(), "Demo(Clone)");
  // Reaches one object in two ways: by its full path in the world, which contains the "(Clone)"
  // name, and by a path relative to the new root.
  EXPECT_EQ(w.Find("Canvas/Demo(Clone)/Buttons/Ok"), &ChildOf(go, "Buttons/Ok"));

  Demo* demo = &ComponentOf<Demo>(go);
  EXPECT_EQ(demo->TitleText.get(), &ComponentOf<Label>(ChildOf(go, "TitleText")));
  EXPECT_EQ(demo->ContentText.get(), &ComponentOf<Label>(ChildOf(go, "ContentText")));
  // The button sits on an object named Ok, so a search for the field's name would not find it;
  // this reference depends on a path.
  EXPECT_EQ(demo->BtnOk.get(), &ComponentOf<Clicker>(ChildOf(go, "Buttons/Ok")));
  EXPECT_EQ(demo->goClose.get(), &ChildOf(go, "goClose"));  // an included template
  ASSERT_NE(demo->icon, nullptr);
  EXPECT_EQ(demo->icon->name(), "Menu:Button_Close");
  EXPECT_EQ(demo->margins.left, 4);
  EXPECT_EQ(demo->margins.right, 6);
  EXPECT_THAT(demo->tags, ElementsAre("a", "b"));

  const Label& title = Must(demo->TitleText.get());
  EXPECT_EQ(title.text, "Title");
  EXPECT_EQ(title.fontSize, 36);
  EXPECT_EQ(title.align, demo::Align::Center);
  EXPECT_EQ(title.color, Color::Parse("#3A2A1AFF"));
  const RectTransform& close = demo->goClose->transform();
  EXPECT_EQ(close.anchoredPosition(), (Vec2{380, 230}));  // the include's own size stays
  EXPECT_EQ(close.sizeDelta(), (Vec2{80, 80}));

  // The test adds no listener of its own. Both calls, with the argument 3, come with the
  // instantiated template and run in a fixed order.
  demo->BtnOk->onClick.Invoke();
  EXPECT_THAT(demo->calls, ElementsAre("OnOk", "OnCount(3)"));
  EXPECT_EQ(w.Dump("Canvas/Demo(Clone)/Buttons"), "Buttons\n  Ok [Clicker]\n");
}

TEST(Templates, BuildGivesADetachedTreeWiredBeforeAnyHookRuns) {
  rt::test::World w({.assets = kAssets.string()});
  auto tpl = Assets::Load<Template>("UI/Demo");
  ASSERT_NE(tpl, nullptr);
  // The caller owns the returned root, and no parent is given. Instantiate instead yields a
  // reference to an object that the world already holds.
  std::unique_ptr<GameObject> root = tpl->Build();
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(root->activeInHierarchy());
  Demo& demo = ComponentOf<Demo>(*root);
  // The references are filled although the tree is not active yet, so a hook that runs later can
  // rely on them.
  EXPECT_TRUE(demo.BtnOk && demo.ContentText && demo.goClose);
  EXPECT_EQ(root->name(), "Demo");  // only Instantiate renames
}

TEST(Templates, DanglingPathFailsTheLoadWithOneErrorNamingFileNodeAndField) {
  // The broken template is read from a folder beside the normal assets, apart from what the other
  // tests load.
  rt::test::World w({.assets = (kAssets.parent_path() / "assets_bad").string()});
  EXPECT_EQ(Assets::Load<Template>("UI/Dangling"), nullptr);
  int errors = 0;
  // Errors are counted as well as matched, because HasLog would also pass if more errors came
  // along with the expected one.
  for (const LogLine& line : w.Logs()) errors += line.level == LogLevel::Error;
  EXPECT_EQ(errors, 1);
  // The message quotes the path just as the template spells it, which lets a maintainer search for
  // it.
  EXPECT_TRUE(w.HasLog("UI/Dangling: node Dangling: field BtnOk: no object at \"@Buttons/Confrim\"",
                       LogLevel::Error));
}

TEST(Templates, OmittedOptionalReferenceStaysEmpty) {
  rt::test::World w({.assets = kAssets.string()});
  Resources& r = w.world().resources();
  // No node is called TitleText and the field is not given either, yet the check passes.
  // ContentText is found by its name, while BtnOk and goClose are given as paths.
  auto checked = Template::Check("UI/NoTitle", R"({"rt": 1, "root": {"name": "NoTitle",
      "components": [{"type": "Demo", "BtnOk": "@Ok", "goClose": "@"}],
      "children": [{"name": "ContentText", "components": [{"type": "Label"}]},
                   {"name": "Ok", "components": [{"type": "Clicker"}]}]}})",
                                 &r);
  // Stops here when there is no result, since the next line dereferences it, and prints the errors
  // that explain why.
  ASSERT_TRUE(checked.result) << ::testing::PrintToString(checked.errors);
  GameObject& go = Must(Instantiate(*checked.result));
  EXPECT_FALSE(ComponentOf<Demo>(go).TitleText);
}

TEST(Templates, EachProblemIsOneErrorNamingWhere) {
  // These children satisfy the references that Demo needs, so a case built on them reports just
  // the fault it adds.
  const std::string ok = R"("children": [{"name": "ContentText", "components": [{"type": "Label"}]},
                                          {"name": "Ok", "components": [{"type": "Clicker"}]}])";
  // The first literal leaves the component object open and the next piece closes it, so fields
  // must be empty or start with a comma. A field may repeat a key: with "BtnOk" given a second
  // time as "@ContentText", the expected error is about the later value.
  const auto withDemo = [&](const std::string& fields) {
    return R"({"rt": 1, "root": {"name": "Root", "components": [{"type": "Demo", "BtnOk": "@Ok", "goClose": "@")" +
           fields + "}], " + ok + "}}";
  };
  struct Case {
    std::string json;
    std::string error;
  };
  // Each text has one fault and is compared with the complete error list, so a follow-up error
  // fails the case too. A message names the template, then the node, then the field where there is
  // one. Nested values extend the field name: rect.size, margins.top, or tags[1] for the second
  // entry, as the index starts at 0.
  const Case cases[] = {
      {R"({"rt": 2, "root": {"name": "R"}})", "UI/Test: \"rt\" must be 1"},
      {R"({"rt": 1})", "UI/Test: needs either \"root\" (a node) or \"roots\" (a list of nodes)"},
      {R"({"rt": 1, "root": {"name": "R", "components": [{"type": "Nope"}]}})",
       "UI/Test: node R: unknown component type \"Nope\""},
      {R"({"rt": 1, "root": {"name": "R", "colour": 1}})",
       "UI/Test: node R: unknown node key \"colour\""},
      {R"({"rt": 1, "root": {"name": "R", "rect": {"size": [1]}}})",
       "UI/Test: node R: field rect.size: needs 2 numbers"},
      {R"({"rt": 1, "root": {"name": "R", "children": [{"name": "C", "components": [{"type": "Label", "txt": "x"}]}]}})",
       "UI/Test: node C: field txt: no such field on Label"},
      {R"({"rt": 1, "root": {"name": "R", "components": [{"type": "Label", "fontSize": 1.5}]}})",
       "UI/Test: node R: field fontSize: is not a whole number in range"},
      {R"({"rt": 1, "root": {"name": "R", "components": [{"type": "Label", "align": "middle"}]}})",
       "UI/Test: node R: field align: is not one of left, center, right"},
      {R"({"rt": 1, "root": {"name": "R", "components": [{"type": "Label", "color": "red"}]}})",
       "UI/Test: node R: field color: is not a colour \"#RRGGBBAA\""},
      {R"({"rt": 1, "root": {"name": "R", "components": [{"type": "Demo", "goClose": "@"}],
                             "children": [{"name": "BtnOk", "components": [{"type": "Clicker"}]}]}})",
       "UI/Test: node R: field ContentText: nothing named ContentText carries a Label"},
      {withDemo(R"(, "BtnOk": "@ContentText")"),
       "UI/Test: node Root: field BtnOk: @ContentText has no Clicker"},
      {withDemo(R"(, "icon": "Menu:Nope")"),
       "UI/Test: node Root: field icon: cannot load \"Menu:Nope\""},
      {withDemo(R"(, "icon": "Menu")"),
       "UI/Test: node Root: field icon: \"Menu\" is not written Atlas:sprite or tex:Path"},
      {withDemo(R"(, "margins": {"left": 1, "top": 2})"),
       "UI/Test: node Root: field margins.top: no such field on Demo"},
      {withDemo(R"(, "tags": ["a", 3])"), "UI/Test: node Root: field tags[1]: is not a text"},
      {R"({"rt": 1, "root": {"name": "R", "components": [{"type": "Clicker", "onClick": [{"target": "@", "type": "Demo", "method": "OnOk"}]}]}})",
       "UI/Test: node R: field onClick: @ has no Demo"},
      {R"({"rt": 1, "root": {"name": "R", "children": [{"include": "UI/Nope", "name": "X"}]}})",
       "UI/Test: node X: cannot include \"UI/Nope\""},
      {R"({"rt": 1, "root": {"name": "R", "children": [{"include": "UI/Parts/CloseButton", "children": []}]}})",
       "UI/Test: node CloseButton: an include takes only \"name\", \"active\" and \"rect\", not "
       "\"children\""},
  };
  for (const Case& c : cases) {
    // The JSON is added to the failure message because the loop does not otherwise say which case
    // failed.
    EXPECT_THAT(ErrorsOf(c.json), ElementsAre(c.error)) << c.json;
  }
}

TEST(Templates, EventArgumentsMustFitTheMethod) {
  // Two faulty entries sit in one onClick list and both are reported in list order, so the check
  // does not stop at the first. "three" is a text where OnCount takes an int, and OnOkk is not a
  // method of Demo.
  const auto errors = ErrorsOf(R"({"rt": 1, "root": {"name": "R",
      "components": [{"type": "Demo", "BtnOk": "@Ok", "goClose": "@"}],
      "children": [{"name": "ContentText", "components": [{"type": "Label"}]},
                   {"name": "Ok", "components": [{"type": "Clicker", "onClick": [
                     {"target": "@", "type": "Demo", "method": "OnCount", "arg": "three"},
                     {"target": "@", "type": "Demo", "method": "OnOkk"}]}]}]}})");
  EXPECT_THAT(
      errors,
      ElementsAre(
          "UI/Test: node Ok: field onClick: the argument does not fit void(int) Demo.OnCount",
          "UI/Test: node Ok: unknown method OnOkk on Demo"));
}

TEST(Templates, IncludeCyclesAreCaught) {
  rt::test::World w;
  const std::filesystem::path root = w.dataPath();
  std::filesystem::create_directories(root / "UI");
  // The stream is a temporary destroyed at the end of the statement, which closes the file before
  // anything reads it.
  std::ofstream(root / "UI" / "A.tpl.json")
      << R"({"rt": 1, "root": {"name": "A", "children": [{"include": "UI/B"}]}})";
  std::ofstream(root / "UI" / "B.tpl.json")
      << R"({"rt": 1, "root": {"name": "B", "children": [{"include": "UI/A"}]}})";
  // Loads through its own Resources over the folder just written; w is still needed, because the
  // error is looked up in its log.
  Resources r(root);
  // Loading A needs B, and B needs A again. The load has to end with an error rather than recurse
  // without end.
  EXPECT_EQ(r.Load<Template>("UI/A"), nullptr);
  EXPECT_TRUE(w.HasLog("UI/A: includes itself", LogLevel::Error));
}

TEST(Templates, ScenesLoadFromFiles) {
  rt::test::World w({.assets = kAssets.string()});
  // No builder is registered under this name, so the scene has to come from the asset folder. Its
  // name is just the last part of the path, as checked below.
  w.LoadScene("Scenes/Menu");
  EXPECT_EQ(w.Dump(), "Canvas\n  Title [Label \"Main menu\"]\nAudio\n");
  EXPECT_EQ(w.world().activeScene().name(), "Menu");
}

}  // namespace
}  // namespace rt::testing
