/*
 * Checks the text scripts that drive a world: ParseScript turns text into numbered lines or one
 * error, and RunScript carries the lines out in order until one fails. The fixture registers a
 * small canvas scene that scripts load, and a ScriptHost lets the calling program supply frame
 * stepping, screenshots and commands of its own. Failures read as file, line, command, first
 * argument and reason, so the tests compare these texts.
 */
#include "runtime/testing/script.h"

#include <gtest/gtest.h>

#include <sstream>

#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/script.h"
#include "runtime/core/time.h"
#include "runtime/input/input.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/button.h"
#include "runtime/ui/image.h"
#include "runtime/ui/input_field.h"
#include "runtime/ui/text.h"
#include "tests/runtime/ui/ui_fixture.h"

namespace rt::testing {
namespace {

using rt::test::ParsedScript;
using rt::test::ParseScript;
using rt::test::RunScript;
using rt::test::ScriptHost;
using rt::test::ScriptResult;

// Answers the back key by changing the status text.
class Echo : public Script {
 public:
  std::string_view TypeName() const override { return "Echo"; }
  Text* status = nullptr;

 protected:
  // GetKeyDown holds only in the frame of the press, so the text is set once per press. The status
  // pointer must be set before a frame sees the key.
  void Update() override {
    if (Input::GetKeyDown(Key::Escape)) status->set_text("back");
  }
};

// Labels take no raycasts, so one lying over a button or an input field does not catch the click
// meant for it.
Text* AddText(GameObject* parent, const std::string& name, Vec2 pos, const std::string& text = "") {
  auto* t = MakeChild(parent, name, pos, {300, 60})->AddComponent<Text>();
  t->set_text(text);
  t->set_raycastTarget(false);
  return t;
}

// The world lives as long as one test, so several Run calls within a test continue from each
// other's state.
class ScriptTest : public ::testing::Test {
 protected:
  ScriptTest() {
    // This registers the builder and creates no objects yet; a script has to begin with load-scene
    // to get them.
    world_.world().RegisterScene("Scenes/Code", [](Scene&) {
      GameObject* canvas = MakeCanvas("Canvas");
      Text* status = AddText(canvas, "Status", {0, 300}, "idle");
      GameObject* name = MakeChild(canvas, "Name", {0, 200}, {300, 60});
      name->AddComponent<Image>();
      auto* field = name->AddComponent<InputField>();
      // The field shows typed text through this child, which is why a script types into
      // Canvas/Name but reads Canvas/Name/Text.
      field->textComponent = AddText(name, "Text", {0, 0});
      GameObject* go = MakeChild(canvas, "Go Button", {0, 0}, {200, 80});
      go->AddComponent<Image>();
      go->AddComponent<Button>()->onClick.AddListener([status] {
        status->set_text("clicked");
        Log::Info("go was clicked");
      });
      MakeChild(canvas, "Hidden")->SetActive(false);
      auto* echo = canvas->AddComponent<Echo>();
      echo->status = status;
    });
  }

  ScriptResult Run(const std::string& text, const ScriptHost& host = {}) {
    // Clears the output of the run before, so that dumps_ holds just this run's dumps.
    dumps_.str("");
    return RunScript("t.rts", ParseScript("t.rts", text), world_, host, dumps_);
  }

  rt::test::World world_;
  std::ostringstream dumps_;
};

TEST(ScriptParse, ReadsWordsAndQuotedStringsAndRefusesBadLines) {
  const ParsedScript ok = ParseScript("s.rts",
                                      "# a comment\r\n"
                                      "\n"
                                      "  click \"Canvas/Dropdown List\"\r\n"
                                      "expect-text Canvas/Title \"say \\\"hi\\\" \\\\ now\"\n"
                                      "step\n");
  ASSERT_EQ(ok.error, "");
  ASSERT_EQ(ok.lines.size(), 3u);
  EXPECT_EQ(ok.lines[0].number, 3);
  // The command word is not among the arguments, and the carriage return of a Windows line ending
  // is not kept.
  EXPECT_EQ(ok.lines[0].args, (std::vector<std::string>{"Canvas/Dropdown List"}));
  EXPECT_EQ(ok.lines[1].args[1], "say \"hi\" \\ now");
  EXPECT_TRUE(ok.lines[2].args.empty());

  // These are refused while parsing, so a bad command or argument count on a late line is found
  // before anything has run.
  const struct {
    const char* text;
    const char* error;
  } bad[] = {
      {"step\njump A\n", "s.rts:2: unknown command jump"},
      {"step 1 2\n", "s.rts:1: step: takes 0 or 1 arguments, got 2"},
      {"expect-text Canvas/Title\n", "s.rts:1: expect-text: takes 2 arguments, got 1"},
      {"click \"Canvas/Open\n", "s.rts:1: unterminated quote"},
  };
  for (const auto& c : bad) EXPECT_EQ(ParseScript("s.rts", c.text).error, c.error) << c.text;
}

TEST_F(ScriptTest, DrivesTheWorldAsAPersonWould) {
  const ScriptResult r =
      Run("load-scene Scenes/Code\n"
          "expect-text Canvas/Status idle\n"
          "expect-visible \"Canvas/Go Button\"\n"
          "expect-hidden Canvas/Hidden\n"
          "click \"Canvas/Go Button\"\n"
          "expect-text Canvas/Status clicked\n"
          "expect-log \"go was clicked\"\n"
          "key Escape\n"
          "expect-text Canvas/Status back\n"
          "type Canvas/Name 象棋\n"
          "expect-text Canvas/Name/Text 象棋\n"
          "advance 1\n"
          "dump Canvas/Status\n");
  EXPECT_TRUE(r.passed) << r.failure;
  // At least, not exactly, 1: other commands may step frames besides the one advance.
  EXPECT_GE(world_.world().clock().unscaledTime(), 1.0);
  EXPECT_EQ(dumps_.str(), "Status [Text \"back\"]\n");
}

TEST_F(ScriptTest, HoldsKeysSetsAxesAndTurnsTheScreen) {
  InputSystem& input = world_.world().Extension<InputSystem>();
  ScriptResult r =
      Run("load-scene Scenes/Code\n"
          "key-down RightArrow\n"
          "step 3\n"
          "axis Vertical -0.5\n"
          "screen 1920 1080\n");
  ASSERT_TRUE(r.passed) << r.failure;
  EXPECT_TRUE(input.GetKey(Key::RightArrow));
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -0.5f);
  EXPECT_EQ(world_.world().screen().width(), 1920);
  EXPECT_EQ(world_.world().screen().height(), 1080);

