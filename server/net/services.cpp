/*
 * Looks up a handler in two steps, first the service's table by the text before the dot, then the
 * method within it.
 */
#include "server/net/services.h"

namespace xq::server {

void HandlerTable::Add(std::string method, Handler handler) {
  // Adding a name again replaces the earlier entry, its login flag included.
  entries_[std::move(method)] = {std::move(handler), false};
}

void HandlerTable::AddLogin(std::string method, Handler handler) {
  entries_[std::move(method)] = {std::move(handler), true};
}

const HandlerEntry* HandlerTable::Find(std::string_view method) const {
  const auto found = entries_.find(method);
  return found == entries_.end() ? nullptr : &found->second;
}

const HandlerEntry* Services::Find(std::string_view action) const {
  const size_t dot = action.find('.');
  // "User.Get" is split into "User" and "Get"; "User" and "User.Get.X" both give null.
  if (dot == std::string_view::npos || action.find('.', dot + 1) != std::string_view::npos)
    return nullptr;
  const auto table = tables_.find(action.substr(0, dot));
  return table == tables_.end() ? nullptr : table->second.Find(action.substr(dot + 1));
}

}  // namespace xq::server
