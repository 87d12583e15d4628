/*
 * Plays a short scale animation on one randomly chosen button at a fixed interval. The screen's
 * timer owns a copy of the candidate list and hands it to playRandomWobble on each tick. Nodes are
 * held weakly, so when the drawn one is gone that tick plays nothing.
 */
#include "screens/common/ButtonWobble.h"

#include <utility>

namespace {

constexpr float kWobbleIntervalSeconds = 4;

engine::ActionPtr scaleSteps(float stepSeconds, const WobbleCandidate& candidate,
                             std::initializer_list<std::pair<float, float>> factors) {
  std::vector<engine::FiniteTimeActionPtr> steps;
  for (const auto& [fx, fy] : factors) {
    // Targets are absolute, not relative to the current scale: base 0.8 with factor 0.9 goes to
    // 0.72. Both animations end with factors of 1 and so come to rest at the base.
    steps.push_back(
        engine::ScaleTo::create(stepSeconds, candidate.base.x * fx, candidate.base.y * fy));
  }
  return engine::Sequence::create(std::move(steps));
}

engine::ActionPtr wobbleAnimation(const WobbleCandidate& candidate) {
  if (candidate.kind == WobbleKind::kPulse) {
    return scaleSteps(0.25f, candidate, {{0.9f, 0.9f}, {1, 1}, {0.9f, 0.9f}, {1, 1}});
  }
  return scaleSteps(0.1f, candidate,
                    {{0.8f, 1}, {1, 0.8f}, {1, 1}, {1.1f, 0.9f}, {0.9f, 1}, {1, 1}});
}

}  // namespace

// The node must already be owned by a shared_ptr, otherwise the weak pointer is empty and the
// candidate never plays.
WobbleCandidate wobbleCandidate(engine::Node& node, WobbleKind kind, BaseScale base) {
  return {node.weak_from_this(), kind, base};
}

void playRandomWobble(const std::vector<WobbleCandidate>& candidates) {
  if (candidates.empty()) {
    return;
  }
  const int n = engine::randomInt(1, static_cast<int>(candidates.size()));
  const WobbleCandidate& candidate = candidates[static_cast<std::size_t>(n - 1)];
  // A candidate that is hidden or parked out of view still plays.
  if (const auto node = candidate.node.lock()) {
    node->runAction(wobbleAnimation(candidate));
  }
}

void scheduleUIBtnRandomScale(engine::Node& screen, std::vector<WobbleCandidate> candidates) {
  screen.schedule(
      "UIBtnRandomScale",
      [candidates = std::move(candidates)](float) { playRandomWobble(candidates); },
      kWobbleIntervalSeconds, engine::Node::kRepeatForever, kWobbleIntervalSeconds);
}
