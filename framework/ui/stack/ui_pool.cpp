/*
 * Lends out template instances and takes them back for reuse. _templateToList finds the list of a
 * template, and _insToList leads from an instance in use back to that list. Spawn moves an
 * instance from idle to in use, Despawn does the reverse, and both update these records before
 * they run any hook.
 */
#include "framework/ui/stack/ui_pool.h"

#include <algorithm>

#include "framework/ui/stack/ui_hooks.h"
#include "runtime/core/guard.h"
#include "runtime/core/log.h"
#include "runtime/core/rect_transform.h"

namespace xq::ZUI {

namespace {

template <class F>
void ForEachPoolHook(rt::GameObject& ins, const char* hook, F&& call) {
  for (IUIPoolBehaviour* b : ins.GetComponents<IUIPoolBehaviour>()) {
    auto* c = dynamic_cast<rt::Component*>(b);
    if (!c) continue;
    rt::Ref<rt::Component> alive(c);
    if (alive) rt::GuardedHook(hook, *c, [&] { call(*b); });
  }
}

}  // namespace

void UIPool::Awake() {
  _templateToList.clear();
  _insToList.clear();
}

UIPoolObjList& UIPool::ListOf(const std::shared_ptr<rt::Template>& tpl) {
  auto& list = _templateToList[tpl->name()];
  if (!list) list = std::make_unique<UIPoolObjList>();
  return *list;
}

rt::GameObject* UIPool::Spawn(const std::shared_ptr<rt::Template>& tpl) {
  UIPoolObjList& list = ListOf(tpl);
  // Despawn ignores destroyed objects, so Refs to instances that died while in use are cleared out
  // here.
  std::erase_if(list._spawned, [](const rt::Ref<rt::GameObject>& r) { return !r; });
  rt::GameObject* ins = nullptr;
  // With an idle queue of dead, dead, live, this logs two errors and takes the third; a queue of
  // dead ones only runs empty and a new instance is built.
  while (!ins && !list._despawned.empty()) {
    ins = list._despawned.front().get();
    list._despawned.pop_front();
    if (!ins) {
      rt::Log::Error("生成物体:" + tpl->name() +
                     "时出错，回收池中的一个实例为空，你是否手动的销毁了该物体");
    }
  }
  if (ins) {
    ins->transform().SetAsLastSibling();
  } else {
    ins = rt::Instantiate(*tpl, transform());
    if (!ins) return nullptr;
  }
  list._spawned.emplace_back(ins);
  // Assignment replaces an entry left by a dead object that had the same address.
  _insToList[ins] = &list;
  ins->SetActive(true);
  ForEachPoolHook(*ins, "OnUISpawned", [](IUIPoolBehaviour& b) { b.OnUISpawned(); });
  return ins;
}

void UIPool::Despawn(rt::GameObject* ins, bool destroy) {
  if (!ins || ins->destroyed()) return;
  const auto found = _insToList.find(ins);
  // The entry goes away on the first Despawn, so giving the same instance back twice does nothing
  // the second time.
  if (found == _insToList.end()) return;
  UIPoolObjList& list = *found->second;
  const auto inUse = std::find(list._spawned.begin(), list._spawned.end(), ins);
  if (inUse == list._spawned.end()) {
    _insToList.erase(found);  // a stale entry of an object that died at this address
    return;
  }
  list._spawned.erase(inUse);
  if (!destroy) list._despawned.emplace_back(ins);
  // Erased before the hooks run, so an OnUIDespawn that calls Despawn on its own instance returns
  // early instead of recursing.
  _insToList.erase(found);
  rt::Ref<rt::GameObject> alive(ins);
  ForEachPoolHook(*ins, "OnUIDespawn", [](IUIPoolBehaviour& b) { b.OnUIDespawn(); });
  if (!alive) return;  // a hook destroyed it
  if (destroy) {
    rt::Destroy(ins);
  } else {
    ins->SetActive(false);
    ins->transform().SetParent(transform(), true);
  }
}

}  // namespace xq::ZUI
