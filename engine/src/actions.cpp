/*
 * Implements the actions a node can run: tweens of one property, a percentage fill, a wait, a
 * picture sequence and one-shot acts. The create() functions take their objects from makePooled,
 * and the tween constructors reduce each kind to a property, a mode and up to three amounts.
 * PropertyTween does the work for those: startWithTarget() must run first, since it reads the
 * start values and derives the end values that update() blends for a progress t. ProgressFromTo
 * and Animate likewise keep an interface pointer found at the start and use it unchecked in
 * update().
 */
#include "engine/actions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/node.h"
#include "engine/node_traits.h"

namespace engine {

namespace {

// Exact at both ends like std::lerp, with fewer branches on the per-frame path.
float mix(float from, float to, float t) {
  // The formula alone can miss `to` by a rounding error at t == 1, which would leave a finished
  // tween slightly off. A t outside 0 to 1, as easing may give, goes on along the same line.
  return t == 1 ? to : from + (to - from) * t;
}

// Rounds to the nearest byte value; eased values may overshoot the range.
std::uint8_t toByte(float v) {
  // Clamping has to come before the cast: 260 would wrap to 4 as a byte, whereas it now ends as
  // 255.
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

}  // namespace

// --- PropertyTween ---

PropertyTween::PropertyTween(Time duration, Property property, Mode mode, Values amount,
                             float jumpHeight, int jumps)
    : IntervalAction(duration),
      property_(property),
      mode_(mode),
      jumps_(jumps),
      jumpHeight_(jumpHeight),
      amount_(amount) {
  // Zero is valid and means a tween without hops; update() skips the jump term for it.
  if (jumps < 0) {
    throw std::invalid_argument("JumpBy/JumpTo: negative number of jumps");
  }
}

// Packs the current property into three floats, with unused channels at zero, so that
// startWithTarget() and update() can run the same arithmetic on each property. The channel order
// must match write().
PropertyTween::Values PropertyTween::read(const Node& node) const {
  switch (property_) {
    case Property::Position:
      return {node.position().x, node.position().y, 0};
    case Property::Scale:
      return {node.scaleX(), node.scaleY(), 0};
    case Property::Rotation:
      return {node.rotation(), 0, 0};
    case Property::Opacity:
      return {static_cast<float>(node.opacity()), 0, 0};
    case Property::Color:
      return {static_cast<float>(node.color().r), static_cast<float>(node.color().g),
              static_cast<float>(node.color().b)};
  }
  return {};
}

// Inverse of read(). Opacity and colour pass through toByte() because blended values are
// fractional; the other properties take the floats as they are.
void PropertyTween::write(Node& node, Values v) const {
  switch (property_) {
    case Property::Position:
      node.setPosition(v[0], v[1]);
      break;
    case Property::Scale:
      node.setScale(v[0], v[1]);
      break;
    case Property::Rotation:
      node.setRotation(v[0]);
      break;
    case Property::Opacity:
      node.setOpacity(toByte(v[0]));
      break;
    case Property::Color:
      node.setColor({toByte(v[0]), toByte(v[1]), toByte(v[2])});
      break;
  }
}

// Fixes both ends from the node's state at this moment, not at construction, so a relative action
// that is run again starts from where the node then stands. With a start value of 2 and an amount
// of 1.5, To ends at 1.5, By at 3.5 and Times at 3.
void PropertyTween::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  start_ = read(*target);
  for (std::size_t i = 0; i < start_.size(); ++i) {
    switch (mode_) {
      case Mode::To:
        end_[i] = amount_[i];
        break;
      case Mode::By:
        end_[i] = start_[i] + amount_[i];
        break;
      case Mode::Times:
        end_[i] = start_[i] * amount_[i];
        break;
    }
  }
  // last_ must equal what the node holds now; otherwise the first update() would take the
  // difference for an outside change and add it to the drift.
  last_ = start_;
  drift_ = {};
}

void PropertyTween::update(float t) {
  Node& node = *target();
  // In the relative modes a change made by other code since the last write is kept. If this tween
  // wrote x = 10 and the node now stands at 13, drift_ grows by 3 and the later positions shift by
  // 3, so two MoveBy actions on one node add up. A To tween skips this and overrides such changes.
  if (mode_ != Mode::To) {
    const Values now = read(node);
    for (std::size_t i = 0; i < now.size(); ++i) {
      drift_[i] += now[i] - last_[i];
    }
  }
  // Unused channels stay zero. Built from scalars so that the values reach the node in
  // registers, not through a store and a wider load of the same memory.
  const auto channel = [&](std::size_t i) { return mix(start_[i], end_[i], t) + drift_[i]; };
  Values v{channel(0), channel(1), channel(2)};
  // Each hop is the parabola 4 * f * (1 - f), which is 0 at both ends and 1 in the middle. With
  // two jumps, t = 0.25 gives frac 0.5 and the full height, while t = 0.5 and t = 1 give frac 0,
  // so the node lands on its straight path.
  if (jumps_ > 0) {
    const float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    v[1] += jumpHeight_ * 4 * frac * (1 - frac);
  }
  // The hop is part of last_, so the next update() does not mistake the tween's own jump for
  // drift.
  last_ = v;
  write(node, v);
}

MoveTo::MoveTo(Time duration, Vec2 position)
    : Cloneable(duration, Property::Position, Mode::To, {position.x, position.y, 0}) {}
std::shared_ptr<MoveTo> MoveTo::create(float duration, Vec2 position) {
  return makePooled<MoveTo>(Time::seconds(duration), position);
}

MoveBy::MoveBy(Time duration, Vec2 delta)
    : Cloneable(duration, Property::Position, Mode::By, {delta.x, delta.y, 0}) {}
std::shared_ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
  return makePooled<MoveBy>(Time::seconds(duration), delta);
}

