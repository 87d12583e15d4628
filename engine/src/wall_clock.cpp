/*
 * Provides the current time in epoch milliseconds through one replaceable global clock, and parses
 * local date strings into the same unit. The system clock serves by default; a VirtualWallClock
 * instead adds the virtual time elapsed since its construction to a chosen start. Its reading
 * depends on the source set by setVirtualTimeSource(), so that source belongs in place before the
 * clock is built.
 */
#include "engine/wall_clock.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace engine {

namespace {

std::function<Time()>& virtualTimeSource() {
  // A function-local static is built on first use, so it is ready even for callers that run during
  // static initialisation.
  static std::function<Time()> source;
  return source;
}

Time virtualNow() {
  const auto& source = virtualTimeSource();
  // With no source, virtual time stands still at the default Time.
  return source ? source() : Time{};
}

std::unique_ptr<WallClock>& installedClock() {
  static std::unique_ptr<WallClock> clock = std::make_unique<SystemWallClock>();
  return clock;
}

// Matches "YYYY-MM-DD HH:MM:SS" character by character; 'd' stands for a digit.
bool hasDateTimeShape(std::string_view text) {
  constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
  if (text.size() != kShape.size()) {
    return false;
  }
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const bool fits = kShape[i] == 'd' ? text[i] >= '0' && text[i] <= '9' : text[i] == kShape[i];
    if (!fits) {
      return false;
    }
  }
  return true;
}

// A field of digits already checked by hasDateTimeShape().
int digitsAt(std::string_view text, std::size_t pos, std::size_t length) {
  int value = 0;
  std::from_chars(text.data() + pos, text.data() + pos + length, value);
  return value;
}

}  // namespace

std::tm WallClock::localTime() const {
  // Floor rounds towards the past: -1 ms belongs to second -1, where plain division would give 0.
  const std::time_t seconds = static_cast<std::time_t>(
      std::chrono::floor<std::chrono::seconds>(std::chrono::milliseconds(epochMillis())).count());
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) {
    throw std::runtime_error("WallClock::localTime: " + std::to_string(epochMillis()) +
                             " ms is outside the calendar");
  }
  return local;
}

std::int64_t SystemWallClock::epochMillis() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void setVirtualTimeSource(std::function<Time()> source) {
  virtualTimeSource() = std::move(source);
}

VirtualWallClock::VirtualWallClock(std::int64_t startEpochMillis)
    : startEpochMillis_(startEpochMillis), startVirtual_(virtualNow()) {}

std::int64_t VirtualWallClock::epochMillis() const {
  // Whole milliseconds only: 1999 us elapsed adds 1.
  return startEpochMillis_ + (virtualNow() - startVirtual_).asMicros() / 1000;
}

std::optional<std::int64_t> parseLocalDateTime(const std::string& text) {
  // Must come first, as digitsAt() reads fixed positions without checking length or content.
  if (!hasDateTimeShape(text)) {
    return std::nullopt;
  }
  const int year = digitsAt(text, 0, 4);
  const int month = digitsAt(text, 5, 2);
  const int day = digitsAt(text, 8, 2);
  const int hour = digitsAt(text, 11, 2);
  const int minute = digitsAt(text, 14, 2);
  const int second = digitsAt(text, 17, 2);
  const std::chrono::year_month_day date{std::chrono::year(year),
                                         std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  // The calendar check catches days such as 2023-02-29, which mktime would silently roll over to
  // March.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // A negative value lets mktime work out whether daylight saving applies on that date.
  local.tm_isdst = -1;
  errno = 0;
  const std::time_t seconds = std::mktime(&local);
  // -1 is also the valid time one second before the epoch, so errno, cleared above, tells the two
  // apart.
  if (seconds == -1 && errno != 0) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(seconds) * 1000;
}

WallClock& wallClock() {
  return *installedClock();
}

void setWallClock(std::unique_ptr<WallClock> clock) {
  // Null restores the system clock. The old clock is destroyed here, so references taken earlier
  // from wallClock() become invalid.
  installedClock() = clock ? std::move(clock) : std::make_unique<SystemWallClock>();
}

}  // namespace engine
