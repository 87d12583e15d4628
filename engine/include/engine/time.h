#pragma once

#include <cmath>
#include <compare>
#include <cstdint>

namespace engine {

// A span of virtual time in whole microseconds, so that long chains of durations add up exactly.
class Time {
 public:
  constexpr Time() = default;
  static constexpr Time micros(std::int64_t us) { return Time(us); }
  static constexpr Time millis(std::int64_t ms) { return Time(ms * 1000); }
  // Rounds to the nearest microsecond: 0.1f and 6.7f land on exact values.
  static Time seconds(double s) { return Time(std::llround(s * 1e6)); }

  constexpr std::int64_t asMicros() const { return us_; }
  constexpr double asSeconds() const { return static_cast<double>(us_) / 1e6; }

  constexpr Time operator+(Time o) const { return Time(us_ + o.us_); }
  constexpr Time operator-(Time o) const { return Time(us_ - o.us_); }
  constexpr Time& operator+=(Time o) {
    us_ += o.us_;
    return *this;
  }
  constexpr Time& operator-=(Time o) {
    us_ -= o.us_;
    return *this;
  }
  constexpr auto operator<=>(const Time&) const = default;

 private:
  constexpr explicit Time(std::int64_t us) : us_(us) {}
  std::int64_t us_ = 0;
};

}  // namespace engine
