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

  // False (and a warning logged) when the name is taken; the first registration stays. One
  // that `takesOver` replaces a plain registration of the name, in whichever order they run.
  static bool Add(std::string_view name, Factory factory, bool takesOver = false);
  template <class C>
  static bool Register(std::string_view name, bool takesOver = false) {
    return Add(
        name, [] { return std::unique_ptr<Component>(new C()); }, takesOver);
  }
  // nullptr for an unknown name.
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace rt

// RT_COMPONENT_TAKING_OVER(Class, Base): a subclass in a higher layer that takes over its
// base's registered name, so that data naming the base makes the subclass wherever the
// higher layer is linked (and the base elsewhere).
#define RT_COMPONENT_TAKING_OVER(Class, Base)                    \
 public:                                                         \
  using Super = Base;                                            \
  static constexpr std::string_view kTypeName = Base::kTypeName; \
  std::string_view TypeName() const override {                   \
    return kTypeName;                                            \
  }                                                              \
                                                                 \
 private:                                                        \
  inline static const bool rtRegistered_ =                       \
      ::rt::ComponentRegistry::Register<Class>(kTypeName, true);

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
