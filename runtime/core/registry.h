#pragma once
// The component registry: class names to factories, so that data files can name components.
//
//   class Demo : public rt::Script {
//     RT_COMPONENT(Demo, rt::Script)
//    public:
//     ...
//   };
//
// RT_COMPONENT gives the class its TypeName and registers a factory under that name when the
// program starts. Registration happens in every object file that includes the class's header;
// a class that only data files name must live in a library linked whole (or its header must be
// included by something linked), or the linker drops it with its registration.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Component;

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  // False (and a warning logged) when the name is taken; the first registration stays.
  static bool Add(std::string_view name, Factory factory);
  template <class C>
  static bool Register(std::string_view name) {
    return Add(name, [] { return std::unique_ptr<Component>(new C()); });
  }
  // nullptr for an unknown name.
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace rt

#define RT_COMPONENT(Class, Base)                       \
 public:                                                \
  using Super = Base;                                   \
  static constexpr std::string_view kTypeName = #Class; \
  std::string_view TypeName() const override {          \
    return kTypeName;                                   \
  }                                                     \
                                                        \
 private:                                               \
  inline static const bool rtRegistered_ = ::rt::ComponentRegistry::Register<Class>(#Class);
