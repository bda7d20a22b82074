/*
 * Checks that screen parts take up their portrait or landscape settings when the screen turns. An
 * AdaptorManager on the canvas holds the orientation; an adaptor created below it is applied when
 * it registers and again when the manager notices a turn. The tests therefore set the screen size,
 * step some frames and then look at the result. The configs that adaptors apply are also checked
 * by themselves, through JSON and back.
 */
#include "framework/ui/adapt/adaptors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/ui/adapt/adaptor_manager.h"
#include "framework/ui/widgets/simple_scroller.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/recycling_grid_view.h"
#include "runtime/ui/scroll_rect.h"

namespace xq::testing {
namespace {

// Counts its applications and the orientation each saw.
class CountingAdaptor : public ComponentAdaptor {
  RT_COMPONENT(CountingAdaptor, ComponentAdaptor)

 public:
  // One entry per application, true for landscape, so the length shows a repeated application and
  // the values show a wrong orientation.
  std::vector<bool> applied;
  void ApplyConfig() override { applied.push_back(AdaptorManager::IsLandscape()); }
};

class AdaptorTest : public ::testing::Test {
 protected:
  // The manager is in place before a test adds adaptors, so that they find one to register with.
  AdaptorTest() {
    canvas = rt::GameObject::Create("Canvas");
    canvas->AddComponent<rt::Canvas>();
    canvas->AddComponent<AdaptorManager>();
  }

  // Builds a list detached from the canvas and attaches it last, so that the scroll rect, the grid
  // and its cell template are already there when it joins the running scene.
  SimpleScroller* List(const std::string& name) {
    auto list = rt::GameObject::CreateDetached(name);
    list->transform().SetParent(&canvas->transform(), false);
    rt::GameObject* cell = rt::GameObject::Create("Cell", &list->transform());
    list->AddComponent<rt::ScrollRect>();
    list->AddComponent<rt::RecyclingGridView>()->cellTemplate = cell;
    auto* scroller = list->AddComponent<SimpleScroller>();
    // Ownership passes on here, so list must not be used afterwards; the scroller pointer was
    // taken before.
    rt::GameObject::Attach(std::move(list), &canvas->transform());
    return scroller;
  }

