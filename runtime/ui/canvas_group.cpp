/*
 * Walks from an object up through its ancestors and refuses at the first enabled group that is not
 * interactable; null is allowed.
 */
#include "runtime/ui/canvas_group.h"

#include "runtime/core/gameobject.h"

namespace rt {

bool GroupsAllowInteraction(const GameObject* go) {
  for (const RectTransform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
    for (const CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (g->enabled() && !g->interactable) return false;
    }
  }
  return true;
}

}  // namespace rt
