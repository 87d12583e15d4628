#pragma once

// The synthetic scene that the frame benchmarks measure the engine with: plain nodes, some
// looping a two-step tween of one of four kinds, some firing timers.

#include <cstdint>
#include <utility>

#include "engine/actions.h"
#include "engine/easing.h"
#include "engine/node.h"

namespace synthetic {

// Each animated node loops a two-step tween; the kinds cycle with the node's index.
struct Phase {
  engine::Easing kind;
  float parameter;
  bool eased;
};
struct Motion {
  float duration;
  Phase there;
  Phase back;
};
inline const Motion kMotions[] = {
    {1.0f, {engine::Easing::InOut, 2, true}, {engine::Easing::InOut, 2, true}},     // move
    {0.5f, {engine::Easing::BackOut, 0, true}, {engine::Easing::BackIn, 0, true}},  // scale
    {0.5f, {engine::Easing::In, 0, false}, {engine::Easing::In, 0, false}},         // fade
    {0.8f, {engine::Easing::ElasticOut, 0.3f, true}, {engine::Easing::ExponentialIn, 0, true}},
};

inline engine::IntervalActionPtr eased(engine::IntervalActionPtr tween, const Phase& phase) {
  return phase.eased ? engine::Ease::create(std::move(tween), phase.kind, phase.parameter) : tween;
}

inline engine::ActionPtr motionFor(int index) {
  using namespace engine;
  const Motion& m = kMotions[index % 4];
  switch (index % 4) {
    case 0:
      return RepeatForever::create(
          Sequence::create(eased(MoveBy::create(m.duration, {50, 0}), m.there),
                           eased(MoveBy::create(m.duration, {-50, 0}), m.back)));
    case 1:
      return RepeatForever::create(
          Sequence::create(eased(ScaleTo::create(m.duration, 1.2f), m.there),
                           eased(ScaleTo::create(m.duration, 1.0f), m.back)));
    case 2:
      return RepeatForever::create(
          Sequence::create(FadeTo::create(m.duration, 100), FadeTo::create(m.duration, 255)));
    default:
      return RepeatForever::create(
          Sequence::create(eased(MoveTo::create(m.duration, {300, 400}), m.there),
                           eased(MoveTo::create(m.duration, {100, 200}), m.back)));
  }
}

inline constexpr float kTimerInterval = 0.1f;
// Two nodes in five animate and one in ten fires a timer, as in a busy screen.
constexpr int animatedOf(int nodes) {
  return nodes * 2 / 5;
}
constexpr int timedOf(int nodes) {
  return nodes / 10;
}

// Adds `nodes` plain nodes to `root`; the timers count their calls in `fired`.
inline void populate(engine::Node& root, int nodes, std::int64_t& fired) {
  for (int i = 0; i < nodes; ++i) {
    const auto node = engine::Node::create();
    node->setPosition(100, 200);
    root.addChild(node);
    if (i < animatedOf(nodes)) {
      node->runAction(motionFor(i));
    }
    if (i < timedOf(nodes)) {
      // Half fire every frame, half every 0.1 s.
      node->schedule(
          "tick", [&fired](float) { ++fired; }, i % 2 == 0 ? 0 : kTimerInterval);
    }
  }
}

}  // namespace synthetic
