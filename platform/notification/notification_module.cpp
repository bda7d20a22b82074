#include "platform/notification/notification_module.h"

namespace xq {

std::string_view NotificationModule::ModuleName() const {
  return "NotificationModule";
}

}  // namespace xq
