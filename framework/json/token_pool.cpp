#include "framework/json/token_pool.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

namespace xq::token_pool {

constinit thread_local ThreadLists lists;

namespace {

// Chunks are aligned to their size, so a block finds its chunk's header by its address.
constexpr size_t kChunkBytes = 256 * 1024;

// At the start of every chunk; only the owning thread reads or writes it.
struct alignas(kGranule) ChunkHeader {
  const ThreadLists* owner;
  size_t handed_out;  // bytes given out as blocks; kInUse while the chunk is the newest
  size_t free_seen;   // scratch of Trim
  bool released;      // scratch of Trim
};
constexpr size_t kInUse = SIZE_MAX;

std::atomic<size_t> mapped_bytes{0};

ChunkHeader* HeaderOf(const void* block) {
  return reinterpret_cast<ChunkHeader*>(reinterpret_cast<uintptr_t>(block) & ~(kChunkBytes - 1));
}

// Maps twice the size and keeps the aligned middle.
ChunkHeader* MapChunk() {
  void* mapped =
      mmap(nullptr, 2 * kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = (start + kChunkBytes - 1) & ~(kChunkBytes - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  if (const uintptr_t tail = start + 2 * kChunkBytes - (aligned + kChunkBytes); tail > 0)
    munmap(reinterpret_cast<void*>(aligned + kChunkBytes), tail);
  mapped_bytes.fetch_add(kChunkBytes, std::memory_order_relaxed);
  return reinterpret_cast<ChunkHeader*>(aligned);
}

void UnmapChunk(ChunkHeader* chunk) {
  munmap(chunk, kChunkBytes);
  mapped_bytes.fetch_sub(kChunkBytes, std::memory_order_relaxed);
}

char* FirstBlock(ChunkHeader* chunk) {
  return reinterpret_cast<char*>(chunk) + sizeof(ChunkHeader);
}

// This thread's chunk whose every block is in its lists, the newest excepted.
bool WhollyFree(const ChunkHeader* chunk) {
  return chunk->owner == &lists && chunk->handed_out != kInUse &&
         chunk->free_seen == chunk->handed_out;
}

template <class Visit>
void ForEachFreeBlock(Visit visit) {
  for (size_t cls = 0; cls < kClasses; ++cls)
    for (FreeBlock* block = lists.free[cls]; block; block = block->next) visit(block, cls);
}

}  // namespace

void* AllocateFresh(size_t cls) {
  size_t size = ClassBytes(cls);
  if (static_cast<size_t>(lists.end - lists.next) < size) {
    if (lists.next) {
      ChunkHeader* full = HeaderOf(lists.end - 1);
      full->handed_out = static_cast<size_t>(lists.next - FirstBlock(full));
    }
    ChunkHeader* chunk = MapChunk();
    *chunk = ChunkHeader{&lists, kInUse, 0, false};
    lists.next = FirstBlock(chunk);
    lists.end = reinterpret_cast<char*>(chunk) + kChunkBytes;
  }
  void* block = lists.next;
  lists.next += size;
  return block;
}

void Trim() {
  // Only this thread's chunks are counted: their headers are its own, and a chunk with a
  // block in another thread's lists is never wholly free here, so it stays.
  ForEachFreeBlock([](FreeBlock* block, size_t) {
    ChunkHeader* chunk = HeaderOf(block);
    if (chunk->owner == &lists) chunk->free_seen = 0;
  });
  ForEachFreeBlock([](FreeBlock* block, size_t cls) {
    ChunkHeader* chunk = HeaderOf(block);
    if (chunk->owner == &lists) chunk->free_seen += ClassBytes(cls);
  });
  std::vector<ChunkHeader*> released;
  size_t kept = lists.free_bytes;
  ForEachFreeBlock([&](FreeBlock* block, size_t) {
    ChunkHeader* chunk = HeaderOf(block);
    if (kept <= kKeptBytes || !WhollyFree(chunk) || chunk->released) return;
    chunk->released = true;
    kept -= chunk->handed_out;
    released.push_back(chunk);
  });
  if (!released.empty()) {
    for (size_t cls = 0; cls < kClasses; ++cls) {
      FreeBlock** link = &lists.free[cls];
      while (*link) {
        ChunkHeader* chunk = HeaderOf(*link);
        if (chunk->owner == &lists && chunk->released) {
          *link = (*link)->next;
        } else {
          link = &(*link)->next;
        }
      }
    }
    for (ChunkHeader* chunk : released) UnmapChunk(chunk);
    lists.free_bytes = kept;
  }
  // Each trim walks the lists once; the next waits until they have grown by a quarter, so
  // the walks cost a bounded share of the frees however much stays in use.
  lists.trim_at = std::max(lists.free_bytes, kKeptBytes) + lists.free_bytes / 4 + kKeptBytes / 8;
}

size_t MappedBytes() {
  return mapped_bytes.load(std::memory_order_relaxed);
}

}  // namespace xq::token_pool
