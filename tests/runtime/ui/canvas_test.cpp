/*
 * Covers how a canvas gets its scale from the screen and how several canvases are put in drawing
 * order. CanvasScaler is tested both through stepped frames, where the canvas is resized and its
 * children are told, and directly through ComputeScale. The ordering test reads the list from
 * CanvasSystem and then checks that a raycast picks the graphic on top.
 */
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/canvas_scaler.h"
#include "runtime/ui/canvas_system.h"
#include "ui_fixture.h"

namespace rt::testing {
namespace {

class SizeWatcher : public Script {
  RT_COMPONENT(SizeWatcher, Script)

 public:
  int changes = 0;

 protected:
  void OnRectTransformDimensionsChange() override { ++changes; }
};

TEST(CanvasScaler, MatchWidthFitsATallScreenAndTurningReportsOneSizeChange) {
  rt::test::World w({.screen = {1080, 2400}});
  GameObject* canvas = MakeCanvas("Canvas");
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  // With 0 only the width counts: 1080 / 1080 gives scale 1, and the canvas keeps the full height
  // of 2400.
  scaler->matchWidthOrHeight = 0;
  auto* canvasWatch = canvas->AddComponent<SizeWatcher>();
  auto* childWatch = MakeStretched(canvas, "Full")->AddComponent<SizeWatcher>();
  w.Step();
  EXPECT_EQ(canvas->transform().rect().size(), (Vec2{1080, 2400}));
  EXPECT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 1);
  // Building the canvas and its first frame may already have reported changes, so only the
  // difference from here on is compared.
  const int canvasBefore = canvasWatch->changes, childBefore = childWatch->changes;

  w.SetScreen(2400, 1080);
  // Three frames rather than one, so a change reported again in a later frame would be counted.
  w.Step(3);
  EXPECT_EQ(canvasWatch->changes - canvasBefore, 1);
  EXPECT_EQ(childWatch->changes - childBefore, 1);
  // Turned, the width gives 2400 / 1080, about 2.22. The canvas is then 1080 wide and 486 high in
  // its own units, which covers 2400 by 1080 on the screen.
  const float scale = 2400.f / 1080;
  EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), scale);
  EXPECT_NEAR(canvas->transform().rect().height, 1080 / scale, 1e-3);
  // The canvas covers the screen exactly.
  const auto corners = canvas->transform().GetWorldCorners();
  EXPECT_NEAR(corners[0].x, 0, 1e-3);
  EXPECT_NEAR(corners[2].x, 2400, 1e-3);
  EXPECT_NEAR(corners[2].y, 1080, 1e-3);
}

TEST(CanvasScaler, ScaleByMode) {
  rt::test::World w;
  auto* scaler = MakeCanvas("Canvas")->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1000, 2000};
  using M = CanvasScaler::MatchMode;
  // Against the 1000 by 2000 reference, a 500 by 500 screen has the ratios 0.5 and 0.25, and a
  // 2000 by 1000 screen has 2 and 0.5. Match 0 takes the width's ratio and 1 the height's; Expand
  // takes the smaller and Shrink the larger.
  struct Case {
    M mode;
    float match;
    Vec2 screen;
    float scale;
  } cases[] = {
      {M::MatchWidthOrHeight, 0, {500, 500}, 0.5f},
      {M::MatchWidthOrHeight, 1, {500, 500}, 0.25f},
      {M::MatchWidthOrHeight, 0.5f, {2000, 1000}, 1},  // 2 and 1/2 cancel in log space
      {M::Expand, 0, {2000, 1000}, 0.5f},
      {M::Shrink, 0, {2000, 1000}, 2},
  };
  for (const Case& c : cases) {
    scaler->screenMatchMode = c.mode;
    scaler->matchWidthOrHeight = c.match;
    EXPECT_FLOAT_EQ(scaler->ComputeScale(c.screen), c.scale);
  }
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler->scaleFactor = 3;
  // In this mode the screen size has no influence, so even a 1 by 1 screen yields the set factor.
  EXPECT_FLOAT_EQ(scaler->ComputeScale({1, 1}), 3);
}

TEST(Canvas, SortOrderAndOverridingNestedCanvasesSetTheDrawingOrder) {
  rt::test::World w;
  GameObject* tips = MakeCanvas("Tips");
  // Tips is created before Main but has the higher order, so its graphic must come after Main's.
  tips->GetComponent<Canvas>()->set_sortOrder(10);
  MakeChild(tips, "Tip")->AddComponent<Swatch>();
  GameObject* main = MakeCanvas("Main");
  MakeChild(main, "Board")->AddComponent<Swatch>();
  GameObject* popup = MakeChild(main, "Popup");
  auto* nested = popup->AddComponent<Canvas>();
  nested->set_overrideSorting(true);
  nested->set_sortOrder(20);
  MakeChild(popup, "Menu")->AddComponent<Swatch>();
  GameObject* inline_ = MakeChild(main, "Inline");
  inline_->AddComponent<Canvas>();  // nested without overriding: drawn with its parent
  MakeChild(inline_, "Badge")->AddComponent<Swatch>();
  MakeChild(main, "Footer")->AddComponent<Swatch>();
  w.Step();
  std::string order;
  for (const CanvasItem& item : w.world().Extension<CanvasSystem>().CollectInDrawOrder()) {
    order += item.graphic->name() + " ";
  }
  // Main's own graphics come first in tree order, with Badge in its parent canvas's sequence. Menu
  // leaves that sequence because its canvas sorts by itself, and 20 puts it after Tip with 10.
  EXPECT_EQ(order, "Board Badge Footer Tip Menu ");
  EXPECT_EQ(w.world().Extension<CanvasSystem>().Raycast({540, 960})->name(), "Menu");
}

}  // namespace
}  // namespace rt::testing
