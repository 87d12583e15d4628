#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw_walk.h"
#include "engine/geometry.h"
#include "engine/time.h"

namespace engine {

class Director;
class Node;

// A number as text with at most `maxDecimals` decimals and no trailing zeros ("0.5", "12").
std::string formatDecimal(double value, int maxDecimals);

// A selector or an automation step that cannot be carried out.
class AutomationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One `"PATTERN"[onscreen]#N` part of a selector.
struct SelectorTerm {
  // Matched against a node's picture or text; `*` stands for any run of characters.
  std::string pattern;
  // Only nodes visible with all their ancestors whose world box meets the visible window and
  // the window of every scroll view they are in.
  bool onscreen = false;
  // The N-th match (1-based) in draw order, hidden nodes included; 0 keeps every match.
  std::size_t index = 0;

  bool operator==(const SelectorTerm&) const = default;
};

// `terms[0] in terms[1] in ...`: matches of the first term inside the subtree of the first match
// of the rest.
struct Selector {
  std::vector<SelectorTerm> terms;

  bool operator==(const Selector&) const = default;
};

// Parses `"TEXT"[onscreen]#N in ...`; throws AutomationError saying where the text went wrong.
Selector parseSelector(std::string_view text);
// Whole-string match of `text` against `pattern`, where `*` matches any run of characters.
bool matchesPattern(std::string_view pattern, std::string_view text);
// Whether Automation::property reads a property of that name.
bool isNodeProperty(std::string_view name);

// Drives the running scene as a player would: every touch and key goes through the event
// dispatcher's queue and is delivered by Director::step, so input guards and hit tests apply.
class Automation {
 public:
  static constexpr int kDragMoves = 4;
  // Frames a dragging finger rests at its end before it lifts, so a list it moved stays where
  // the finger left it instead of flinging on.
  static constexpr int kDragRestFrames = 4;

  enum class TouchPhase { kBegan, kMoved, kEnded };
  // Where a one-finger gesture goes, in window pixels.
  using TouchRoute = std::function<void(TouchPhase phase, int id, Vec2 windowPixel)>;

  Automation();
  explicit Automation(Director& director);

  // Taps, touches and drags go to the director's event queue unless a route is set: a program
  // with a window of its own may send them through its own input path. Null puts the queue
  // back. Several fingers at once always go to the queue.
  void setTouchRoute(TouchRoute route) { route_ = std::move(route); }
  // Runs after every frame this steps: a window redraws and takes its own input there.
  void setFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }
  // While the loop stands in the background, runUntil asks this to wait for the world outside
  // (a window's focus may bring the game back); it returns false when nothing more can come.
  // Without one, a standing loop ends the wait at once.
  void setStandingWait(std::function<bool()> wait) { standingWait_ = std::move(wait); }

  // Matching nodes of the running scene in draw order, hidden nodes included.
  std::vector<Node*> findAll(std::string_view selector) const;
  std::vector<Node*> findAll(const Selector& selector) const;
  // The first match, or null.
  Node* findOne(std::string_view selector) const;

  // A property of the first match as text: exists, visible, opacity, x, y, left, right, bottom,
  // top, scale, scalex, scaley, rotation, zorder, globalz, picture, text, actions, color (the
  // tint as "R,G,B", for a label its text colour through the tint), percent (of a progress bar) and
  // active (whether particles emit); the last two are empty for other kinds. Only `exists` may be
  // asked of a selector that matches nothing.
  std::string property(std::string_view selector, std::string_view name) const;

  // Where a tap on the first match goes, in window pixels; throws as tap() does when no player
  // could tap it. A front end with input of its own uses it to tap the way a player would.
  Vec2 tapPoint(std::string_view selector) const;
  // Touch down at the centre of the node's box clipped to the visible window and to the windows
  // of the scroll views it is in, a frame, touch up at the same point, a frame.
  void tap(std::string_view selector);
  void tap(const Node& node);
  // Several fingers at once: each goes down at the centre of its node's on-screen box in one
  // frame, and all lift in the next, in the order given. Every selector must match before any
  // finger goes down.
  void tapTogether(const std::vector<std::string>& selectors);
  // The same at a point in design units.
  void touch(Vec2 designPoint);
  // Touch down at the node's on-screen centre, kDragMoves moves a frame apart, kDragRestFrames
  // frames at rest, up at centre + delta.
  void drag(std::string_view selector, Vec2 delta);
  void drag(const Node& node, Vec2 delta);
  // The same moves, lifted while moving: a list flings on at the finger's speed.
  void fling(std::string_view selector, Vec2 delta);
  // One finger's touch at a window pixel, queued for the next frame without stepping it, as a
  // window's input arrives; the finger keeps one id from down to up.
  void finger(TouchPhase phase, Vec2 windowPixel);
  // Key pressed, a frame, released, a frame.
  void key(int keyCode);
  void advanceFrames(std::uint64_t frames);
  // Steps frames until `condition` holds (checked before each frame) and returns the virtual
  // time that took, or nothing when it still fails once `limit` has passed or the loop
  // cannot step (ended, or stopped in the background with no standing wait to bring it back).
  std::optional<Time> runUntil(const std::function<bool()>& condition, Time limit);
  // Whether a frame can run: the loop is neither stopped nor ended.
  bool canStep() const;

  // The running scene's tree, one line per node indented by depth.
  std::string dumpTree() const;

  // Whether the first matches of `selectors` are laid out for a player: each is visible, lies
  // whole inside the visible window, and no two of their boxes overlap by more than
  // kLayoutTolerance design units. Nothing when they are; otherwise the first fault found.
  static constexpr float kLayoutTolerance = 0.5f;
  std::optional<std::string> layoutFault(const std::vector<std::string>& selectors) const;

 private:
  Node& requireOne(std::string_view selector) const;
  Rect visibleWindow() const;
  Vec2 onScreenCentre(const Node& node) const;
  void gesture(Vec2 from, Vec2 to, int moves, int restFrames = 0);
  void send(TouchPhase phase, int id, Vec2 windowPixel);
  void pressTogether(const std::vector<Vec2>& points);
  void frame();

  Director& director_;
  // A poll each frame finds its nodes without walking a scene that kept its shape.
  mutable DrawOrderCache sceneOrder_;
  TouchRoute route_;
  std::function<void()> frameObserver_;
  std::function<bool()> standingWait_;
  int nextTouchId_ = 1;
  int fingerId_ = 0;
};

}  // namespace engine
