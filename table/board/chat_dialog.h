#pragma once
// The preset chat of a desk: one row per preset message; a tap sends it and closes the
// dialog. The bubble shows when the server's push comes back.

#include "framework/ui/stack/ui_behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace rt {
class Text;
}

namespace xq {

class ChatItem final : public rt::Script {
  RT_COMPONENT(ChatItem, rt::Script)

 public:
  int id = 0;
  rt::Ref<rt::Text> msg;

  void Set(int presetId, const std::string& text);
  void OnPresetClick();

  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;
};

class ChatDialog final : public ZUI::UIBehaviour {
  RT_COMPONENT(ChatDialog, ZUI::UIBehaviour)

 public:
  static constexpr const char* kTemplate = "UI/ChatDialog";
  static constexpr int kPresets = 14;  // "DEFINES_CHAT_0" .. "DEFINES_CHAT_13"

  rt::Ref<rt::GameObject> rowTemplate;
  rt::Ref<rt::RectTransform> container;
  bool inited = false;

  static void Show();

  void OnUIShow(const rt::Args& args) override;
  void Fields(rt::FieldVisitor& f) override;
};

}  // namespace xq
