#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "server/store/database.h"

namespace xq::server {

// The one thread that uses the database: handlers post jobs, which run in posting order.
// A job that throws is reported through its own failure path (see Post); the thread goes on.
class StoreWriter {
 public:
  using Job = std::function<void(Database&)>;

  explicit StoreWriter(std::unique_ptr<Database> db);
  // Runs the jobs already posted, then ends the thread.
  ~StoreWriter();
  StoreWriter(const StoreWriter&) = delete;
  StoreWriter& operator=(const StoreWriter&) = delete;

  // `onError` runs on the writer thread with the exception's text when `job` throws.
  void Post(Job job, std::function<void(const std::string&)> onError);

 private:
  struct Entry {
    Job job;
    std::function<void(const std::string&)> onError;
  };
  void Run();

  std::unique_ptr<Database> db_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Entry> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace xq::server
