/*
 * Draws small scenes with SDL's software renderer, reads pixels back and compares them with
 * expected colours, and checks the renderer's counters and texture memory. The main fixture resets
 * the engine's shared state, writes PNGs into a temporary folder and runs a scene that the test
 * fills with nodes. Calling at() draws a frame before it reads, while drawnAt() and the counters
 * tell of the last frame drawn. Derived fixtures add atlas pages or smaller levels in colours of
 * their own, so a pixel tells which file it came from. The last fixture draws large pictures at a
 * phone's size.
 */
#include "render/frame_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/clipping_node.h"
#include "engine/color_layer.h"
#include "engine/director.h"
#include "engine/progress_bar.h"
#include "engine/scene.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/temporary_folder.h"
#include "engine/text_label.h"
#include "engine/view.h"
#include "render/screenshot.h"

namespace render {
namespace {

// The side of the window, the design and the canvas alike, so one design unit is one pixel and the
// expected positions below can be read as pixels.
constexpr int kSide = 64;

// Channels are ints rather than bytes, so EXPECT_NEAR can subtract them and a failure prints
// numbers, not characters.
struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// GoogleTest finds this by argument lookup and prints a mismatch as (r,g,b) instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << '(' << c.r << ',' << c.g << ',' << c.b << ')';
}

// A 64 x 64 window showing a 64 x 64 design one to one, drawn by the software renderer, with
// an asset folder of plain PNGs written for the test.
class FrameRendererTest : public ::testing::Test {
 protected:
  // The director, the assets and the texture cache are shared by the whole process, so what an
  // earlier test left there is cleared before the new folder and scene are set.
  void SetUp() override {
    engine::Director::instance().reset();
    engine::assets().clear();
    engine::textureCache().purge();
    engine::assets().setAssetDir(folder_.path());
    writePng("white.png", 8, 8, [](int, int) { return SDL_Color{255, 255, 255, 255}; });
    // Red on its left half, blue on its right.
    writePng("halves.png", 8, 8, [](int x, int) {
      return x < 4 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 0, 255, 255};
    });
    // With window and design the same size, the exact fit policy scales by 1 on both axes.
    auto view = std::make_unique<engine::View>("test", engine::Size{kSide, kSide});
    view->setDesignResolution({kSide, kSide}, engine::ResolutionPolicy::kExactFit);
    engine::Director::instance().setView(std::move(view));
    scene_ = engine::Scene::create();
    engine::Director::instance().runWithScene(scene_);
  }
  // Runs before the members are destroyed, so the director lets go of its scene and view while SDL
  // and the folder still exist.
  void TearDown() override {
    engine::Director::instance().reset();
    engine::textureCache().purge();
    engine::assets().clear();
  }

  // Asks `colour` for each pixel, with (0, 0) at the top left as in the PNG, so y runs down here
  // but up in the scenes. ASSERT_EQ returns from this helper alone; the calling test goes on.
  void writePng(const std::string& name, int w, int h,
                const std::function<SDL_Color(int, int)>& colour) {
    SurfacePtr surface = makeSurface(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const SDL_Color c = colour(x, y);
        const SDL_Rect pixel{x, y, 1, 1};
        // SDL_FillRect stores the colour as it is, without blending, so clear and half-clear
        // pixels reach the file unchanged.
        SDL_FillRect(surface.get(), &pixel, SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a));
      }
    }
    ASSERT_EQ(IMG_SavePNG(surface.get(), (folder_ / name).c_str()), 0);
  }

  // `at` is where the sprite's centre goes, as its anchor is left at the default: an 8 x 8 picture
  // at (16, 16) with scale 2 covers 8..24 on both axes.
  std::shared_ptr<engine::Sprite> sprite(engine::Node& parent, const std::string& file,
                                         engine::Vec2 at, float scale = 1) {
    auto s = engine::Sprite::create(file);
    s->setPosition(at);
    s->setScale(scale);
    parent.addChild(s);
    return s;
  }

  // Draws the frame; the colour at design point (x, y), y up.
  Rgb at(float x, float y) {
    frame_.draw(engine::Director::instance());
    return drawnAt(frame_, static_cast<int>(x), static_cast<int>(y));
  }
  // The colour `frame` last drew at design point (x, y), y up.
  static Rgb drawnAt(OffscreenFrame& frame, int x, int y) {
    Uint8 rgb[3] = {};
    // SDL counts rows from the top, so design row 0 is output row 63 and y = 9 is read from row
    // 54.
    const SDL_Rect pixel{x, kSide - 1 - y, 1, 1};
    SDL_RenderReadPixels(frame.renderer().sdlRenderer(), &pixel, SDL_PIXELFORMAT_RGB24, rgb, 3);
    return {rgb[0], rgb[1], rgb[2]};
  }

  engine::TemporaryFolder folder_{"render-"};
  // Members are made in this order and destroyed in reverse: SDL must be running before frame_
  // makes its renderer and until that is released, and reports_ keeps a reference to told_.
  SdlLibraries sdl_{0};
  std::ostringstream told_;
  Reports reports_{told_};
  OffscreenFrame frame_{kSide, kSide, reports_};
  std::shared_ptr<engine::Scene> scene_;
};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

TEST_F(FrameRendererTest, PlacesSpritesByAnchorPositionAndScale) {
  sprite(*scene_, "white.png", {16, 16}, 2);  // covers 8..24 on both axes
  EXPECT_EQ(at(9, 9), kWhite);
  EXPECT_EQ(at(23, 23), kWhite);
  EXPECT_EQ(at(26, 16), kBlack);
  EXPECT_EQ(at(16, 6), kBlack);
}

