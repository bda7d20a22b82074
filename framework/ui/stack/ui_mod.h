#pragma once
// Screen stacks that open templates by resource path ("UI/CommonDialog"), and the typed
// stacks with one instance each: UIMod<ModMenu>::Ins is the main stack, UIMod<ModTip>::Ins
// the stack of the toast tip.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ui/stack/ui_stack.h"
#include "runtime/core/registry.h"

namespace xq::ZUI {

template <class T = void>
class UIMod;

template <>
class UIMod<void> : public UIStack {
 public:
  using Names = std::vector<std::string>;

  // The template at `name`, through the language-aware resource loader; none when absent.
  static std::shared_ptr<rt::Template> GetTemplate(std::string_view name);

  // One pooled instance outside every page: no group and no stack hooks, only OnUISpawned.
  // nullptr (logged) when the template is missing.
  virtual rt::GameObject* Spawn(std::string_view name);
  // Load the templates in order and open them; when one is missing, log its name, change
  // nothing and return no group.
  virtual UIGroupPtr Cover(const Names& names, bool destroyBefore, const rt::Args& args = {});
  virtual UIGroupPtr Overlay(const Names& names, const rt::Args& args = {});

  // (The stack's forms that take loaded templates stay reachable as UIStack::Cover and
  // UIStack::Overlay; they are not overloads here, so that a braced list of paths is never
  // mistaken for a pair of iterators.)
  using UIPool::Spawn;

 private:
  static std::shared_ptr<rt::Template> LoadOrLog(std::string_view name);
  static bool LoadAll(const Names& names, Templates* out);
};

template <class T>
class UIMod : public UIMod<void> {
 public:
  // The live stack of this type, or null.
  static inline T* Ins = nullptr;

 protected:
  void Awake() override {
    UIMod<void>::Awake();
    Ins = static_cast<T*>(this);
  }
  void OnDestroy() override {
    UIMod<void>::OnDestroy();
    if (Ins == static_cast<T*>(this)) Ins = nullptr;
  }
};

// The stack of the toast tip.
class ModTip final : public UIMod<ModTip> {
  RT_COMPONENT(ModTip, UIMod<ModTip>)
};

}  // namespace xq::ZUI
