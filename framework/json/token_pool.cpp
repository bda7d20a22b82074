#include "framework/json/token_pool.h"

#include <mutex>
#include <vector>

namespace xq::token_pool {
namespace {

constexpr size_t kGranule = 16;
constexpr size_t kClasses = kLargest / kGranule;
constexpr size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct ThreadLists {
  FreeBlock* free[kClasses] = {};
  char* next = nullptr;
  char* end = nullptr;
};

thread_local ThreadLists lists;

// Every chunk stays reachable from here for the life of the process.
char* NewChunk() {
  static std::mutex mutex;
  static auto* chunks = new std::vector<std::unique_ptr<char[]>>();
  std::lock_guard<std::mutex> lock(mutex);
  chunks->push_back(std::make_unique<char[]>(kChunkBytes));
  return chunks->back().get();
}

size_t ClassOf(size_t bytes) { return (bytes + kGranule - 1) / kGranule - 1; }

}  // namespace

void* Allocate(size_t bytes) {
  size_t cls = ClassOf(bytes);
  if (FreeBlock* block = lists.free[cls]) {
    lists.free[cls] = block->next;
    // The list runs through memory that has left the cache: fetching the next block now
    // keeps the next allocation from waiting for it.
    __builtin_prefetch(block->next, 1);
    return block;
  }
  size_t size = (cls + 1) * kGranule;
  if (static_cast<size_t>(lists.end - lists.next) < size) {
    lists.next = NewChunk();
    lists.end = lists.next + kChunkBytes;
  }
  void* block = lists.next;
  lists.next += size;
  return block;
}

void Free(void* block, size_t bytes) {
  size_t cls = ClassOf(bytes);
  auto* free_block = static_cast<FreeBlock*>(block);
  free_block->next = lists.free[cls];
  lists.free[cls] = free_block;
}

}  // namespace xq::token_pool