TEST_F(FrameRendererTest, TintsFadesHidesAndFlips) {
  struct Case {
    const char* what;
    std::function<void(engine::Sprite&)> change;
    Rgb left;
    Rgb right;
  };
  // A tint multiplies channel by channel: green leaves nothing of pure red or blue, magenta leaves
  // both whole. Opacity 128 of 255 over the black background gives 128.
  const Case cases[] = {
      {"as it is", [](engine::Sprite&) {}, kRed, kBlue},
      {"flipped", [](engine::Sprite& s) { s.setFlippedX(true); }, kBlue, kRed},
      {"tinted green",
       [](engine::Sprite& s) {
         s.setColor({0, 255, 0});
       },
       kBlack, kBlack},
      {"tinted magenta",
       [](engine::Sprite& s) {
         s.setColor({255, 0, 255});
       },
       kRed, kBlue},
      {"half faded", [](engine::Sprite& s) { s.setOpacity(128); }, Rgb{128, 0, 0}, Rgb{0, 0, 128}},
      {"transparent", [](engine::Sprite& s) { s.setOpacity(0); }, kBlack, kBlack},
      {"hidden", [](engine::Sprite& s) { s.setVisible(false); }, kBlack, kBlack},
      {"turned half round", [](engine::Sprite& s) { s.setRotation(180); }, kBlue, kRed},
  };
  for (const Case& c : cases) {
    scene_->removeAllChildren();
    auto s = sprite(*scene_, "halves.png", {32, 32}, 4);  // covers 16..48
    c.change(*s);
    // The picture's halves meet at x = 32, so 20 and 44 lie well inside the left and the right
    // one, clear of any smoothing at the seam. The tolerance of 1 below allows for rounding in the
    // blend.
    const Rgb left = at(20, 32);
    const Rgb right = at(44, 32);
    EXPECT_NEAR(left.r, c.left.r, 1) << c.what;
    EXPECT_NEAR(left.b, c.left.b, 1) << c.what;
    EXPECT_NEAR(right.r, c.right.r, 1) << c.what;
    EXPECT_NEAR(right.b, c.right.b, 1) << c.what;
  }
}

TEST_F(FrameRendererTest, DrawsByGlobalZOrderBeforeTheTree) {
  auto front = engine::ColorLayer::create({255, 0, 0, 255}, kSide, kSide);
  // Red is added first, so by tree order alone the blue layer would cover it; a global order above
  // the default 0 brings it to the front.
  front->setGlobalZOrder(1);
  scene_->addChild(front);
  scene_->addChild(engine::ColorLayer::create({0, 0, 255, 255}, kSide, kSide));
  EXPECT_EQ(at(5, 5), kRed);
}

TEST_F(FrameRendererTest, ClipsScrollViewsToTheirWindow) {
  // The window covers 10..30 on both axes and its content reaches to 70, so the points at 35 lie
  // on the content but outside the window, while 29 is the last pixel within.
  auto list = engine::ScrollView::create({20, 20});
  list->setPosition(10, 10);
  scene_->addChild(list);
  list->container().addChild(engine::ColorLayer::create({255, 255, 255, 255}, 60, 60));
  EXPECT_EQ(at(15, 15), kWhite);
  EXPECT_EQ(at(29, 29), kWhite);
  EXPECT_EQ(at(35, 15), kBlack);
  EXPECT_EQ(at(15, 35), kBlack);
}

// The accelerated renderers cut an upright quad to the clip rather than have SDL clip it.
TEST(CutUprightTest, KeepsEachPointOfThePictureWhereItWas) {
  struct Case {
    const char* what;
    SDL_FPoint uv[4];   // clockwise from the top left of the quad
    SDL_FPoint cut[4];  // of its right half's upper half
  };
  // The cut falls halfway along both sides, so each expected coordinate is the mean of two
  // corners. On the page, u runs 0.25..0.75 and v 0.5..0.625, which gives 0.5 and 0.5625. Turned a
  // quarter, moving along x changes v instead of u.
  const Case cases[] = {
      {"as it is", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0.5f, 0}, {1, 0}, {1, 0.5f}, {0.5f, 0.5f}}},
      {"mirrored", {{1, 0}, {0, 0}, {0, 1}, {1, 1}}, {{0.5f, 0}, {0, 0}, {0, 0.5f}, {0.5f, 0.5f}}},
      {"turned a quarter",
       {{0, 1}, {0, 0}, {1, 0}, {1, 1}},
       {{0, 0.5f}, {0, 0}, {0.5f, 0}, {0.5f, 0.5f}}},
      {"a part of a page",
       {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.75f, 0.625f}, {0.25f, 0.625f}},
       {{0.5f, 0.5f}, {0.75f, 0.5f}, {0.75f, 0.5625f}, {0.5f, 0.5625f}}},
  };
  // The quad is 40 wide and 80 high with y down. The clip below begins at x = 30 and ends at y =
  // 60, which leaves its right half's upper half; its other two edges lie beyond the quad.
  const SDL_FPoint corners[4] = {{10, 20}, {50, 20}, {50, 100}, {10, 100}};
  const SDL_FPoint cutCorners[4] = {{30, 20}, {50, 20}, {50, 60}, {30, 60}};
  for (const Case& c : cases) {
    SDL_Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
      quad[i] = {corners[i], {255, 255, 255, 255}, c.uv[i]};
    }
    cutUpright(quad, {30, 0, 100, 60});
    // The corners have to keep their clockwise order, as positions and texture coordinates are
    // compared index by index.
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(quad[i].position.x, cutCorners[i].x) << c.what << " corner " << i;
      EXPECT_FLOAT_EQ(quad[i].position.y, cutCorners[i].y) << c.what << " corner " << i;
      EXPECT_FLOAT_EQ(quad[i].tex_coord.x, c.cut[i].x) << c.what << " corner " << i;
      EXPECT_FLOAT_EQ(quad[i].tex_coord.y, c.cut[i].y) << c.what << " corner " << i;
    }
  }
}

