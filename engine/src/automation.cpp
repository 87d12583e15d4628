/*
 * Drives a running scene from outside: it finds nodes by text selectors, reads their properties,
 * plays touches and keys, and reports the tree or layout faults as text. A selector is parsed into
 * terms, findAll() resolves them against the running scene, and the input methods turn the node
 * found into a point in its visible part. Input is queued first and handled when frame() steps the
 * director, so gestures alternate the two. frame() is the one place that steps, and it throws if
 * the loop has ended or stands still.
 */
#include "engine/automation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/node_traits.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/scroll_view.h"
#include "engine/text_label.h"

namespace engine {

// --- Selectors ---

namespace {

// Reads selectors such as "ok*"[onscreen]#2 in "dialog" from left to right, with pos_ as the
// shared read position. text_ is a view, so the caller's text must outlive the parser.
class SelectorParser {
 public:
  explicit SelectorParser(std::string_view text) : text_(text) {}

  Selector parse() {
    Selector selector;
    skipSpaces();
    if (atEnd()) {
      fail("empty selector");
    }
    selector.terms.push_back(term());
    while (true) {
      // The end is tested after the blanks are skipped, so trailing blanks are accepted. Otherwise
      // blank, `in` and blank must follow in this order, and the `||` chain below moves pos_ as it
      // tests them.
      const bool spaced = skipSpaces();
      if (atEnd()) {
        return selector;
      }
      if (!spaced || !consume("in") || !skipSpaces()) {
        fail("expected ' in ' between selectors");
      }
      selector.terms.push_back(term());
    }
  }

 private:
  // The filter has to precede the match number, so "x"#2[onscreen] is an error. findAll() takes
  // index 0 as "all matches", which is why count() refuses a written 0.
  SelectorTerm term() {
    SelectorTerm t;
    t.pattern = quoted();
    if (consume("[")) {
      const std::size_t close = text_.find(']', pos_);
      if (close == std::string_view::npos) {
        fail("unterminated '['");
      }
      const std::string_view filter = text_.substr(pos_, close - pos_);
      if (filter != "onscreen") {
        fail("unknown filter '[" + std::string(filter) + "]'");
      }
      t.onscreen = true;
      pos_ = close + 1;
    }
    if (consume("#")) {
      t.index = count();
    }
    return t;
  }

  // Returns the text between the quotes with its escapes resolved. A backslash before `*` is an
  // error, so a star in a pattern is a wildcard with no way to write a literal one.
  std::string quoted() {
    if (!consume("\"")) {
      fail("expected '\"'");
    }
    std::string pattern;
    while (!atEnd() && text_[pos_] != '"') {
      char c = text_[pos_++];
      if (c == '\\') {
        if (atEnd() || (text_[pos_] != '"' && text_[pos_] != '\\')) {
          fail("only \\\" and \\\\ may follow a backslash");
        }
        c = text_[pos_++];
      }
      pattern.push_back(c);
    }
    if (!consume("\"")) {
      fail("unterminated '\"'");
    }
    if (pattern.empty()) {
      fail("empty pattern");
    }
    return pattern;
  }

  std::size_t count() {
    const std::size_t start = pos_;
    std::size_t n = 0;
    while (!atEnd() && std::isdigit(static_cast<unsigned char>(text_[pos_])) != 0) {
      n = n * 10 + static_cast<std::size_t>(text_[pos_++] - '0');
      // Testing after each digit keeps n far from overflow, however long the run of digits is.
      // 1000000 itself still passes.
      if (n > 1'000'000) {
        fail("match number too large");
      }
    }
    if (pos_ == start || n == 0) {
      fail("'#' needs a match number from 1");
    }
    return n;
  }

  bool skipSpaces() {
    const std::size_t start = pos_;
    while (!atEnd() && std::isspace(static_cast<unsigned char>(text_[pos_])) != 0) {
      ++pos_;
    }
    return pos_ > start;
  }

  // Leaves pos_ alone on a mismatch, so callers can try an optional part and carry on.
  bool consume(std::string_view token) {
    if (text_.substr(pos_).starts_with(token)) {
      pos_ += token.size();
      return true;
    }
    return false;
  }

  bool atEnd() const { return pos_ >= text_.size(); }