ScaleTo::ScaleTo(Time duration, float scaleX, float scaleY)
    : Cloneable(duration, Property::Scale, Mode::To, {scaleX, scaleY, 0}) {}
std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
  return create(duration, scale, scale);
}
std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
  return makePooled<ScaleTo>(Time::seconds(duration), scaleX, scaleY);
}

// The factors multiply the scale found at the start, so a factor of 1 leaves that axis alone.
ScaleBy::ScaleBy(Time duration, float factorX, float factorY)
    : Cloneable(duration, Property::Scale, Mode::Times, {factorX, factorY, 0}) {}
std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float factor) {
  return create(duration, factor, factor);
}
std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
  return makePooled<ScaleBy>(Time::seconds(duration), factorX, factorY);
}

RotateTo::RotateTo(Time duration, float degrees)
    : Cloneable(duration, Property::Rotation, Mode::To, {degrees, 0, 0}) {}
std::shared_ptr<RotateTo> RotateTo::create(float duration, float degrees) {
  return makePooled<RotateTo>(Time::seconds(duration), degrees);
}

RotateBy::RotateBy(Time duration, float degrees)
    : Cloneable(duration, Property::Rotation, Mode::By, {degrees, 0, 0}) {}
std::shared_ptr<RotateBy> RotateBy::create(float duration, float degrees) {
  return makePooled<RotateBy>(Time::seconds(duration), degrees);
}

FadeTo::FadeTo(Time duration, std::uint8_t opacity)
    : Cloneable(duration, Property::Opacity, Mode::To, {static_cast<float>(opacity), 0, 0}) {}
std::shared_ptr<FadeTo> FadeTo::create(float duration, std::uint8_t opacity) {
  return makePooled<FadeTo>(Time::seconds(duration), opacity);
}

// Fades from whatever opacity the node has at the start, not from 0.
FadeIn::FadeIn(Time duration) : Cloneable(duration, Property::Opacity, Mode::To, {255, 0, 0}) {}
std::shared_ptr<FadeIn> FadeIn::create(float duration) {
  return makePooled<FadeIn>(Time::seconds(duration));
}

FadeOut::FadeOut(Time duration) : Cloneable(duration, Property::Opacity, Mode::To, {0, 0, 0}) {}
std::shared_ptr<FadeOut> FadeOut::create(float duration) {
  return makePooled<FadeOut>(Time::seconds(duration));
}

TintTo::TintTo(Time duration, Color3B color)
    : Cloneable(
          duration, Property::Color, Mode::To,
          {static_cast<float>(color.r), static_cast<float>(color.g), static_cast<float>(color.b)}) {
}
std::shared_ptr<TintTo> TintTo::create(float duration, Color3B color) {
  return makePooled<TintTo>(Time::seconds(duration), color);
}

JumpBy::JumpBy(Time duration, Vec2 delta, float height, int jumps)
    : Cloneable(duration, Property::Position, Mode::By, {delta.x, delta.y, 0}, height, jumps) {}
std::shared_ptr<JumpBy> JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
  return makePooled<JumpBy>(Time::seconds(duration), delta, height, jumps);
}

JumpTo::JumpTo(Time duration, Vec2 position, float height, int jumps)
    : Cloneable(duration, Property::Position, Mode::To, {position.x, position.y, 0}, height,
                jumps) {}
std::shared_ptr<JumpTo> JumpTo::create(float duration, Vec2 position, float height, int jumps) {
  return makePooled<JumpTo>(Time::seconds(duration), position, height, jumps);
}

// --- ProgressFromTo ---

ProgressFromTo::ProgressFromTo(Time duration, float fromPercent, float toPercent)
    : Cloneable(duration), from_(fromPercent), to_(toPercent) {}

std::shared_ptr<ProgressFromTo> ProgressFromTo::create(float duration, float fromPercent,
                                                       float toPercent) {
  return makePooled<ProgressFromTo>(Time::seconds(duration), fromPercent, toPercent);
}

