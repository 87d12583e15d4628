#include "desktop/letterbox.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

struct FitCase {
  const char* what;
  engine::Size points;
  engine::Size pixels;
  PixelRect screen;
};

// A 540 x 960 device in windows of several shapes: bars beside it in a wide window, above and
// below in a tall one, none when the shape is the device's; a high-density display has twice
// the pixels of its points.
TEST(LetterboxTest, FitsTheDevicesShapeCentredWithBars) {
  for (const FitCase c : {FitCase{"same shape", {270, 480}, {270, 480}, {0, 0, 270, 480}},
                          FitCase{"wide", {700, 480}, {700, 480}, {215, 0, 270, 480}},
                          FitCase{"tall", {270, 700}, {270, 700}, {0, 110, 270, 480}},
                          FitCase{"high density", {350, 480}, {700, 960}, {80, 0, 540, 960}}}) {
    EXPECT_EQ(Letterbox({540, 960}, c.points, c.pixels).screen(), c.screen) << c.what;
  }
}

TEST(LetterboxTest, MapsPointsOnTheScreenToDevicePixelsAndNothingOnTheBars) {
  const Letterbox box({540, 960}, {350, 480}, {700, 960});  // bars of 40 points each side
  EXPECT_EQ(box.toDevice({40, 0}), (engine::Vec2{0, 0}));
  EXPECT_EQ(box.toDevice({175, 240}), (engine::Vec2{270, 480}));
  EXPECT_EQ(box.toDevice({39, 240}), std::nullopt);
  EXPECT_EQ(box.toDevice({310, 240}), std::nullopt);
  // A finger that slides onto a bar stays on the screen's edge.
  EXPECT_EQ(box.toDeviceClamped({400, -5}), (engine::Vec2{540, 0}));
  EXPECT_EQ(box.toOutput({175, 240}), (engine::Vec2{350, 480}));
}

}  // namespace
}  // namespace desktop
