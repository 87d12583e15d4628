#include "render/dynamic_atlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets.h"

namespace render {
namespace {

// A small atlas of 64 x 32 pages on SDL's software renderer, and pieces of one flat colour.
class DynamicAtlasTest : public ::testing::Test {
 protected:
  static constexpr int kPageWidth = 64;
  static constexpr int kPageHeight = 32;
  static constexpr std::size_t kPageBytes = std::size_t{kPageWidth} * kPageHeight * 4;

  // A piece of `width` x `height` pixels of one colour, its red the key's number.
  const DynamicAtlas::Piece* add(const std::string& key, int width, int height, Uint8 red = 200) {
    SurfacePtr pixels = makeSurface(width, height);
    SDL_FillRect(pixels.get(), nullptr, SDL_MapRGBA(pixels->format, red, 10, 20, 255));
    return atlas_.add(key, *pixels);
  }
  // The colour of the piece's pixel (x, y), read back from its texture.
  SDL_Color pixelOf(const DynamicAtlas::Piece& piece, int x, int y) {
    int width = 0;
    int height = 0;
    SDL_QueryTexture(piece.texture, nullptr, nullptr, &width, &height);
    const SDL_Rect from{static_cast<int>(piece.source.x * static_cast<float>(width)) + x,
                        static_cast<int>(piece.source.y * static_cast<float>(height)) + y, 1, 1};
    const SDL_Rect to{0, 0, 1, 1};
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 0);
    SDL_RenderClear(renderer_.get());
    SDL_SetTextureBlendMode(piece.texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_.get(), piece.texture, &from, &to);
    Uint8 rgba[4] = {};
    SDL_RenderReadPixels(renderer_.get(), &to, SDL_PIXELFORMAT_ABGR8888, rgba, 4);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
  }

  SdlLibraries sdl_{0};
  SurfacePtr canvas_ = makeSurface(8, 8);
  RendererPtr renderer_{SDL_CreateSoftwareRenderer(canvas_.get())};
  DynamicAtlas atlas_{renderer_.get(), kPageWidth, kPageHeight, 2};
};

TEST_F(DynamicAtlasTest, PacksPiecesOnOnePageAndKeepsTheirPixels) {
  const DynamicAtlas::Piece* first = add("a", 10, 8, 101);
  const DynamicAtlas::Piece* second = add("b", 20, 8, 102);
  const DynamicAtlas::Piece* lower = add("c", 30, 12, 103);
  ASSERT_TRUE(first && second && lower);
  EXPECT_EQ(first->texture, second->texture);
  EXPECT_EQ(first->texture, lower->texture);
  EXPECT_EQ(atlas_.pages(), 1u);
  EXPECT_EQ(atlas_.bytes(), kPageBytes);
  EXPECT_EQ(second->width, 20);
  EXPECT_EQ(second->height, 8);
  EXPECT_FLOAT_EQ(second->source.w * kPageWidth, 20);
  for (const auto& [piece, red] : {std::pair{first, 101}, {second, 102}, {lower, 103}}) {
    EXPECT_EQ(pixelOf(*piece, 0, 0).r, red);
    EXPECT_EQ(pixelOf(*piece, piece->width - 1, piece->height - 1).r, red);
    EXPECT_EQ(pixelOf(*piece, piece->width, 0).a, 0) << "a clear pixel beside the piece " << red;
  }
  EXPECT_EQ(atlas_.find("b"), second);
  EXPECT_EQ(atlas_.find("d"), nullptr);
}

// A counter drawn with a new text every frame: each text lives a while, then gives its place
// to the next, and the atlas never grows past what the texts of the last frames need.
TEST_F(DynamicAtlasTest, ATextChangingEveryFrameStaysOnOnePage) {
  for (int frame = 0; frame < 1000; ++frame) {
    ASSERT_NE(add("coins " + std::to_string(frame), 14, 6), nullptr);
    atlas_.endFrame();
    EXPECT_EQ(atlas_.pages(), 1u) << "frame " << frame;
  }
  EXPECT_LE(atlas_.pieces(), 16u) << "what a page holds";
  EXPECT_EQ(atlas_.bytes(), kPageBytes);
}

TEST_F(DynamicAtlasTest, AFullAtlasAddsAPageThenGivesPiecesTexturesOfTheirOwn) {
  // Each page holds four 30 x 14 pieces with their borders; all are drawn in this frame.
  std::vector<const DynamicAtlas::Piece*> pieces;
  for (int i = 0; i < 9; ++i) {
    pieces.push_back(add("piece " + std::to_string(i), 30, 14, static_cast<Uint8>(i)));
  }
  EXPECT_EQ(atlas_.pages(), 2u);
  EXPECT_NE(pieces[0]->texture, pieces[4]->texture);
  EXPECT_EQ(pieces[8]->source.w, 1.0f) << "no room left: a texture of its own";
  EXPECT_EQ(atlas_.bytes(), 2 * kPageBytes + std::size_t{30} * 14 * 4);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(pixelOf(*pieces[static_cast<std::size_t>(i)], 5, 5).r, i) << "piece " << i;
  }
  EXPECT_EQ(add("too wide", kPageWidth, 4)->source.w, 1.0f) << "larger than a page";

  // Two frames on, the pieces not drawn since give their places to new ones.
  atlas_.endFrame();
  atlas_.find("piece 0");
  atlas_.endFrame();
  atlas_.find("piece 0");
  const DynamicAtlas::Piece* newer = add("newer", 30, 14, 77);
  EXPECT_LT(newer->source.w, 1.0f) << "on a page, in a place given back";
  EXPECT_EQ(atlas_.pages(), 2u);
  EXPECT_EQ(pixelOf(*newer, 5, 5).r, 77);
  EXPECT_EQ(pixelOf(*atlas_.find("piece 0"), 5, 5).r, 0) << "a piece still drawn keeps its place";
}

TEST_F(DynamicAtlasTest, LetsIdlePiecesAndEmptyPagesGoAfterAPurge) {
  add("shown", 30, 14);
  add("gone", 30, 14);
  add("also gone", 30, 14);
  add("on a second page", 60, 14);
  atlas_.endFrame();
  EXPECT_EQ(atlas_.pages(), 2u);

  atlas_.find("shown");
  engine::textureCache().purge();
  atlas_.endFrame();
  EXPECT_EQ(atlas_.pieces(), 1u);
  EXPECT_EQ(atlas_.pages(), 1u);
  EXPECT_EQ(atlas_.bytes(), kPageBytes);

  for (std::uint64_t frame = 0; frame <= DynamicAtlas::kKeepFrames; ++frame) {
    atlas_.endFrame();
  }
  EXPECT_EQ(atlas_.pieces(), 0u) << "not drawn for a while, without a purge";
  EXPECT_EQ(atlas_.bytes(), 0u);
}

TEST_F(DynamicAtlasTest, WithoutPagesEveryPieceHasATextureOfItsOwn) {
  atlas_.usePages(false);
  const DynamicAtlas::Piece* first = add("a", 10, 8, 101);
  const DynamicAtlas::Piece* second = add("b", 10, 8, 102);
  EXPECT_NE(first->texture, second->texture);
  EXPECT_EQ(first->source.x, 0.0f);
  EXPECT_EQ(first->source.w, 1.0f);
  EXPECT_EQ(atlas_.pages(), 0u);
  EXPECT_EQ(atlas_.bytes(), 2 * std::size_t{10} * 8 * 4);
  EXPECT_EQ(pixelOf(*second, 9, 7).r, 102);
}

}  // namespace
}  // namespace render
