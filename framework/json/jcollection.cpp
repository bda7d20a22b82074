/*
 * Copies and frees trees of objects and arrays with an explicit stack in place of recursion.
 * CopyTree stacks each original with its still empty copy, while ReleaseNested stacks collections
 * whose own members have yet to be moved out through TakeNested.
 */
#include "framework/json/jcollection.h"

#include <utility>
#include <vector>

#include "framework/json/jarray.h"
#include "framework/json/jobject.h"

namespace xq {

JTokenPtr JCollection::CopyTree(const JCollection& root) {
  std::vector<std::pair<const JCollection*, JCollection*>> unfilled;  // original, copy
  auto start = [&unfilled](const JToken& from) -> JTokenPtr {
    JTokenPtr to;
    if (from.IsArray()) {
      to = JArray::New();
    } else if (from.IsObject()) {
      to = JObject::New();
    } else {
      return from.Copy();
    }
    // Raw pointers are enough here, because the caller puts the returned copy into its parent or
    // the root pointer, which then owns it.
    unfilled.emplace_back(static_cast<const JCollection*>(&from),
                          static_cast<JCollection*>(to.get()));
    return to;
  };
  JTokenPtr copy = start(root);
  while (!unfilled.empty()) {
    const auto [from, to] = unfilled.back();
    unfilled.pop_back();
    if (from->IsArray()) {
      const auto& items = static_cast<const JArray*>(from)->items_;
      auto& copies = static_cast<JArray*>(to)->items_;
      copies.reserve(items.size());
      for (const JTokenPtr& item : items) copies.push_back(start(*item));
    } else {
      const auto& members = static_cast<const JObject*>(from)->members_;
      auto* object = static_cast<JObject*>(to);
      object->members_.reserve(members.size());
      for (const auto& [key, value] : members) object->Store(key, start(*value));
    }
  }
  return copy;
}

// Must be called from the derived destructors, since TakeNested is pure virtual in this class.
void JCollection::ReleaseNested() {
  std::vector<JTokenPtr> pending;
  TakeNested(pending);
  while (!pending.empty()) {
    JTokenPtr last = std::move(pending.back());
    pending.pop_back();
    // A collection that something else still holds keeps its members.
    if (last.use_count() == 1) static_cast<JCollection&>(*last).TakeNested(pending);
  }
}

}  // namespace xq
