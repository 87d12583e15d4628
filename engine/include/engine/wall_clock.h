#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/time.h"

namespace engine {

// The date and time of day, read through one interface so tests can set them.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual std::int64_t epochMillis() const = 0;
  // Local calendar time of epochMillis().
  std::tm localTime() const;
};

class SystemWallClock : public WallClock {
 public:
  std::int64_t epochMillis() const override;
};

// Where VirtualWallClock reads virtual time; the director installs its now(). Until one is
// installed, or after an empty function is installed, virtual time stands at 0.
void setVirtualTimeSource(std::function<Time()> source);

// Starts at a given instant and advances with the director's virtual clock.
class VirtualWallClock : public WallClock {
 public:
  explicit VirtualWallClock(std::int64_t startEpochMillis);
  std::int64_t epochMillis() const override;

 private:
  std::int64_t startEpochMillis_;
  Time startVirtual_;
};

// Local "YYYY-MM-DD HH:MM:SS" to milliseconds since the epoch; nothing if it does not parse or
// names no real date and time. Daylight saving is the local zone's own for that date.
std::optional<std::int64_t> parseLocalDateTime(const std::string& text);

// The system clock until another is installed; null puts the system clock back.
WallClock& wallClock();
void setWallClock(std::unique_ptr<WallClock> clock);

}  // namespace engine
