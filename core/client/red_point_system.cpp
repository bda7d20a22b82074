/*
 * Decides whether a badge's object is active by asking predicates held in one map that all badges
 * share. Start evaluates once and then listens on RedPoint_UpdateEvent; an event that carries a
 * kind leads back to UpdateRedPoint, which ignores kinds the badge does not list. Registering a
 * predicate redraws nothing by itself, so badges already started change only at the next update.
 */
#include "core/client/red_point_system.h"

#include <algorithm>
#include <any>
#include <map>
#include <utility>

#include "core/client/event_manager.h"
#include "runtime/core/gameobject.h"

namespace xq {
namespace {

std::map<RedPointEnum, RedPointSystem::Predicate>& RedCallBackDic() {
  static std::map<RedPointEnum, RedPointSystem::Predicate> predicates;
  return predicates;
}

// How a kind is written in a screen template: {"kind": "LuckyTurn"}.
struct KindField {
  RedPointEnum type = RedPointEnum::None;
  void Fields(rt::FieldVisitor& f) {
    // The names stand in the order of the enum's values, with LuckyTurn at index 3, so a new kind
    // needs the same place in both.
    f("kind", type, {"None", "Sign", "TimeGift", "LuckyTurn", "OnlineGift"});
  }
};

}  // namespace

void RedPointSystem::RedPointRegister(RedPointEnum type, Predicate func) {
  RedCallBackDic()[type] = std::move(func);
}

void RedPointSystem::ClearRegistrations() {
  RedCallBackDic().clear();
}

void RedPointSystem::UpdateRedPoint(RedPointEnum type) {
  // None passes this filter and so forces an evaluation, which Start relies on.
  if (type != RedPointEnum::None &&
      std::find(TypeList.begin(), TypeList.end(), type) == TypeList.end()) {
    return;
  }
  bool shown = false;
  for (const RedPointEnum kind : TypeList) {
    const auto found = RedCallBackDic().find(kind);
    if (found == RedCallBackDic().end() || !found->second) continue;
    // A copy: the predicate may register another in its place.
    const Predicate predicate = found->second;
    if (predicate()) {
      shown = true;
      break;
    }
  }
  gameObject()->SetActive(shown);
}

void RedPointSystem::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  std::vector<KindField> kinds;
  for (const RedPointEnum kind : TypeList) kinds.push_back({kind});
  // Each kind goes through the visitor in a wrapper, and whatever the visitor leaves there becomes
  // the new TypeList.
  f("TypeList", kinds);
  TypeList.clear();
  for (const KindField& kind : kinds) TypeList.push_back(kind.type);
}

void RedPointSystem::Start() {
  UpdateRedPoint(RedPointEnum::None);
  // The listener stays while the object is inactive, since OnDestroy is what removes it; a hidden
  // badge can therefore show again.
  listener_ = EventManager::RedPoint_UpdateEvent.Register(
      [this](const ClientEvent&, const EventArgs& args) {
        if (args.empty()) return;
        if (const auto* kind = std::any_cast<RedPointEnum>(&args.front())) UpdateRedPoint(*kind);
      });
}

void RedPointSystem::OnDestroy() {
  EventManager::RedPoint_UpdateEvent.Remove(std::exchange(listener_, 0));
}

}  // namespace xq