TEST_F(FrameRendererTest, AnInvertedStencilCutsItsShapeOutOfTheChildren) {
  auto stencil = engine::Sprite::create("white.png");
  stencil->setPosition(32, 32);
  stencil->setScale(2);  // 24..40
  auto clip = engine::ClippingNode::create(stencil);
  // Inverted, the children are drawn outside the stencil's shape and left out within it.
  clip->setInverted(true);
  clip->addChild(engine::ColorLayer::create({0, 0, 255, 255}, kSide, kSide));
  scene_->addChild(engine::ColorLayer::create({255, 0, 0, 255}, kSide, kSide));
  scene_->addChild(clip);
  EXPECT_EQ(at(32, 32), kRed) << "the layer behind shows through the stencil";
  EXPECT_EQ(at(5, 5), kBlue);
  EXPECT_EQ(at(45, 32), kBlue);
  // Turned by 45 degrees the stencil's corners reach out along the axes and leave its own.
  stencil->setRotation(45);
  // The half side is 8, so the turned corners reach 8 * 1.41 = 11.3 along the axes: 10 above the
  // centre is now inside. The point (38, 38), inside the upright square, is 6 + 6 = 12 away
  // measured along both axes and falls outside.
  EXPECT_EQ(at(32, 42), kRed);
  EXPECT_EQ(at(38, 38), kBlue);
}

TEST_F(FrameRendererTest, ShowsTheFilledPartOfAProgressBar) {
  auto bar = engine::ProgressBar::create("white.png");
  // A midpoint at the left edge and a change rate along x alone make the bar grow from left to
  // right at full height. Half of 0..32 ends at x = 16, between the points 14 and 20.
  bar->setMidpoint({0, 0.5f});
  bar->setBarChangeRate({1, 0});
  bar->setPercentage(50);
  bar->setAnchorPoint({0, 0});
  bar->setScale(4);  // 0..32 when full
  scene_->addChild(bar);
  EXPECT_EQ(at(4, 16), kWhite);
  EXPECT_EQ(at(14, 16), kWhite);
  EXPECT_EQ(at(20, 16), kBlack);
}

// A picture cut to its ink draws its pixels where they sat in the whole picture: here an 8 x 8
// picture whose left half is empty, kept as its blue right half.
TEST_F(FrameRendererTest, DrawsATrimmedPictureWhereItsPixelsSat) {
  // The file holds just the 4 x 8 ink. The trim table puts it 4 pixels from the left, and the
  // catalog gives the whole picture's size, 8 x 8, which the sprite takes as its content size.
  writePng("cut.png", 4, 8, [](int, int) { return SDL_Color{0, 0, 255, 255}; });
  std::ofstream(folder_ / engine::Assets::kTrimTable) << "cut.png 4 0\n";
  std::ofstream(folder_ / "catalog.txt") << "cut.png 8 8\n";
  engine::assets().loadCatalog(folder_ / "catalog.txt");

  // At scale 2 the ink covers x 16..24. Flipping mirrors the whole 8 x 8 picture, not the ink in
  // its place, so it then covers 8..16.
  auto whole = sprite(*scene_, "cut.png", {16, 16}, 2);  // covers 8..24 on both axes
  EXPECT_EQ(whole->contentSize(), (engine::Size{8, 8}));
  EXPECT_EQ(at(10, 16), kBlack);
  EXPECT_EQ(at(22, 16), kBlue);
  whole->setFlippedX(true);
  EXPECT_EQ(at(10, 16), kBlue);
  EXPECT_EQ(at(22, 16), kBlack);
  whole->removeFromParent();

  auto bar = engine::ProgressBar::create("cut.png");
  bar->setMidpoint({0, 0.5f});
  bar->setBarChangeRate({1, 0});
  bar->setAnchorPoint({0, 0});
  bar->setScale(4);  // 0..32 when full, the pixels from 16 on
  scene_->addChild(bar);
  // The percentage counts along the whole picture, empty part included: 40% of 32 ends at 12.8,
  // before the ink begins at 16.
  bar->setPercentage(40);
  EXPECT_EQ(at(14, 16), kBlack);
  EXPECT_EQ(at(18, 16), kBlack);
  // 75% ends at 24, so the ink shows from 16 to 24 and is cut off before 26.
  bar->setPercentage(75);
  EXPECT_EQ(at(14, 16), kBlack);
  EXPECT_EQ(at(18, 16), kBlue);
  EXPECT_EQ(at(22, 16), kBlue);
  EXPECT_EQ(at(26, 16), kBlack);
}

TEST_F(FrameRendererTest, DrawsLabelsInTheirColourWithAFallbackFont) {
  auto label = engine::TextLabel::create("MMMM", "NoSuchFont.ttf", 16);
  label->setPosition(32, 32);
  label->setTextColor({255, 0, 0, 255});
  scene_->addChild(label);
  frame_.draw(engine::Director::instance());
  // Counts the columns of the label's middle row that are clearly red. The loose limits take in
  // smoothed glyph edges, and the low count asked for leaves room for the gaps between the strokes
  // of the letters.
  int reddish = 0;
  for (int x = 16; x < 48; ++x) {
    const Rgb c = at(static_cast<float>(x), 32);
    reddish += c.r > 128 && c.g < 64 ? 1 : 0;
  }
  EXPECT_GT(reddish, 4);
  // Falling back is not a problem to report as long as the fallback font opens, so this test needs
  // DejaVu in the folder Fonts looks in.
  EXPECT_EQ(told_.str(), "");
}

