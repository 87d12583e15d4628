#pragma once

#include <memory>
#include <vector>

#include "platform/engine.h"

// The idle button wobble. Every 4 s one candidate, drawn from 1..k, plays its animation as
// factors of its base scale: the jelly squashes in six 0.1 s steps, the pulse (for the
// icon-ad frame) shrinks to 0.9 and back twice in 0.25 s steps.
enum class WobbleKind { kJelly, kPulse };

struct WobbleCandidate {
  std::weak_ptr<engine::Node> node;
  WobbleKind kind = WobbleKind::kJelly;
  float baseScaleX = 1;
  float baseScaleY = 1;
};

// A candidate whose base scale is the node's scale now.
WobbleCandidate wobbleCandidate(engine::Node& node, WobbleKind kind);

// Starts the wobble as `screen`'s timer "UIBtnRandomScale": first 4 s from now, then every
// 4 s for the life of the screen or until the screen cancels its timers. Candidates are
// numbered 1..k in the order given.
void scheduleUIBtnRandomScale(engine::Node& screen, std::vector<WobbleCandidate> candidates);

// One run: draws n from 1..k and animates candidate n.
void playRandomWobble(const std::vector<WobbleCandidate>& candidates);
