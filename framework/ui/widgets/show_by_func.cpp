/*
 * Calls a named bool method of another component once, in Start, and switches objects on or off by
 * comparing the answer with Show. If the target, the method or the answer is missing, visibility
 * stays as it was.
 */
#include "framework/ui/widgets/show_by_func.h"

#include "runtime/core/gameobject.h"
#include "runtime/core/methods.h"

namespace xq {

void ShowByFunc::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("InvokeTarget", InvokeTarget, rt::Optional);
  f("FuncName", FuncName);
  f("Show", Show);
  f("Targets", Targets);
}

void ShowByFunc::Start() {
  rt::Component* target = InvokeTarget.get();
  if (!target || FuncName.empty()) return;
  const rt::MethodTable table = rt::MethodTable::Of(*target);
  const rt::MethodTable::Method* method = table.Find(FuncName);
  // Checked before the call, so a listed method with another signature is not run.
  if (!method || method->signature != rt::MethodSignature::ReturnsBool) return;
  const std::optional<bool> answer = rt::CallByName(*target, FuncName);
  if (!answer) return;
  // With Show false, an answer of false makes the targets visible.
  const bool visible = *answer == Show;
  if (Targets.empty()) {
    gameObject()->SetActive(visible);
    return;
  }
  for (const rt::Ref<rt::GameObject>& t : Targets) {
    if (rt::GameObject* go = t.get()) go->SetActive(visible);
  }
}

}  // namespace xq
