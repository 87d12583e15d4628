#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/action_manager.h"
#include "engine/event_dispatcher.h"
#include "engine/geometry.h"
#include "engine/scheduler.h"
#include "engine/task_queue.h"
#include "engine/time.h"
#include "engine/view.h"

namespace engine {

class Node;
class Scene;
using ScenePtr = std::shared_ptr<Scene>;

enum class HiddenNodes { kSkip, kInclude };

// The nodes of `root`'s tree in the order a renderer draws them: by global z-order, then by the
// tree walk (children with negative local z, the node, the other children), siblings of equal z
// in order of addition. With kSkip an invisible node and its subtree are left out.
std::vector<Node*> drawOrder(Node& root, HiddenNodes hidden = HiddenNodes::kSkip);
// `node`'s children by local z-order, equal ones in order of addition.
std::vector<Node*> childrenByZOrder(const Node& node);

// The frame loop on a virtual clock and the scene stack. One per process.
//
// A frame, step(): drain the task queue and dispatch queued input at the frame's start time,
// move the clock on by the frame, run timers, run actions, then carry out the scene changes
// requested since the last frame, in the order they were asked for. Whatever a callback starts
// counts from the moment the callback runs, so a 0.5 s delay lasts 0.5 s whoever starts it.
// Scenes covered by a pushed scene keep their timers and actions running; only the top scene
// receives input.
//
// Its clock is the virtual time that VirtualWallClock follows.
class Director {
 public:
  static Director& instance();
  ~Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  // Drops every scene, timer, action, listener, queued input and task, and rewinds the clock.
  void reset();

  Scheduler& scheduler() { return engine::scheduler(); }
  ActionManager& actionManager() { return engine::actionManager(); }
  EventDispatcher& eventDispatcher() { return events_; }
  TaskQueue& tasks() { return tasks_; }

  View* view() const { return view_.get(); }
  void setView(std::unique_ptr<View> view);
  // The installed view, or an identity one of 640 x 1136 before any is installed.
  const View& activeView() const;

  // --- Scene stack ---
  // Makes `scene` the running scene at once when none runs yet, else acts like replace.
  void runWithScene(ScenePtr scene);
  void replaceScene(ScenePtr scene);
  // Drops every scene of the stack and runs `scene` alone: a screen that leaves a pushed popup
  // for a new play leaves nothing covered behind.
  void replaceStack(ScenePtr scene);
  void pushScene(ScenePtr scene);
  // Pops the top scene; popping the last one ends the loop and drops the changes asked after it.
  void popScene();
  // Ends the loop at once; the scenes are released at the end of the current frame, if any.
  void end();
  bool hasEnded() const { return ended_; }
  Scene* runningScene() const;
  // Bottom to top.
  std::vector<Scene*> sceneStack() const;

  // --- Frame loop ---
  void setAnimationInterval(double seconds);
  Time animationInterval() const;
  // One frame of the animation interval; successive frames add up to the exact interval.
  void step();
  // One frame of `dt`; later step() frames count their interval from here.
  void step(Time dt);
  // Background: while stopped, step() does nothing and the clock stands.
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  Time now() const { return now_; }
  std::uint64_t frameCount() const { return frames_; }

  // --- Display ---
  // The design resolution of the view (what the game calls the window size).
  Size winSize() const;
  Size visibleSize() const;
  Vec2 visibleOrigin() const;
  void setContentScaleFactor(float f) { contentScale_ = f; }
  float contentScaleFactor() const { return contentScale_; }
  // A node's bounding box as window pixels (left, top from the top edge, width, height).
  Rect nodeToWindowRect(const Node& node) const;
  // The running scene's nodes in draw order (see engine::drawOrder); empty with no scene.
  std::vector<Node*> drawOrder(HiddenNodes hidden = HiddenNodes::kSkip) const;

 private:
  enum class ChangeKind { kReplace, kReplaceStack, kPush, kPop };
  struct SceneChange {
    ChangeKind kind;
    ScenePtr scene;
  };

  Director();
  bool canStep() const { return animating_ && !ended_; }
  void runFrame(Time dt);
  void request(ChangeKind kind, ScenePtr scene);
  std::size_t depthAfterPendingChanges() const;
  void applyPendingChanges();
  void apply(SceneChange change);
  void enterOnTop(ScenePtr scene);
  void exitTop();
  void releaseAll();

  EventDispatcher events_;
  TaskQueue tasks_;
  View defaultView_;
  std::unique_ptr<View> view_;
  std::vector<ScenePtr> stack_;
  std::vector<SceneChange> pending_;
  bool inFrame_ = false;
  double intervalSeconds_ = 1.0 / 60.0;
  std::uint64_t intervalFrames_ = 0;  // frames stepped since the interval was set
  Time intervalStart_;
  Time now_;
  std::uint64_t frames_ = 0;
  bool animating_ = true;
  bool ended_ = false;
  float contentScale_ = 1;
};

}  // namespace engine
