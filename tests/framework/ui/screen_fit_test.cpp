/*
 * Checks how ScreenFit sizes the game area, the safe panel and the skin for a given screen and
 * safe rectangle, and how FullScreen and ScaleTools elements follow their surroundings. The
 * fixture builds the canvas by hand; a test then sets the screen, steps a few frames so that the
 * fit can run, and reads the resulting rectangles. A listener on the static OnViewSizeChange
 * counts the fits, which tells one fit per change from one per frame. SafeRectInCanvas is also
 * tested alone, without a world.
 */
#include "framework/ui/adapt/screen_fit.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/ui/adapt/screen_parts.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/canvas_scaler.h"

namespace xq::testing {
namespace {

// A skin whose object is its own rectangle, announcing changes on demand.
class TestSkin : public rt::Behaviour, public IScreenSkin {
  RT_COMPONENT(TestSkin, rt::Behaviour)

 public:
  rt::Event<> changed;
  rt::RectTransform* SkinObject() override { return transform(); }
  rt::Event<>& SkinChanged() override { return changed; }
};

// The menu canvas as the scene sets it: Canvas > GameArea > SafeArea, with a background skin.
class ScreenFitTest : public ::testing::Test {
 protected:
  explicit ScreenFitTest(rt::test::ScreenSize screen = {1080, 2400}) : w(Options(screen)) {
    // Kept detached until ScreenFit has all its fields, so that its components start with a
    // complete setup when the canvas is attached.
    auto canvasObject = rt::GameObject::CreateDetached("Canvas");
    auto* canvas = canvasObject->AddComponent<rt::Canvas>();
    canvasObject->AddComponent<rt::CanvasScaler>()->screenMatchMode =
        rt::CanvasScaler::MatchMode::Expand;
    rt::GameObject* background = rt::GameObject::Create("Background", &canvasObject->transform());
    // Both anchors lie on the middle line, so the width follows the canvas while the height is
    // left for the fit to set.
    background->transform().set_anchorMin({0, 0.5f});
    background->transform().set_anchorMax({1, 0.5f});
    skin = background->AddComponent<TestSkin>();
    rt::GameObject* game = rt::GameObject::Create("GameArea", &canvasObject->transform());
    rt::GameObject* safe = rt::GameObject::Create("SafeArea", &game->transform());
    fit = canvasObject->AddComponent<ScreenFit>();
    fit->Canvas = canvas;
    // The limits are width to height, the tallest shape first. At a width of 1080, 9 : 19.5 allows
    // a height of 1080 * 19.5 / 9 = 2340, the game area expected on a 1080 x 2400 screen.
    fit->PortraitResolution = {{9, 19.5f}, {3, 4}, {1080, 1920}};
    fit->LandscapeResolution = {{4, 3}, {19.5f, 9}, {1920, 1080}};
    fit->GameArea = &game->transform();
    fit->SafeArea = &safe->transform();
    rt::GameObject::Attach(std::move(canvasObject));
    fits = 0;
    listener = ScreenFit::OnViewSizeChange.AddListener([this] { ++fits; });
  }
  // The event is static and outlives the fixture, so a listener left behind would count into a
  // destroyed object.
  ~ScreenFitTest() override { ScreenFit::OnViewSizeChange.RemoveListener(listener); }

  static rt::test::WorldOptions Options(rt::test::ScreenSize screen) {
    rt::test::WorldOptions options;
    options.screen = screen;
    return options;
  }

  rt::Vec2 Size(const char* path) const { return w.Find(path)->transform().rect().size(); }