// A quad joins the last run of its texture unless a quad drawn since overlaps it.
TEST_F(FrameRendererTest, BatchesQuadsOfOneTextureUnlessOneBetweenCoversThem) {
  struct Case {
    const char* what;
    std::vector<std::string> pictures;  // 8 x 8 each, in a row in drawing order; "": a fill
    float step;                         // from one to the next
    std::uint64_t drawCalls;
    std::uint64_t binds;
  };
  // A step of 10 leaves gaps of 2 between the 8-pixel quads, a step of 6 makes neighbours overlap
  // by 2. Apart, the third quad can be drawn with the first, since nothing between them changes;
  // overlapping, that would put it under the second, so it needs a call of its own.
  const Case cases[] = {
      {"one texture", {"white.png", "white.png", "white.png"}, 10, 1, 1},
      {"two runs", {"white.png", "white.png", "halves.png", "halves.png"}, 10, 2, 2},
      {"interleaved, apart", {"white.png", "halves.png", "white.png"}, 10, 2, 2},
      {"interleaved, overlapping", {"white.png", "halves.png", "white.png"}, 6, 3, 3},
      {"a fill between, apart", {"white.png", "", "white.png"}, 10, 2, 2},
      {"a fill between, overlapping", {"white.png", "", "white.png"}, 6, 3, 3},
  };
  for (const Case& c : cases) {
    scene_->removeAllChildren();
    float x = 8;
    for (const std::string& file : c.pictures) {
      if (file.empty()) {
        auto fill = engine::ColorLayer::create({0, 255, 0, 255}, 8, 8);
        // A layer is placed by its lower left corner and a sprite by its centre, so this shift
        // puts the fill on the same 8 x 8 square a sprite at (x, 8) would cover.
        fill->setPosition(x - 4, 4);
        scene_->addChild(fill);
      } else {
        sprite(*scene_, file, {x, 8});
      }
      x += c.step;
    }
    sprite(*scene_, "white.png", {-20, 8});        // wholly left of the view
    sprite(*scene_, "white.png", {8, kSide + 5});  // wholly above it
    frame_.draw(engine::Director::instance());
    // One renderer serves all the cases, so exact numbers here also require the counters to start
    // anew with each frame.
    const DrawCounters& counted = frame_.renderer().counters();
    EXPECT_EQ(counted.drawCalls, c.drawCalls) << c.what;
    EXPECT_EQ(counted.textureBinds, c.binds) << c.what;
    // The two sprites outside the view count as culled and not as drawn, and they add no draw call
    // or bind.
    EXPECT_EQ(counted.quadsDrawn, c.pictures.size()) << c.what;
    EXPECT_EQ(counted.quadsCulled, 2u) << c.what;
  }
  // The last case's quads overlap: each shows over the one before.
  EXPECT_EQ(at(11, 8), (Rgb{0, 255, 0}));
  // With a step of 6 the quads cover 4..12, 10..18 and 16..24, so x = 11 and x = 17 lie in the two
  // overlaps, where drawing order decides the colour.
  EXPECT_EQ(at(17, 8), kWhite);
}

// Drawn from a shared page, labels and fills batch with one another and show the very pixels
// they show from textures of their own.
TEST_F(FrameRendererTest, DrawsLabelsAndFillsFromASharedPage) {
  // The fill is partly clear and the first label is centred on it, so the comparison covers
  // blending of one quad over another as well as plain copies.
  auto fill = engine::ColorLayer::create({0, 90, 200, 160}, 30, 20);
  fill->setPosition(4, 36);
  scene_->addChild(fill);
  for (const auto& [text, y] : {std::pair{"Mim", 46.0f}, {"Wow", 12.0f}}) {
    auto label = engine::TextLabel::create(text, "NoSuchFont.ttf", 14);
    label->setPosition(32, y);
    label->setTextColor({255, 220, 0, 255});
    label->enableOutline({120, 0, 0, 255}, 1);
    scene_->addChild(label);
  }
  const auto frame = [this] {
    frame_.draw(engine::Director::instance());
    std::vector<Uint8> rgb(std::size_t{kSide} * kSide * 3);
    SDL_RenderReadPixels(frame_.renderer().sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGB24,
                         rgb.data(), kSide * 3);
    return rgb;
  };
  // The software renderer starts without atlases: the fill and the two labels take one call each,
  // and no shared page exists.
  const std::vector<Uint8> own = frame();
  EXPECT_EQ(frame_.renderer().counters().drawCalls, 3u);
  EXPECT_EQ(frame_.renderer().drawnTexts().pages(), 0u);

  frame_.renderer().pictures().useAtlases(true);
  EXPECT_TRUE(frame() == own) << "the same pixels from the page";
  EXPECT_EQ(frame_.renderer().counters().drawCalls, 1u);
  EXPECT_EQ(frame_.renderer().drawnTexts().pages(), 1u);
  // A page counts with its full size, however little of it is in use.
  EXPECT_EQ(frame_.renderer().counters().textureBytes,
            std::size_t{DynamicAtlas::kPageWidth} * DynamicAtlas::kPageHeight * 4);
}

