// The dress-up screen's character: its body and layers, what it wears and its sparkles.
#include <utility>

#include "app/GameState.h"
#include "gameplay/DressUpLayout.h"
#include "gameplay/DressUpParts.h"
#include "gameplay/DressUpText.h"
#include "gameplay/MakeUpDressUp.h"
#include "screens/common/Sprites.h"

using namespace dressup;

namespace {

// Makeup layer z-orders in the body; tools not named sit at 0.
int makeupLayerZ(int tool) {
  // These values place each makeup layer among the other children of the body sprite. Tool 2
  // shares -1 with the shadow and the white part, while tools 6 and 8 share 5 with the front hair.
  switch (tool) {
    case 2:
      return -1;
    case 6:
    case 8:
      return 5;
    case 7:
      return 3;
    default:
      return 0;
  }
}

// Indexed by category, element 0 unused. Category 10 at -5 lies below everything else attached to
// the body, even the shadow at -1.
constexpr MakeUpDressUp::PerCategory<int> kDressLayerZ{0, 2, 3, 2, 1, 4, 4, 3, 2, 2, -5};

// Tools whose layer shows a start texture from the build on.
bool hasStartTexture(int tool) {
  // buildCharacter and takeOffMakeup both ask this, so taking makeup off restores the look the
  // layer was built with. A tool added here needs a picture ending in _0.
  return tool == 2 || tool == 4 || tool == 5 || tool == 6;
}

// Where a category's item lands and sparkles, by category (element 0 unused). Category 6 has
// a target per slot (see flyInTarget).
constexpr MakeUpDressUp::PerCategory<engine::Vec2> kDressSpots{{
    {},
    {181, 450},
    {188, 672},
    {185, 369},
    {178, 142},
    {71, 721},
    {32, 740},
    {180, 714},
    {180, 655},
    {368, 550},
    {181, 700},
}};

// Indexed by tool, element 0 unused. The points are in the content layer's space, where the
// particle systems live, not in the body's, so they don't follow the body if its place changes.
constexpr MakeUpDressUp::PerTool<engine::Vec2> kToolSpots{{
    {},
    {202, 565},
    {198, 638},
    {198, 638},
    {198, 638},
    {202, 506},
    {188, 904},
    {214, 293},
    {52, 569},
}};

// Tool 8 fires a second effect here, on top of the one at its entry in kToolSpots.
constexpr engine::Vec2 kToolCompleteParticleSpot{342, 566};
// Replaces the category 10 entry of kDressSpots for the sparkle: {181, 637} instead of {181, 700}.
constexpr engine::Vec2 kCategory10Sparkle{181, 637};

engine::Vec2 flyInTarget(int category, int slot) {
  if (category != 6) {
    return kDressSpots[category];
  }
  // Slots of category 6 land at different points: slot 8 flies to {33, 683} and slot 4 to {88,
  // 560}, while an unlisted one such as slot 5 falls back to {32, 740}.
  switch (slot) {
    case 1:
    case 8:
    case 10:
    case 14:
      return {33, 683};
    case 2:
    case 4:
      return {88, 560};
    case 3:
    case 12:
      return {16, 686};
    default:
      return kDressSpots[6];
  }
}

}  // namespace

// The body must come first because every makeup, hair and dress layer is its child and moves and
// scales with it. It starts kOffstage to the left of its place, and nothing here brings it in.
void MakeUpDressUp::buildCharacter() {
  // Below the side panels, which are built later at the same z, and the buttons on them: an
  // item held out or the face enlarged in makeup mode passes behind a panel, never over it.
  character_.character = addSprite(*controls_.contentLayer, "MD_Body.png",
                                   kDressCharacterPlace - engine::Vec2{kOffstage, 0}, kCharacterZ);
  character_.character->setScale(kDressCharacterScale);
  addSprite(*character_.character, "DP_Char_Shadow.png", kShadowPoint, -1)->setScale(2);
  addSprite(*character_.character, "MD_WhitePart.png", kWhitePartPoint, -1);
  // Every tool gets its node now, shown or not, so applyMakeup and takeOffMakeup only swap
  // textures and visibility.
  for (int t = 1; t <= kTools; ++t) {
    character_.makeupLayer[t] =
        addSprite(*character_.character, printfText("MP_UseItmes_%d_1.png", t),
                  kMakeupLayerPoints[t], makeupLayerZ(t));
    if (hasStartTexture(t)) {
      character_.makeupLayer[t]->setTexture(printfText("MP_UseItmes_%d_0.png", t));
    } else {
      character_.makeupLayer[t]->setVisible(false);
    }
  }
  // The front hair is a second sprite for tool 6; applyMakeup and takeOffMakeup must change it
  // together with makeupLayer[6].
  character_.frontHair =
      addSprite(*character_.character, "MP_UseHair_Front_1.png", kFrontHairPoint, 5);
  character_.frontHair->setVisible(false);
  for (int c = 1; c <= kDressCategories; ++c) {
    character_.dressLayer[c] =
        addSprite(*character_.character, printfText("DP_UseItmes_%d_1.png", c),
                  kDressLayerPoints[c], kDressLayerZ[c]);
    // Only layers 1 and 4 show on an undressed character. takeOffDress returns to this same state,
    // so the two must agree.
    character_.dressLayer[c]->setVisible(c == 1 || c == 4);
  }
  character_.dressLayer[1]->setTexture("DP_UseItmes_1_0.png");
}