  [[noreturn]] void fail(const std::string& what) const {
    throw AutomationError("selector '" + std::string(text_) + "': " + what + " at position " +
                          std::to_string(pos_));
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// An empty picture or text is skipped, because the pattern "*" would otherwise match nodes that
// have neither.
bool matchesNode(const SelectorTerm& term, const Node& node) {
  const std::string& picture = node.picture();
  const std::string& text = node.text();
  return (!picture.empty() && matchesPattern(term.pattern, picture)) ||
         (!text.empty() && matchesPattern(term.pattern, text));
}

std::optional<Rect> intersection(const Rect& a, const Rect& b) {
  if (!a.intersects(b)) {
    return std::nullopt;
  }
  const float left = std::max(a.minX(), b.minX());
  const float bottom = std::max(a.minY(), b.minY());
  const float right = std::min(a.maxX(), b.maxX());
  const float top = std::min(a.maxY(), b.maxY());
  return Rect{{left, bottom}, {right - left, top - bottom}};
}

// The part of `node` a player sees: its world box within `window` and within the window of every
// list it scrolls in (a renderer clips a list's content to that window).
std::optional<Rect> shownBox(const Node& node, const Rect& window) {
  std::optional<Rect> box = intersection(node.worldBoundingBox(), window);
  // The walk starts at the parent, so a list is not clipped by its own window, and it stops once
  // nothing is left. A row from y 90 to 130 in a list window from 0 to 100 keeps 90 to 100.
  for (const Node* up = node.parent(); box && up != nullptr; up = up->parent()) {
    if (const auto* list = dynamic_cast<const ScrollView*>(up)) {
      box = intersection(*box, list->viewRect());
    }
  }
  return box;
}

// Two decimals at most, so reports stay readable and comparable as text.
std::string formatNumber(double value) {
  return formatDecimal(value, 2);
}

// Escapes quotes and backslashes as the selector syntax does, and writes a line break as \n so
// that a node stays on one line of a report.
std::string quote(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
    }
    if (c == '\n') {
      out += "\\n";
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

// The anchor is a fraction of the content size: (0.5, 0.5) on a node of 40 by 20 is the local
// point (20, 10). World space makes the result comparable between nodes with different parents.
Vec2 anchorInWorld(const Node& node) {
  const Size size = node.contentSize();
  const Vec2 anchor = node.anchorPoint();
  return node.convertToWorldSpace({anchor.x * size.width, anchor.y * size.height});
}

std::string flag(bool b) {
  return b ? "true" : "false";
}

// `side` selects one of the Rect edge getters, so the four edge properties share this code.
std::string edge(const Node& node, float (Rect::*side)() const) {
  return formatNumber((node.worldBoundingBox().*side)());
}

// The node's tint; for a label, its text colour seen through the tint.
Color3B shownColor(const Node& node) {
  const Color3B tint = node.color();
  const auto* label = dynamic_cast<const TextLabel*>(&node);
  if (label == nullptr) {
    return tint;
  }
  const Color4B text = label->textColor();
  // Multiplies two channels as fractions of 255; the 127 rounds to the nearest value instead of
  // down. 128 and 128 give 16511 / 255 = 64, and 255 leaves the other channel unchanged. The
  // product is an int, so it does not wrap like a byte.
  const auto mix = [](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((a * b + 127) / 255);
  };
  return {mix(text.r, tint.r), mix(text.g, tint.g), mix(text.b, tint.b)};
}

// A plain function pointer is enough because the readers capture nothing, and it allows the table
// to be constexpr.
struct PropertyReader {
  std::string_view name;
  std::string (*read)(const Node&);
};

// The names that property() and isNodeProperty() accept; a new property needs just a row here. A
// reader is handed a node that was found, so "exists" can simply say true, and property() answers
// false itself when nothing matches.
constexpr PropertyReader kProperties[] = {
    {"exists", [](const Node&) { return flag(true); }},
    {"visible", [](const Node& n) { return flag(n.isVisibleInTree()); }},
    {"opacity", [](const Node& n) { return std::to_string(n.opacity()); }},
    {"x", [](const Node& n) { return formatNumber(anchorInWorld(n).x); }},
    {"y", [](const Node& n) { return formatNumber(anchorInWorld(n).y); }},
    {"left", [](const Node& n) { return edge(n, &Rect::minX); }},
    {"right", [](const Node& n) { return edge(n, &Rect::maxX); }},
    {"bottom", [](const Node& n) { return edge(n, &Rect::minY); }},
    {"top", [](const Node& n) { return edge(n, &Rect::maxY); }},
    {"scale", [](const Node& n) { return formatNumber(n.scale()); }},
    {"scalex", [](const Node& n) { return formatNumber(n.scaleX()); }},
    {"scaley", [](const Node& n) { return formatNumber(n.scaleY()); }},
    {"rotation", [](const Node& n) { return formatNumber(n.rotation()); }},
    {"zorder", [](const Node& n) { return std::to_string(n.localZOrder()); }},
    {"globalz", [](const Node& n) { return formatNumber(n.globalZOrder()); }},
    {"picture", [](const Node& n) { return n.picture(); }},
    {"text", [](const Node& n) { return n.text(); }},
    {"color",
     [](const Node& n) {
       const Color3B c = shownColor(n);
       return std::to_string(c.r) + ',' + std::to_string(c.g) + ',' + std::to_string(c.b);
     }},
    {"percent",
     [](const Node& n) {
       // A node without a percentage yields an empty text, not an error; "active" treats nodes
       // other than particle systems in the same way.
       const auto* bar = dynamic_cast<const HasPercentage*>(&n);
       return bar == nullptr ? std::string() : formatNumber(bar->percentage());
     }},
    {"active",
     [](const Node& n) {
       const auto* particles = dynamic_cast<const ParticleSystem*>(&n);
       return particles == nullptr ? std::string() : flag(particles->isActive());
     }},
    {"actions", [](const Node& n) { return std::to_string(n.numberOfRunningActions()); }},
};

// The result refers to the static table, so it stays valid after the call.
const PropertyReader& findProperty(std::string_view name) {
  const auto it = std::find_if(std::begin(kProperties), std::end(kProperties),
                               [&](const PropertyReader& p) { return p.name == name; });
  if (it == std::end(kProperties)) {
    throw AutomationError("unknown property '" + std::string(name) + "'");
  }
  return *it;
}

// Kind and picture or text, as a person reading a report would name the node.
std::string describe(const Node& node) {
  const std::string& picture = node.picture();
  const std::string& label = picture.empty() ? node.text() : picture;
  return label.empty() ? std::string(node.kind()) : std::string(node.kind()) + ' ' + quote(label);
}

// Writes the node and then its children, two blanks deeper per level. The visible flag here is the
// node's own, unlike the "visible" property, so a child under a hidden parent can still print
// true.
void dumpNode(const Node& node, int depth, std::ostringstream& out) {
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << describe(node);
  const Vec2 p = anchorInWorld(node);
  // The opacity is cast to int because a stream would print an 8-bit value as a character.
  out << " visible=" << (node.isVisible() ? "true" : "false")
      << " opacity=" << static_cast<int>(node.opacity()) << " pos=(" << formatNumber(p.x) << ", "
      << formatNumber(p.y) << ')';
  if (node.scaleX() != node.scaleY()) {
    out << " scale=(" << formatNumber(node.scaleX()) << ", " << formatNumber(node.scaleY()) << ')';
  } else if (node.scaleX() != 1) {
    out << " scale=" << formatNumber(node.scaleX());
  }
  out << " actions=" << node.numberOfRunningActions() << '\n';
  for (const Node* child : childrenByZOrder(node)) {
    dumpNode(*child, depth + 1, out);
  }
}

}  // namespace

Selector parseSelector(std::string_view text) {
  return SelectorParser(text).parse();
}

bool isNodeProperty(std::string_view name) {
  return std::any_of(std::begin(kProperties), std::end(kProperties),
                     [&](const PropertyReader& p) { return p.name == name; });
}

// `*` stands for any run of characters, including none; the whole text has to match, case
// included. For "*ab" on "aab" the first `a` matches, the second fails against `b`, and the star
// then absorbs one character so that the match restarts at the second `a`.
bool matchesPattern(std::string_view pattern, std::string_view text) {
  // Greedy with one backtrack point: the last `*` seen absorbs one more character on a mismatch.
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (t < text.size()) {
    // The star is tested before the plain comparison, so a `*` in the text cannot use up the
    // wildcard as an ordinary character.
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  // Stars left over when the text ends match nothing, so "ab*" accepts "ab".
  while (p < pattern.size() && pattern[p] == '*') {
    ++p;
  }
  return p == pattern.size();
}

// --- Automation ---

Automation::Automation() : Automation(Director::instance()) {}

Automation::Automation(Director& director) : director_(director) {}

std::vector<Node*> Automation::findAll(std::string_view selector) const {
  return findAll(parseSelector(selector));
}

std::vector<Node*> Automation::findAll(const Selector& selector) const {
  Scene* scene = director_.runningScene();
  if (scene == nullptr || selector.terms.empty()) {
    return {};
  }
  const Rect window = visibleWindow();
  const auto matchesIn = [&](const SelectorTerm& term, Node& scope) {
    std::vector<Node*> found;
    // This named vector keeps a scoped order alive during the loop; with the scene as scope it
    // stays empty and sceneOrder_ supplies the nodes. Hidden nodes are included in a scoped order
    // because leaving them out is the job of [onscreen].
    const std::vector<Node*> inner =
        &scope == scene ? std::vector<Node*>{} : drawOrder(scope, HiddenNodes::kInclude);
    for (Node* node : &scope == scene ? sceneOrder_.of(*scene) : inner) {
      // The scope is no match for itself: `in` means strictly below it.
      if (node == &scope || !matchesNode(term, *node)) {
        continue;
      }
      if (term.onscreen && !(node->isVisibleInTree() && shownBox(*node, window))) {
        continue;
      }
      found.push_back(node);
    }
    // The number counts from 1 among the nodes that passed the filter, so "x"[onscreen]#2 is the
    // second one on screen. A number beyond the matches gives an empty result, not an error.
    if (term.index == 0) {
      return found;
    }
    return term.index <= found.size() ? std::vector<Node*>{found[term.index - 1]}
                                      : std::vector<Node*>{};
  };
  // Terms are stored from inner to outer, so the search runs backwards from the last one. Each
  // outer term narrows the scope to its first match, and no other match is tried later: "ok" in
  // "dialog" gives nothing if the first dialog has no "ok", even if a second one does.
  Node* scope = scene;
  for (std::size_t i = selector.terms.size() - 1; i > 0; --i) {
    const std::vector<Node*> outer = matchesIn(selector.terms[i], *scope);
    if (outer.empty()) {
      return {};
    }
    scope = outer.front();
  }
  return matchesIn(selector.terms.front(), *scope);
}

// Several matches are no error; the first in the search order is taken. Write a match number to
// pick another.
Node* Automation::findOne(std::string_view selector) const {
  const std::vector<Node*> found = findAll(selector);
  return found.empty() ? nullptr : found.front();
}

Node& Automation::requireOne(std::string_view selector) const {
  Node* node = findOne(selector);
  if (node == nullptr) {
    throw AutomationError("no node matches " + std::string(selector));
  }
  return *node;
}

std::string Automation::property(std::string_view selector, std::string_view name) const {
  // A misspelt name is reported as such even when nothing matches.
  const PropertyReader& reader = findProperty(name);
  Node* node = findOne(selector);
  if (node == nullptr) {
    // "exists" is the one property that has an answer for a missing node.
    if (name == "exists") {
      return flag(false);
    }
    throw AutomationError("no node matches " + std::string(selector));
  }
  return reader.read(*node);
}

Rect Automation::visibleWindow() const {
  return {director_.visibleOrigin(), director_.visibleSize()};
}

// Returns the centre of the part that shows, in design coordinates, so a tap on a half-scrolled
// row still lands inside its list. The order of the checks gives the message its meaning: a node
// that is visible and meets the window but has no shown box must be clipped away by a list.
Vec2 Automation::onScreenCentre(const Node& node) const {
  if (!node.isVisibleInTree()) {
    throw AutomationError(describe(node) + " is not visible");
  }
  if (!intersection(node.worldBoundingBox(), visibleWindow())) {
    throw AutomationError(describe(node) + " is outside the visible window");
  }
  const std::optional<Rect> box = shownBox(node, visibleWindow());
  if (!box) {
    throw AutomationError(describe(node) + " is scrolled out of its list's window");
  }
  return {box->midX(), box->midY()};
}

// Gives the window pixel to a caller that sends the touch itself; nothing is queued and no frame
// runs.
Vec2 Automation::tapPoint(std::string_view selector) const {
  return director_.activeView().designToWindow(onScreenCentre(requireOne(selector)));
}

void Automation::tap(std::string_view selector) {
  tap(requireOne(selector));
}

// A tap is a gesture without moves, with the press and the release at the same point in separate
// frames.
void Automation::tap(const Node& node) {
  const Vec2 centre = onScreenCentre(node);
  gesture(centre, centre, 0);
}

// All points are worked out before the first press, so a selector that fails throws with nothing
// queued.
void Automation::tapTogether(const std::vector<std::string>& selectors) {
  std::vector<Vec2> points;
  for (const std::string& selector : selectors) {
    points.push_back(onScreenCentre(requireOne(selector)));
  }
  pressTogether(points);
}

// Needs no node at the point, but the point must lie in the visible window.
void Automation::touch(Vec2 designPoint) {
  if (!visibleWindow().contains(designPoint)) {
    throw AutomationError("touch at (" + formatNumber(designPoint.x) + ", " +
                          formatNumber(designPoint.y) + ") is outside the visible window");
  }
  gesture(designPoint, designPoint, 0);
}

void Automation::drag(std::string_view selector, Vec2 delta) {
  drag(requireOne(selector), delta);
}

// The finger stands still for kDragRestFrames before it lifts, so the release does not come
// straight from a move; fling() asks for no such rest. Just the start is checked against the
// visible window, so centre + delta may lie outside it.
void Automation::drag(const Node& node, Vec2 delta) {
  const Vec2 centre = onScreenCentre(node);
  gesture(centre, centre + delta, kDragMoves, kDragRestFrames);
}

void Automation::fling(std::string_view selector, Vec2 delta) {
  const Vec2 centre = onScreenCentre(requireOne(selector));
  gesture(centre, centre + delta, kDragMoves);
}

// Passes one event to route_ if that is set and otherwise to the dispatcher. It does not step, so
// callers that want the event handled have to run a frame afterwards.
void Automation::send(TouchPhase phase, int id, Vec2 windowPixel) {
  if (route_) {
    route_(phase, id, windowPixel);
    return;
  }
  EventDispatcher& events = director_.eventDispatcher();
  switch (phase) {
    case TouchPhase::kBegan:
      events.queueTouchBegan(id, windowPixel);
      break;
    case TouchPhase::kMoved:
      events.queueTouchMoved(id, windowPixel);
      break;
    case TouchPhase::kEnded:
      events.queueTouchEnded(id, windowPixel);
      break;
  }
}

// Takes design points and gives each event a frame of its own, so the scene handles a press before
// the first move arrives. With four moves over a distance of 100 the finger passes 25, 50, 75 and
// 100, and it lifts at that last point. Zero moves skip the loop and with it the division.
void Automation::gesture(Vec2 from, Vec2 to, int moves, int restFrames) {
  const View& view = director_.activeView();
  const int id = nextTouchId_++;
  send(TouchPhase::kBegan, id, view.designToWindow(from));
  frame();
  for (int i = 1; i <= moves; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(moves);
    send(TouchPhase::kMoved, id, view.designToWindow(from + (to - from) * t));
    frame();
  }
  for (int i = 0; i < restFrames; ++i) {
    frame();
  }
  send(TouchPhase::kEnded, id, view.designToWindow(to));
  frame();
}

// Plays a single touch event by event. A press takes a new id, which later moves and the release
// reuse; 0 means no id yet, so a move without a press gets one too. The point is already in window
// pixels, and stepping is left to the caller.
void Automation::finger(TouchPhase phase, Vec2 windowPixel) {
  if (phase == TouchPhase::kBegan || fingerId_ == 0) {
    fingerId_ = nextTouchId_++;
  }
  send(phase, fingerId_, windowPixel);
}

// Press and release go into separate frames, so the scene runs one step with the key down.
void Automation::key(int keyCode) {
  director_.eventDispatcher().queueKeyPressed(keyCode);
  frame();
  director_.eventDispatcher().queueKeyReleased(keyCode);
  frame();
}

void Automation::advanceFrames(std::uint64_t frames) {
  for (std::uint64_t i = 0; i < frames; ++i) {
    frame();
  }
}

// The condition is tested before the limit: one that holds at once costs no frame, and one that
// comes true just as the limit is reached still counts. A limit of zero tests it once. Time is
// measured on the director's clock from the moment of the call.
std::optional<Time> Automation::runUntil(const std::function<bool()>& condition, Time limit) {
  const Time start = director_.now();
  while (true) {
    const Time elapsed = director_.now() - start;
    if (condition()) {
      return elapsed;
    }
    if (elapsed >= limit || director_.hasEnded()) {
      return std::nullopt;
    }
    // A loop that stands (background) comes back only through the world outside, if at all.
    if (!director_.isAnimating()) {
      // frame() would throw while the loop stands, so the wait is handed to standingWait_. If it
      // returns true the condition is tested again; if it returns false, or none is set, the wait
      // is given up.
      if (!standingWait_ || !standingWait_()) {
        return std::nullopt;
      }
      continue;
    }
    frame();
  }
}

// Tells in advance whether frame() would throw.
bool Automation::canStep() const {
  return !director_.hasEnded() && director_.isAnimating();
}

// Puts all presses into one frame and all releases into the next, so the touches are down
// together. The ids are consecutive, which lets the second loop count them again from firstId:
// starting at 7, three points use 7, 8 and 9 in both loops.
void Automation::pressTogether(const std::vector<Vec2>& points) {
  const View& view = director_.activeView();
  EventDispatcher& events = director_.eventDispatcher();
  const int firstId = nextTouchId_;
  for (const Vec2 point : points) {
    events.queueTouchBegan(nextTouchId_++, view.designToWindow(point));
  }
  frame();
  int id = firstId;
  for (const Vec2 point : points) {
    events.queueTouchEnded(id++, view.designToWindow(point));
  }
  frame();
}

void Automation::frame() {
  // A step that cannot run would leave input queued and time standing, so a wait never ends.
  if (director_.hasEnded()) {
    throw AutomationError("the frame loop has ended");
  }
  if (!director_.isAnimating()) {
    throw AutomationError("the frame loop is stopped");
  }
  // The observer runs after the step, so it sees the state the frame has produced.
  director_.step();
  if (frameObserver_) {
    frameObserver_();
  }
}

// A missing scene gives a line of text, not an error, so a report can be written at any time.
std::string Automation::dumpTree() const {
  Scene* scene = director_.runningScene();
  if (scene == nullptr) {
    return "(no running scene)\n";
  }
  std::ostringstream out;
  dumpNode(*scene, 0, out);
  return out.str();
}

std::string formatDecimal(double value, int maxDecimals) {
  if (!std::isfinite(value)) {
    return value != value ? "nan" : (value > 0 ? "inf" : "-inf");
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", maxDecimals, value);
  std::string text = buffer;
  // Cuts trailing zeros, so 2.50 becomes 2.5, and 3.00 becomes 3 once the bare point is dropped.
  // The test for a point matters when maxDecimals is 0: without it 100 would be cut to 1.
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
      text.pop_back();
    }
  }
  // -0.001 with two decimals prints as -0.00 and is cut to -0; turning that into 0 keeps
  // equal-looking values equal as text.
  return text == "-0" ? "0" : text;
}

// Checks the nodes in the order of the selectors and returns the first fault found, or nullopt if
// there is none. A selector without a match is not a layout fault: requireOne() throws for it.
std::optional<std::string> Automation::layoutFault(
    const std::vector<std::string>& selectors) const {
  const Rect window = visibleWindow();
  std::vector<std::pair<const Node*, Rect>> boxes;
  for (const std::string& selector : selectors) {
    const Node& node = requireOne(selector);
    if (!node.isVisibleInTree()) {
      return describe(node) + " is not visible";
    }
    const Rect box = node.worldBoundingBox();
    // Shrinking the box on each side forgives small overlaps and small steps over the window's
    // edge. If the tolerance were 1, boxes from 0 to 50 and from 49 to 99 would become 1 to 49 and
    // 50 to 98 and pass. max() keeps a tiny box from getting a negative size.
    const Rect inner{{box.minX() + kLayoutTolerance, box.minY() + kLayoutTolerance},
                     {std::max(0.0f, box.size.width - 2 * kLayoutTolerance),
                      std::max(0.0f, box.size.height - 2 * kLayoutTolerance)}};
    if (inner.minX() < window.minX() || inner.maxX() > window.maxX() ||
        inner.minY() < window.minY() || inner.maxY() > window.maxY()) {
      return describe(node) + " reaches out of the visible window";
    }
    // boxes holds just the nodes before this one, so each pair is compared once.
    for (const auto& [other, otherBox] : boxes) {
      // A common part without width or height, such as a shared edge, is no overlap.
      if (const std::optional<Rect> common = intersection(inner, otherBox);
          common && common->size.width > 0 && common->size.height > 0) {
        return describe(node) + " overlaps " + describe(*other);
      }
    }
    boxes.emplace_back(&node, inner);
  }
  return std::nullopt;
}

}  // namespace engine
