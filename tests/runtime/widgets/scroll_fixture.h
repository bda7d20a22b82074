#pragma once
// A scroll view built in code: "Canvas/Scroll" (400 x 400, centred on a 1080 x 1920 screen)
// with a masked "Viewport" filling it and a "Content" anchored to the viewport's top edge
// with its pivot there, 400 wide and `contentHeight` high.

#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/rect_mask_2d.h"
#include "runtime/ui/scroll_rect.h"
#include "tests/runtime/ui/ui_fixture.h"

namespace rt::testing {

struct ScrollView {
  GameObject* canvas;
  ScrollRect* scroll;
  RectTransform* viewport;
  RectTransform* content;

  // The content's bottom and top edges measured in the viewport (whose rect is -200..200).
  float ContentBottom() const { return scroll->ContentBounds().y; }
  float ContentTop() const { return scroll->ContentBounds().y + scroll->ContentBounds().height; }
};

inline ScrollView MakeScrollView(
    float contentHeight, ScrollRect::MovementType movement = ScrollRect::MovementType::Clamped) {
  ScrollView v{};
  v.canvas = MakeCanvas("Canvas");
  GameObject* scroll = MakeChild(v.canvas, "Scroll", {}, {400, 400});
  GameObject* viewport = MakeStretched(scroll, "Viewport");
  viewport->AddComponent<RectMask2D>();
  viewport->AddComponent<Swatch>();
  GameObject* content = GameObject::Create("Content", &viewport->transform());
  content->AddComponent<Swatch>();
  RectTransform& c = content->transform();
  c.set_anchorMin({0, 1});
  c.set_anchorMax({1, 1});
  c.set_pivot({0.5f, 1});
  c.set_sizeDelta({0, contentHeight});
  v.scroll = scroll->AddComponent<ScrollRect>();
  v.scroll->content = &c;
  v.scroll->viewport = &viewport->transform();
  v.scroll->horizontal = false;
  v.scroll->movementType = movement;
  v.viewport = &viewport->transform();
  v.content = &c;
  return v;
}

}  // namespace rt::testing