void MakeUpDressUp::buildEffects() {
  // Each entry pairs the address of a member with its particle file, so one loop can create and
  // store them all.
  const std::pair<std::shared_ptr<engine::ParticleSystem>*, const char*> effects[] = {
      {&character_.toolCompltPart, "ToolCompltPart.plist"},
      {&character_.mkToolCompltPart, "MKToolCompltPart.plist"},
      {&character_.toolCompleteParticle, "ToolCompleteParticle.plist"},
      {&character_.fallingStar, "fallingstar.plist"},
      {&character_.charDressParticle, "CharDressParticle.plist"},
  };
  // Each system is stopped straight after creation and stays idle until a resetSystem call. At z
  // 30 it draws over the flying item, which is at z 10.
  for (const auto& [field, file] : effects) {
    *field = engine::ParticleSystem::create(file);
    (*field)->stopSystem();
    (*field)->setPosition(kBackgroundPlace);
    controls_.contentLayer->addChild(*field, 30);
  }
}

// Categories 1 to 3 share the same part of the outfit: taking off any of them brings back layer 1
// in its start texture and hides layers 2 and 3.
void MakeUpDressUp::takeOffDress(int c) {
  character_.dressApplied[c] = false;
  if (c <= 3) {
    character_.dressLayer[1]->setTexture("DP_UseItmes_1_0.png");
    character_.dressLayer[1]->setVisible(true);
    character_.dressLayer[2]->setVisible(false);
    character_.dressLayer[3]->setVisible(false);
  } else {
    // Layer 4 stays on in its first texture; the others go.
    character_.dressLayer[c]->setTexture(printfText("DP_UseItmes_%d_1.png", c));
    character_.dressLayer[c]->setVisible(c == 4);
  }
  character_.dressUsed[c] = false;
}

// Categories 1 to 3 roll their picture down in place, and the rest fly in from the list. Only the
// flying route uses location.
void MakeUpDressUp::wearDress(int c, int k, engine::Vec2 location) {
  if (c == 1) {
    character_.dressLayer[1]->setVisible(true);
    character_.dressLayer[2]->setVisible(false);
    character_.dressLayer[3]->setVisible(false);
    // The start texture goes back on first, so the new picture rolls down over the plain layer and
    // not over the item worn before.
    character_.dressLayer[1]->setTexture("DP_UseItmes_1_0.png");
    revealDress(c, k, 2);
  } else if (c <= 3) {
    // Layers 2 and 3 are worn together, each in the texture it last had.
    character_.dressLayer[1]->setVisible(false);
    character_.dressLayer[2]->setVisible(true);
    character_.dressLayer[3]->setVisible(true);
    // The bar's z of 3 is no lower than layer 2 (z 3) or layer 3 (z 2).
    revealDress(c, k, 3);
  } else {
    flyInDress(c, k, location);
  }
}

// The item's picture rolls down over its layer from the top, then the layer takes it.
void MakeUpDressUp::revealDress(int c, int k, int z) {
  const std::string picture = printfText("DP_UseItmes_%d_%d.png", c, k);
  auto bar = engine::ProgressBar::create(picture);
  // The midpoint anchors the bar at its top edge, and the change rate lets it grow in height only,
  // at full width.
  bar->setMidpoint({0, 1});
  bar->setBarChangeRate({0, 1});
  bar->setPercentage(0);
  bar->setPosition(character_.dressLayer[c]->position());
  // It shrinks from 1.2 to 1 in the same half second as the roll, so it matches the layer's size
  // when the layer takes over.
  bar->setScale(1.2f);
  character_.character->addChild(bar, z);
  bar->runAction(
      engine::Sequence::create(engine::Spawn::create(engine::ProgressFromTo::create(0.5f, 0, 100),
                                                     engine::ScaleTo::create(0.5f, 1)),
                               engine::CallFunc::create([this, c, picture] {
                                 // Layer 1 may have been shown again during the half second, for
                                 // instance by takeOffDress(1), so it is hidden once more before
                                 // layer 2 or 3 takes the picture.
                                 if (c == 2 || c == 3) {
                                   character_.dressLayer[1]->setVisible(false);
                                 }
                                 finishDress(c, picture, kDressSpots[c]);
                               }),
                               engine::RemoveSelf::create()));
}

