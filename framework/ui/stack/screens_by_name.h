#pragma once
// Screens that data names by their class name (banners, tabs, buttons of stand-in screens):
// each registers its open operation without arguments once, at start-up.

#include <functional>
#include <string>
#include <string_view>

#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace xq::ZUI {

class ScreensByName {
 public:
  using Open = std::function<void()>;

  // A later registration under the same name replaces the earlier one. Returns true, so that
  // a screen can register from a namespace-scope initializer.
  static bool Register(std::string name, Open open);
  // Opens the screen named `name`; a name not in the table is logged and opens nothing.
  static bool Show(std::string_view name);
  static bool Has(std::string_view name);
};

// Lets a template's button open a screen by name: its click calls Open with the name as the
// fixed argument.
class ScreenOpener final : public rt::Script {
  RT_COMPONENT(ScreenOpener, rt::Script)

 public:
  void Open(const std::string& name) { ScreensByName::Show(name); }
  void Methods(rt::MethodTable& m) override;
};

}  // namespace xq::ZUI