  // No scene is loaded here; the run releases the key that the first script left held. GetKeyUp is
  // still true afterwards, so the script ended in the very frame that saw the release.
  r = Run("key-up RightArrow\n");
  ASSERT_TRUE(r.passed) << r.failure;
  EXPECT_TRUE(input.GetKeyUp(Key::RightArrow));
  EXPECT_FALSE(input.GetKey(Key::RightArrow));
}

TEST_F(ScriptTest, StopsAtTheFirstFailureAndSaysWhy) {
  // The tested line is always the second of its script. Words and argument counts are correct
  // here, so parsing accepts them; the values or the state of the scene make them fail while
  // running.
  const struct {
    const char* line;
    const char* failure;
  } cases[] = {
      {"expect-text Canvas/Status busy",
       "t.rts:2: expect-text Canvas/Status: expected \"busy\", got \"idle\""},
      {"expect-text \"Canvas/Go Button\" Go", "t.rts:2: expect-text Canvas/Go Button: "},
      {"expect-visible Canvas/Hidden",
       "t.rts:2: expect-visible Canvas/Hidden: Canvas/Hidden is hidden"},
      {"expect-visible Canvas/Nothing",
       "t.rts:2: expect-visible Canvas/Nothing: no object Canvas/Nothing"},
      {"expect-hidden Canvas/Status",
       "t.rts:2: expect-hidden Canvas/Status: Canvas/Status is visible"},
      {"expect-log launched", "t.rts:2: expect-log launched: nothing logged with \"launched\""},
      {"click Canvas/Status", "t.rts:2: click Canvas/Status: not clickable: "},
      {"type Canvas/Status abc", "t.rts:2: type Canvas/Status: not editable: "},
      {"key Esc", "t.rts:2: key Esc: no key named Esc"},
      {"step 0", "t.rts:2: step 0: not a number of frames: 0"},
      {"advance -1", "t.rts:2: advance -1: not a number of seconds: -1"},
      {"screenshot a.png", "t.rts:2: screenshot a.png: screenshots need the desktop backend"},
      {"load-scene Scenes/None", "t.rts:2: load-scene Scenes/None: "},
      {"key-down Esc", "t.rts:2: key-down Esc: no key named Esc"},
      {"axis Sideways 1", "t.rts:2: axis Sideways: no axis named Sideways"},
      {"axis Vertical 2", "t.rts:2: axis Vertical: not a number of an axis (-1 to 1): 2"},
      {"screen 0 1080", "t.rts:2: screen 0: not a number of pixels: 0"},
  };
  for (const auto& c : cases) {
    // The closing dump is a probe: any output from it would mean the script ran on after the
    // failure.
    const ScriptResult r = Run(std::string("load-scene Scenes/Code\n") + c.line + "\ndump\n");
    EXPECT_FALSE(r.passed) << c.line;
    EXPECT_TRUE(r.failure.starts_with(c.failure)) << r.failure;
    EXPECT_EQ(dumps_.str(), "") << "ran past the failure: " << c.line;
  }
}

TEST_F(ScriptTest, TheHostStepsFramesAndTakesScreenshots) {
  int stepped = 0;
  std::vector<std::string> shots;
  ScriptHost host;
  // A host that takes over stepping has to move the world itself; counting alone would leave the
  // scripts waiting on frames that never come.
  host.step = [&](int frames) {
    stepped += frames;
    world_.Step(frames);
  };
  // The error text is set on both calls but matters only with a false result: the first shot
  // returns true and the script goes on, the second returns false and ends it.
  host.screenshot = [&](const std::string& file, std::string* error) {
    shots.push_back(file);
    *error = "disk full";
    return shots.size() < 2;
  };
  const ScriptResult r =
      Run("load-scene Scenes/Code\nstep 4\nclick \"Canvas/Go Button\"\nscreenshot "
          "a.png\nscreenshot b.png\n",
          host);
  EXPECT_EQ(r.failure, "t.rts:5: screenshot b.png: disk full");
  // Four frames come from the step command, which leaves one for the commands after it.
  EXPECT_EQ(stepped, 5);  // loading steps the driver itself
  EXPECT_EQ(shots, (std::vector<std::string>{"a.png", "b.png"}));
}

TEST_F(ScriptTest, TheProgramsOwnCommandsParseAndRunInTurn) {
  std::vector<std::vector<std::string>> calls;
  ScriptHost host;
  // The two numbers are the fewest and most arguments allowed, and the function receives the
  // arguments without the command word. An exception from it becomes the failure reason of its
  // line.
  host.commands["send"] = {1, 2, [&](const std::vector<std::string>& args) {
                             calls.push_back(args);
                             if (args[0] == "bad") throw std::runtime_error("refused");
                           }};
  const std::string text = "send A \"{\\\"x\\\": 1}\"\nsend B\nsend bad\nsend never\n";
  const ParsedScript parsed = ParseScript("t.rts", text, host.commands);
  ASSERT_EQ(parsed.error, "");
  // Called directly because the fixture's Run parses without the host's commands and would refuse
  // send as unknown.
  const ScriptResult r = RunScript("t.rts", parsed, world_, host, dumps_);
  EXPECT_EQ(r.failure, "t.rts:3: send bad: refused");
  // The refused call is counted, since it is recorded before it throws; the fourth line is never
  // reached.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{"A", "{\"x\": 1}"}));
  // Unknown to the driver without the program, and held to the program's argument counts.
  EXPECT_EQ(ParseScript("t.rts", "send A\n").error, "t.rts:1: unknown command send");
  EXPECT_EQ(ParseScript("t.rts", "send\n", host.commands).error,
            "t.rts:1: send: takes 1 or 2 arguments, got 0");
}

// Shows its "Late" child and logs "ready" once half a second has passed.
class Later : public Script {
 public:
  std::string_view TypeName() const override { return "Later"; }
  GameObject* late = nullptr;

