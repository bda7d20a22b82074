#pragma once
// The world's canvases: in the layout phase it fits every root canvas to the screen; on demand
// it lists the graphics in drawing order (the display list) and finds what a screen point
// hits (the reverse of that order).
//
// Drawing order: canvases by sort order (ties: tree order, active scene first); inside a
// canvas, depth first in sibling order, an object's graphics before its children's, skipping
// inactive objects, disabled graphics and nested canvases that sort on their own.
//
// A screen point hits a graphic that takes hits, lies on it, is inside every mask above it,
// has no group above it that blocks hits, and that every raycast filter on its object and
// above agrees to.

#include <optional>
#include <vector>

#include "runtime/core/math.h"
#include "runtime/ui/draw_command.h"

namespace rt {

class Canvas;
class GameObject;
class Graphic;
class World;

struct CanvasItem {
  Graphic* graphic;
  Canvas* canvas;            // the canvas it draws with
  float alpha;               // of the groups above it
  std::optional<Rect> clip;  // of the masks above it, in screen pixels
  bool blocksRaycasts;       // every group above it lets it take hits
};

class CanvasSystem {
 public:
  explicit CanvasSystem(World& world);
  CanvasSystem(const CanvasSystem&) = delete;
  CanvasSystem& operator=(const CanvasSystem&) = delete;

  // Places the root canvases over the screen now (the layout phase does it every frame).
  void FitRootCanvases();

  std::vector<CanvasItem> CollectInDrawOrder() const;
  std::vector<DrawCommand> BuildDisplayList() const;
  // The graphics hit at the point, front-most first.
  std::vector<Graphic*> RaycastAll(Vec2 screenPoint) const;
  // The object of the front-most graphic hit, or nullptr.
  GameObject* Raycast(Vec2 screenPoint) const;

 private:
  World& world_;
};

}  // namespace rt
