/*
 * Renders one panel and compares the whole display list as text. The tree combines sibling order,
 * nested group alpha, nested masks, an inactive object and a disabled button, so a change in how
 * these work together shows up as a differing line.
 */
#include <gtest/gtest.h>

#include "runtime/testing/test_world.h"
#include "runtime/ui/button.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/empty4raycast.h"
#include "runtime/ui/rect_mask_2d.h"
#include "ui_fixture.h"

namespace rt::testing {
namespace {

TEST(DisplayList, SiblingOrderGroupAlphaAndMaskClips) {
  rt::test::World w({.screen = {1000, 1000}});
  GameObject* root = MakeCanvas("Panel");
  MakeStretched(root, "Bg")->AddComponent<Swatch>()->set_color({0, 0, 0, 1});
  GameObject* list = MakeChild(root, "List", {0, 100}, {400, 300});
  list->AddComponent<CanvasGroup>()->alpha = 0.5f;
  list->AddComponent<RectMask2D>();
  MakeChild(list, "Row1", {0, 100}, {400, 100})->AddComponent<Swatch>();
  GameObject* row2 = MakeChild(list, "Row2", {0, 0}, {400, 100});
  // Group alphas multiply down the tree: 0.5 * 0.5 is 0.25, written as 40 in hex, while Row1 has
  // just the list's 0.5, written as 80.
  row2->AddComponent<CanvasGroup>()->alpha = 0.5f;
  row2->AddComponent<Swatch>()->set_color({1, 0, 0, 1});
  GameObject* inner = MakeChild(row2, "Clip", {0, 0}, {100, 400});
  // Nested masks intersect. This one spans y 400 to 800 and the list spans 450 to 750, so Deep is
  // clipped to 450 to 750, a height of 300.
  inner->AddComponent<RectMask2D>();
  MakeChild(inner, "Deep", {0, 0}, {50, 50})->AddComponent<Swatch>();
  MakeChild(list, "Hidden")->SetActive(false);
  MakeChild(root, "Touch")->AddComponent<Empty4Raycast>();  // takes hits, draws nothing
  GameObject* ok = MakeChild(root, "Ok", {0, -300}, {200, 80});
  ok->AddComponent<Swatch>();
  // Ok lies outside the list's group, so its halved alpha comes from the tint alone.
  ok->AddComponent<Button>()->set_interactable(false);  // the disabled tint
  w.Step();
  EXPECT_EQ(DumpDisplayList(w.Render()),
            "Swatch Panel/Bg rect=(0,0,1000,1000) color=#000000FF\n"
            "Swatch Panel/List/Row1 rect=(300,650,400,100) color=#FFFFFF80 clip=(300,450,400,300)\n"
            "Swatch Panel/List/Row2 rect=(300,550,400,100) color=#FF000040 clip=(300,450,400,300)\n"
            "Swatch Panel/List/Row2/Clip/Deep rect=(475,575,50,50) color=#FFFFFF40 "
            "clip=(450,450,100,300)\n"
            "Swatch Panel/Ok rect=(400,160,200,80) color=#C7C7C780\n");
}

}  // namespace
}  // namespace rt::testing
