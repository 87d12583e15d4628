/*
 * Plays one of three tap effects, shifting a draw of 1 to 3 to index 0 to 2.
 */
#include "screens/common/TapSound.h"

#include "platform/engine.h"

void tapSound() {
  static constexpr const char* kEffects[] = {"TapSFX2.mp3", "TapSFX3.mp3", "TapSFX7.mp3"};
  engine::audio().playEffect(kEffects[engine::randomInt(1, 3) - 1]);
}
