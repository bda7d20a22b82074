#pragma once
// The layout pass, run every frame in the layout phase after the root canvases are fitted to
// the screen (and so before the rect-size callbacks):
//   1. CalculateLayoutInputHorizontal of every layout element that is also a controller,
//      deepest objects first;
//   2. SetLayoutHorizontal of every controller, from the top down (on one object the self
//      controllers first);
//   3. and 4. the same for the vertical axis.
// Only active and enabled controllers take part. There is no dirty marking: the pass runs
// over every controller each frame, so a layout follows any change in the frame it was made.

#include <vector>

#include "runtime/core/ref.h"

namespace rt {

class Component;
class World;

class LayoutSystem {
 public:
  explicit LayoutSystem(World& world);
  LayoutSystem(const LayoutSystem&) = delete;
  LayoutSystem& operator=(const LayoutSystem&) = delete;

  // A component that is an ILayoutController joins the pass for as long as it lives.
  void Add(Component* controller);
  // Runs the pass now (the layout phase calls it every frame).
  void Run();

 private:
  std::vector<Ref<Component>> controllers_;
};

// Makes the running world's layout pass (if needed) and adds the controller to it.
void JoinLayoutPass(Component* controller);

}  // namespace rt
