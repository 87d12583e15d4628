#include "engine/small_pool.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine::small_pool {

namespace {

constexpr std::size_t kGranule = alignof(std::max_align_t);
constexpr std::size_t kClasses = kLargest / kGranule;
// Blocks larger than this take whole cache lines, so that a node's fields fall on the lines
// its layout plans for.
constexpr std::size_t kLineAligned = 192;
constexpr std::size_t kLine = 64;
constexpr std::size_t kSlabBytes = std::size_t{64} << 10;
constexpr std::size_t kMaxBlocks = kSlabBytes / kGranule;
constexpr std::size_t kWords = kMaxBlocks / 64;

struct ThreadPools;

struct RemoteBlock {
  RemoteBlock* next;
};

// One slab of equal blocks, aligned to its size so that a block finds its slab from its
// address. A set bit is a free block; blocks are handed out lowest address first, so what is
// made after a teardown lies in the order it is made, whatever order the teardown freed in.
struct Slab {
  ThreadPools* owner;
  // Blocks freed by other threads, taken back by the owner when it looks here for room.
  std::atomic<RemoteBlock*> remote{nullptr};
  std::byte* first;
  std::uint32_t blockBytes;
  std::uint32_t freeBlocks;
  std::uint32_t index;  // in the owner's slabs of this size
  std::uint32_t hint;   // no free bit below this word
  std::array<std::uint64_t, kWords> bits;

  std::size_t blockOf(const void* block) const {
    return static_cast<std::size_t>(static_cast<const std::byte*>(block) - first) / blockBytes;
  }

  void release(std::size_t block) {
    const auto word = static_cast<std::uint32_t>(block / 64);
    bits[word] |= std::uint64_t{1} << (block % 64);
    hint = std::min(hint, word);
    ++freeBlocks;
  }

  void takeRemote() {
    for (RemoteBlock* b = remote.exchange(nullptr, std::memory_order_acquire); b != nullptr;) {
      RemoteBlock* next = b->next;
      release(blockOf(b));
      b = next;
    }
  }

  void* take() {
    while (bits[hint] == 0) {
      ++hint;
    }
    const auto bit = static_cast<std::size_t>(std::countr_zero(bits[hint]));
    bits[hint] &= bits[hint] - 1;
    --freeBlocks;
    return first + (std::size_t{hint} * 64 + bit) * blockBytes;
  }
};

struct SizeClass {
  std::vector<Slab*> slabs;  // in order of making
  std::size_t firstWithRoom = 0;
  // Set by other threads when they free into these slabs; looked at before a new slab is made.
  std::atomic<bool> freedElsewhere{false};