// The item's picture flies from the list onto the character.
void MakeUpDressUp::flyInDress(int c, int k, engine::Vec2 location) {
  const std::string picture = printfText("DP_UseItmes_%d_%d.png", c, k);
  const engine::Vec2 target = flyInTarget(c, k);
  auto flying = engine::Sprite::create(picture);
  flying->setScale(0.2f);
  // The flight starts at the panel's x and 200 above the touch: a touch at y 300 in the content
  // layer starts it at 500.
  flying->setPosition(wardrobe_.itemPanel->position().x,
                      controls_.contentLayer->convertToNodeSpace(location).y + 200);
  controls_.contentLayer->addChild(flying, 10);
  // The layer takes the picture before the flying sprite removes itself, so the item doesn't
  // vanish in between. The lambda copies the picture name and target because both locals are gone
  // by then.
  flying->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::MoveTo::create(0.3f, target),
                            engine::ScaleTo::create(0.3f, 0.3f)),
      engine::CallFunc::create([this, c, picture, target] { finishDress(c, picture, target); }),
      engine::RemoveSelf::create()));
}

// Both animated routes end here. The flags are set only now, so viewComplete doesn't count an item
// that is still rolling or flying.
void MakeUpDressUp::finishDress(int c, const std::string& picture, engine::Vec2 effectSpot) {
  character_.dressLayer[c]->setTexture(picture);
  character_.dressLayer[c]->setVisible(true);
  Tool_Complete_Particle(effectSpot, false);
  character_.dressUsed[c] = true;
  character_.dressApplied[c] = true;
}

void MakeUpDressUp::takeOffMakeup(int t) {
  character_.toolApplied[t] = false;
  if (hasStartTexture(t)) {
    character_.makeupLayer[t]->setTexture(printfText("MP_UseItmes_%d_0.png", t));
    character_.makeupLayer[t]->setVisible(true);
  } else {
    character_.makeupLayer[t]->setVisible(false);
  }
  if (t == 6) {
    character_.frontHair->setTexture("MP_UseHair_Front_1.png");
    character_.frontHair->setVisible(false);
  }
  character_.toolUsed[t] = false;
}

// Unlike dresses, makeup takes effect at once: the flags are set in this call, even while tools 7
// and 8 are still fading in.
void MakeUpDressUp::applyMakeup(int t, int k) {
  character_.makeupLayer[t]->setTexture(printfText("MP_UseItmes_%d_%d.png", t, k));
  character_.makeupLayer[t]->setVisible(true);
  if (t == 6) {
    character_.frontHair->setTexture(printfText("MP_UseHair_Front_%d.png", k));
    character_.frontHair->setVisible(true);
  }
  if (t == 7 || t == 8) {
    // The opacity drops to 0 first so that the fade starts from nothing; it ends fully opaque at
    // 255.
    character_.makeupLayer[t]->setOpacity(0);
    character_.makeupLayer[t]->runAction(engine::FadeTo::create(0.5f, 255));
  }
  if (t == 8) {
    character_.toolCompleteParticle->setPosition(kToolCompleteParticleSpot);
    character_.toolCompleteParticle->resetSystem();
  }
  Tool_Complete_Particle(kToolSpots[t], false);
  character_.toolUsed[t] = true;
  character_.toolApplied[t] = true;
}

// With flag set this is the cheer for a finished view, and position is ignored. Otherwise it plays
// a random sparkle sound and one particle burst.
void MakeUpDressUp::Tool_Complete_Particle(engine::Vec2 position, bool flag) {
  if (flag) {
    ++countViewDone;
    engine::audio().playEffect("cheer.mp3");
    character_.fallingStar->resetSystem();
    return;
  }
  static constexpr const char* kSparkles[] = {"Sparkle_4.mp3", "Sparkle_5.mp3", "particle 1.mp3",
                                              "particle 2.mp3", "BoxShow.mp3"};
  // The draw runs from 1 to 5 and the array from 0 to 4, so a 5 plays "BoxShow.mp3". Change the
  // bounds along with the list.
  engine::audio().playEffect(kSparkles[engine::randomInt(1, 5) - 1]);
  if (wardrobe_.isMakeupMode) {
    character_.mkToolCompltPart->setPosition(position);
    character_.mkToolCompltPart->resetSystem();
    return;
  }
  // The category is read from the wardrobe when the effect fires; it isn't passed in by the
  // caller.
  const int c = wardrobe_.currentDressCategory;
  if (c == 1 || c == 3 || c == 10) {
    // These categories sparkle at their own spot whatever the caller passes.
    character_.charDressParticle->setPosition(c == 10 ? kCategory10Sparkle : kDressSpots[c]);
    character_.charDressParticle->resetSystem();
    return;
  }
  character_.toolCompltPart->setPosition(position);
  character_.toolCompltPart->resetSystem();
}
