/*
 * Lists what the canvases show, then draws or hit-tests that list. SortingCanvases gathers the
 * canvases of both scenes, the layout step fits the root ones to the screen, and
 * CollectInDrawOrder flattens each canvas's subtree into items that carry the alpha, clip and hit
 * setting inherited from above. BuildDisplayList reads the items forwards and RaycastAll
 * backwards, so what is drawn last is hit first. The list is built anew on each call and holds
 * bare pointers, so use it before objects can be destroyed.
 */
#include "runtime/ui/canvas_system.h"

#include <algorithm>

#include "runtime/core/gameobject.h"
#include "runtime/core/guard.h"
#include "runtime/core/world.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/graphic.h"
#include "runtime/ui/pointer_events.h"
#include "runtime/ui/rect_mask_2d.h"

namespace rt {
namespace {

// Passed down the recursion by value, so one branch's groups and masks never reach its siblings.
// An empty `clip` means unclipped, unlike a zero-sized rect.
struct Walk {
  float alpha = 1;
  std::optional<Rect> clip;
  bool blocksRaycasts = true;
};

// Rects that do not overlap give size 0, not a negative one: x spans 0..10 and 20..30 give x0 =
// 20, x1 = 10 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// What the groups and masks on one object add.
void TakeOwnSettings(const GameObject& go, Walk& w) {
  for (const CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    // Groups combine downwards: 0.5 inside 0.5 draws at 0.25, and once one group lets hits
    // through, no group below can turn blocking back on.
    w.alpha *= g->alpha;
    w.blocksRaycasts = w.blocksRaycasts && g->blocksRaycasts;
  }
  for (const RectMask2D* m : go.GetComponents<RectMask2D>()) {
    if (!m->enabled()) continue;
    // A rotated mask clips to its screen-aligned bounds, not to its turned shape.
    const Rect r = BoundsOf(go.transform().GetWorldCorners());
    w.clip = w.clip ? Intersect(*w.clip, r) : r;
  }
}

// The settings of everything above `go` (for a nested canvas drawn in its own place).
Walk SettingsAbove(const GameObject& go) {
  // Leaves out `go` itself, because CollectUnder adds its settings; counted twice, a group alpha
  // of 0.5 would become 0.25.
  std::vector<const GameObject*> chain;
  for (const RectTransform* t = go.transform().parent(); t; t = t->parent()) {
    chain.push_back(t->gameObject());
  }
  Walk w;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) TakeOwnSettings(**it, w);
  return w;
}

Canvas* SortingCanvasOn(const GameObject& go) {
  for (Canvas* c : go.GetComponents<Canvas>()) {
    if (c->enabled() && c->sortsOnItsOwn()) return c;
  }
  return nullptr;
}

// Parents come before children and siblings stay in order, which is the tie order the later stable
// sort keeps. The search goes on below a canvas it finds, so nested ones are listed too.
void FindSortingCanvases(GameObject* go, std::vector<Canvas*>& out) {
  if (!go->activeInHierarchy()) return;
  if (Canvas* c = SortingCanvasOn(*go)) out.push_back(c);
  RectTransform& t = go->transform();
  for (int i = 0; i < t.childCount(); ++i) FindSortingCanvases(t.GetChild(i)->gameObject(), out);
}

void CollectUnder(GameObject* go, Canvas* canvas, Walk w, std::vector<CanvasItem>& out) {
  TakeOwnSettings(*go, w);
  for (Graphic* g : go->GetComponents<Graphic>()) {
    if (g->isActiveAndEnabled()) out.push_back({g, canvas, w.alpha, w.clip, w.blocksRaycasts});
  }
  RectTransform& t = go->transform();
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject* child = t.GetChild(i)->gameObject();
    // A nested sorting canvas has its own entry in the canvas list; going into it here would list
    // its graphics twice. `activeSelf` is enough because the walk starts at an active object and
    // enters active children only.
    if (!child->activeSelf() || SortingCanvasOn(*child)) continue;
    CollectUnder(child, canvas, w, out);
  }
}

