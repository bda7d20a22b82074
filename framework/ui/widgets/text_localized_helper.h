#pragma once
// Template components that put localized texts into a screen's labels when the screen is
// made. TextLocalizedHelper always sets its text from `Key`; TextHelper only when `Key` is
// set, keeping `OriginStringValue` (the authored text) for reference.

#include <string>

#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace xq {

class TextLocalizedHelper final : public rt::Script {
  RT_COMPONENT(TextLocalizedHelper, rt::Script)

 public:
  std::string Key;
  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override;
};

class TextHelper final : public rt::Script {
  RT_COMPONENT(TextHelper, rt::Script)

 public:
  std::string Key;
  std::string OriginStringValue;
  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override;
};

}  // namespace xq
