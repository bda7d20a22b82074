#pragma once
// Red-dot badges: a badge shows while any predicate of the kinds it lists says so. Feature
// models register one predicate per kind after each login; features raise
// EventManager::RedPoint_UpdateEvent with the kind whose state may have changed (one
// argument, a RedPointEnum).

#include <functional>
#include <vector>

#include "core/client/client_event.h"
#include "runtime/core/fields.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace xq {

enum class RedPointEnum { None = 0, Sign = 1, TimeGift = 2, LuckyTurn = 3, OnlineGift = 4 };

class RedPointSystem : public rt::Script {
  RT_COMPONENT(RedPointSystem, rt::Script)

 public:
  using Predicate = std::function<bool()>;

  // The kinds this badge shows, in the order they are asked.
  std::vector<RedPointEnum> TypeList;

  // Sets the predicate of a kind for every badge, replacing an earlier one.
  static void RedPointRegister(RedPointEnum type, Predicate func);
  // Forgets every predicate: they belong to models of a client that is going away.
  static void ClearRegistrations();

  // With None or a kind of TypeList: shown exactly when a predicate of its kinds holds, asked
  // in order until one does. A predicate's exception reaches the caller.
  void UpdateRedPoint(RedPointEnum type);

  void Fields(rt::FieldVisitor& f) override;

 protected:
  // Evaluates itself, then follows the update event until destroyed.
  void Start() override;
  void OnDestroy() override;

 private:
  ListenerHandle listener_ = 0;
};

}  // namespace xq
