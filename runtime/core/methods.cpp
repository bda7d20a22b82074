/*
 * Resolves a method name to a callable on one component and runs it with a checked argument.
 * CallByName builds a fresh table through the component's own Methods override, looks the name up,
 * tests the argument against the stored signature and only then invokes the bound closure. The
 * closures hold a raw pointer to the component, so a table must not outlive it.
 */
#include "runtime/core/methods.h"

#include "runtime/core/component.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/guard.h"
#include "runtime/core/log.h"

namespace rt {

std::string_view SignatureName(MethodSignature signature) {
  switch (signature) {
    case MethodSignature::Void:
      return "void()";
    case MethodSignature::Bool:
      return "void(bool)";
    case MethodSignature::Int:
      return "void(int)";
    case MethodSignature::Float:
      return "void(float)";
    case MethodSignature::String:
      return "void(string)";
    case MethodSignature::ReturnsBool:
      return "bool()";
    case MethodSignature::BoolString:
      return "void(bool, string)";
  }
  return "?";
}

// Keeps names unique by matching on the name alone, so a second entry with another parameter type
// takes over the signature too; overloads of one name cannot coexist.
void MethodTable::Put(std::string name, MethodSignature signature,
                      std::function<bool(const MethodArg&)> call) {
  for (Method& m : methods_) {
    if (m.name == name) {  // a subclass's entry replaces its base's
      m.signature = signature;
      m.call = std::move(call);
      return;
    }
  }
  methods_.push_back(Method{std::move(name), signature, std::move(call)});
}

const MethodTable::Method* MethodTable::Find(std::string_view name) const {
  for (const Method& m : methods_) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

MethodTable MethodTable::Of(Component& component) {
  MethodTable table(component);
  component.Methods(table);
  return table;
}

bool ArgFits(const MethodArg& arg, MethodSignature signature) {
  if (std::holds_alternative<std::monostate>(arg)) return true;
  switch (signature) {
    case MethodSignature::Void:
    case MethodSignature::ReturnsBool:
      return false;
    case MethodSignature::Bool:
      return std::holds_alternative<bool>(arg);
    case MethodSignature::Int:
      return std::holds_alternative<int>(arg);
    case MethodSignature::Float:
      // An int 3 reaches the method as 3.0f through ArgAs<float>; a float for an int parameter is
      // refused.
      return std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg);
    case MethodSignature::String:
      return std::holds_alternative<std::string>(arg);
    case MethodSignature::BoolString:
      return std::holds_alternative<FlagAndText>(arg);
  }
  return false;
}

std::optional<bool> CallByName(Component& component, std::string_view method,
                               const MethodArg& arg) {
  const MethodTable table = MethodTable::Of(component);
  const MethodTable::Method* m = table.Find(method);
  const std::string where =
      std::string(component.TypeName()) + "." + std::string(method) + " on " +
      (component.gameObject() ? component.gameObject()->path() : std::string("?"));
  if (!m) {
    Log::Error("no method " + where);
    return std::nullopt;
  }
  if (!ArgFits(arg, m->signature)) {
    Log::Error("argument does not fit " + std::string(SignatureName(m->signature)) + " " + where);
    return std::nullopt;
  }
  // Stays false when the method throws, so the caller then gets an optional holding false, not
  // nullopt.
  bool result = false;
  Guarded(where, [&] { result = m->call(arg); });
  return result;
}

}  // namespace rt
