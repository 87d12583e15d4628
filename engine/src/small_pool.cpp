#include "engine/small_pool.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

namespace engine::small_pool {

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_POOL_BYPASSED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_POOL_BYPASSED 1
#endif
#endif

#ifndef ENGINE_POOL_BYPASSED
constexpr std::size_t kGranule = alignof(std::max_align_t);
constexpr std::size_t kClasses = kLargest / kGranule;
constexpr std::size_t kSlabBytes = std::size_t{64} << 10;

struct FreeBlock {
  FreeBlock* next;
};

// Blocks of one size: freed ones first, latest freed first, then the rest of the newest slab.
struct SizeClass {
  FreeBlock* freed;
  std::byte* next;
  std::byte* end;
};

// Zero-initialised and trivially destructible: a thread's lists need no guard to build and
// nothing to run at the thread's exit (its slabs stay with the process).
thread_local std::array<SizeClass, kClasses> classes;

std::byte* newSlab() {
  // Never destroyed: objects held by other statics are freed while the process exits.
  static auto* const mutex = new std::mutex();
  static auto* const slabs = new std::vector<std::unique_ptr<std::byte[]>>();
  auto slab = std::make_unique_for_overwrite<std::byte[]>(kSlabBytes);
  std::byte* raw = slab.get();
  const std::lock_guard lock(*mutex);
  slabs->push_back(std::move(slab));
  return raw;
}

SizeClass& classOf(std::size_t bytes) {
  return classes[(bytes - 1) / kGranule];
}
#endif

}  // namespace

void* allocate(std::size_t bytes) {
#ifndef ENGINE_POOL_BYPASSED
  if (bytes != 0 && bytes <= kLargest) {
    SizeClass& sizeClass = classOf(bytes);
    if (FreeBlock* block = sizeClass.freed) {
      sizeClass.freed = block->next;
      return block;
    }
    const std::size_t blockBytes = ((bytes - 1) / kGranule + 1) * kGranule;
    if (sizeClass.next == sizeClass.end) {
      sizeClass.next = newSlab();
      sizeClass.end = sizeClass.next + kSlabBytes / blockBytes * blockBytes;
    }
    void* block = sizeClass.next;
    sizeClass.next += blockBytes;
    return block;
  }
#endif
  return ::operator new(bytes);
}

void deallocate(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) {
    return;
  }
#ifndef ENGINE_POOL_BYPASSED
  if (bytes != 0 && bytes <= kLargest) {
    SizeClass& sizeClass = classOf(bytes);
    sizeClass.freed = new (block) FreeBlock{sizeClass.freed};
    return;
  }
#endif
  ::operator delete(block, bytes);
}

}  // namespace engine::small_pool
