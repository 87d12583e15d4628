/*
 * Checks that a sprite's size follows its picture through creation, a texture change, the
 * HasPicture interface and a frame animation, and that an unknown picture raises AssetError. The
 * fixture registers two pictures with their sizes, and the expected numbers come from such catalog
 * entries. The colour layer test at the end needs no scene and runs without the fixture.
 */
#include "engine/sprite.h"

#include <gtest/gtest.h>

#include "engine/actions.h"
#include "engine/assets.h"
#include "engine/color_layer.h"
#include "scene_fixture.h"

namespace engine {
namespace {

class SpriteTest : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    assets().addToCatalog("Panel.png", {120, 80});
    assets().addToCatalog("Thumb.png", {64, 32});
  }
};

TEST_F(SpriteTest, TakesItsSizeFromThePictureAndFollowsATextureChange) {
  auto sprite = Sprite::create("Panel.png");
  EXPECT_EQ(sprite->picture(), "Panel.png");
  EXPECT_EQ(sprite->contentSize(), (Size{120, 80}));
  EXPECT_TRUE(textureCache().contains("Panel.png"));

  // Half of 64x32 is 32 and 16, so the box checked below starts at (100 - 32, 100 - 16) = (68,
  // 84).
  sprite->setPosition(100, 100);
  sprite->setTexture("Thumb.png");
  EXPECT_EQ(sprite->picture(), "Thumb.png");
  EXPECT_EQ(sprite->contentSize(), (Size{64, 32}));
  // Centred on its position whatever the picture.
  EXPECT_EQ(sprite->boundingBox(), (Rect{{68, 84}, {64, 32}}));
}

TEST_F(SpriteTest, StartsWithoutAPictureUntilOneIsSet) {
  auto sprite = Sprite::create();
  EXPECT_EQ(sprite->picture(), "");
  EXPECT_EQ(sprite->contentSize(), (Size{0, 0}));

  HasPicture& framed = *sprite;
  framed.setPicture("Thumb.png");
  EXPECT_EQ(sprite->contentSize(), (Size{64, 32}));
}

TEST_F(SpriteTest, UnknownPictureThrowsNamingTheFileAndKeepsTheSpriteWhole) {
  try {
    Sprite::create("Missing_Thumb.png");
    FAIL() << "no error for an unknown picture";
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("Missing_Thumb.png"), std::string::npos) << e.what();
  }

  auto sprite = Sprite::create("Panel.png");
  // A failed change must leave the old name and the old size together, not one of each.
  EXPECT_THROW(sprite->setTexture("Missing_Thumb.png"), AssetError);
  EXPECT_EQ(sprite->picture(), "Panel.png");
  EXPECT_EQ(sprite->contentSize(), (Size{120, 80}));
}

TEST_F(SpriteTest, AFrameAnimationSwapsPicturesAndSizes) {
  assets().addToCatalog("CoinAnimation_1.png", {40, 40});
  assets().addToCatalog("CoinAnimation_2.png", {44, 40});
  auto coin = Sprite::create("CoinAnimation_1.png");
  scene().addChild(coin);
  coin->runAction(Animate::create({{"CoinAnimation_1.png", "CoinAnimation_2.png"}, 0.1f, 1}));

  // This step equals the 0.1f given to the animation, and the second picture must already show at
  // that point.
  step(Time::millis(100));
  EXPECT_EQ(coin->picture(), "CoinAnimation_2.png");
  EXPECT_EQ(coin->contentSize(), (Size{44, 40}));
}

TEST(ColorLayerTest, FillsItsSizeWithAColourThatTintsAndFadesAct) {
  auto layer = ColorLayer::create({10, 10, 10, 210}, 300, 200);
  EXPECT_EQ(layer->contentSize(), (Size{300, 200}));
  EXPECT_EQ(layer->fillColor(), (Color4B{10, 10, 10, 210}));

  // The tint carries no alpha, so setColor must keep the 0 set here and replace only red, green
  // and blue.
  layer->setOpacity(0);
  layer->setColor({200, 100, 150});
  EXPECT_EQ(layer->fillColor(), (Color4B{200, 100, 150, 0}));
}

}  // namespace
}  // namespace engine
