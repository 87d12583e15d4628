#include "platform/jni/utf16.h"

#include <array>
#include <cstddef>

namespace platform::jni {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

// Decodes one character at `pos` and moves past it; a malformed sequence gives U+FFFD and
// moves past its first byte only.
char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
  // Moves on before any check, so each return has advanced by at least one byte and the caller's
  // loop ends.
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) {
    return lead;
  }
  std::size_t length = 0;
  char32_t c = 0;
  char32_t least = 0;  // the smallest value of that length: shorter forms are malformed
  if ((lead & 0xE0) == 0xC0) {
    length = 1, c = lead & 0x1Fu, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 2, c = lead & 0x0Fu, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 3, c = lead & 0x07u, least = 0x10000;
  } else {
    return kReplacement;
  }
  // The sequence is cut off by the end of the text: a final 0xE2 0x82 gives U+FFFD twice, once for
  // the lead and once for the stray continuation byte.
  if (pos + length > text.size()) {
    return kReplacement;
  }
  for (std::size_t i = 0; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) {
      return kReplacement;
    }
    // Each byte adds six bits: 0xE2 0x82 0xAC starts with c = 2, becomes 0x82 and ends as 0x20AC.
    c = (c << 6) | (next & 0x3Fu);
  }
  // 0xC0 0x80 decodes to 0, below the 0x80 its length calls for, and is refused.
  if (c < least || c > 0x10FFFF || isSurrogate(c)) {
    return kReplacement;
  }
  pos += length;
  return c;
}

// Writes `c` at `out`, at most 4 bytes; returns the end.
char* writeUtf8(char* out, char32_t c) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = decodeUtf8(text, pos);
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      // U+1F600 leaves 0xF600 after the subtraction: the upper ten bits, 0x3D, give 0xD83D and the
      // lower ten, 0x200, give 0xDE00.
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
  // A unit becomes at most 3 bytes (a pair, 4 for 2 units). Short texts are written on the
  // stack and copied once, long ones straight into the string.
  constexpr std::size_t kShort = 64;
  std::array<char, kShort * 3> shortOut;
  std::string longOut;
  char* const start = text.size() <= kShort ? shortOut.data() : nullptr;
  if (start == nullptr) {
    longOut.resize(text.size() * 3);
  }
  char* const first = start != nullptr ? start : longOut.data();
  char* out = first;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00u);
    } else if (isSurrogate(c)) {
      c = kReplacement;
    }
    out = writeUtf8(out, c);
  }
  const auto length = static_cast<std::size_t>(out - first);
  if (start != nullptr) {
    return std::string(first, length);
  }
  longOut.resize(length);
  return longOut;
}

jstring newJavaText(JNIEnv* env, std::string_view text) {
  const std::u16string units = utf8ToUtf16(text);
  // The length is passed along, so a zero character inside the text does not cut it short.
  return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                        static_cast<jsize>(units.size()));
}

std::string javaText(JNIEnv* env, jstring text) {
  if (text == nullptr) {
    return {};
  }
  // Host answers are short: those that fit are copied onto the stack rather than the heap.
  constexpr std::size_t kShort = 64;
  const auto length = static_cast<std::size_t>(env->GetStringLength(text));
  std::array<char16_t, kShort> shortUnits;
  std::u16string longUnits;
  char16_t* units = shortUnits.data();
  if (length > kShort) {
    longUnits.resize(length);
    units = longUnits.data();
  }
  env->GetStringRegion(text, 0, static_cast<jsize>(length), reinterpret_cast<jchar*>(units));
  return utf16ToUtf8({units, length});
}

}  // namespace platform::jni
