// One frame of a busy scene through the engine, beside a flat loop doing the same arithmetic
// over plain structs. The engine's frame should stay within twice the flat loop.
//
// The walk a renderer makes each frame (draw order and world transforms over a nested tree, a
// tenth of the nodes moved first) beside a hand-written one-pass walk over plain structs of the
// same tree: the engine's should stay within 1.5 times the hand-written one at every size.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "PlainFrame.h"
#include "RatioReporter.h"
#include "SyntheticScene.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/draw_walk.h"
#include "engine/easing.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace {

constexpr int kNodes = 500;
// With 500 nodes, 200 animate and 50 have timers. Both counts start from node 0, so the 50 timed
// nodes animate as well.
constexpr int kAnimated = synthetic::animatedOf(kNodes);
constexpr int kTimers = synthetic::timedOf(kNodes);

// The director is shared by the whole program, so it is reset before the scene goes in and again
// after the loop, leaving no running scene behind for another benchmark.
void BM_EngineFrame(benchmark::State& state) {
  auto& director = engine::Director::instance();
  director.reset();
  const auto scene = engine::Scene::create();
  std::int64_t fired = 0;
  synthetic::populate(*scene, kNodes, fired);
  director.runWithScene(scene);
  for (auto _ : state) {
    director.step();
  }
  benchmark::DoNotOptimize(fired);
  director.reset();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// --- The same work over plain structs ---

void BM_FlatLoop(benchmark::State& state) {
  plain::Frame frame(kAnimated, kTimers);
  for (auto _ : state) {
    frame.step();
  }
  benchmark::DoNotOptimize(frame.fired());
}
BENCHMARK(BM_FlatLoop)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// --- The walk over a nested tree ---

constexpr int kBranching = 4;
constexpr int kMovedEvery = 10;   // one node in ten moves each frame
// Nodes 1, 11, 21 and so on move, and those with remainder 1 by 50 also turn: 1 and 51 among 100.
// This has to stay a multiple of kMovedEvery to give one in fifty.
constexpr int kTurnedEvery = 50;  // one in fifty also turns

// Node i's parent is (i - 1) / kBranching: a full tree, filled level by level.
int parentOf(int i) {
  // Nodes 1 to 4 hang from 0, and 5 to 8 from 1. A parent's index is lower than its child's, so it
  // exists by the time the child is attached. The root has no parent, so callers start at 1.
  return (i - 1) / kBranching;
}

void BM_EngineWalk(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const auto root = engine::Scene::create();
  std::vector<engine::NodePtr> nodes{root};
  for (int i = 1; i < count; ++i) {
    const auto node = engine::Node::create();
    node->setContentSize({20, 10});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(static_cast<float>(i % 7), static_cast<float>(i % 5));
    // The z-order cycles through -1, 0 and 1, so the walk meets children that draw before their
    // parent as well as after it.
    nodes[static_cast<std::size_t>(parentOf(i))]->addChild(node, i % 3 - 1);
    nodes.push_back(node);
  }
  engine::DrawWalk walk;
  float phase = 0;
  for (auto _ : state) {
    // A rising phase gives the moved nodes a new x each frame, so there is a real change for the
    // walk to take in.
    phase += 1;
    for (int i = 1; i < count; i += kMovedEvery) {
      engine::Node& node = *nodes[static_cast<std::size_t>(i)];
      node.setPosition(phase, static_cast<float>(i % 5));
      if (i % kTurnedEvery == 1) {
        node.setRotation(phase);
      }
    }
    benchmark::DoNotOptimize(walk.walk(*root).data());
  }
}
// The size becomes part of the name, as in BM_EngineWalk/500, which main looks up. Keep the sizes
// equal here, in the hand-written walk and in main; a size missing from either benchmark is passed
// over without a check.
BENCHMARK(BM_EngineWalk)
    ->Arg(100)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5);

// The cosine and sine are stored so that they are computed only when a node turns. plainLocal
// reads them and not rotation, so code that changes rotation must update both.
struct PlainTreeNode {
  float x = 0, y = 0, rotation = 0, cosine = 1, sine = 0, scaleX = 1, scaleY = 1;
  float width = 20, height = 10, anchorX = 0.5f, anchorY = 0.5f;
  int z = 0;
  bool visible = true;
  std::vector<PlainTreeNode*> children;  // in z-order
};

struct PlainDrawItem {
  const PlainTreeNode* node;
  engine::Affine world;
};