  // As a member it exists before the constructor body, which creates objects in it.
  rt::test::World w;
  rt::GameObject* canvas = nullptr;
};

TEST_F(AdaptorTest, EachTurnAppliesEveryAdaptorOnceAndALateOneAtOnce) {
  auto* early =
      rt::GameObject::Create("Early", &canvas->transform())->AddComponent<CountingAdaptor>();
  // Three frames but one entry: an unchanged orientation is not applied again.
  w.Step(3);
  EXPECT_EQ(early->applied, (std::vector<bool>{false}));  // registering applies it
  w.SetScreen(1920, 1080);
  w.Step(10);
  EXPECT_EQ(early->applied, (std::vector<bool>{false, true}));
  auto* late =
      rt::GameObject::Create("Late", &canvas->transform())->AddComponent<CountingAdaptor>();
  // Created after the turn, so it must take landscape from the manager without waiting for another
  // turn.
  w.Step(2);
  EXPECT_EQ(late->applied, (std::vector<bool>{true}));
  w.SetScreen(1500, 1500);  // square: portrait
  w.Step(10);
  EXPECT_EQ(early->applied, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(late->applied, (std::vector<bool>{true, false}));
  EXPECT_FALSE(AdaptorManager::IsLandscape());
}

TEST_F(AdaptorTest, AClientStartedInLandscapeAppliesInTheFirstFrame) {
  w.SetScreen(1920, 1080);
  auto* adaptor =
      rt::GameObject::Create("A", &canvas->transform())->AddComponent<CountingAdaptor>();
  w.Step(1);
  // The manager starts in portrait, so its first frame applies once more after the start.
  EXPECT_EQ(adaptor->applied, (std::vector<bool>{true, true}));
  // Once the manager has caught up with the screen, further frames apply nothing.
  w.Step(5);
  EXPECT_EQ(adaptor->applied.size(), 2u);
}

TEST_F(AdaptorTest, ShowAndPlaceAdaptorsFollowTheOrientation) {
  // One host carries three adaptors, so a turn must reach each of them. The shown and hidden
  // objects lie beside the host under the canvas, which is why their paths do not contain it.
  rt::GameObject* host = rt::GameObject::Create("Host", &canvas->transform());
  auto* rect = host->AddComponent<RectTransformAdaptor>();
  rect->PortraitConfig.sizeDelta = {300, 600};
  // The config has three coordinates but the transform's anchored position has two: {0, 100, 0} is
  // checked as {0, 100}.
  rect->PortraitConfig.anchoredPosition = {0, 100, 0};
  rect->LandscapeConfig.sizeDelta = {600, 300};
  rect->LandscapeConfig.anchoredPosition = {200, 0, 0};
  auto* border = host->AddComponent<BorderAdaptor>();
  border->edge = rt::GameObject::Create("Edge", &canvas->transform());
  border->bottom = rt::GameObject::Create("Bottom", &canvas->transform());
  auto* scroll = host->AddComponent<ScrollAdaptor>();
  scroll->LandscapeLayout = rt::GameObject::Create("Wide", &canvas->transform());
  scroll->PortraitLayout = rt::GameObject::Create("Tall", &canvas->transform());
  w.Step(3);
  EXPECT_EQ(host->transform().sizeDelta(), (rt::Vec2{300, 600}));
  EXPECT_EQ(host->transform().anchoredPosition(), (rt::Vec2{0, 100}));
  EXPECT_TRUE(w.IsVisible("Canvas/Bottom"));
  EXPECT_FALSE(w.IsVisible("Canvas/Edge"));
  EXPECT_TRUE(w.IsVisible("Canvas/Tall"));
  EXPECT_FALSE(w.IsVisible("Canvas/Wide"));
  // The turn must swap each pair: Edge for Bottom and Wide for Tall, along with the size and
  // position.
  w.SetScreen(1920, 1080);
  w.Step(2);
  EXPECT_EQ(host->transform().sizeDelta(), (rt::Vec2{600, 300}));
  EXPECT_EQ(host->transform().anchoredPosition(), (rt::Vec2{200, 0}));
  EXPECT_FALSE(w.IsVisible("Canvas/Bottom"));
  EXPECT_TRUE(w.IsVisible("Canvas/Edge"));
  EXPECT_FALSE(w.IsVisible("Canvas/Tall"));
  EXPECT_TRUE(w.IsVisible("Canvas/Wide"));
}

TEST_F(AdaptorTest, TheListShownOnATurnTakesTheHiddenListsData) {
  SimpleScroller* portrait = List("Portrait");
  SimpleScroller* landscape = List("Landscape");
  auto* adaptor =
      rt::GameObject::Create("Pair", &canvas->transform())->AddComponent<SimplerScrollAdaptor>();
  // Both lists are set before the first frame, so that the adaptor has them when it is first
  // applied.
  adaptor->Portrait = portrait;
  adaptor->Landscape = landscape;
  w.Step(3);
  ASSERT_EQ(adaptor->SimpleScroller(), portrait);
  // The landscape list is given no data here, so equal data after the turn must have been handed
  // over.
  portrait->SetDatas(std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3}));
  w.SetScreen(1920, 1080);
  w.Step(2);
  EXPECT_EQ(adaptor->SimpleScroller(), landscape);
  EXPECT_EQ(landscape->Data(), portrait->Data());
  EXPECT_TRUE(w.IsVisible("Canvas/Landscape"));
  EXPECT_FALSE(w.IsVisible("Canvas/Portrait"));
}

TEST(AdaptConfigs, RoundTripThroughJsonAndRefuseMissingOrMistypedKeys) {
  // The fields hold different values, so two swapped keys would show. The one fraction, 0.5, is
  // exact in binary and can be compared for equality.
  RectTransformAdaptConfig rect;
  rect.isActive = false;
  rect.localPosition = {1, 2, 3};
  rect.sizeDelta = {400, 300};
  rect.anchorMin = {0, 0.5f};
  rect.pivot = {0, 1};
  rect.localScale = {2, 2, 1};
  rect.anchoredPosition = {10, 20, 0};
  const RectTransformAdaptConfig back = RectTransformAdaptConfig::FromJson(rect.ToJson());
  EXPECT_EQ(back.isActive, false);
  EXPECT_EQ(back.localPosition, rect.localPosition);
  EXPECT_EQ(back.sizeDelta, rect.sizeDelta);
  EXPECT_EQ(back.anchorMin, rect.anchorMin);
  EXPECT_EQ(back.pivot, rect.pivot);
  EXPECT_EQ(back.localScale, rect.localScale);
  EXPECT_EQ(back.anchoredPosition, rect.anchoredPosition);
  // Pins the start of the text: isActive is written as "active", vectors are arrays and whole
  // numbers have no decimal point. The 36 characters end inside the first array, after its 2.
  EXPECT_EQ(rect.ToJson()->ToString().substr(0, 36), R"({"active":false,"localPosition":[1,2)");

  LayoutAdaptorConfig grid;
  grid.Padding = {1, 2, 3, 4};
  grid.CellSize = {120, 80};
  grid.Corner = 3;
  grid.Constraint = 1;
  grid.ConstraintCount = 5;
  const LayoutAdaptorConfig gridBack = LayoutAdaptorConfig::FromJson(grid.ToJson());
  // Bottom is the fourth padding number.
  EXPECT_EQ(gridBack.Padding.bottom, 4);
  EXPECT_EQ(gridBack.CellSize, grid.CellSize);
  EXPECT_EQ(gridBack.Corner, 3);
  EXPECT_EQ(gridBack.ConstraintCount, 5);

  // The first text lacks "corner" and the keys after it. The other two have all keys, but one
  // gives two of the four padding numbers and the other a string. All three are valid JSON, so the
  // refusal comes from FromJson.
  for (const char* bad : {R"({"padding":[1,2,3,4],"cellSize":[1,1],"spacing":[0,0]})",
                          R"({"padding":[1,2],"cellSize":[1,1],"spacing":[0,0],"corner":0,
                              "axis":0,"constraint":0,"constraintCount":1})",
                          R"({"padding":"wide","cellSize":[1,1],"spacing":[0,0],"corner":0,
                              "axis":0,"constraint":0,"constraintCount":1})"}) {
    EXPECT_THROW(LayoutAdaptorConfig::FromJson(JObject::Parse(bad)), JsonException) << bad;
  }
}

}  // namespace
}  // namespace xq::testing