// The sprite keeps its place and just changes its picture, so the one it showed before becomes
// idle while still loaded.
TEST_F(FrameRendererTest, LetsPicturesGoAfterAPurgeAndOverItsBudget) {
  constexpr std::size_t kEight = std::size_t{8} * 8 * 4;
  auto white = sprite(*scene_, "white.png", {8, 8});
  frame_.draw(engine::Director::instance());
  white->setPicture("halves.png");
  frame_.draw(engine::Director::instance());
  EXPECT_EQ(frame_.renderer().pictures().bytes(), 2 * kEight) << "kept without a purge";

  // The purge by itself frees none of the renderer's pictures. It is noticed when the next frame
  // ends, and what that frame did not draw is let go.
  engine::textureCache().purge();
  frame_.draw(engine::Director::instance());
  EXPECT_EQ(frame_.renderer().pictures().bytes(), kEight) << "the picture no longer drawn goes";

  // Room for one picture of 8 * 8 * 4 = 256 bytes. Drawing the white one again makes 512, so
  // halves.png, the least recently drawn, goes without any purge.
  frame_.renderer().pictures().setBudget(kEight);
  white->setPicture("white.png");
  frame_.draw(engine::Director::instance());
  EXPECT_EQ(frame_.renderer().pictures().bytes(), kEight) << "over the budget, the idle one goes";
  EXPECT_EQ(at(8, 8), kWhite);
}

// A page holding a red picture and one half red, half blue, 2 pixels apart; their own PNGs are
// green, so a frame shows which it drew from.
class AtlasTest : public FrameRendererTest {
 protected:
  // The whole page is counted, including the 2 clear columns between its pictures.
  static constexpr std::size_t kPageBytes = std::size_t{18} * 8 * 4;

  void SetUp() override {
    FrameRendererTest::SetUp();
    // Columns 0..7 are red.png, 8 and 9 the gap, 10..13 the red and 14..17 the blue half of
    // split.png.
    writePng("page.png", 18, 8, [](int x, int) {
      return x < 8 || (x >= 10 && x < 14) ? SDL_Color{255, 0, 0, 255}
             : x >= 14                    ? SDL_Color{0, 0, 255, 255}
                                          : SDL_Color{0, 0, 0, 0};
    });
    for (const char* own : {"red.png", "split.png"}) {
      writePng(own, 8, 8, [](int, int) { return SDL_Color{0, 255, 0, 255}; });
    }
    writeIndex("red.png page.png 0 0 8 8\nsplit.png page.png 10 0 8 8\n");
  }
  void writeIndex(const std::string& lines) {
    std::ofstream(folder_ / std::string(Pictures::kAtlasIndex)) << "# FILE PAGE LEFT TOP W H\n"
                                                                << lines;
  }
};

constexpr Rgb kGreen{0, 255, 0};

TEST_F(AtlasTest, DrawsIndexedPicturesFromTheirPageInOneCall) {
  sprite(*scene_, "red.png", {8, 8});
  sprite(*scene_, "split.png", {24, 8});
  auto bar = engine::ProgressBar::create("split.png");
  // Filled to half from the left, the bar at 36..44 shows 36..40, which is the red half of its
  // picture.
  bar->setMidpoint({0, 0.5f});
  bar->setBarChangeRate({1, 0});
  bar->setPercentage(50);
  bar->setPosition(40, 8);
  scene_->addChild(bar);
  EXPECT_EQ(at(21, 8), kGreen) << "the software renderer draws each picture from its own PNG";
  EXPECT_EQ(frame_.renderer().counters().drawCalls, 2u) << "the bar and its sprite share a PNG";

  // Switching lets go of the pictures loaded from their own PNGs, so the next frame fetches them
  // again, now from the page. Without that the sprites would stay green.
  frame_.renderer().pictures().useAtlases(true);
  EXPECT_EQ(at(8, 8), kRed);
  EXPECT_EQ(at(21, 8), kRed);
  EXPECT_EQ(at(26, 8), kBlue);
  EXPECT_EQ(at(38, 8), kRed) << "the bar's filled half, from its part of the page";
  EXPECT_EQ(at(42, 8), kBlack) << "the bar's empty half";
  EXPECT_EQ(frame_.renderer().counters().drawCalls, 1u);
  EXPECT_EQ(frame_.renderer().counters().textureBinds, 1u);
  EXPECT_EQ(told_.str(), "");
}

TEST_F(AtlasTest, DrawsAPictureFromItsOwnPngWhenItsPageCannotServeIt) {
  struct Case {
    const char* what;
    std::string index;
    const char* told;  // empty: nothing to tell
  };
  // The fourth place would end at column 12 + 8 = 20 of a page 18 wide. The case without an index
  // still writes the file, with nothing but its heading.
  const Case cases[] = {
      {"not in the index", "split.png page.png 10 0 8 8\n", ""},
      {"no index", "", ""},
      {"a page that is not there", "red.png gone.png 0 0 8 8\n",
       "atlas page gone.png does not load"},
      {"a page outside the asset folder", "red.png ../page.png 0 0 8 8\n", "../page.png"},
      {"a place outside the page", "red.png page.png 12 0 8 8\n",
       "red.png lies outside its atlas page"},
      {"a line that is no placement", "red.png page.png 0 0 eight 8\n",
       ":2: not FILE PAGE LEFT TOP WIDTH HEIGHT"},
  };
  for (const Case& c : cases) {
    // This empties the text but not what reports_ remembers as told, so two cases with the very
    // same message would leave the second one silent.
    told_.str("");
    writeIndex(c.index);
    // A new renderer for each case, so neither the index nor the pictures read for the case before
    // are reused.
    OffscreenFrame frame{kSide, kSide, reports_};
    frame.renderer().pictures().useAtlases(true);
    scene_->removeAllChildren();
    sprite(*scene_, "red.png", {8, 8});
    frame.draw(engine::Director::instance());
    EXPECT_EQ(drawnAt(frame, 8, 8), kGreen) << c.what;
    const std::string told = told_.str();
    // Looking for an empty string succeeds at position 0, so for the cases with nothing to tell it
    // is this check that counts, not the next one.
    EXPECT_EQ(told.empty(), std::string(c.told).empty()) << c.what << ": " << told;
    EXPECT_NE(told.find(c.told), std::string::npos) << c.what << ": " << told;
  }
}

