/*
 * Turns one configuration value into the active state of the game object; without a client the
 * object is left as it is.
 */
#include "core/client/custom_control_btn.h"

#include "core/client/client.h"
#include "core/client/client_config.h"

namespace xq {
namespace {

ClientConfig* Config() {
  Client* client = Client::Ins();
  return client ? client->Config.get() : nullptr;
}

}  // namespace

void CustomControlBtn::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("key", key);
}

void CustomControlBtn::Start() {
  Apply();
  // Subscribes even if Apply has just hidden the object, so a later change can show it again.
  if (ClientConfig* config = Config()) onChange_ = config->OnChange.Subscribe([this] { Apply(); });
}

void CustomControlBtn::OnDestroy() {
  onChange_.Reset();
}

void CustomControlBtn::Apply() {
  const ClientConfig* config = Config();
  if (!config) return;
  gameObject()->SetActive((*config)[key]->OptBool(true));
}

}  // namespace xq
