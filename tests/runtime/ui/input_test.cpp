/*
 * Feeds keys, axis values, pointer clicks and text into a test world and checks what scripts and
 * direct queries read back. Input is queued between steps and becomes visible in the next Step,
 * which is why the checks come after one. Down and up states last a single frame, while a held key
 * lasts until its release is stepped.
 */
#include "runtime/input/input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "runtime/core/gameobject.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "runtime/core/time.h"
#include "runtime/testing/test_world.h"

namespace rt::testing {
namespace {

using ::testing::ElementsAre;

// Notes the frames in which its Update saw Escape released, and the horizontal axis each frame.
class KeyWatcher : public Script {
  RT_COMPONENT(KeyWatcher, Script)

 public:
  std::vector<int64_t> escapeUp;
  std::vector<float> horizontal;

 protected:
  // Runs once per stepped frame, so the n-th entry of horizontal belongs to the n-th frame.
  void Update() override {
    if (Input::GetKeyUp(Key::Escape)) escapeUp.push_back(Time::frameCount());
    horizontal.push_back(Input::GetAxis("Horizontal"));
  }
};

TEST(Input, AKeyTapIsReleasedInExactlyOneFrameForEveryScript) {
  rt::test::World w;
  std::vector<KeyWatcher*> watchers;
  for (int i = 0; i < 3; ++i) {
    watchers.push_back(GameObject::Create("W")->AddComponent<KeyWatcher>());
  }
  w.Step();
  w.Key(Key::Escape);
  w.Step(3);
  // The first Step is frame 1, so the tap lands in frame 2 and the two frames after it add
  // nothing. All three watchers must agree, since reading the release does not use it up.
  for (KeyWatcher* k : watchers) EXPECT_THAT(k->escapeUp, ElementsAre(2));
}

TEST(Input, KeyStatesWithinAFrame) {
  rt::test::World w;
  InputSystem& input = w.world().Extension<InputSystem>();
  w.Key(Key::Return);
  w.Step();
  EXPECT_TRUE(input.GetKeyDown(Key::Return));
  EXPECT_TRUE(input.GetKey(Key::Return));  // tapped: held during its frame
  EXPECT_TRUE(input.GetKeyUp(Key::Return));
  // A press with no release yet: down is true for one frame, and held stays true until the frame
  // that takes in KeyUp.
  w.KeyDown(Key::A);
  w.Step();
  EXPECT_FALSE(input.GetKey(Key::Return));
  EXPECT_TRUE(input.GetKeyDown(Key::A));
  w.Step();
  EXPECT_FALSE(input.GetKeyDown(Key::A));
  EXPECT_TRUE(input.GetKey(Key::A));
  w.KeyUp(Key::A);
  w.Step();
  EXPECT_TRUE(input.GetKeyUp(Key::A));
  EXPECT_FALSE(input.GetKey(Key::A));
}

TEST(Input, HorizontalFollowsTheArrowsHeldAndTheAnalogValue) {
  rt::test::World w;
  auto* k = GameObject::Create("W")->AddComponent<KeyWatcher>();
  w.KeyDown(Key::RightArrow);
  w.Step(3);
  w.KeyDown(Key::LeftArrow);
  w.Step();
  w.KeyUp(Key::RightArrow);
  w.KeyUp(Key::LeftArrow);
  w.Axis("Horizontal", -0.5f);
  w.Step();
  w.KeyDown(Key::LeftArrow);
  w.Step();
  // Six frames: three with right held, one where both arrows cancel to 0, one with the analog
  // value alone, and one where left gives a full -1 rather than a sum with the earlier -0.5.
  EXPECT_THAT(k->horizontal, ElementsAre(1, 1, 1, 0, -0.5f, -1));
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
}

TEST(Input, AnUnknownAxisReadsZeroAndIsLoggedOnce) {
  rt::test::World w;
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
  int lines = 0;
  for (const LogLine& l : w.Logs()) lines += l.text == "unknown input axis \"Mouse X\"";
  EXPECT_EQ(lines, 1);
}

TEST(Input, PointerButtonAndTypedText) {
  rt::test::World w;
  InputSystem& input = w.world().Extension<InputSystem>();
  w.ClickAt({10, 20});
  input.Queue({.kind = InputEvent::Kind::Text, .text = "象"});
  input.Queue({.kind = InputEvent::Kind::Text, .text = "棋"});
  // One Step takes in the whole queue, so press and release share a frame and the two texts are
  // joined in queue order.
  w.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(1));
  EXPECT_EQ(Input::mousePosition(), (Vec2{10, 20}));
  EXPECT_EQ(Input::inputString(), "象棋");
  w.Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::inputString(), "");
}

}  // namespace
}  // namespace rt::testing
