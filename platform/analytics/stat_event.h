#pragma once

#include <string_view>
#include <vector>

#include "platform/analytics/stat_event_list.h"
#include "platform/analytics/stat_value.h"

namespace xq {

// One analytics event of the catalogue; each is a constant member named by its id text
// (`StatEvent::联机对战_开战.Trigger(...)`).
class StatEvent {
 public:
  constexpr explicit StatEvent(std::string_view id) : id_(id) {}
  StatEvent(const StatEvent&) = delete;
  StatEvent& operator=(const StatEvent&) = delete;

  std::string_view Id() const { return id_; }

  // Reports the event through the client's analytics module (nothing without a client).
  void Trigger() const;
  void Trigger(const StatParams& param) const;

  // Every event, in catalogue order.
  static const std::vector<const StatEvent*>& All();

#define XQ_DECLARE_STAT_EVENT(name) static const StatEvent name;
  XQ_STAT_EVENTS(XQ_DECLARE_STAT_EVENT)
#undef XQ_DECLARE_STAT_EVENT

 private:
  std::string_view id_;
};

}  // namespace xq
