#pragma once

// Allocation of parsed tokens. A parsed document is tens of thousands of small blocks that
// die together; recycling them through per-thread free lists keeps them out of the general
// heap's consolidation work. Blocks freed on another thread join that thread's lists, and
// pooled memory is reused, never returned. Sanitized builds use the plain heap so that
// every token stays checked.

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace xq::token_pool {

inline constexpr size_t kLargest = 256;
inline constexpr size_t kGranule = 16;
inline constexpr size_t kClasses = kLargest / kGranule;

struct FreeBlock {
  FreeBlock* next;
};

// This thread's free blocks by size class, and the rest of its newest chunk.
struct ThreadLists {
  FreeBlock* free[kClasses] = {};
  char* next = nullptr;
  char* end = nullptr;
};

extern constinit thread_local ThreadLists lists;

constexpr size_t ClassOf(size_t bytes) {
  return (bytes + kGranule - 1) / kGranule - 1;
}

// A block of the class from the rest of the newest chunk, or from a new chunk.
void* AllocateFresh(size_t cls);

inline void* Allocate(size_t bytes) {
  size_t cls = ClassOf(bytes);
  if (FreeBlock* block = lists.free[cls]) {
    lists.free[cls] = block->next;
    // The list runs through memory that has left the cache: fetching the next block now
    // keeps the next allocation from waiting for it.
    __builtin_prefetch(block->next, 1);
    return block;
  }
  return AllocateFresh(cls);
}

inline void Free(void* block, size_t bytes) {
  size_t cls = ClassOf(bytes);
  auto* free_block = static_cast<FreeBlock*>(block);
  free_block->next = lists.free[cls];
  lists.free[cls] = free_block;
}

template <class T>
struct Allocator {
  using value_type = T;

  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}  // NOLINT: rebinding

  static constexpr bool kPooled = sizeof(T) <= kLargest && alignof(T) <= kGranule;

  T* allocate(size_t n) {
    if (n == 1 && kPooled) return static_cast<T*>(Allocate(sizeof(T)));
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* block, size_t n) noexcept {
    if (n == 1 && kPooled) {
      Free(block, sizeof(T));
    } else {
      ::operator delete(block);
    }
  }
  friend bool operator==(const Allocator&, const Allocator&) { return true; }
};

template <class T, class... Args>
std::shared_ptr<T> MakeShared(Args&&... args) {
#ifdef XQ_SANITIZED
  return std::make_shared<T>(std::forward<Args>(args)...);
#else
  return std::allocate_shared<T>(Allocator<T>(), std::forward<Args>(args)...);
#endif
}

}  // namespace xq::token_pool
