/*
 * The number conversions go through snprintf, strtof and strtod, and the range algorithms are
 * constexpr function objects that hand begin and end to the classic algorithms. Feature macros
 * switch bit_cast and the range part off where the library has its own.
 */
#pragma once

// What the C++ library of Debian's emscripten (libc++ of LLVM 14) lacks of C++20 and the game
// uses: std::bit_cast, and to_chars for float and from_chars for float and double. Force-included
// in the page's build alone; every other build uses its library's own.

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <type_traits>

namespace std {

#if !defined(__cpp_lib_bit_cast)
// The builtin works in constant expressions, where memcpy could not be used.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

// The shortest decimal that reads back as the same float, as to_chars writes it: fixed or
// scientific, whichever is shorter.
inline to_chars_result to_chars(char* first, char* last, float value) {
  std::string best;
  // In each style the first precision that reads back exactly is taken. 0.5 gives "0.5" against
  // "5e-01" and stays fixed; 100000 gives "100000" against "1e+05" and turns scientific. On a tie
  // fixed stays, as it is tried first.
  for (const char* style : {"%.*f", "%.*e"}) {
    for (int precision = 0; precision <= 112; ++precision) {
      // Holds the longest fixed text: sign, 39 digits, point, 112 decimals and the closing zero
      // make 154.
      char text[160];
      std::snprintf(text, sizeof text, style, precision, static_cast<double>(value));
      // NaN equals nothing, itself included, so it needs its own way out of the loop.
      if (std::strtof(text, nullptr) == value || std::isnan(value)) {
        const std::string candidate = text;
        if (best.empty() || candidate.size() < best.size()) {
          best = candidate;
        }
        break;
      }
    }
  }
  // Nothing is written when the text does not fit; on success no closing zero is added.
  if (best.size() > static_cast<std::size_t>(last - first)) {
    return {last, errc::value_too_large};
  }
  std::memcpy(first, best.data(), best.size());
  return {first + best.size(), errc()};
}

// A number in the form from_chars reads: no leading blank or plus sign.
template <class T>
requires(is_same_v<T, float> || is_same_v<T, double>) from_chars_result
    from_chars(const char* first, const char* last, T& value) {
  // strtof and strtod would skip blanks and accept a plus sign, so both are refused beforehand.
  if (first == last || *first == ' ' || *first == '+' || (*first >= '\t' && *first <= '\r')) {
    return {first, errc::invalid_argument};
  }
  // The C functions need a closing zero, which the range may lack.
  const std::string text(first, last);
  char* end = nullptr;
  // A successful conversion does not clear errno, so an old ERANGE would be taken for this
  // number's.
  errno = 0;
  // strtof for float avoids rounding twice, first to double and then to float.
  const T parsed = is_same_v<T, float> ? std::strtof(text.c_str(), &end)
                                       : static_cast<T>(std::strtod(text.c_str(), &end));
  if (end == text.c_str()) {
    return {first, errc::invalid_argument};
  }
  const char* stop = first + (end - text.c_str());
  // value keeps its old content on failure; here the returned pointer still moves past the number.
  if (errno == ERANGE) {
    return {stop, errc::result_out_of_range};
  }
  value = parsed;
  return {stop, errc()};
}

}  // namespace std

#if !defined(__cpp_lib_ranges)
namespace std::ranges {

namespace page_compat {

struct Identity {
  template <class T>
  constexpr T&& operator()(T&& value) const noexcept {
    return std::forward<T>(value);
  }
};

// Each algorithm over a whole range, with a projection, as the classic one over its iterators.
template <class Pred, class Proj>
auto projected(Pred& pred, Proj& proj) {
  // Holds pred and proj by reference, so the result must not outlive the call that owns them.
  return [&](auto&& element) { return std::invoke(pred, std::invoke(proj, element)); };
}

template <class Comp, class Proj>
auto projectedOrder(Comp& comp, Proj& proj) {
  return [&](auto&& a, auto&& b) {
    return std::invoke(comp, std::invoke(proj, a), std::invoke(proj, b));
  };
}

}  // namespace page_compat

inline constexpr struct {
  template <class R, class Pred, class Proj = page_compat::Identity>
  bool operator()(R&& r, Pred pred, Proj proj = {}) const {
    return std::any_of(std::begin(r), std::end(r), page_compat::projected(pred, proj));
  }
} any_of{};

// Gives the end iterator when nothing matches; the result points into r, which must outlive it.
inline constexpr struct {
  template <class R, class Pred, class Proj = page_compat::Identity>
  auto operator()(R&& r, Pred pred, Proj proj = {}) const {
    return std::find_if(std::begin(r), std::end(r), page_compat::projected(pred, proj));
  }
} find_if{};

inline constexpr struct {
  template <class R, class T, class Proj = page_compat::Identity>
  auto operator()(R&& r, const T& value, Proj proj = {}) const {
    return std::find_if(std::begin(r), std::end(r),
                        [&](auto&& element) { return std::invoke(proj, element) == value; });
  }
} find{};

inline constexpr struct {
  template <class R, class Pred, class Proj = page_compat::Identity>
  auto operator()(R&& r, Pred pred, Proj proj = {}) const {
    return std::count_if(std::begin(r), std::end(r), page_compat::projected(pred, proj));
  }
} count_if{};

inline constexpr struct {
  template <class R, class T, class Proj = page_compat::Identity>
  auto operator()(R&& r, const T& value, Proj proj = {}) const {
    return std::count_if(std::begin(r), std::end(r),
                         [&](auto&& element) { return std::invoke(proj, element) == value; });
  }
} count{};

inline constexpr struct {
  template <class R, class Comp = std::less<>, class Proj = page_compat::Identity>
  void operator()(R&& r, Comp comp = {}, Proj proj = {}) const {
    std::sort(std::begin(r), std::end(r), page_compat::projectedOrder(comp, proj));
  }
} sort{};

inline constexpr struct {
  template <class R, class Comp = std::less<>, class Proj = page_compat::Identity>
  void operator()(R&& r, Comp comp = {}, Proj proj = {}) const {
    std::stable_sort(std::begin(r), std::end(r), page_compat::projectedOrder(comp, proj));
  }
} stable_sort{};

inline constexpr struct {
  template <class R, class T>
  void operator()(R&& r, const T& value) const {
    std::fill(std::begin(r), std::end(r), value);
  }
} fill{};

// Returns the output's end alone, not the input and output pair of the standard ranges version,
// and takes no projection.
inline constexpr struct {
  template <class R, class Out, class F>
  Out operator()(R&& r, Out out, F f) const {
    return std::transform(std::begin(r), std::end(r), out, f);
  }
} transform{};

}  // namespace std::ranges
#endif
