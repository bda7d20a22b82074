/*
 * Resolves resource paths to templates and hands them to the stack or the pool. All paths of an
 * open call are loaded before the stack is touched, so no screen is paused for a group that cannot
 * open.
 */
#include "framework/ui/stack/ui_mod.h"

#include "framework/localization/lresources.h"
#include "runtime/core/log.h"

namespace xq::ZUI {

std::shared_ptr<rt::Template> UIMod<void>::GetTemplate(std::string_view name) {
  return LResources::Load<rt::Template>(name);
}

std::shared_ptr<rt::Template> UIMod<void>::LoadOrLog(std::string_view name) {
  std::shared_ptr<rt::Template> tpl = GetTemplate(name);
  if (!tpl) rt::Log::Error("没有找到界面模板:" + std::string(name));
  return tpl;
}

// With names A, B, C and B missing, A is already in `out`, B is logged and C is not tried; the
// callers drop the partial list. An empty list succeeds and opens a group without items.
bool UIMod<void>::LoadAll(const Names& names, Templates* out) {
  for (const std::string& name : names) {
    std::shared_ptr<rt::Template> tpl = LoadOrLog(name);
    if (!tpl) return false;
    out->push_back(std::move(tpl));
  }
  return true;
}

// No item or group tracks the instance, so closing pages leaves it alone; Despawn gives it back.
rt::GameObject* UIMod<void>::Spawn(std::string_view name) {
  std::shared_ptr<rt::Template> tpl = LoadOrLog(name);
  return tpl ? UIPool::Spawn(tpl) : nullptr;
}

UIGroupPtr UIMod<void>::Cover(const Names& names, bool destroyBefore, const rt::Args& args) {
  Templates templates;
  if (!LoadAll(names, &templates)) return nullptr;
  return UIStack::Cover(templates, destroyBefore, args);
}

UIGroupPtr UIMod<void>::Overlay(const Names& names, const rt::Args& args) {
  Templates templates;
  if (!LoadAll(names, &templates)) return nullptr;
  return UIStack::Overlay(templates, args);
}

}  // namespace xq::ZUI
