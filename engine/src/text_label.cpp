/*
 * Estimates how much room a text takes from its character count alone: a character is a fixed
 * multiple of the font size wide, and a line a fixed multiple high. Text is split into paragraphs
 * at line breaks, wrapped at blanks when a fixed width is given, and the resulting lines give the
 * content size. The lines and the size are derived state, so the constructor and setText both end
 * in layout().
 */
#include "engine/text_label.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace engine {

namespace {

bool isContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// Characters, not bytes: a UTF-8 sequence counts once.
std::size_t charCount(std::string_view s) {
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return !isContinuationByte(c); }));
}

// Bytes taken by the first `chars` characters of `s`.
std::size_t bytesOfChars(std::string_view s, std::size_t chars) {
  // Stops at the first byte of the character after the last one wanted, so a cut never falls
  // inside a UTF-8 sequence. For "aéb" and 2 characters the result is 3 bytes; a shorter text
  // gives its whole size.
  std::size_t i = 0;
  for (std::size_t seen = 0; i < s.size(); ++i) {
    if (!isContinuationByte(s[i]) && seen++ == chars) {
      break;
    }
  }
  return i;
}

// The parts are views into `s` and must not outlive it. A text with n separators gives n + 1
// parts, empty ones included.
std::vector<std::string_view> split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = s.find(separator, start);
    parts.push_back(s.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) {
      return parts;
    }
    start = end + 1;
  }
}

// Greedy wrap of one paragraph into lines of at most `capacity` characters.
void wrapParagraph(std::string_view paragraph, std::size_t capacity,
                   std::vector<std::string>& lines) {
  std::string line;
  for (std::string_view word : split(paragraph, ' ')) {
    if (word.empty()) {
      continue;
    }
    const std::size_t lineChars = charCount(line);
    const std::size_t wordChars = charCount(word);
    if (!line.empty() && lineChars + 1 + wordChars <= capacity) {
      line.append(" ").append(word);
      continue;
    }
    if (!line.empty()) {
      lines.push_back(std::move(line));
      line.clear();
    }
    // Ends only if `capacity` is at least 1, since a cut of 0 bytes would shorten nothing. A
    // 10-character word at capacity 4 gives lines of 4 and 4; the last 2 characters start the next
    // line, where more words may join them.
    while (charCount(word) > capacity) {
      const std::size_t cut = bytesOfChars(word, capacity);
      lines.emplace_back(word.substr(0, cut));
      word.remove_prefix(cut);
    }
    line = word;
  }
  // Pushed even when empty, so a blank paragraph still takes one line of height.
  lines.push_back(std::move(line));
}

void requirePositive(float value, const char* what) {
  // Written as a negation so that NaN is refused too.
  if (!(value > 0)) {
    throw std::invalid_argument(std::string("text label: ") + what + " must be positive, got " +
                                std::to_string(value));
  }
}

}  // namespace

std::shared_ptr<TextLabel> TextLabel::create(std::string text, std::string fontFile,
                                             float fontSize) {
  return makePooled<TextLabel>(std::move(text), std::move(fontFile), fontSize, std::nullopt,
                               TextAlign::kCenter);
}

std::shared_ptr<TextLabel> TextLabel::create(std::string text, std::string fontFile, float fontSize,
                                             float fixedWidth, TextAlign align) {
  return makePooled<TextLabel>(std::move(text), std::move(fontFile), fontSize, fixedWidth, align);
}

TextLabel::TextLabel(std::string text, std::string fontFile, float fontSize,
                     std::optional<float> fixedWidth, TextAlign align)
    : text_(std::move(text)),
      fontFile_(std::move(fontFile)),
      fontSize_(fontSize),
      fixedWidth_(fixedWidth),
      align_(align) {
  requirePositive(fontSize_, "font size");
  if (fixedWidth_) {
    requirePositive(*fixedWidth_, "fixed width");
  }
  setAnchorPoint({0.5f, 0.5f});
  layout();
}

void TextLabel::setText(std::string text) {
  text_ = std::move(text);
  layout();
}

void TextLabel::enableOutline(Color4B color, int size) {
  if (size <= 0) {
    throw std::invalid_argument("text label: outline size must be positive, got " +
                                std::to_string(size));
  }
  // layout() is not run: the outline does not count towards the content size.
  outline_ = TextOutline{color, size};
}

void TextLabel::layout() {
  const float charWidth = fontSize_ * kCharWidthPerFontSize;
  lines_.clear();
  // Without this test split() would give one empty part, and an empty text would be one line high.
  if (!text_.empty()) {
    for (std::string_view paragraph : split(text_, '\n')) {
      if (fixedWidth_) {
        // The small slack keeps an exact fit from rounding down to one character less.
        const auto capacity =
            static_cast<std::size_t>(std::floor(*fixedWidth_ / charWidth + 1e-4f));
        wrapParagraph(paragraph, std::max<std::size_t>(capacity, 1), lines_);
      } else {
        lines_.emplace_back(paragraph);
      }
    }
  }
  std::size_t longest = 0;
  for (const auto& line : lines_) {
    longest = std::max(longest, charCount(line));
  }
  const float width = fixedWidth_ ? *fixedWidth_ : static_cast<float>(longest) * charWidth;
  setContentSize({width, static_cast<float>(lines_.size()) * fontSize_ * kLineHeightPerFontSize});
}

}  // namespace engine
