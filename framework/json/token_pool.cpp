#include "framework/json/token_pool.h"

#include <mutex>
#include <vector>

namespace xq::token_pool {

constinit thread_local ThreadLists lists;

namespace {

constexpr size_t kChunkBytes = 64 * 1024;

// Every chunk stays reachable from here for the life of the process.
char* NewChunk() {
  static std::mutex mutex;
  static auto* chunks = new std::vector<std::unique_ptr<char[]>>();
  std::lock_guard<std::mutex> lock(mutex);
  chunks->push_back(std::make_unique_for_overwrite<char[]>(kChunkBytes));
  return chunks->back().get();
}

}  // namespace

void* AllocateFresh(size_t cls) {
  size_t size = (cls + 1) * kGranule;
  if (static_cast<size_t>(lists.end - lists.next) < size) {
    lists.next = NewChunk();
    lists.end = lists.next + kChunkBytes;
  }
  void* block = lists.next;
  lists.next += size;
  return block;
}

}  // namespace xq::token_pool