TEST_F(AtlasTest, LetsAPageGoWhenNoneOfItsPicturesIsDrawn) {
  constexpr std::size_t kEight = std::size_t{8} * 8 * 4;
  Pictures& pictures = frame_.renderer().pictures();
  pictures.useAtlases(true);
  auto shown = sprite(*scene_, "red.png", {8, 8});
  auto other = sprite(*scene_, "split.png", {24, 8});
  frame_.draw(engine::Director::instance());
  EXPECT_EQ(pictures.bytes(), kPageBytes) << "two pictures, one page";

  // Just one of the page's two pictures goes idle, and the page is shared, so its memory stays the
  // same.
  other->removeFromParent();
  engine::textureCache().purge();
  frame_.draw(engine::Director::instance());
  EXPECT_EQ(pictures.bytes(), kPageBytes) << "a picture of the page is still drawn";

  // Now no picture from the page is drawn. The purge releases the last one, and the page with it,
  // which leaves the 256 bytes of white.png.
  shown->setPicture("white.png");
  engine::textureCache().purge();
  frame_.draw(engine::Director::instance());
  EXPECT_EQ(pictures.bytes(), kEight) << "the page goes with the last of its pictures";

  // The page alone takes 576 bytes, more than the budget of 256, yet it stays because this frame
  // draws from it. The budget costs the idle white.png its place.
  pictures.setBudget(kEight);
  shown->setPicture("split.png");
  EXPECT_EQ(at(10, 8), kBlue);
  EXPECT_EQ(pictures.bytes(), kPageBytes) << "over the budget, the idle picture goes";
}

// A 16 x 16 green picture with levels of its own colours: 11 x 11 red, 8 x 8 blue, 6 x 6 white.
class LevelTest : public FrameRendererTest {
 protected:
  void SetUp() override {
    FrameRendererTest::SetUp();
    const auto flat = [](SDL_Color c) { return [c](int, int) { return c; }; };
    writePng("big.png", 16, 16, flat({0, 255, 0, 255}));
    writePng("big@1.png", 11, 11, flat({255, 0, 0, 255}));
    writePng("big@2.png", 8, 8, flat({0, 0, 255, 255}));
    writePng("big@3.png", 6, 6, flat({255, 255, 255, 255}));
    // Level 0 is the picture itself and has no line here; the sizes are those of the PNGs written
    // above.
    writeLevels("big.png 1 11 11\nbig.png 2 8 8\nbig.png 3 6 6\n");
    // The software renderer ignores levels by default, so they have to be switched on for these
    // tests.
    frame_.renderer().pictures().useAtlases(true);
  }
  void writeLevels(const std::string& lines) {
    std::ofstream(folder_ / std::string(Pictures::kLevelIndex)) << "# FILE LEVEL W H\n" << lines;
  }
  // The output pixels drawn (not black) in the frame: left, bottom, right, top, y up.
  std::array<int, 4> inkBox() {
    frame_.draw(engine::Director::instance());
    constexpr std::size_t kRow = std::size_t{kSide} * 3;
    std::vector<Uint8> rgb(kRow * kSide);
    SDL_RenderReadPixels(frame_.renderer().sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGB24,
                         rgb.data(), kSide * 3);
    // An inverted box that any drawn pixel replaces; a wholly black frame leaves it as {64, 64,
    // -1, -1}.
    std::array<int, 4> box{kSide, kSide, -1, -1};
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const Uint8* c = &rgb[kRow * static_cast<std::size_t>(y) + static_cast<std::size_t>(x) * 3];
        if (c[0] != 0 || c[1] != 0 || c[2] != 0) {
          const int up = kSide - 1 - y;
          box = {std::min(box[0], x), std::min(box[1], up), std::max(box[2], x),
                 std::max(box[3], up)};
        }
      }
    }
    return box;
  }
};

TEST_F(LevelTest, DrawsTheSmallestLevelNoSmallerThanThePictureShows) {
  struct Case {
    const char* what;
    float scaleX;
    float scaleY;
    Rgb drawn;
  };
  // The size shown is 16 times the scale. At 0.6 that is 9.6 pixels, more than level 2's 8, so
  // level 1 with 11 serves; at 0.2 it is 3.2, and the smallest, 6, still does. Both sides must
  // fit, so halving one axis keeps the whole picture, and the sign of a scale does not matter.
  const Case cases[] = {
      {"at its size", 1, 1, kGreen},
      {"enlarged", 2, 2, kGreen},
      {"at 0.7: 11.2 pixels, within half a pixel of level 1", 0.7f, 0.7f, kRed},
      {"at 0.6: level 2 would be enlarged", 0.6f, 0.6f, kRed},
      {"at half its size", 0.5f, 0.5f, kBlue},
      {"smaller than its smallest level", 0.2f, 0.2f, kWhite},
      {"halved along x only: as tall as it is", 0.5f, 1, kGreen},
      {"halved along y only", 1, 0.5f, kGreen},
      {"mirrored at half its size", -0.5f, 0.5f, kBlue},
  };
  for (const Case& c : cases) {
    scene_->removeAllChildren();
    auto s = sprite(*scene_, "big.png", {32, 32});
    s->setScaleX(c.scaleX);
    s->setScaleY(c.scaleY);
    EXPECT_EQ(at(32, 32), c.drawn) << c.what;
  }
  auto turned = sprite(*scene_, "big.png", {32, 32}, 0.5f);
  turned->setRotation(90);
  // The size is measured along the node's own axes, so a turn does not change it: still 8 pixels a
  // side, level 2.
  EXPECT_EQ(at(32, 32), kBlue) << "turned, as large as upright";
}