// The cast is checked before the base class starts, so a target of the wrong kind throws before
// this action has changed any state.
void ProgressFromTo::startWithTarget(Node* target) {
  auto* bar = dynamic_cast<HasPercentage*>(target);
  if (bar == nullptr) {
    throw std::logic_error("ProgressFromTo: the target node has no percentage to fill");
  }
  IntervalAction::startWithTarget(target);
  bar_ = bar;
}

void ProgressFromTo::update(float t) {
  bar_->setPercentage(mix(from_, to_, t));
}

// --- Delay ---

Delay::Delay(Time duration) : Cloneable(duration) {}
std::shared_ptr<Delay> Delay::create(float duration) {
  return makePooled<Delay>(Time::seconds(duration));
}

// --- Animate ---

namespace {

// Checks the animation before a length is derived from it. At least one frame and one loop keep
// the count in update() above zero, which its `count - 1` and its modulo need. A delay of 0 is
// accepted.
Time frameTimeOf(const FrameAnimation& animation) {
  if (animation.frames.empty()) {
    throw std::invalid_argument("Animate: the frame animation has no frames");
  }
  if (animation.loops == 0) {
    throw std::invalid_argument("Animate: the frame animation must loop at least once");
  }
  if (animation.frameDelay < 0) {
    throw std::invalid_argument("Animate: the frame delay is negative");
  }
  return Time::seconds(animation.frameDelay);
}

// Multiplies whole microseconds, not float seconds, so the length is an exact multiple of the
// frame time that update() divides by. Four frames, two loops and 0.1 s give 8 * 100000 = 800000
// microseconds.
Time lengthOf(const FrameAnimation& animation) {
  const auto frames = static_cast<std::int64_t>(animation.frames.size() * animation.loops);
  return Time::micros(frameTimeOf(animation).asMicros() * frames);
}

}  // namespace

// The base class is initialised first, so lengthOf() reads the argument before it is moved from.
// frameTime_ reads the member, so animation_ has to be declared ahead of it.
Animate::Animate(FrameAnimation animation)
    : Cloneable(lengthOf(animation)),
      animation_(std::move(animation)),
      frameTime_(Time::seconds(animation_.frameDelay)) {}

std::shared_ptr<Animate> Animate::create(FrameAnimation animation) {
  return makePooled<Animate>(std::move(animation));
}

void Animate::startWithTarget(Node* target) {
  auto* sprite = dynamic_cast<HasPicture*>(target);
  if (sprite == nullptr) {
    throw std::logic_error("Animate: the target node shows no pictures");
  }
  IntervalAction::startWithTarget(target);
  sprite_ = sprite;
  // update() stores index + 1 here, so 0 means that no picture has been set and the first update()
  // of a run sets one.
  shown_ = 0;
}

void Animate::update(float t) {
  const std::size_t count = animation_.frames.size() * animation_.loops;
  // Remains the answer for a frame time of 0: the last picture shows at once and nothing is
  // divided by zero.
  std::size_t index = count - 1;
  if (frameTime_ > Time{}) {
    // Back to whole microseconds first, so a frame shows from exactly its start time.
    const auto at =
        std::llround(static_cast<double>(t) * static_cast<double>(duration().asMicros()));
    // Negative times from an eased t count as 0. With four frames, two loops and 0.1 s each, t =
    // 0.5 gives 400000 / 100000 = 4, the first picture of the second loop; t = 1 gives 8, which
    // the next line cuts to 7.
    const auto frame = std::max<std::int64_t>(at, 0) / frameTime_.asMicros();
    index = std::min(count - 1, static_cast<std::size_t>(frame));
  }
  if (index + 1 != shown_) {
    shown_ = index + 1;
    sprite_->setPicture(animation_.frames[index % animation_.frames.size()]);
  }
}

// --- Instants ---

std::shared_ptr<Show> Show::create() {
  return makePooled<Show>();
}
void Show::perform(Node& target) {
  target.setVisible(true);
}

std::shared_ptr<Hide> Hide::create() {
  return makePooled<Hide>();
}
void Hide::perform(Node& target) {
  target.setVisible(false);
}

std::shared_ptr<RemoveSelf> RemoveSelf::create() {
  return makePooled<RemoveSelf>();
}
void RemoveSelf::perform(Node& target) {
  target.removeFromParent(true);
}

// An empty function is refused here, at the place of the mistake, because calling it in perform()
// would throw std::bad_function_call in the middle of a run.
CallFunc::CallFunc(std::function<void()> function) : function_(std::move(function)) {
  if (!function_) {
    throw std::invalid_argument("CallFunc: no function to call");
  }
}
std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> function) {
  return makePooled<CallFunc>(std::move(function));
}
void CallFunc::perform(Node& /*target*/) {
  function_();
}

}  // namespace engine
