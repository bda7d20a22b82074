#pragma once
// Small UI trees built in code for the canvas, event and control tests.

#include <string>
#include <vector>

#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/core/registry.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/draw_command.h"
#include "runtime/ui/graphic.h"

namespace rt::testing {

// A plain coloured rectangle.
class Swatch : public Graphic {
  RT_COMPONENT(Swatch, Graphic)

 public:
  void Fill(DrawCommand&) const override {}
};

// A root canvas object (fitted to the screen in the next layout phase).
inline GameObject* MakeCanvas(const std::string& name) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<Canvas>();
  return go;
}

// A child centred at `pos` (relative to the parent's centre) with the given size.
inline GameObject* MakeChild(GameObject* parent, const std::string& name, Vec2 pos = {},
                             Vec2 size = {100, 100}) {
  GameObject* go = GameObject::Create(name, &parent->transform());
  go->transform().set_anchoredPosition(pos);
  go->transform().set_sizeDelta(size);
  return go;
}

inline GameObject* MakeStretched(GameObject* parent, const std::string& name) {
  GameObject* go = GameObject::Create(name, &parent->transform());
  go->transform().Stretch();
  return go;
}

}  // namespace rt::testing
