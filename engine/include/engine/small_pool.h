#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace engine {

// Small objects of the scene (nodes, actions, timers and their bookkeeping) are carved from
// slabs by size class instead of coming from the general heap: objects made together sit
// together, with no headers between them, and a freed block is handed out again lowest address
// first, so that what a scene makes after another was torn down lies in the order it is made.
// The walks of a frame and of a teardown then read memory in order. Each thread makes blocks
// from slabs of its own; a block freed on another thread goes back to the thread that made it.
// Slabs are never handed back: the pools keep the high-water mark of what scenes needed.
namespace small_pool {

inline constexpr std::size_t kLargest = 512;  // bigger requests go to the general heap

// Under AddressSanitizer every block comes from the general heap, so that a use after free is
// still caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPooled = false;
#else
inline constexpr bool kPooled = true;
#endif
#else
inline constexpr bool kPooled = true;
#endif

void* allocate(std::size_t bytes);
void deallocate(void* block, std::size_t bytes) noexcept;

}  // namespace small_pool

template <class T>
class PoolAllocator {
 public:
  using value_type = T;
  static_assert(alignof(T) <= alignof(std::max_align_t), "the pools align to max_align_t");

  PoolAllocator() = default;
  template <class U>
  explicit PoolAllocator(const PoolAllocator<U>& /*other*/) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(small_pool::allocate(n * kBytes)); }
  void deallocate(T* block, std::size_t n) noexcept { small_pool::deallocate(block, n * kBytes); }

  template <class U>
  bool operator==(const PoolAllocator<U>& /*other*/) const noexcept {
    return true;
  }

 private:
  // Containers also ask for arrays of pointers, and then the pointer's size is meant.
  // NOLINTNEXTLINE(bugprone-sizeof-expression)
  static constexpr std::size_t kBytes = sizeof(T);
};

// make_shared from the pools.
template <class T, class... Args>
std::shared_ptr<T> makePooled(Args&&... args) {
  return std::allocate_shared<T>(PoolAllocator<T>{}, std::forward<Args>(args)...);
}

// Deletes what newPooled made.
template <class T>
struct PoolDelete {
  void operator()(T* object) const noexcept {
    object->~T();
    small_pool::deallocate(object, sizeof(T));
  }
};
template <class T>
using PooledPtr = std::unique_ptr<T, PoolDelete<T>>;

// make_unique from the pools.
template <class T, class... Args>
PooledPtr<T> newPooled(Args&&... args) {
  void* block = small_pool::allocate(sizeof(T));
  try {
    return PooledPtr<T>(new (block) T(std::forward<Args>(args)...));
  } catch (...) {
    small_pool::deallocate(block, sizeof(T));
    throw;
  }
}

}  // namespace engine
