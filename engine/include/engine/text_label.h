#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"

namespace engine {

enum class TextAlign { kLeft, kCenter, kRight };

struct TextOutline {
  Color4B color;
  int size = 0;

  constexpr bool operator==(const TextOutline&) const = default;
};

// Text in a TrueType font, centred on its position. Its size follows a fixed metric instead of
// the font's glyphs, so layouts come out the same on every machine: a character is half the
// font size wide and a line 1.25 font sizes high.
class TextLabel : public Node {
 public:
  static constexpr float kCharWidthPerFontSize = 0.5f;
  static constexpr float kLineHeightPerFontSize = 1.25f;

  // Throws std::invalid_argument when `fontSize` is not positive.
  static std::shared_ptr<TextLabel> create(std::string text, std::string fontFile, float fontSize);
  // Lines wider than `fixedWidth` wrap at spaces (a longer word breaks). Throws
  // std::invalid_argument when `fontSize` or `fixedWidth` is not positive.
  static std::shared_ptr<TextLabel> create(std::string text, std::string fontFile, float fontSize,
                                           float fixedWidth, TextAlign align = TextAlign::kCenter);
  TextLabel(std::string text, std::string fontFile, float fontSize, std::optional<float> fixedWidth,
            TextAlign align);

  std::string_view kind() const override { return "label"; }
  const std::string& text() const override { return text_; }
  void setText(std::string text);
  // The text as laid out: split at line breaks and, with a fixed width, wrapped.
  const std::vector<std::string>& lines() const { return lines_; }

  const std::string& fontFile() const { return fontFile_; }
  float fontSize() const { return fontSize_; }
  std::optional<float> fixedWidth() const { return fixedWidth_; }
  TextAlign alignment() const { return align_; }

  Color4B textColor() const { return textColor_; }
  void setTextColor(Color4B color) { textColor_ = color; }
  std::optional<TextOutline> outline() const { return outline_; }
  // Throws std::invalid_argument when `size` is not positive.
  void enableOutline(Color4B color, int size);
  void disableOutline() { outline_.reset(); }

 private:
  void layout();

  std::string text_;
  std::string fontFile_;
  float fontSize_;
  std::optional<float> fixedWidth_;
  TextAlign align_;
  Color4B textColor_;
  std::optional<TextOutline> outline_;
  std::vector<std::string> lines_;
};

}  // namespace engine