bool FiltersAllow(const Graphic& g, Vec2 point) {
  for (const RectTransform* t = g.transform(); t; t = t->parent()) {
    for (Component* c : t->gameObject()->components()) {
      const auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(c);
      const auto* b = dynamic_cast<const Behaviour*>(c);
      if (!filter || !b || !b->isActiveAndEnabled()) continue;
      // Starts true, so a filter call that ends without an answer does not block the hit.
      bool valid = true;
      GuardedHook("IsRaycastLocationValid", *c,
                  [&] { valid = filter->IsRaycastLocationValid(point); });
      if (!valid) return false;
    }
  }
  return true;
}

std::vector<Canvas*> SortingCanvases(World& world) {
  std::vector<Canvas*> canvases;
  // With equal sort orders, the persistent scene's canvases come later and so draw over the active
  // scene's.
  for (Scene* scene : {&world.activeScene(), &world.persistentScene()}) {
    for (GameObject* root : scene->GetRootGameObjects()) FindSortingCanvases(root, canvases);
  }
  return canvases;
}

}  // namespace

CanvasSystem::CanvasSystem(World& world) : world_(world) {
  world.AddSystem(Phase::Layout, "canvas fit", [this] { FitRootCanvases(); });
}

void CanvasSystem::FitRootCanvases() {
  const Vec2 screen{float(world_.screen().width()), float(world_.screen().height())};
  for (Canvas* c : SortingCanvases(world_)) {
    // Nested canvases that sort on their own keep the place their parents give them.
    if (!c->isRootCanvas()) continue;
    const float scale = c->scaleFactor();
    RectTransform& t = *c->transform();
    t.set_anchorMin({0, 0});
    t.set_anchorMax({0, 0});
    t.set_pivot({0.5f, 0.5f});
    t.set_localEulerAngles({});
    t.set_localScale({scale, scale, 1});
    // The size is in canvas units: a 1920x1080 screen at scale 2 gives 960x540, which the local
    // scale brings back to 1920x1080. The scale must not be 0.
    t.set_sizeDelta(screen / scale);
    t.set_localPosition({screen.x / 2, screen.y / 2, 0});
  }
}

std::vector<CanvasItem> CanvasSystem::CollectInDrawOrder() const {
  std::vector<Canvas*> canvases = SortingCanvases(world_);
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortOrder() < b->sortOrder();
  });
  std::vector<CanvasItem> items;
  for (Canvas* c : canvases)
    CollectUnder(c->gameObject(), c, SettingsAbove(*c->gameObject()), items);
  return items;
}

std::vector<DrawCommand> CanvasSystem::BuildDisplayList() const {
  std::vector<DrawCommand> commands;
  for (const CanvasItem& item : CollectInDrawOrder()) {
    const Graphic& g = *item.graphic;
    // Graphics that only take hits stay in the collected items, so RaycastAll still finds them.
    if (!g.Draws()) continue;
    DrawCommand cmd;
    cmd.type = std::string(g.TypeName());
    cmd.object = g.gameObject();
    cmd.path = g.gameObject()->path();
    cmd.corners = g.transform()->GetWorldCorners();
    const Color c = g.color(), tint = g.tint();
    // The factors multiply: colour alpha 0.8, tint alpha 0.5 and group alpha 0.5 give 0.2.
    cmd.color = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * item.alpha};
    cmd.clip = item.clip;
    cmd.grey = g.grey();
    g.Fill(cmd);
    commands.push_back(std::move(cmd));
  }
  return commands;
}

std::vector<Graphic*> CanvasSystem::RaycastAll(Vec2 point) const {
  const std::vector<CanvasItem> items = CollectInDrawOrder();
  std::vector<Graphic*> hits;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Graphic& g = *it->graphic;
    if (!g.raycastTarget() || !it->blocksRaycasts) continue;
    if (it->clip && !it->clip->Contains(point)) continue;
    // The filters are asked last because they walk all ancestors and call component code.
    if (!g.Contains(point) || !FiltersAllow(g, point)) continue;
    hits.push_back(&g);
  }
  return hits;
}

GameObject* CanvasSystem::Raycast(Vec2 point) const {
  const std::vector<Graphic*> hits = RaycastAll(point);
  return hits.empty() ? nullptr : hits.front()->gameObject();
}

}  // namespace rt