// Rotates and scales around the anchor, which lands on x, y. An unrotated 20 by 10 node at 3, 3
// with a centred anchor has offsets 10 and 5, so tx is -7 and ty is -2.
engine::Affine plainLocal(const PlainTreeNode& n) {
  engine::Affine t;
  t.a = n.cosine * n.scaleX;
  t.b = n.sine * n.scaleX;
  t.c = -n.sine * n.scaleY;
  t.d = n.cosine * n.scaleY;
  const float ax = n.anchorX * n.width;
  const float ay = n.anchorY * n.height;
  t.tx = n.x - (t.a * ax + t.c * ay);
  t.ty = n.y - (t.b * ax + t.d * ay);
  return t;
}

// Appends the subtree in draw order: children below zero, the node itself, then the rest. The
// children must already be sorted by z. Recursion stays shallow, as 10000 nodes fill only 8
// levels.
void plainVisit(const PlainTreeNode& n, const engine::Affine& parent,
                std::vector<PlainDrawItem>& out) {
  // A hidden node takes its whole subtree with it, before any transform is computed.
  if (!n.visible) {
    return;
  }
  const engine::Affine world = parent.after(plainLocal(n));
  auto it = n.children.begin();
  for (; it != n.children.end() && (*it)->z < 0; ++it) {
    plainVisit(**it, world, out);
  }
  out.push_back({&n, world});
  for (; it != n.children.end(); ++it) {
    plainVisit(**it, world, out);
  }
}

void BM_HandWrittenWalk(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<PlainTreeNode> nodes(static_cast<std::size_t>(count));
  for (int i = 1; i < count; ++i) {
    PlainTreeNode& n = nodes[static_cast<std::size_t>(i)];
    n.x = static_cast<float>(i % 7);
    n.y = static_cast<float>(i % 5);
    n.z = i % 3 - 1;
    auto& siblings = nodes[static_cast<std::size_t>(parentOf(i))].children;
    // Inserting after equal z values keeps siblings in the order they were added. Nodes 1 to 4
    // have z 0, 1, -1 and 0, so the root holds them as 3, 1, 4, 2. The nodes vector is not
    // resized, so these pointers stay valid.
    siblings.insert(std::upper_bound(
                        siblings.begin(), siblings.end(), &n,
                        [](const PlainTreeNode* a, const PlainTreeNode* b) { return a->z < b->z; }),
                    &n);
  }
  // With no size the root has no anchor offset, so its transform is the identity.
  nodes[0].width = nodes[0].height = 0;
  std::vector<PlainDrawItem> items;
  float phase = 0;
  for (auto _ : state) {
    phase += 1;
    for (int i = 1; i < count; i += kMovedEvery) {
      PlainTreeNode& n = nodes[static_cast<std::size_t>(i)];
      n.x = phase;
      n.y = static_cast<float>(i % 5);
      if (i % kTurnedEvery == 1) {
        n.rotation = phase;
        // The sign is flipped because a positive rotation turns clockwise with y pointing up: 90
        // degrees gives cosine 0 and sine -1.
        const double radians = -static_cast<double>(phase) * std::numbers::pi / 180.0;
        n.cosine = static_cast<float>(std::cos(radians));
        n.sine = static_cast<float>(std::sin(radians));
      }
    }
    // Clearing keeps the capacity, so later frames reuse the first frame's storage.
    items.clear();
    plainVisit(nodes[0], engine::Affine{}, items);
    benchmark::DoNotOptimize(items.data());
  }
}
BENCHMARK(BM_HandWrittenWalk)
    ->Arg(100)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto& times = reporter.microseconds();
  // A ratio is checked only when both of its benchmarks ran (a filter may leave some out).
  const auto ratioWithin = [&](const std::string& engine, const std::string& plain, double budget) {
    const auto e = times.find(engine);
    const auto p = times.find(plain);
    if (e == times.end() || p == times.end()) {
      return true;
    }
    const double ratio = e->second / p->second;
    std::printf("%s %.2f us, %s %.2f us, ratio %.2f (budget %.2f)\n", engine.c_str(), e->second,
                plain.c_str(), p->second, ratio, budget);
    return ratio <= budget;
  };
  bool within = ratioWithin("BM_EngineFrame", "BM_FlatLoop", 2.0);
  for (const char* size : {"/100", "/500", "/2000", "/10000"}) {
    // The call stands before the && so that each size is checked and printed even after an earlier
    // one went over budget.
    within = ratioWithin(std::string("BM_EngineWalk") + size,
                         std::string("BM_HandWrittenWalk") + size, 1.5) &&
             within;
  }
  // Going over a budget makes the program exit with 1, so a script can detect it.
  return within ? 0 : 1;
}
