#pragma once
// Template components that adapt a screen to the run's language when it is made.
//
// ShowByLang shows its targets (or its own object when it has none) exactly when the language
// is one of `langs` (language names: "zh", "en"...), or exactly when it is not, with `show`
// false. ViLanguageText gives a best-fit text the size range of the language.

#include <string>
#include <vector>

#include "runtime/core/gameobject.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "runtime/ui/text.h"

namespace xq {

class ShowByLang final : public rt::Script {
  RT_COMPONENT(ShowByLang, rt::Script)

 public:
  std::vector<std::string> langs;
  bool show = true;
  std::vector<rt::Ref<rt::GameObject>> Targets;

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override;
};

class ViLanguageText final : public rt::Script {
  RT_COMPONENT(ViLanguageText, rt::Script)

 public:
  int viMaxSize = 30;
  int enMaxSize = 30, enMinSize = 10;
  int zhMaxSize = 30, zhMinSize = 10;
  rt::Ref<rt::Text> text;

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override;
};

}  // namespace xq
