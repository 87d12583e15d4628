/*
 * Creates the animated tag and decides once, at creation, whether it shows.
 */
#include "screens/common/NewTag.h"

#include "app/GameState.h"
#include "screens/common/Sprites.h"

namespace {

constexpr float kFrameSeconds = 0.16f;

// A level outside the table counts as not started, so its tag shows and nothing is read out of
// bounds.
bool wasStarted(int level) {
  return level >= 0 && level < kLevelValueCount && LevelValue[level] > 0;
}

}  // namespace

std::shared_ptr<engine::Sprite> createNewTag(int level) {
  auto tag = engine::Sprite::create("NewTag_1.png");
  animateForever(*tag, {"NewTag_1.png", "NewTag_2.png", "NewTag_3.png"}, kFrameSeconds);
  tag->setVisible(!wasStarted(level));
  return tag;
}
