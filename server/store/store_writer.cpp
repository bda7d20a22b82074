/*
 * One mutex-guarded queue feeds one thread: Post appends an entry and wakes Run, which moves the
 * oldest entry out under the lock and runs it after releasing the lock, so posting never waits for
 * a running job.
 */
#include "server/store/store_writer.h"

#include <exception>

namespace xq::server {

StoreWriter::StoreWriter(std::unique_ptr<Database> db)
    : db_(std::move(db)), thread_([this] { Run(); }) {}

StoreWriter::~StoreWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void StoreWriter::Post(Job job, std::function<void(const std::string&)> onError) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(job), std::move(onError)});
  }
  wake_.notify_one();
}

void StoreWriter::Run() {
  for (;;) {
    Entry entry;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // An empty queue ends the wait only when stopping_ is set.
      if (jobs_.empty()) return;
      entry = std::move(jobs_.front());
      jobs_.pop_front();
    }
    try {
      entry.job(*db_);
    } catch (const std::exception& e) {
      if (entry.onError) entry.onError(e.what());
    }
  }
}

}  // namespace xq::server