 protected:
  void Update() override {
    // Once the child is active this branch is not taken again, so the message is logged a single
    // time. Both happen in one Update, so a script that waited for one can expect the other at
    // once.
    if (!late->activeSelf() && Time::unscaledTime() >= start_ + 0.5) {
      late->SetActive(true);
      Log::Info("ready");
    }
  }
  // The half second counts from the script's start and not from time zero, as loading the scene
  // may already have used some frames.
  void Start() override { start_ = Time::unscaledTime(); }

 private:
  double start_ = 0;
};

TEST(ScriptWait, StepsFramesUntilTrueAndFailsAtTheLimit) {
  const struct {
    const char* script;
    const char* failure;  // empty: passes
  } cases[] = {
      {"wait-log ready 2\nexpect-visible Canvas/Late\n", ""},
      {"wait-visible Canvas/Late 2\nexpect-log ready\n", ""},
      {"wait-log ready 0.25\n",
       "t.rts:2: wait-log ready: nothing logged with \"ready\" within 0.25 s"},
      {"wait-visible Canvas/Late 0.25\n",
       "t.rts:2: wait-visible Canvas/Late: Canvas/Late is not visible within 0.25 s"},
      {"wait-log ready soon\n", "t.rts:2: wait-log ready: not a number of seconds: soon"},
  };
  for (const auto& c : cases) {
    rt::test::World world;  // a log of its own: an earlier case's "ready" must not count
    world.world().RegisterScene("Scenes/Later", [](Scene&) {
      GameObject* canvas = MakeCanvas("Canvas");
      GameObject* late = MakeChild(canvas, "Late");
      late->SetActive(false);
      canvas->AddComponent<Later>()->late = late;
    });
    const std::string text = std::string("load-scene Scenes/Later\n") + c.script;
    std::ostringstream dumps;
    const ScriptResult r = RunScript("t.rts", ParseScript("t.rts", text), world, {}, dumps);
    EXPECT_EQ(r.failure, c.failure) << c.script;
    EXPECT_EQ(r.passed, *c.failure == 0) << c.script;
    if (r.passed) {
      // Well below the limit of 2 s, which shows that a wait ends when its condition holds and
      // does not sit out its time.
      EXPECT_LT(world.world().clock().unscaledTime(), 1.0) << c.script;
    }
  }
}

}  // namespace
}  // namespace rt::testing
