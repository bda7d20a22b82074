/*
 * Turns a type into the name shown in argument mismatch messages, from a short table first and
 * from the C++ ABI demangler otherwise.
 */
#include "runtime/core/args.h"

#include <cxxabi.h>

#include <cstdlib>
#include <utility>

namespace rt {

std::string ReadableTypeName(const std::type_info& type) {
  // Without these entries std::string would appear as its full template name.
  static const std::pair<const std::type_info*, const char*> kNames[] = {
      {&typeid(void), "none"},
      {&typeid(bool), "bool"},
      {&typeid(int), "int"},
      {&typeid(int64_t), "int64_t"},
      {&typeid(float), "float"},
      {&typeid(double), "double"},
      {&typeid(std::string), "std::string"},
      {&typeid(std::function<void()>), "std::function<void()>"},
  };
  for (const auto& [t, name] : kNames) {
    if (*t == type) return name;
  }
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // The demangler allocates with malloc, and free accepts the null it returns on failure.
  std::free(demangled);
  return name;
}

}  // namespace rt
