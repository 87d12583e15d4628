// The engine's paths that visit every node, at 100 to 100,000 nodes: tearing a scene down, a tap
// that misses every button, adding a listener to every button, and a frame's step. Each should
// cost the same per node at any size; the program fails when a path's cost per node at 100,000
// nodes is more than 1.5 times its cost at 1,000.
//
// The scene is a screen's shape at any size: panels of 100 nodes under the scene, two nodes in
// five looping a tween, one in ten firing a timer, one in ten a button listening for touches.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "SyntheticScene.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace {

constexpr int kPanelSize = 100;
constexpr int kListenerEvery = 10;
constexpr int kSizes[] = {100, 1000, 10000, 100000};

// A button's listener: it claims a touch inside its node's box.
std::shared_ptr<engine::TouchListener> buttonListener(engine::Node& node) {
  auto listener = std::make_shared<engine::TouchListener>();
  listener->swallowTouches = true;
  listener->onBegan = [&node](const engine::Touch& touch) {
    return node.worldBoundingBox().contains(touch.location);
  };
  return listener;
}

struct ScaleScene {
  engine::ScenePtr scene = engine::Scene::create();
  std::vector<engine::NodePtr> buttons;
  std::int64_t fired = 0;

  explicit ScaleScene(int nodes, bool listen = true) {
    auto& events = engine::Director::instance().eventDispatcher();
    for (int start = 0; start < nodes; start += kPanelSize) {
      const auto panel = engine::Node::create();
      scene->addChild(panel);
      const int count = std::min(kPanelSize, nodes - start);
      synthetic::populate(*panel, count, fired);
      for (int i = 0; i < count; i += kListenerEvery) {
        const engine::NodePtr& node = panel->children()[static_cast<std::size_t>(i)];
        node->setContentSize({40, 40});
        node->setPosition(5000, 5000);  // off the screen: every tap misses
        buttons.push_back(node);
        if (listen) {
          events.addTouchListener(buttonListener(*node), *node);
        }
      }
    }
  }
};

int nodesOf(const benchmark::State& state) {
  return static_cast<int>(state.range(0));
}

void BM_Teardown(benchmark::State& state) {
  auto& director = engine::Director::instance();
  for (auto _ : state) {
    state.PauseTiming();
    director.reset();
    {
      ScaleScene built(nodesOf(state));
      director.replaceStack(built.scene);
    }
    director.step();  // the director applies a change of scenes at a frame's end
    state.ResumeTiming();
    director.replaceStack(engine::Scene::create());
    director.step();
  }
  director.reset();
}

void BM_MissedTap(benchmark::State& state) {
  auto& director = engine::Director::instance();
  director.reset();
  ScaleScene built(nodesOf(state));
  director.replaceStack(built.scene);
  auto& events = director.eventDispatcher();
  events.queueTouchBegan(1, {1, 1});  // the first tap ranks the listeners
  events.queueTouchEnded(1, {1, 1});
  events.dispatchQueued(director.activeView(), built.scene.get());
  for (auto _ : state) {
    events.queueTouchBegan(1, {1, 1});
    events.queueTouchEnded(1, {1, 1});
    events.dispatchQueued(director.activeView(), built.scene.get());
  }
  director.reset();
}

void BM_AddListeners(benchmark::State& state) {
  auto& director = engine::Director::instance();
  director.reset();
  ScaleScene built(nodesOf(state), false);
  director.replaceStack(built.scene);
  auto& events = director.eventDispatcher();
  std::vector<std::shared_ptr<engine::TouchListener>> listeners;
  for (const auto& button : built.buttons) {
    listeners.push_back(buttonListener(*button));
  }
  for (auto _ : state) {
    for (std::size_t i = 0; i < listeners.size(); ++i) {
      events.addTouchListener(listeners[i], *built.buttons[i]);
    }
    state.PauseTiming();
    for (const auto& listener : listeners) {
      events.removeListener(listener.get());
    }
    state.ResumeTiming();
  }
  director.reset();
}

void BM_Step(benchmark::State& state) {
  auto& director = engine::Director::instance();
  director.reset();
  ScaleScene built(nodesOf(state));
  director.replaceStack(built.scene);
  for (auto _ : state) {
    director.step();
  }
  benchmark::DoNotOptimize(built.fired);
  director.reset();
}

// Paths that rebuild their scene off the clock run a fixed number of times, about 300,000
// nodes' worth at every size, so the building does not swamp the run.
void registerAtEverySize(const char* name, void (*path)(benchmark::State&), bool rebuilds) {
  for (const int size : kSizes) {
    auto* bench = benchmark::RegisterBenchmark(name, path)->Arg(size);
    if (rebuilds) {
      bench->Iterations(std::max(5, 300000 / size));
    }
    bench->Unit(benchmark::kMicrosecond)->Repetitions(3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const char* paths[] = {"BM_Teardown", "BM_MissedTap", "BM_AddListeners", "BM_Step"};
  registerAtEverySize(paths[0], BM_Teardown, true);
  registerAtEverySize(paths[1], BM_MissedTap, false);
  registerAtEverySize(paths[2], BM_AddListeners, true);
  registerAtEverySize(paths[3], BM_Step, false);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto& times = reporter.microseconds();
  bool within = true;
  std::printf("\n%-16s", "ns per node");
  for (const int size : kSizes) {
    std::printf("%10d", size);
  }
  std::printf("  growth 1,000 to 100,000 (budget 1.50)\n");
  for (const char* path : paths) {
    std::printf("%-16s", path);
    double perNode[std::size(kSizes)] = {};
    for (std::size_t i = 0; i < std::size(kSizes); ++i) {
      const auto it = times.find(std::string(path) + "/" + std::to_string(kSizes[i]));
      perNode[i] = it == times.end() ? 0 : it->second * 1000 / kSizes[i];
      std::printf("%10.1f", perNode[i]);
    }
    if (perNode[1] > 0 && perNode[3] > 0) {
      const double growth = perNode[3] / perNode[1];
      std::printf("  %.2f\n", growth);
      within = within && growth <= 1.5;
    } else {
      std::printf("\n");
    }
  }
  return within ? 0 : 1;
}
