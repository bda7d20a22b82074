#pragma once

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "server/net/server_log.h"
#include "server/store/store_writer.h"

namespace xq::server {

// Runs `job` on the writer and waits for its result: for HTTP routes, which answer at once,
// so the network thread waits on one short transaction. Nothing when the job threw (logged,
// naming `what`).
template <class T>
std::optional<T> WaitForStore(StoreWriter& store, std::string what,
                              std::function<T(Database&)> job) {
  auto promise = std::make_shared<std::promise<std::optional<T>>>();
  auto result = promise->get_future();
  store.Post([promise, job = std::move(job)](Database& db) { promise->set_value(job(db)); },
             [promise, what = std::move(what)](const std::string& error) {
               LogError(what + " failed in the store: " + error);
               promise->set_value(std::nullopt);
             });
  return result.get();
}

}  // namespace xq::server
