/*
 * Activates one of two layout nodes and deactivates the other, once, in Awake.
 */
#include "table/menu/main_broad_adaptor.h"

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "runtime/core/fields.h"

namespace xq {

void MainBroadAdaptor::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("portrait", portrait);
  f("landscape", landscape);
}

void MainBroadAdaptor::Awake() {
  const Client* client = Client::Ins();
  // A missing client or config counts as no TV, which selects portrait.
  const bool tv = client && client->Config && client->Config->TVMode;
  if (landscape) landscape->SetActive(tv);
  if (portrait) portrait->SetActive(!tv);
}

}  // namespace xq
