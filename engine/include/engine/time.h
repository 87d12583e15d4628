#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine {

// Thrown when a span of time would not fit the clock: the clock never wraps round.
class TimeOverflow : public std::overflow_error {
 public:
  using std::overflow_error::overflow_error;
};

// A span of virtual time in whole microseconds, so that long chains of durations add up exactly.
// Making or combining one refuses to overflow: it throws TimeOverflow rather than wrap, so a
// huge wait never turns into a negative one (and a loop waiting for it into an endless one).
class Time {
 public:
  // The longest span the clock holds, in seconds (about 292,000 years).
  static constexpr double kMaxSeconds = 9'223'372'036'854.0;

  constexpr Time() = default;
  static constexpr Time micros(std::int64_t us) { return Time(us); }
  static constexpr Time millis(std::int64_t ms) {
    std::int64_t us = 0;
    if (__builtin_mul_overflow(ms, std::int64_t{1000}, &us)) {
      throw TimeOverflow("engine time: " + std::to_string(ms) +
                         " ms is beyond what the clock can hold");
    }
    return Time(us);
  }
  // Rounds to the nearest microsecond: 0.1f and 6.7f land on exact values.
  static Time seconds(double s) {
    if (!fitsSeconds(s)) {
      throw TimeOverflow("engine time: " + std::to_string(s) +
                         " s is beyond what the clock can hold");
    }
    return Time(std::llround(s * 1e6));
  }
  // Whether a span of `s` seconds, of either sign, can be held.
  static bool fitsSeconds(double s) { return std::isfinite(s) && std::fabs(s) <= kMaxSeconds; }

  constexpr std::int64_t asMicros() const { return us_; }
  constexpr double asSeconds() const { return static_cast<double>(us_) / 1e6; }

  constexpr Time operator+(Time o) const {
    std::int64_t us = 0;
    if (__builtin_add_overflow(us_, o.us_, &us)) {
      throw TimeOverflow("engine time: a sum beyond what the clock can hold");
    }
    return Time(us);
  }
  constexpr Time operator-(Time o) const {
    std::int64_t us = 0;
    if (__builtin_sub_overflow(us_, o.us_, &us)) {
      throw TimeOverflow("engine time: a difference beyond what the clock can hold");
    }
    return Time(us);
  }
  constexpr Time& operator+=(Time o) { return *this = *this + o; }
  constexpr Time& operator-=(Time o) { return *this = *this - o; }
  // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads a defaulted comparison
  constexpr auto operator<=>(const Time&) const = default;

 private:
  constexpr explicit Time(std::int64_t us) : us_(us) {}
  std::int64_t us_ = 0;
};

}  // namespace engine
