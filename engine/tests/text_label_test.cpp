/*
 * Checks the layout arithmetic of TextLabel without drawing anything. A table of cases covers size
 * and line splitting, with and without a fixed width, and two further tests cover changes to a
 * live label and the arguments it refuses.
 */
#include "engine/text_label.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

struct MetricCase {
  // Also becomes part of the test's name through the lambda at the end of the table, so it has to
  // be unique and made of letters and digits.
  const char* name;
  std::string text;
  float fontSize;
  // Empty lets each line run to its full length. When set, it is the wrapping width and also the
  // label's reported width, even if the text is narrower.
  std::optional<float> fixedWidth;
  Size size;
  std::vector<std::string> lines;
};

// GoogleTest finds this by its name and prints the case name on a failure instead of the raw bytes
// of the struct.
void PrintTo(const MetricCase& c, std::ostream* os) {
  *os << c.name;
}

class TextLabelMetric : public ::testing::TestWithParam<MetricCase> {};

TEST_P(TextLabelMetric, SizesTheTextByCharactersAndLines) {
  const MetricCase& c = GetParam();
  auto label = c.fixedWidth ? TextLabel::create(c.text, "BRITANIC.TTF", c.fontSize, *c.fixedWidth)
                            : TextLabel::create(c.text, "BRITANIC.TTF", c.fontSize);
  EXPECT_EQ(label->contentSize(), c.size);
  EXPECT_EQ(label->lines(), c.lines);
}

// The expected sizes follow from half the font size per character and 1.25 times the font size per
// line. "Connecting..." at 40 has 13 characters, so 13 * 20 = 260 wide and 50 high. A trailing
// line break counts as one more, empty line: three lines at size 20 make 75.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLabelMetric,
    ::testing::Values(
        MetricCase{"OneLine", "Connecting...", 40, {}, {260, 50}, {"Connecting..."}},
        MetricCase{"LongestLineWins", "ab\nabcdef\n", 20, {}, {60, 75}, {"ab", "abcdef", ""}},
        MetricCase{"Empty", "", 30, {}, {0, 0}, {}},
        // A multi-byte character is one character wide.
        MetricCase{"Utf8", "caf\xC3\xA9", 10, {}, {20, 12.5f}, {"caf\xC3\xA9"}},
        // 100 units at size 20 hold 10 characters a line.
        MetricCase{"WrapsAtSpaces",
                   "Your Style Score 0/10",
                   20,
                   100,
                   {100, 50},
                   {"Your Style", "Score 0/10"}},
        MetricCase{"ExactFitStaysOnOneLine", "0123456789", 20, 100, {100, 25}, {"0123456789"}},
        MetricCase{"BreaksAWordLongerThanALine",
                   "abcdefghijklmnopqrstuvwxyz",
                   20,
                   100,
                   {100, 75},
                   {"abcdefghij", "klmnopqrst", "uvwxyz"}},
        MetricCase{"KeepsLineBreaksWhenWrapping", "ab\n\ncd", 20, 100, {100, 75}, {"ab", "", "cd"}},
        MetricCase{"ShortTextKeepsTheFixedWidth", "%d", 25, 90, {90, 31.25f}, {"%d"}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(TextLabelTest, TextChangeResizesAndKeepsTheLook) {
  auto label = TextLabel::create("0", "ARCO for OSX.ttf", 45);
  label->setTextColor({255, 255, 255, 255});
  label->enableOutline({0, 0, 255, 255}, 3);
  ASSERT_EQ(label->contentSize(), (Size{22.5f, 56.25f}));

  // Four characters at size 45 give 4 * 22.5 = 90; the leading space counts like the others. Font
  // and outline must survive the new text.
  label->setText(" 42%");
  EXPECT_EQ(label->text(), " 42%");
  EXPECT_EQ(label->contentSize(), (Size{90, 56.25f}));
  EXPECT_EQ(label->fontFile(), "ARCO for OSX.ttf");
  EXPECT_EQ(label->outline(), (TextOutline{{0, 0, 255, 255}, 3}));

  label->disableOutline();
  EXPECT_FALSE(label->outline().has_value());
}

TEST(TextLabelTest, RejectsSizesThatCannotBeLaidOut) {
  EXPECT_THROW(TextLabel::create("x", "f.ttf", 0), std::invalid_argument);
  EXPECT_THROW(TextLabel::create("x", "f.ttf", 20, -5), std::invalid_argument);

  auto label = TextLabel::create("x", "f.ttf", 20);
  label->enableOutline({0, 0, 255, 255}, 2);
  // A refused width must not disturb the outline already set, which the next check reads back.
  EXPECT_THROW(label->enableOutline({255, 0, 0, 255}, 0), std::invalid_argument);
  EXPECT_EQ(label->outline(), (TextOutline{{0, 0, 255, 255}, 2}));
}

}  // namespace
}  // namespace engine
