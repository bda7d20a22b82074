/*
 * Keeps references to the registered controllers and drives the layout pass over them. Each run
 * builds a fresh sorted table of those that take part, then walks it backwards to gather sizes and
 * forwards to set rects, once for widths and once for heights. The table is fixed for the whole
 * run while callbacks may destroy components, so both walks test for that before each call.
 */
#include "runtime/ui/layout/layout_system.h"

#include <algorithm>

#include "runtime/core/gameobject.h"
#include "runtime/core/guard.h"
#include "runtime/core/rect_transform.h"
#include "runtime/core/world.h"
#include "runtime/ui/canvas_system.h"
#include "runtime/ui/layout/layout_interfaces.h"

namespace rt {
namespace {

struct Entry {
  Component* component;
  ILayoutController* controller;
  int depth;
  bool self;
};

int DepthOf(const Component& c) {
  int depth = 0;
  for (const RectTransform* t = c.transform()->parent(); t; t = t->parent()) ++depth;
  return depth;
}

}  // namespace

LayoutSystem::LayoutSystem(World& world) {
  // Layouts read the sizes of the root canvases, so those are fitted first.
  world.Extension<CanvasSystem>();
  world.AddSystem(Phase::Layout, "layout pass", [this] { Run(); });
}

// Components that are not controllers are ignored. There is no check for duplicates: a component
// added twice would run twice in each step.
void LayoutSystem::Add(Component* controller) {
  if (dynamic_cast<ILayoutController*>(controller)) controllers_.emplace_back(controller);
}

void LayoutSystem::Run() {
  std::erase_if(controllers_, [](const Ref<Component>& r) { return !r; });
  std::vector<Entry> entries;
  for (const Ref<Component>& ref : controllers_) {
    Component* c = ref.get();
    const auto* b = dynamic_cast<const Behaviour*>(c);
    // A component that is not a Behaviour has no enabled state and takes part regardless.
    if (b && !b->isActiveAndEnabled()) continue;
    entries.push_back({c, dynamic_cast<ILayoutController*>(c), DepthOf(*c),
                       dynamic_cast<ILayoutSelfController*>(c) != nullptr});
  }
  // A parent's rect must be set before its children's controllers read theirs. Ties keep the order
  // of joining. A child controller at depth 0, a self controller at depth 0 and one at depth 2 run
  // as self, child controller, depth 2.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.self && !b.self;
  });

  auto inputs = [&](auto calculate) {
    // The reverse of the same order reaches children first, so a parent can add up sizes that are
    // already computed.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      if (it->component->destroyed()) continue;
      if (auto* e = dynamic_cast<ILayoutElement*>(it->component)) {
        GuardedHook("layout input", *it->component, [&] { calculate(*e); });
      }
    }
  };
  auto sets = [&](auto set) {
    for (const Entry& entry : entries) {
      if (entry.component->destroyed()) continue;
      GuardedHook("layout", *entry.component, [&] { set(*entry.controller); });
    }
  };
  inputs([](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
  sets([](ILayoutController& c) { c.SetLayoutHorizontal(); });
  inputs([](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
  sets([](ILayoutController& c) { c.SetLayoutVertical(); });
}

void JoinLayoutPass(Component* controller) {
  World::Get().Extension<LayoutSystem>().Add(controller);
}

}  // namespace rt