  rt::test::World w;
  ScreenFit* fit = nullptr;
  TestSkin* skin = nullptr;
  int fits = 0;
  rt::Event<>::ListenerId listener = 0;
};

TEST_F(ScreenFitTest, FitsTheGameAreaTheSafePanelAndTheSkinPerOrientation) {
  const struct {
    int width, height;
    // Left empty it stands for the whole screen, and the panel then equals the game area.
    rt::Rect safe;
    rt::Vec2 reference, game, panel;
    float panelScale, skinHeight, skinY;
  } cases[] = {
      // Taller than the Tall limit: the game area is cut to it at scale 1.
      {1080, 2400, {}, {1080, 1920}, {1080, 2340}, {1080, 2340}, 1, 2400, 0},
      // Landscape: the whole scaled screen; the skin is twice the width high.
      {2400, 1080, {}, {1920, 1080}, {2400, 1080}, {2400, 1080}, 1, 4800, 540 - 2400},
      // A square screen is portrait: scale 1920 / 1500 fills the height.
      {1500, 1500, {}, {1080, 1920}, {1920, 1920}, {1920, 1920}, 1, 1920, 0},
      // A notch: the panel keeps the reference size and is shrunk into the safe rectangle.
      {1080, 2400, {0, 0, 1080, 2200}, {1080, 1920}, {1080, 2340}, {1080, 2170}, 1, 2400, 0},
      {1080,
       1920,
       {60, 0, 960, 1920},
       {1080, 1920},
       {1080, 1920},
       {1080, 2160},
       960.0f / 1080,
       1920,
       0},
  };
  for (const auto& c : cases) {
    w.SetScreen(c.width, c.height, c.safe);
    w.Step(3);
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_TRUE(fit->fited()) << what;
    EXPECT_EQ(w.Find("Canvas")->GetComponent<rt::CanvasScaler>()->referenceResolution, c.reference)
        << what;
    EXPECT_EQ(Size("Canvas/GameArea"), c.game) << what;
    // In the 2200 high safe area the game area starts at pixel (2400 - 2340) / 2 = 30, so the
    // panel keeps 2200 - 30 = 2170.
    EXPECT_EQ(Size("Canvas/GameArea/SafeArea"), c.panel) << what;
    // The size above is the one before scaling. A safe width of 960 gives the scale 960 / 1080,
    // and the height is divided by it: 1920 / (960 / 1080) = 2160, which is drawn 1920 high again.
    EXPECT_FLOAT_EQ(w.Find("Canvas/GameArea/SafeArea")->transform().localScale().x, c.panelScale)
        << what;
    EXPECT_FLOAT_EQ(Size("Canvas/Background").y, c.skinHeight) << what;
    // In landscape the skin lines up with the top of the canvas: its centre at 540 - 2400 = -1860
    // plus half its height, 2400, gives 540, half the canvas height.
    EXPECT_FLOAT_EQ(w.Find("Canvas/Background")->transform().localPosition().y, c.skinY) << what;
  }
  EXPECT_TRUE(w.HasLog("SafeArea: (x:60.00, y:0.00, width:960.00, height:1920.00)"));
}

TEST_F(ScreenFitTest, FitsOncePerChangeAndOnEverySkinChange) {
  w.Step(3);
  EXPECT_EQ(fits, 1);
  // Further frames with an unchanged screen must not fit again.
  w.Step(10);
  EXPECT_EQ(fits, 1);
  w.SetScreen(2400, 1080);
  w.Step(3);
  EXPECT_EQ(fits, 2);
  // A skin change fits at once, without a frame step and although the screen is the same.
  skin->changed.Invoke();
  EXPECT_EQ(fits, 3);
}

TEST_F(ScreenFitTest, MisconfiguredLimitsLogAndDoNotFit) {
  // Swaps the limits before the first frame, so no earlier fit can hide the refusal. As height
  // over width, Tall is now 4 / 3 = 1.33 and Wide is 19.5 / 9 = 2.17.
  fit->PortraitResolution.Tall = {3, 4};
  fit->PortraitResolution.Wide = {9, 19.5f};
  w.Step(3);
  EXPECT_FALSE(fit->fited());
  EXPECT_EQ(fits, 0);
  EXPECT_TRUE(w.HasLog("ScreenFit: Tall rate < Wide rate!", rt::LogLevel::Error));
}

TEST_F(ScreenFitTest, WithoutAGameAreaNothingFits) {
  fit->GameArea = nullptr;
  w.Step(3);
  EXPECT_FALSE(fit->fited());
  EXPECT_EQ(fits, 0);
}

TEST(SafeRectInCanvas, CutsToTheGameAreaAndKeepsOrDropsTheBottomMargin) {
  const rt::Vec2 screen{1080, 2400};
  const rt::Rect game{-540, -1170, 1080, 2340};
  // Canvas coordinates have their origin at the screen's centre, so pixel y becomes y - 1200. The
  // safe rectangle from 100 to 2300 becomes -1100 to 1100, inside the game area's -1170 to 1170.
  // Without the bottom margin its lower edge drops to -1170 while the top stays, so the height is
  // 1100 + 1170 = 2270.
  const struct {
    rt::Rect safe;
    bool bottomMargin;
    rt::Rect expected;
  } cases[] = {
      {{0, 0, 1080, 2400}, true, game},
      {{0, 100, 1080, 2200}, true, {-540, -1100, 1080, 2200}},
      {{0, 100, 1080, 2200}, false, {-540, -1170, 1080, 2270}},
      // Wholly outside the game area: the empty rectangle at the origin.
      {{0, 2390, 1080, 10}, true, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SafeRectInCanvas(c.safe, screen, 1, game, c.bottomMargin), c.expected)
        << c.safe.y << " " << c.bottomMargin;
  }
}

TEST_F(ScreenFitTest, ASafeAreaOutsideTheGameAreaShrinksThePanelToNothingAtTheOrigin) {
  // Pixels 2390 to 2400 become 1190 to 1200 in the canvas, above the game area's top edge at 1170,
  // so nothing is left of the safe area.
  w.SetScreen(1080, 2400, {0, 2390, 1080, 10});
  w.Step(3);
  const rt::RectTransform& panel = w.Find("Canvas/GameArea/SafeArea")->transform();
  EXPECT_EQ(panel.anchoredPosition(), (rt::Vec2{}));
  EXPECT_EQ(panel.localScale().x, 0);
  // A size divided by the zero scale could come out as NaN, which would spread to the rectangles
  // laid out inside the panel.
  EXPECT_FALSE(std::isnan(panel.sizeDelta().x));
}

TEST_F(ScreenFitTest, FullScreenCoversTheGameAreaAndDrawsItsOtherSidesToTheSafeArea) {
  const struct {
    bool top, bottom;
    rt::Rect expected;  // in the canvas
  } cases[] = {
      {true, true, {-540, -1170, 1080, 2340}},
      {false, true, {-540, -1170, 1080, 2170}},  // the notch's 200 pixels stay clear
      {false, false, {-540, -1100, 1080, 2100}},
  };
  // In the canvas this safe area runs from -1100 to 1000. Extending only to the bottom gives -1170
  // to 1000, a height of 2170; extending to neither side keeps the 2100.
  w.SetScreen(1080, 2400, {0, 100, 1080, 2100});
  rt::GameObject* canvas = w.Find("Canvas");
  for (const auto& c : cases) {
    auto cover = rt::GameObject::CreateDetached("Cover");  // set up as a template sets it
    auto* full = cover->AddComponent<FullScreen>();
    full->ExtendToTop = c.top;
    full->ExtendToBottom = c.bottom;
    rt::GameObject* go = rt::GameObject::Attach(std::move(cover), &canvas->transform());
    w.Step(3);
    // rect() is relative to the object's pivot, so the position is added to get canvas
    // coordinates.
    const rt::Rect r = go->transform().rect();
    const rt::Vec2 at = go->transform().localPosition().xy();
    EXPECT_EQ((rt::Rect{at.x + r.x, at.y + r.y, r.width, r.height}), c.expected)
        << c.top << c.bottom;
    rt::Destroy(go);
  }
}

TEST_F(ScreenFitTest, ScaleToolsScalesAnElementToItsParentsHeight) {
  rt::GameObject* parent = rt::GameObject::Create("Holder", &w.Find("Canvas")->transform());
  parent->transform().set_sizeDelta({300, 600});
  for (const bool scaleObject : {false, true}) {
    rt::GameObject* go = rt::GameObject::Create("Art", &parent->transform());
    go->transform().set_sizeDelta({100, 200});
    go->AddComponent<ScaleTools>()->ScaleObject = scaleObject;
    w.Step(2);
    const rt::Vec2 size = go->transform().sizeDelta();
    const float scale = go->transform().localScale().x;
    // The factor is the parent's height over the element's, 600 / 200 = 3. It goes either into the
    // size, 100 x 200 becoming 300 x 600, or into localScale with the size untouched, never into
    // both.
    EXPECT_EQ(size, (scaleObject ? rt::Vec2{100, 200} : rt::Vec2{300, 600})) << scaleObject;
    EXPECT_EQ(scale, scaleObject ? 3 : 1) << scaleObject;
  }
}

}  // namespace
}  // namespace xq::testing
