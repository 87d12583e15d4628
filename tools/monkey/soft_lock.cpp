#include "soft_lock.h"

#include <utility>
#include <vector>

#include "engine/director.h"
#include "engine/node.h"
#include "progress.h"

namespace monkey {

namespace {

// Frames a tried way out has to answer: a button that acts when its bounce ends answers then.
constexpr std::uint64_t kAnswerFrames = 60;

engine::Time now() {
  return engine::Director::instance().now();
}

// A node drawn at scale 0 on either axis, or inside one, covers nothing a finger can hit.
bool isDrawnAtSomeSize(const engine::Node& node) {
  for (const engine::Node* at = &node; at != nullptr; at = at->parent()) {
    if (at->scaleX() == 0 || at->scaleY() == 0)
      return false;
  }
  return true;
}

}  // namespace

std::string nameOf(const engine::Node& node) {
  std::string name = node.picture();
  if (name.empty())
    name = node.text();
  return "\"" + name + "\"";
}

SoftLockWatch::SoftLockWatch(engine::Automation& automation, std::function<Look()> look)
    : automation_(automation),
      look_(std::move(look)),
      onScreen_(engine::parseSelector("\"*\"[onscreen]")),
      lastAnswer_(now()) {}

void SoftLockWatch::restart() {
  lastAnswer_ = now();
}

void SoftLockWatch::noteInput(const Look& before) {
  if (!(look_() == before))
    lastAnswer_ = now();
}

std::string SoftLockWatch::check(const std::string& where) {
  if ((now() - lastAnswer_).asSeconds() <= kSoftLockSeconds || tapEveryWayOut())
    return {};
  return "no input was answered for " + std::to_string(static_cast<int>(kSoftLockSeconds)) +
         " s of virtual time on " + where + ", nor a tap on any node on screen";
}

bool SoftLockWatch::tapEveryWayOut() {
  // The tree is looked at again before each tap: a tap that went unanswered may still have
  // changed it.
  for (std::size_t index = 0;; ++index) {
    std::vector<engine::Node*> candidates = automation_.findAll(onScreen_);
    std::erase_if(candidates, [](const engine::Node* node) { return !isDrawnAtSomeSize(*node); });
    if (index >= candidates.size() || !automation_.canStep())
      return false;
    const Look before = look_();
    progress::describe("soft-lock check: tap " + nameOf(*candidates[index]) + " of " +
                       std::to_string(candidates.size()) + " nodes on screen");
    automation_.tap(*candidates[index]);
    for (std::uint64_t frame = 0; frame < kAnswerFrames && look_() == before; ++frame)
      automation_.advanceFrames(1);
    if (!(look_() == before)) {
      lastAnswer_ = now();
      return true;
    }
  }
}

}  // namespace monkey
