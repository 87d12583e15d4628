/*
 * Keeps a count for every distinct call and a sliding window of the latest ones, both updated
 * under one lock so they agree. Readers get copies, and a reader can pass the returned next to
 * since to receive only newer calls.
 */
#include "host/CallLog.h"

#include <algorithm>
#include <utility>

namespace simhost {

void CallCounts::add(const std::string& call) {
  ++counts_[call];
}

std::uint64_t CallCounts::of(std::string_view callOrMethod) const {
  if (callOrMethod.find('(') != std::string_view::npos) {
    const auto found = counts_.find(callOrMethod);
    return found == counts_.end() ? 0 : found->second;
  }
  std::uint64_t count = 0;
  // The map is sorted, so names sharing the prefix are adjacent; comparing up to the bracket keeps
  // "show" from counting "showAd(1)".
  for (auto it = counts_.lower_bound(callOrMethod);
       it != counts_.end() && it->first.starts_with(callOrMethod); ++it) {
    const std::string_view call = it->first;
    count += call.substr(0, call.find('(')) == callOrMethod ? it->second : 0;
  }
  return count;
}

void CallLog::add(std::string call) {
  const std::lock_guard lock(mutex_);
  counts_.add(call);
  recent_.push_back(std::move(call));
  if (recent_.size() > kWindow) {
    recent_.pop_front();
  }
  ++total_;
}

CallLog::Recent CallLog::since(std::uint64_t from) const {
  const std::lock_guard lock(mutex_);
  // With 3000 calls added, the window starts at 952: from 900 reports 52 dropped, and from 1000
  // skips 48. A number past the end yields no calls.
  const std::uint64_t firstKept = total_ - recent_.size();
  Recent recent;
  recent.next = total_;
  recent.dropped = from < firstKept ? firstKept - from : 0;
  const std::uint64_t skip =
      std::min<std::uint64_t>(std::max(from, firstKept) - firstKept, recent_.size());
  recent.calls.assign(recent_.begin() + static_cast<std::ptrdiff_t>(skip), recent_.end());
  return recent;
}

CallCounts CallLog::counts() const {
  const std::lock_guard lock(mutex_);
  return counts_;
}

}  // namespace simhost
