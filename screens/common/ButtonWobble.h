#pragma once

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "screens/common/BaseScale.h"

// The idle button wobble. Every 4 s one candidate, drawn from 1..k, plays its animation as
// factors of its base scale: the jelly squashes in six 0.1 s steps, the pulse (for the
// icon-ad frame) shrinks to 0.9 and back twice in 0.25 s steps.
enum class WobbleKind { kJelly, kPulse };

struct WobbleCandidate {
  std::weak_ptr<engine::Node> node;
  WobbleKind kind = WobbleKind::kJelly;
  BaseScale base;
};

// A candidate that wobbles around `base`, whatever its scale at the moment.
WobbleCandidate wobbleCandidate(engine::Node& node, WobbleKind kind, BaseScale base = {});

// Starts the wobble as `screen`'s timer "UIBtnRandomScale": first 4 s from now, then every
// 4 s for the life of the screen or until the screen cancels its timers. Candidates are
// numbered 1..k in the order given.
void scheduleUIBtnRandomScale(engine::Node& screen, std::vector<WobbleCandidate> candidates);

// One run: draws n from 1..k and animates candidate n.
void playRandomWobble(const std::vector<WobbleCandidate>& candidates);
