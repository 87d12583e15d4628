#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work posted from any thread, run on the main thread in the order it arrived.
class TaskQueue {
 public:
  void post(std::function<void()> task);
  // Runs every task posted before the call; tasks posted meanwhile wait for the next drain.
  void drain();
  std::size_t size() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
};

}  // namespace engine
