#pragma once
// A loading label: shown with its text, or hidden when there is no text.

#include <optional>
#include <string>

#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "runtime/ui/text.h"

namespace xq {

class LoadingItem final : public rt::Script {
  RT_COMPONENT(LoadingItem, rt::Script)

 public:
  rt::Ref<rt::Text> Text;

  // No text hides the label; any text, the empty one too, shows it.
  void SetText(const std::optional<std::string>& text);

  void Fields(rt::FieldVisitor& f) override;
};

}  // namespace xq
