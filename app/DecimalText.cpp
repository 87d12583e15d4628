#include "app/DecimalText.h"

#include <charconv>
#include <system_error>

std::int64_t leadingDecimal(std::string_view text) {
  if (text.empty() || text.front() < '0' || text.front() > '9') {
    return 0;  // from_chars would also take a leading minus sign
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() ? value : 0;
}