TEST_F(LevelTest, ALevelLandsWhereThePictureWouldAndLoadsAlone) {
  // Cut to its ink: the 16 x 16 pixels sit at (8, 8) of a 32 x 32 picture.
  std::ofstream(folder_ / engine::Assets::kTrimTable) << "big.png 8 8\n";
  std::ofstream(folder_ / "catalog.txt") << "big.png 32 32\n";
  engine::assets().loadCatalog(folder_ / "catalog.txt");
  auto s = sprite(*scene_, "big.png", {32, 32}, 0.5f);  // the pixels cover 28..36
  // The 32 x 32 node at half size covers 24..40 and the ink begins 8 / 2 = 4 further in, at 28.
  // The box names the last pixel drawn, hence 35 and not 36.
  const std::array<int, 4> whole{28, 28, 35, 35};
  EXPECT_EQ(at(32, 32), kBlue);
  EXPECT_EQ(inkBox(), whole) << "level 2 lands where the picture would";
  EXPECT_EQ(frame_.renderer().pictures().bytes(), std::size_t{8} * 8 * 4)
      << "the picture itself is not loaded";
  // The ink has the same margin of 8 on all sides of the picture, so mirroring must leave the box
  // where it is.
  s->setFlippedY(true);
  EXPECT_EQ(inkBox(), whole);
  // Level 2 stays loaded because nothing was purged and no budget is set, so the 16 x 16 picture's
  // 1024 bytes come on top of its 256.
  s->setScale(0);
  frame_.draw(engine::Director::instance());
  EXPECT_EQ(frame_.renderer().pictures().bytes(), std::size_t{8} * 8 * 4 + std::size_t{16} * 16 * 4)
      << "a picture waiting at scale 0 is loaded whole, as it will open";
  s->setScale(0.5f);

  // This drops what is loaded, level 2 included. The green PNG, shrunk to the same size, must then
  // fill the same box.
  frame_.renderer().pictures().useAtlases(false);
  EXPECT_EQ(at(32, 32), kGreen) << "the software renderer draws every picture whole";
  EXPECT_EQ(inkBox(), whole);
}

TEST_F(LevelTest, DrawsALevelFromItsPage) {
  writePng("page.png", 10, 8, [](int x, int) {
    return x < 8 ? SDL_Color{255, 255, 0, 255} : SDL_Color{0, 0, 0, 0};
  });
  // A level is placed on a page under its own file name. Atlases are already switched on, but
  // nothing has been drawn yet, so the index written here still counts.
  std::ofstream(folder_ / std::string(Pictures::kAtlasIndex)) << "big@2.png page.png 0 0 8 8\n";
  sprite(*scene_, "big.png", {16, 16}, 0.5f);
  sprite(*scene_, "big.png", {48, 48}, 0.5f);
  EXPECT_EQ(at(16, 16), (Rgb{255, 255, 0}));
  EXPECT_EQ(at(48, 48), (Rgb{255, 255, 0}));
  EXPECT_EQ(frame_.renderer().counters().drawCalls, 1u);
}

TEST_F(LevelTest, ALevelThatDoesNotLoadIsToldOfOnceAndALargerOneDrawn) {
  struct Case {
    const char* what;
    std::string levels;
    Rgb drawn;  // at a fifth of the picture's size, from the second frame on
    const char* told;
  };
  // At 3.2 pixels level 4 is the first choice; once its PNG fails, level 3 with 6 is the next
  // larger, and the lines need not be in order of size. In the second case the good line for level
  // 3 is not used either: one bad line leaves the picture without levels.
  const Case cases[] = {
      {"a level without its PNG", "big.png 3 6 6\nbig.png 4 4 4\nbig.png 2 8 8\n", kWhite,
       "level big@4.png of big.png does not load"},
      {"a line that is no level", "big.png 3 6 6\nbig.png four 4 4\n", kGreen,
       ":3: not FILE LEVEL WIDTH HEIGHT"},
      {"a level of no size", "big.png 3 0 6\n", kGreen, ":2: not FILE LEVEL WIDTH HEIGHT"},
  };
  for (const Case& c : cases) {
    // The messages already told stay remembered across the cases. The last two differ in their
    // line number, 3 and 2, so both are still written.
    told_.str("");
    writeLevels(c.levels);
    OffscreenFrame frame{kSide, kSide, reports_};
    frame.renderer().pictures().useAtlases(true);
    scene_->removeAllChildren();
    sprite(*scene_, "big.png", {32, 32}, 0.2f);
    // The first frame finds out that a level does not load, the second draws without it. Drawing
    // twice also shows that the report is not repeated.
    frame.draw(engine::Director::instance());
    frame.draw(engine::Director::instance());
    EXPECT_EQ(drawnAt(frame, 32, 32), c.drawn) << c.what;
    const std::string told = told_.str();
    EXPECT_NE(told.find(c.told), std::string::npos) << c.what << ": " << told;
    // The first line end must also be the last character, which means one line. With no text at
    // all both sides would be npos, so it is the check above that catches silence.
    EXPECT_EQ(told.find('\n'), told.size() - 1) << c.what << ": told once: " << told;
  }
}

