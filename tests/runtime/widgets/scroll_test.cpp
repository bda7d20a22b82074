#include <gtest/gtest.h>

#include <vector>

#include "runtime/core/rect_transform.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/control_tweens.h"
#include "runtime/ui/scroll_rect.h"
#include "runtime/ui/scrollbar.h"
#include "runtime/ui/slider.h"
#include "tests/runtime/widgets/scroll_fixture.h"

namespace rt::testing {
namespace {

using Movement = ScrollRect::MovementType;

TEST(ScrollRect, AVerticalScrollbarAtZeroShowsTheBottomOfTheContent) {
  rt::test::World w;
  ScrollView v = MakeScrollView(1000);
  GameObject* barObject = MakeChild(v.canvas, "Bar", {300, 0}, {20, 400});
  GameObject* handle = MakeStretched(barObject, "Handle");
  auto* bar = barObject->AddComponent<Scrollbar>();
  bar->set_direction(Scrollbar::Direction::BottomToTop);
  bar->set_handleRect(&handle->transform());
  v.scroll->set_verticalScrollbar(bar);
  w.Step();
  EXPECT_FLOAT_EQ(v.ContentTop(), 200);
  EXPECT_FLOAT_EQ(bar->value(), 1);
  EXPECT_FLOAT_EQ(bar->size(), 0.4f);  // 400 of 1000 visible

  bar->set_value(0);
  EXPECT_FLOAT_EQ(v.ContentBottom(), -200);
  EXPECT_FLOAT_EQ(v.scroll->verticalNormalizedPosition(), 0);
  w.Step();
  // The handle sits at the bottom of its bar, 40% long.
  EXPECT_FLOAT_EQ(handle->transform().anchorMin().y, 0);
  EXPECT_FLOAT_EQ(handle->transform().anchorMax().y, 0.4f);

  // Scrolling the view moves the bar without the bar moving the view back.
  v.scroll->set_verticalNormalizedPosition(0.5f);
  w.Step();
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  EXPECT_FLOAT_EQ(v.ContentTop(), 200 + 300);

  // A tween of the bar's value scrolls the view with it.
  tw::Value(bar, 1, 0.5f);
  w.Advance(0.55);
  EXPECT_FLOAT_EQ(v.ContentTop(), 200);
}

TEST(ScrollRect, NormalisedPositionRoundTrips) {
  rt::test::World w;
  struct Case {
    float contentHeight, position, top;  // the content's top edge in the viewport
  } cases[] = {
      {1000, 1, 200},
      {1000, 0, 800},
      {1000, 0.25f, 650},
      {300, 0, 200},  // shorter than the viewport: stays at the top
  };
  for (const Case& c : cases) {
    ScrollView v = MakeScrollView(c.contentHeight);
    w.Step();
    v.scroll->set_verticalNormalizedPosition(c.position);
    EXPECT_NEAR(v.ContentTop(), c.top, 1e-3) << c.contentHeight << " at " << c.position;
    if (c.contentHeight > 400) {
      EXPECT_NEAR(v.scroll->verticalNormalizedPosition(), c.position, 1e-5);
    }
    Destroy(v.canvas);
  }
}

TEST(ScrollRect, ADragMovesTheContentWithThePointerThenItGlidesUntilStopped) {
  rt::test::World w;
  ScrollView v = MakeScrollView(3000);
  w.Step();
  w.Drag("Canvas/Scroll/Viewport", {0, 200}, 4);
  const float afterDrag = v.ContentTop();
  EXPECT_GT(afterDrag, 200 + 200 - 1);  // followed the pointer, and already gliding on
  ASSERT_GT(v.scroll->velocity().y, 100);
  w.Step(5);
  const float gliding = v.ContentTop();
  EXPECT_GT(gliding, afterDrag);
  v.scroll->StopMovement();
  w.Step(5);
  EXPECT_FLOAT_EQ(v.ContentTop(), gliding);
}

TEST(ScrollRect, PullingPastTheTopByMovementType) {
  // The content's top edge starts at the viewport's top (200) and is pulled down 100 px.
  struct Case {
    Movement movement;
    float heldLow, heldHigh;  // where the top edge is while held
    float settled;            // a second after the release
  } cases[] = {
      {Movement::Clamped, 200, 200, 200},
      {Movement::Elastic, 101, 199, 200},  // resisted, then springs back
      {Movement::Unrestricted, 100, 100, 100},
  };
  for (const Case& c : cases) {
    rt::test::World w;
    ScrollView v = MakeScrollView(1000, c.movement);
    v.scroll->inertia = false;
    w.Step();
    w.Drag("Canvas/Scroll/Viewport", {0, -100}, 2);
    EXPECT_GE(v.ContentTop(), c.heldLow) << int(c.movement);
    EXPECT_LE(v.ContentTop(), c.heldHigh) << int(c.movement);
    w.Advance(1);
    EXPECT_NEAR(v.ContentTop(), c.settled, 0.5) << int(c.movement);
  }
}

TEST(Slider, ValuesAreClampedRoundedAndShownByFillAndHandle) {
  rt::test::World w;
  GameObject* root = MakeChild(MakeCanvas("Canvas"), "Slider", {}, {400, 40});
  root->AddComponent<Swatch>();
  GameObject* fillArea = MakeStretched(root, "FillArea");
  GameObject* fill = MakeStretched(fillArea, "Fill");
  GameObject* handleArea = MakeStretched(root, "HandleArea");
  GameObject* handle = MakeChild(handleArea, "Handle", {}, {20, 40});
  auto* slider = root->AddComponent<Slider>();
  slider->set_fillRect(&fill->transform());
  slider->set_handleRect(&handle->transform());
  slider->set_minValue(0);
  slider->set_maxValue(10);
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  w.Step();

  slider->set_value(12);
  EXPECT_FLOAT_EQ(slider->value(), 10);
  slider->set_wholeNumbers(true);
  slider->set_value(2.6f);
  EXPECT_FLOAT_EQ(slider->value(), 3);
  EXPECT_FLOAT_EQ(fill->transform().anchorMax().x, 0.3f);
  EXPECT_FLOAT_EQ(handle->transform().anchorMin().x, 0.3f);
  slider->SetValueWithoutNotify(4);
  EXPECT_EQ(seen, (std::vector<float>{10, 3}));

  // A press three quarters along (beside the handle) moves the value there.
  const Rect r = BoundsOf(root->transform().GetWorldCorners());
  w.ClickAt({r.x + r.width * 0.75f, r.y + r.height / 2});
  w.Step();
  EXPECT_FLOAT_EQ(slider->value(), 8);  // 7.5 rounded
  slider->set_direction(Slider::Direction::RightToLeft);
  EXPECT_FLOAT_EQ(fill->transform().anchorMin().x, 0.2f);
  EXPECT_FLOAT_EQ(fill->transform().anchorMax().x, 1);
}

}  // namespace
}  // namespace rt::testing
