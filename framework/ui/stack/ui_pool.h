#pragma once
// Instances of templates kept for reuse. Each template has a list of instances in use and of
// idle ones (oldest first); idle instances wait switched off under the pool's own object.
// Templates are told apart by their resource path, not by the loaded object: the loaders read
// a packaged template afresh on every call.

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/assets/template.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/ref.h"
#include "runtime/core/script.h"

namespace xq::ZUI {

struct UIPoolObjList {
  std::vector<rt::Ref<rt::GameObject>> _spawned;
  std::deque<rt::Ref<rt::GameObject>> _despawned;
};

class UIPool : public rt::Script {
 public:
  // An instance of `tpl` for use, switched on and the last child of the pool's object: the
  // oldest idle one (idle instances destroyed meanwhile are skipped and logged) or a new one.
  // Its root's pool hooks hear OnUISpawned. nullptr when the template cannot be built.
  rt::GameObject* Spawn(const std::shared_ptr<rt::Template>& tpl);
  // Gives an instance back: destroyed, or switched off under the pool's object for reuse.
  // Its root's pool hooks hear OnUIDespawn first. Unknown or destroyed instances are ignored.
  void Despawn(rt::GameObject* ins, bool destroy);

 protected:
  void Awake() override;

 private:
  UIPoolObjList& ListOf(const std::shared_ptr<rt::Template>& tpl);

  std::unordered_map<std::string, std::unique_ptr<UIPoolObjList>> _templateToList;
  // Keyed by address; the list's Ref tells whether the entry still stands for that object.
  std::unordered_map<const rt::GameObject*, UIPoolObjList*> _insToList;
};

}  // namespace xq::ZUI