// A phone-sized scene drawn by SDL's software renderer, with pictures written for the case.
class SoftwareRendererTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1080;
  static constexpr int kHeight = 1920;

  // The members declared further down are made before this body runs, so the folder has its path
  // and the scene exists by the time they are used here.
  SoftwareRendererTest() {
    engine::Director::instance().reset();
    engine::assets().clear();
    engine::assets().setAssetDir(folder_.path());
    auto view = std::make_unique<engine::View>("phone", engine::Size{kWidth, kHeight});
    view->setDesignResolution({kWidth, kHeight}, engine::ResolutionPolicy::kExactFit);
    engine::Director::instance().setView(std::move(view));
    engine::Director::instance().runWithScene(scene_);
    engine::Director::instance().step();
  }
  // The body runs before the members are destroyed, so the director lets go of the scene while SDL
  // and the folder are still there.
  ~SoftwareRendererTest() override {
    engine::Director::instance().reset();
    engine::assets().clear();
  }

  // A picture of the given size, its left part (up to `split`) `left` and the rest `right`.
  std::shared_ptr<engine::Sprite> picture(const std::string& file, int width, int height, int split,
                                          Rgb left, Rgb right) {
    SurfacePtr surface = makeSurface(width, height);
    const auto fill = [&](SDL_Rect part, Rgb c) {
      SDL_FillRect(surface.get(), &part,
                   SDL_MapRGBA(surface->format, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g),
                               static_cast<Uint8>(c.b), 255));
    };
    fill({0, 0, split, height}, left);
    // When `split` equals the width this part is 0 wide and fills nothing, which leaves a picture
    // of one colour.
    fill({split, 0, width - split, height}, right);
    // ASSERT_EQ would not compile here, as it returns without a value; a failed save is noted and
    // the test goes on.
    EXPECT_EQ(IMG_SavePNG(surface.get(), (folder_.path() / file).c_str()), 0);
    auto sprite = engine::Sprite::create(file);
    scene_->addChild(sprite);
    return sprite;
  }
  void draw() { frame_.draw(engine::Director::instance()); }
  // The colour drawn at a point of the design (y up).
  Rgb colourAt(int x, int y) {
    // Reads the last frame without drawing one, unlike the other fixture's at(), so draw() has to
    // come first. That lets a test check many points of one costly frame.
    Uint8 rgb[3] = {};
    const SDL_Rect pixel{x, kHeight - 1 - y, 1, 1};
    SDL_RenderReadPixels(frame_.renderer().sdlRenderer(), &pixel, SDL_PIXELFORMAT_RGB24, rgb, 3);
    return Rgb{rgb[0], rgb[1], rgb[2]};
  }

 private:
  // As in the other fixture the order matters: frame_ comes last, so it is destroyed while SDL and
  // reports_ still exist.
  engine::TemporaryFolder folder_{"render-"};
  SdlLibraries sdl_{0};
  std::shared_ptr<engine::Scene> scene_ = engine::Scene::create();
  std::ostringstream told_;
  Reports reports_{told_};
  OffscreenFrame frame_{kWidth, kHeight, reports_};
};

// A battle's opponent is the 1024 x 2400 body mirrored by a negative scale, a third of its size,
// at a phone's resolution; SDL's software renderer once faulted drawing it at most places.
TEST_F(SoftwareRendererTest, DrawsAMirroredBodyAnywhereOnAPhonesScreen) {
  auto body = picture("body.png", 1024, 2400, 512, kRed, kBlue);
  // The sweep compares no colours: it passes when every draw returns. At about a third of its size
  // the body is some 340 x 800 pixels, so the positions take it from wholly outside the screen,
  // over its edges, to wholly inside.
  for (float scale = 0.30f; scale < 0.37f; scale += 0.01f) {
    for (float x = -300; x < 1400; x += 170) {
      for (float y = -500; y < 2400; y += 450) {
        body->setScale(-scale, scale);
        body->setPosition(x, y);
        draw();
      }
    }
  }
  // At 0.33 the body is 338 pixels wide, 169 to each side of x = 540, so the points 100 to the
  // left and right lie inside its two halves.
  body->setScale(-0.33f, 0.33f);
  body->setPosition(540, 960);
  draw();
  EXPECT_EQ(colourAt(540 - 100, 960), kBlue) << "the picture's right half shows on the left";
  EXPECT_EQ(colourAt(540 + 100, 960), kRed);
}

// A battle's light is a tall picture turned a few degrees, at a phone's resolution; SDL's software
// renderer once filled such a large turned quad from memory past the picture, or faulted.
TEST_F(SoftwareRendererTest, DrawsALargeTurnedPictureWithItsOwnPixels) {
  // One colour throughout, so a pixel inside the turned picture that is not pure red cannot be its
  // own.
  auto light = picture("light.png", 400, 900, 400, kRed, kRed);
  light->setPosition(540, 960);
  int wrong = 0;
  for (const float scale : {1.2f, 1.69f, 2.1f}) {
    for (const float degrees : {-10.0f, -4.0f, 3.0f, 10.0f}) {
      light->setScale(scale);
      light->setRotation(degrees);
      draw();
      // A band down the middle of the turned picture lies wholly inside it.
      for (int y = 960 - 400; y <= 960 + 400; y += 25) {
        // Even at scale 1.2 the picture is 480 x 1080. Turned by 10 degrees, a point 400 above the
        // centre sits 400 * sin(10) = 69 beside and 394 along the picture's own axes, within its
        // half sizes of 240 and 540. Counting the misses gives one failure instead of one for each
        // point.
        wrong += colourAt(540, y) == kRed ? 0 : 1;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels of the turned picture that are not its own";
}

}  // namespace
}  // namespace render