  // Takes back what other threads freed, so that it is used before any new slab.
  bool takeFreedElsewhere() {
    if (!freedElsewhere.exchange(false, std::memory_order_acquire)) {
      return false;
    }
    for (std::size_t i = slabs.size(); i-- > 0;) {
      slabs[i]->takeRemote();
      if (slabs[i]->freeBlocks != 0) {
        firstWithRoom = i;
      }
    }
    return firstWithRoom < slabs.size();
  }
};

struct ThreadPools {
  std::array<SizeClass, kClasses> classes;
};

// On Linux slabs are cut from chunks that the kernel may back with huge pages: a walk over a
// large scene then needs few page translations, and those stay cached.
void* slabMemory() {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::size_t kChunkBytes = std::size_t{2} << 20;
  thread_local std::byte* next = nullptr;
  thread_local std::byte* end = nullptr;
  if (next == end) {
    next = static_cast<std::byte*>(::operator new (kChunkBytes, std::align_val_t{kChunkBytes}));
    end = next + kChunkBytes;
    madvise(next, kChunkBytes, MADV_HUGEPAGE);
  }
  void* slab = next;
  next += kSlabBytes;
  return slab;
#else
  return ::operator new (kSlabBytes, std::align_val_t{kSlabBytes});
#endif
}

Slab* newSlab(ThreadPools& owner, std::size_t blockBytes, std::uint32_t index) {
  void* memory = slabMemory();
  auto* slab = new (memory) Slab{};
  slab->owner = &owner;
  const std::size_t header = (sizeof(Slab) + blockBytes - 1) / blockBytes * blockBytes;
  slab->first = static_cast<std::byte*>(memory) + header;
  slab->blockBytes = static_cast<std::uint32_t>(blockBytes);
  slab->index = index;
  slab->hint = 0;
  const std::size_t blocks = (kSlabBytes - header) / blockBytes;
  slab->freeBlocks = static_cast<std::uint32_t>(blocks);
  for (std::size_t b = 0; b < blocks; ++b) {
    slab->bits[b / 64] |= std::uint64_t{1} << (b % 64);
  }
  return slab;
}

// Never destroyed, and reached through a pointer that needs nothing at the thread's exit: a
// block may be freed after its thread has gone, or while the process exits.
ThreadPools& threadPools() {
  thread_local ThreadPools* pools = nullptr;
  if (pools == nullptr) {
    pools = new ThreadPools();
  }
  return *pools;
}

std::size_t blockBytesFor(std::size_t bytes) {
  const std::size_t unit = bytes > kLineAligned ? kLine : kGranule;
  return (bytes + unit - 1) / unit * unit;
}

std::uintptr_t offsetInSlab(const void* block) {
  return reinterpret_cast<std::uintptr_t>(block) & (kSlabBytes - 1);
}

Slab& slabOf(void* block) {
  return *reinterpret_cast<Slab*>(static_cast<std::byte*>(block) - offsetInSlab(block));
}

// Blocks are mostly freed in or against the order they were handed out: a teardown frees what
// the scene's building made, which the pools laid out by address, and it walks the scene both
// ways (see Node::cleanup). So the blocks a few lines either side of a freed one are soon freed
// too, and asking for them now lets them arrive while this free goes on. The hardware's own
// prefetching loses the many streams a teardown walks at once (one per size class) at every
// 4 KB page; at 100,000 nodes this halves the cost of freeing their actions, and in a scene that
// fits the core's cache it costs next to nothing.
void prefetchNeighbours(void* block) {
  constexpr std::size_t kAhead = 512;
  const std::uintptr_t offset = offsetInSlab(block);
  if (offset + kAhead < kSlabBytes) {
    __builtin_prefetch(static_cast<std::byte*>(block) + kAhead, 1);
  }
  if (offset >= kAhead) {
    __builtin_prefetch(static_cast<std::byte*>(block) - kAhead, 1);
  }
}

}  // namespace

void* allocate(std::size_t bytes) {
  if (!kPooled || bytes == 0 || bytes > kLargest) {
    return ::operator new(bytes);
  }
  ThreadPools& pools = threadPools();
  const std::size_t blockBytes = blockBytesFor(bytes);
  SizeClass& sizeClass = pools.classes[(blockBytes - 1) / kGranule];
  std::vector<Slab*>& slabs = sizeClass.slabs;
  do {
    while (sizeClass.firstWithRoom < slabs.size()) {
      Slab& slab = *slabs[sizeClass.firstWithRoom];
      if (slab.freeBlocks != 0) {
        return slab.take();
      }
      ++sizeClass.firstWithRoom;
    }
  } while (sizeClass.takeFreedElsewhere());
  Slab* slab = newSlab(pools, blockBytes, static_cast<std::uint32_t>(slabs.size()));
  slabs.push_back(slab);
  return slab->take();
}

void deallocate(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) {
    return;
  }
  if (!kPooled || bytes == 0 || bytes > kLargest) {
    ::operator delete(block);
    return;
  }
  Slab& slab = slabOf(block);
  if (slab.owner != &threadPools()) {
    auto* remote = static_cast<RemoteBlock*>(block);
    remote->next = slab.remote.load(std::memory_order_relaxed);
    while (!slab.remote.compare_exchange_weak(remote->next, remote, std::memory_order_release,
                                              std::memory_order_relaxed)) {
    }
    slab.owner->classes[(slab.blockBytes - 1) / kGranule].freedElsewhere.store(
        true, std::memory_order_release);
    return;
  }
  prefetchNeighbours(block);
  slab.release(slab.blockOf(block));
  SizeClass& sizeClass = slab.owner->classes[(slab.blockBytes - 1) / kGranule];
  sizeClass.firstWithRoom = std::min<std::size_t>(sizeClass.firstWithRoom, slab.index);
}

}  // namespace engine::small_pool
