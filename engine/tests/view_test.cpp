/*
 * Checks how a View fits a requested design size to a window and converts between the two
 * coordinate systems. One table of window sizes and policies feeds both the fitting test and the
 * round-trip test; later cases cover rectangles, resizing and refused sizes. The last test sends a
 * node's rectangle through the director, first without a view and then with one.
 */
#include "engine/view.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/director.h"
#include "test_support.h"

namespace engine {
namespace {

// In design units or pixels. The expected sizes in the table are rounded to two decimals, so an
// exact comparison would fail.
constexpr float kTolerance = 0.01f;

struct PolicyCase {
  const char* name;
  Size frame;
  ResolutionPolicy policy;
  // The design size after fitting, which may differ from the requested 640 x 1136 in the direction
  // the policy leaves free.
  Size design;
  // Window pixels per design unit.
  float scaleX;
  float scaleY;
};

// The window sizes the game launches on, fitted to its 640 x 1136 design.
const PolicyCase kPolicyCases[] = {
    {"tall phone, fixed width",
     {1080, 2340},
     ResolutionPolicy::kFixedWidth,
     {640, 1386.67f},
     1.6875f,
     1.6875f},
    {"16:9 phone, fixed width",
     {1080, 1920},
     ResolutionPolicy::kFixedWidth,
     {640, 1137.78f},
     1.6875f,
     1.6875f},
    {"tablet, fixed height",
     {1536, 2048},
     ResolutionPolicy::kFixedHeight,
     {852, 1136},
     1.80282f,
     1.80282f},
    {"design-sized window", {640, 1136}, ResolutionPolicy::kFixedWidth, {640, 1136}, 1, 1},
    {"landscape, fixed height",
     {2340, 1080},
     ResolutionPolicy::kFixedHeight,
     {2461.33f, 1136},
     0.950704f,
     0.950704f},
    {"16:9 phone, exact fit",
     {1080, 1920},
     ResolutionPolicy::kExactFit,
     {640, 1136},
     1.6875f,
     1.690141f},
};

TEST(ViewTest, PoliciesFitTheDesignToTheWindow) {
  for (const PolicyCase& c : kPolicyCases) {
    SCOPED_TRACE(c.name);
    View view("view", c.frame);
    view.setDesignResolution({640, 1136}, c.policy);
    EXPECT_NEAR(view.designResolution().width, c.design.width, kTolerance);
    EXPECT_NEAR(view.designResolution().height, c.design.height, kTolerance);
    EXPECT_NEAR(view.scaleX(), c.scaleX, 1e-5f);
    EXPECT_NEAR(view.scaleY(), c.scaleY, 1e-5f);
    // None of the policies in the table crops or leaves bars, so the visible area is the whole
    // design, starting at its origin.
    EXPECT_EQ(view.visibleSize(), view.designResolution());
    EXPECT_EQ(view.visibleOrigin(), (Vec2{0, 0}));
  }
}

TEST(ViewTest, WindowPixelsAndDesignUnitsConvertBothWays) {
  for (const PolicyCase& c : kPolicyCases) {
    SCOPED_TRACE(c.name);
    View view("view", c.frame);
    view.setDesignResolution({640, 1136}, c.policy);
    const Size design = view.designResolution();
    // Window y grows downwards from the top; design y upwards from the bottom.
    const Vec2 bottomLeft = view.windowToDesign({0, c.frame.height});
    const Vec2 topRight = view.windowToDesign({c.frame.width, 0});
    EXPECT_NEAR(bottomLeft.x, 0, kTolerance);
    EXPECT_NEAR(bottomLeft.y, 0, kTolerance);
    EXPECT_NEAR(topRight.x, design.width, kTolerance);
    EXPECT_NEAR(topRight.y, design.height, kTolerance);
    // Two opposite corners and a point off the pixel grid, so a conversion that rounded to whole
    // pixels would show up.
    for (const Vec2 pixel : {Vec2{0, 0}, Vec2{123.5f, 77}, Vec2{c.frame.width, c.frame.height}}) {
      const Vec2 back = view.designToWindow(view.windowToDesign(pixel));
      EXPECT_NEAR(back.x, pixel.x, kTolerance);
      EXPECT_NEAR(back.y, pixel.y, kTolerance);
    }
  }
}

TEST(ViewTest, DesignRectanglesBecomeLeftTopWidthHeightInPixels) {
  View view("view", {1080, 1920});
  view.setDesignResolution({640, 1136}, ResolutionPolicy::kFixedWidth);
  // A window rectangle starts at its top edge, which in the design is y 200 + 80 = 280, not 200.
  // The pixels are 100 * 1.6875 = 168.75 from the left, 50 * 1.6875 = 84.375 wide and 80 * 1.6875
  // = 135 high.
  const Rect r = view.designRectToWindow({{100, 200}, {50, 80}});
  EXPECT_FLOAT_EQ(r.origin.x, 168.75f);
  EXPECT_NEAR(r.origin.y, 1920 - 280 * 1.6875f, kTolerance);
  EXPECT_FLOAT_EQ(r.size.width, 84.375f);
  EXPECT_FLOAT_EQ(r.size.height, 135);
}

TEST(ViewTest, ANewFrameSizeRefitsTheRequestedDesign) {
  View view("view", {1080, 1920});
  view.setDesignResolution({640, 1136}, ResolutionPolicy::kFixedWidth);
  // The new scale is 1536 / 640 = 2.4, so the height becomes 2048 / 2.4 = 853.33. The fit has to
  // start from the requested design and policy, not from the result of the previous fit.
  view.setFrameSize({1536, 2048});
  EXPECT_NEAR(view.designResolution().height, 853.33f, kTolerance)
      << "widened from 1136, not 1137.78";
}

TEST(ViewTest, NonPositiveSizesAreRejectedAndLeaveTheViewWhole) {
  View view("view", {1080, 1920});
  view.setDesignResolution({640, 1136}, ResolutionPolicy::kFixedWidth);
  EXPECT_THROW(view.setFrameSize({0, 100}), std::invalid_argument);
  EXPECT_THROW(view.setDesignResolution({640, -1}, ResolutionPolicy::kExactFit),
               std::invalid_argument);
  EXPECT_THROW(View("bad", {100, 0}), std::invalid_argument);
  // Frame, policy and fitted design must be unchanged, so the arguments are checked before
  // anything is stored.
  EXPECT_EQ(view.frameSize(), (Size{1080, 1920}));
  EXPECT_EQ(view.policy(), ResolutionPolicy::kFixedWidth);
  EXPECT_NEAR(view.designResolution().height, 1137.78f, kTolerance);
}

using DirectorViewTest = test::DirectorTest;

TEST_F(DirectorViewTest, NodeRectanglesBecomeWindowPixelsThroughTheView) {
  auto parent = Node::create();
  parent->setPosition(100, 100);
  parent->setScale(2);
  // Centred at (50, 25) with size 40 x 20, the node spans x 30 to 70 and y 15 to 35 in its parent.
  // Doubled and moved by 100 that is x 160 to 240 and y 130 to 170, so the window rectangle hangs
  // from 170 and measures 80 x 40.
  auto node = test::addPicture(*parent, "banner.png", {50, 25}, {40, 20});
  // No view yet: design units are pixels of a 640 x 1136 window.
  EXPECT_EQ(director().winSize(), (Size{640, 1136}));
  const Rect identity = director().nodeToWindowRect(*node);
  EXPECT_EQ(identity, (Rect{{160, 1136 - 170}, {80, 40}}));

  auto view = std::make_unique<View>("view", Size{1080, 1920});
  view->setDesignResolution({640, 1136}, ResolutionPolicy::kFixedWidth);
  // The director owns the view from here on, and its window size now comes from the fitted design.
  director().setView(std::move(view));
  EXPECT_NEAR(director().winSize().height, 1137.78f, kTolerance);
  EXPECT_EQ(director().visibleSize(), director().winSize());
  const Rect r = director().nodeToWindowRect(*node);
  EXPECT_FLOAT_EQ(r.origin.x, 160 * 1.6875f);
  EXPECT_NEAR(r.origin.y, 1920 - 170 * 1.6875f, kTolerance);
  EXPECT_FLOAT_EQ(r.size.width, 80 * 1.6875f);
  EXPECT_FLOAT_EQ(r.size.height, 40 * 1.6875f);
}

}  // namespace
}  // namespace engine
