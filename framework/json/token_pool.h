#pragma once

// Allocation of parsed tokens. A parsed document is tens of thousands of small blocks that
// die together; recycling them through per-thread free lists keeps them out of the general
// heap's consolidation work. Blocks freed on another thread join that thread's lists. Up to
// kKeptBytes of free blocks stay for the next parse; past that, a thread's chunks whose
// blocks are all free again go back to the system, so one large document does not keep its
// peak for the life of the process. Sanitized builds use the plain heap so that every token
// stays checked.

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace xq::token_pool {

inline constexpr size_t kLargest = 256;
inline constexpr size_t kGranule = 16;
inline constexpr size_t kClasses = kLargest / kGranule;
// The free bytes a thread keeps however long they stay unused.
inline constexpr size_t kKeptBytes = 8 << 20;

struct FreeBlock {
  FreeBlock* next;
};

// This thread's free blocks by size class, and the rest of its newest chunk.
struct ThreadLists {
  FreeBlock* free[kClasses] = {};
  char* next = nullptr;
  char* end = nullptr;
  size_t free_bytes = 0;                         // in the lists
  size_t trim_at = kKeptBytes + kKeptBytes / 8;  // free_bytes past which the lists are trimmed
};

extern constinit thread_local ThreadLists lists;

constexpr size_t ClassOf(size_t bytes) {
  return (bytes + kGranule - 1) / kGranule - 1;
}

constexpr size_t ClassBytes(size_t cls) {
  return (cls + 1) * kGranule;
}

// A block of the class from the rest of the newest chunk, or from a new chunk.
void* AllocateFresh(size_t cls);

// Gives this thread's wholly free chunks back until it keeps about kKeptBytes.
void Trim();

// The bytes of chunks held from the system, over all threads.
size_t MappedBytes();

inline void* Allocate(size_t bytes) {
  size_t cls = ClassOf(bytes);
  if (FreeBlock* block = lists.free[cls]) {
    lists.free[cls] = block->next;
    lists.free_bytes -= ClassBytes(cls);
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
  lists.free_bytes += ClassBytes(cls);
  if (lists.free_bytes > lists.trim_at) [[unlikely]]
    Trim();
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
