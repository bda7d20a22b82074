/*
 * Turns switches of the client configuration into the active state of screen objects. The static
 * queries read a ClientConfig member through Flag, and Start applies the one matching the object's
 * link type once, so a later change of the configuration does not reach the object by itself.
 */
#include "core/client/show_by_net_config.h"

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "runtime/core/gameobject.h"

namespace xq {
namespace {

const ClientConfig* Config() {
  const Client* client = Client::Ins();
  return client ? client->Config.get() : nullptr;
}

// Taking the switch as a member pointer keeps the check for a missing client or configuration in
// one place for the four queries.
bool Flag(bool ClientConfig::*flag) {
  const ClientConfig* config = Config();
  return config && config->*flag;
}

}  // namespace

bool ShowByNetConfig::isSuppotFeedBack() {
  return Flag(&ClientConfig::SupportFeedback);
}

bool ShowByNetConfig::isSuppotUserCenter() {
  return Flag(&ClientConfig::SupportUserCenter);
}

bool ShowByNetConfig::isSupportCDkey() {
  return Flag(&ClientConfig::SupportCDKey);
}

bool ShowByNetConfig::isSupportSNS() {
  return Flag(&ClientConfig::SupportSNS);
}

void ShowByNetConfig::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  // "type" names the component in a template. Index 0 names no link: such an object is left
  // as it is.
  f("linkType", type, {"None", "UserFeedback", "UserCenter", "CDKey", "SNS"});
}

void ShowByNetConfig::Start() {
  // Without this return the queries would answer false and hide the object instead of leaving it
  // alone.
  if (!Config()) return;
  // There is no default case: a type of 0, written "None" in the template, matches nothing and
  // SetActive is not called.
  switch (type) {
    case ExternalLink::UserFeedback:
      gameObject()->SetActive(isSuppotFeedBack());
      break;
    case ExternalLink::UserCenter:
      gameObject()->SetActive(isSuppotUserCenter());
      break;
    case ExternalLink::CDKey:
      gameObject()->SetActive(isSupportCDkey());
      break;
    case ExternalLink::SNS:
      gameObject()->SetActive(isSupportSNS());
      break;
  }
}

void ShowByPayMode::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("oppose", oppose);
}

}  // namespace xq
