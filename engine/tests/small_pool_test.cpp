#include "engine/small_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kBytes = 48;
// Enough blocks of one size to fill several slabs.
constexpr std::size_t kBlocks = 5000;

std::vector<void*> allocateMany(std::size_t count) {
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < count; ++i) {
    blocks.push_back(small_pool::allocate(kBytes));
    std::memset(blocks.back(), static_cast<int>(i % 251), kBytes);
  }
  return blocks;
}

// Each test runs on a thread of its own, whose pools start empty.
template <class Body>
void onFreshThread(Body body) {
  std::thread(body).join();
}

TEST(SmallPoolTest, LiveBlocksKeepTheirBytesAndFreedOnesComeBackInTheOrderFirstMade) {
  if (!small_pool::kPooled) {
    GTEST_SKIP() << "this build takes every block from the general heap";
  }
  onFreshThread([] {
    const std::vector<void*> made = allocateMany(kBlocks);
    for (std::size_t i = 0; i < made.size(); ++i) {
      const auto* bytes = static_cast<const unsigned char*>(made[i]);
      ASSERT_TRUE(std::all_of(bytes, bytes + kBytes, [&](unsigned char b) { return b == i % 251; }))
          << "block " << i << " was written through another";
    }
    std::vector<void*> shuffled = made;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    for (void* block : shuffled) {
      small_pool::deallocate(block, kBytes);
    }
    // Whatever order a teardown freed in, what is made next lies as the first scene did.
    const std::vector<void*> remade = allocateMany(kBlocks);
    EXPECT_EQ(remade, made);
    for (void* block : remade) {
      small_pool::deallocate(block, kBytes);
    }
  });
}

TEST(SmallPoolTest, BlocksFreedOnAnotherThreadAreMadeAgainByTheirOwn) {
  if (!small_pool::kPooled) {
    GTEST_SKIP() << "this build takes every block from the general heap";
  }
  onFreshThread([] {
    std::vector<void*> made = allocateMany(kBlocks);
    std::thread([&made] {
      for (void* block : made) {
        small_pool::deallocate(block, kBytes);
      }
    }).join();
    // The rest of the newest slab comes first, then what the other thread freed; no more than a
    // slab's worth (a fraction of these) is new.
    const std::vector<void*> remade = allocateMany(kBlocks);
    std::sort(made.begin(), made.end());
    const auto reused = std::count_if(remade.begin(), remade.end(), [&](void* block) {
      return std::binary_search(made.begin(), made.end(), block);
    });
    EXPECT_GT(reused, static_cast<std::ptrdiff_t>(kBlocks / 2));
    for (void* block : remade) {
      small_pool::deallocate(block, kBytes);
    }
  });
}

TEST(SmallPoolTest, SharedObjectsFromThePoolsLiveAndDieLikeOthers) {
  struct Counted {
    explicit Counted(int& alive) : alive_(alive) { ++alive_; }
    ~Counted() { --alive_; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    int& alive_;
    std::uint64_t payload[40] = {};  // beyond the largest pooled size with its control block
  };
  int alive = 0;
  {
    const auto small = makePooled<int>(5);
    const auto large = makePooled<Counted>(alive);
    const std::weak_ptr<Counted> watch = large;
    auto unique = newPooled<Counted>(alive);
    EXPECT_EQ(*small, 5);
    EXPECT_EQ(alive, 2);
    unique.reset();
    EXPECT_EQ(alive, 1);
    EXPECT_FALSE(watch.expired());
  }
  EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace engine
