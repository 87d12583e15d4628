#pragma once

#include <cstdint>
#include <string_view>

// The number written by the leading decimal digits of `text`: "50px" gives 50. A text that
// does not start with a digit, or whose number does not fit, gives 0.
std::int64_t leadingDecimal(std::string_view text);
