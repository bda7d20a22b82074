#pragma once
// A button that links an outside social account through the host, once: after the host
// reports the link, the button stays disabled and grey (also on later screens).

#include <string>

#include "runtime/core/event.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace rt {
class Button;
}

namespace xq {

class SNSButton final : public rt::Script {
  RT_COMPONENT(SNSButton, rt::Script)

 public:
  // Enciphered preference: the account is linked.
  static constexpr const char* SnsState = "SNS_STATE";

  std::string snsName = "Facebook";
  rt::Ref<rt::Button> snsButton;

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnClick();

  rt::Event<>::ListenerId clickListener_ = 0;
};

}  // namespace xq
