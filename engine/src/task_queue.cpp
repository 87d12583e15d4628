#include "engine/task_queue.h"

#include <stdexcept>

namespace engine {

void TaskQueue::post(std::function<void()> task) {
  if (!task) {
    throw std::invalid_argument("TaskQueue::post: empty task");
  }
  const std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
}

void TaskQueue::drain() {
  std::vector<std::function<void()>> batch;  // empty vectors allocate nothing
  {
    const std::lock_guard lock(mutex_);
    batch.swap(tasks_);
  }
  // Run unlocked: a task may post more work, which then waits for the next drain.
  for (auto& task : batch) {
    task();
  }
}

std::size_t TaskQueue::size() const {
  const std::lock_guard lock(mutex_);
  return tasks_.size();
}

void TaskQueue::clear() {
  std::vector<std::function<void()>> dropped;
  {
    const std::lock_guard lock(mutex_);
    dropped.swap(tasks_);
  }
  // Destroyed unlocked: a captured object's destructor may post.
}

}  // namespace engine
