#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace simhost {

// How often each call "METHOD(ARGS)" was made.
class CallCounts {
 public:
  void add(const std::string& call);
  // The calls of exactly "METHOD(ARGS)", or of METHOD with any arguments for a bare name.
  std::uint64_t of(std::string_view callOrMethod) const;

 private:
  std::map<std::string, std::uint64_t, std::less<>> counts_;
};

// What the game asked of its host, in flat memory however long it runs: how often each call
// was made, and the latest kWindow calls in order. A call's number is its place among every
// call added, from 0. Safe to use from several threads.
class CallLog {
 public:
  static constexpr std::size_t kWindow = 2048;

  struct Recent {
    std::vector<std::string> calls;  // oldest first
    std::uint64_t dropped = 0;       // calls asked for that the window no longer holds
    std::uint64_t next = 0;          // the number the next call will get
  };

  void add(std::string call);
  // The calls numbered `from` on that the window still holds.
  Recent since(std::uint64_t from) const;
  CallCounts counts() const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::string> recent_;
  std::uint64_t total_ = 0;
  CallCounts counts_;
};

}  // namespace simhost
