/*
 * Defines the catalogue's event constants and forwards a trigger to the client's analytics module.
 * The XQ_STAT_EVENTS list is expanded both for the definitions and for All, so the two keep the
 * same entries in the same order.
 */
#include "platform/analytics/stat_event.h"

#include "core/client/client.h"
#include "platform/analytics/analytics_module.h"

namespace xq {

// `constinit` demands initialization at compile time, so static initializers elsewhere can already
// use an event. `#name` makes a string literal, which lives for the whole run, as the view in
// `id_` needs.
#define XQ_DEFINE_STAT_EVENT(name) constinit const StatEvent StatEvent::name{#name};
XQ_STAT_EVENTS(XQ_DEFINE_STAT_EVENT)
#undef XQ_DEFINE_STAT_EVENT

namespace {

AnalytcsModule* Analytics() {
  Client* client = Client::Ins();
  return client ? client->Analytcs : nullptr;
}

}  // namespace

void StatEvent::Trigger() const {
  if (AnalytcsModule* analytics = Analytics()) analytics->Event(id_, std::nullopt);
}

void StatEvent::Trigger(const StatParams& param) const {
  if (AnalytcsModule* analytics = Analytics()) analytics->Event(id_, param);
}

const std::vector<const StatEvent*>& StatEvent::All() {
#define XQ_STAT_EVENT_ADDRESS(name) &StatEvent::name,
  static const std::vector<const StatEvent*> all{XQ_STAT_EVENTS(XQ_STAT_EVENT_ADDRESS)};
#undef XQ_STAT_EVENT_ADDRESS
  return all;
}

}  // namespace xq
