#include "runtime/core/event.h"

namespace rt {

void RunPersistentCall(const PersistentCall& call, const MethodArg& eventArg) {
  Component* target = call.target.get();
  if (!target) return;  // its target was destroyed: the binding went with it
  if (!std::holds_alternative<std::monostate>(call.arg)) {
    CallByName(*target, call.method, call.arg);
    return;
  }
  // The event's own argument reaches only a method that takes one.
  const MethodTable table = MethodTable::Of(*target);
  const MethodTable::Method* m = table.Find(call.method);
  const bool takesArg =
      m && m->signature != MethodSignature::Void && m->signature != MethodSignature::ReturnsBool;
  CallByName(*target, call.method, takesArg ? eventArg : MethodArg{});
}

}  // namespace rt
