#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/easing.h"
#include "engine/geometry.h"

namespace engine {

class HasPercentage;
class HasPicture;

// Durations of create() are seconds (negative ones are rejected with std::invalid_argument);
// rotations are degrees, clockwise.

// --- Tweens ---

// Tweens one property of the target from its value at start to an end value fixed at start.
// Relative tweens (by an amount or a factor) also keep what other actions changed since their
// last update, so several of them on one node add up.
class PropertyTween : public IntervalAction {
 public:
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  enum class Property : std::uint8_t { Position, Scale, Rotation, Opacity, Color };
  enum class Mode : std::uint8_t { To, By, Times };
  using Values = std::array<float, 3>;

  // A position tween with `jumps` > 0 hops that many times on the way, each hop rising
  // `jumpHeight` above the straight path.
  PropertyTween(Time duration, Property property, Mode mode, Values amount, float jumpHeight = 0,
                int jumps = 0);

 private:
  Values read(const Node& node) const;
  void write(Node& node, Values v) const;

  Property property_;
  Mode mode_;
  int jumps_;
  float jumpHeight_;
  Values amount_;
  Values start_{};
  Values end_{};
  Values last_{};   // what this tween wrote last
  Values drift_{};  // what others changed meanwhile, for relative tweens
};

class MoveTo final : public Cloneable<MoveTo, PropertyTween> {
 public:
  static std::shared_ptr<MoveTo> create(float duration, Vec2 position);
  MoveTo(Time duration, Vec2 position);
};

class MoveBy final : public Cloneable<MoveBy, PropertyTween> {
 public:
  static std::shared_ptr<MoveBy> create(float duration, Vec2 delta);
  MoveBy(Time duration, Vec2 delta);
};

class ScaleTo final : public Cloneable<ScaleTo, PropertyTween> {
 public:
  static std::shared_ptr<ScaleTo> create(float duration, float scale);
  static std::shared_ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
  ScaleTo(Time duration, float scaleX, float scaleY);
};

// Multiplies the scale at start by the factors.
class ScaleBy final : public Cloneable<ScaleBy, PropertyTween> {
 public:
  static std::shared_ptr<ScaleBy> create(float duration, float factor);
  static std::shared_ptr<ScaleBy> create(float duration, float factorX, float factorY);
  ScaleBy(Time duration, float factorX, float factorY);
};

class RotateTo final : public Cloneable<RotateTo, PropertyTween> {
 public:
  static std::shared_ptr<RotateTo> create(float duration, float degrees);
  RotateTo(Time duration, float degrees);
};

class RotateBy final : public Cloneable<RotateBy, PropertyTween> {
 public:
  static std::shared_ptr<RotateBy> create(float duration, float degrees);
  RotateBy(Time duration, float degrees);
};

class FadeTo final : public Cloneable<FadeTo, PropertyTween> {
 public:
  static std::shared_ptr<FadeTo> create(float duration, std::uint8_t opacity);
  FadeTo(Time duration, std::uint8_t opacity);
};

// Fades to full opacity.
class FadeIn final : public Cloneable<FadeIn, PropertyTween> {
 public:
  static std::shared_ptr<FadeIn> create(float duration);
  explicit FadeIn(Time duration);
};

// Fades to full transparency.
class FadeOut final : public Cloneable<FadeOut, PropertyTween> {
 public:
  static std::shared_ptr<FadeOut> create(float duration);
  explicit FadeOut(Time duration);
};

class TintTo final : public Cloneable<TintTo, PropertyTween> {
 public:
  static std::shared_ptr<TintTo> create(float duration, Color3B color);
  TintTo(Time duration, Color3B color);
};

// Hops `jumps` times on the way; each hop rises `height` above the straight path. A negative
// number of jumps is rejected with std::invalid_argument.
class JumpBy final : public Cloneable<JumpBy, PropertyTween> {
 public:
  static std::shared_ptr<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
  JumpBy(Time duration, Vec2 delta, float height, int jumps);
};

class JumpTo final : public Cloneable<JumpTo, PropertyTween> {
 public:
  static std::shared_ptr<JumpTo> create(float duration, Vec2 position, float height, int jumps);
  JumpTo(Time duration, Vec2 position, float height, int jumps);
};

// Fills a node that has a percentage (HasPercentage) from one percentage to another.
class ProgressFromTo final : public Cloneable<ProgressFromTo, IntervalAction> {
 public:
  static std::shared_ptr<ProgressFromTo> create(float duration, float fromPercent, float toPercent);
  ProgressFromTo(Time duration, float fromPercent, float toPercent);
  // Throws std::logic_error when the target has no percentage.
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float from_;
  float to_;
  HasPercentage* bar_ = nullptr;
};

// Does nothing for a while: a pause in a sequence, or an input guard on its own.
class Delay final : public Cloneable<Delay, IntervalAction> {
 public:
  static std::shared_ptr<Delay> create(float duration);
  explicit Delay(Time duration);
  void update(float /*t*/) override {}
};

// --- Frame animation ---

// Pictures shown one after another, each for `frameDelay` seconds, the whole list `loops` times.
struct FrameAnimation {
  std::vector<std::string> frames;
  float frameDelay = 0;
  unsigned loops = 1;
};

// Plays a frame animation on a node that shows pictures (HasPicture).
class Animate final : public Cloneable<Animate, IntervalAction> {
 public:
  // Throws std::invalid_argument for an animation without frames or loops.
  static std::shared_ptr<Animate> create(FrameAnimation animation);
  explicit Animate(FrameAnimation animation);
  // Throws std::logic_error when the target shows no pictures.
  void startWithTarget(Node* target) override;
  void update(float t) override;
  const FrameAnimation& animation() const { return animation_; }

 private:
  FrameAnimation animation_;
  Time frameTime_;
  HasPicture* sprite_ = nullptr;
  std::size_t shown_ = 0;  // frame index + 1; 0 before the first frame
};

// --- Instants ---

class Show final : public Cloneable<Show, InstantAction> {
 public:
  static std::shared_ptr<Show> create();

 protected:
  void perform(Node& target) override;
};

class Hide final : public Cloneable<Hide, InstantAction> {
 public:
  static std::shared_ptr<Hide> create();

 protected:
  void perform(Node& target) override;
};

// Removes the target from its parent and stops its actions and timers, this one included.
class RemoveSelf final : public Cloneable<RemoveSelf, InstantAction> {
 public:
  static std::shared_ptr<RemoveSelf> create();

 protected:
  void perform(Node& target) override;
};

class CallFunc final : public Cloneable<CallFunc, InstantAction> {
 public:
  static std::shared_ptr<CallFunc> create(std::function<void()> function);
  explicit CallFunc(std::function<void()> function);

 protected:
  void perform(Node& target) override;

 private:
  std::function<void()> function_;
};

// --- Composites ---

// The steps or parts a composite owns, from the pools with the actions themselves, so that a
// node's whole tree of actions lies together in the order it was made.
using ActionList = std::vector<FiniteTimeActionPtr, PoolAllocator<FiniteTimeActionPtr>>;

// Runs its steps one after another; a step that finishes passes its unused time to the next.
class Sequence final : public FiniteTimeAction {
 public:
  static std::shared_ptr<Sequence> create(std::vector<FiniteTimeActionPtr> steps);
  template <class... Steps>
  requires(sizeof...(Steps) > 0 &&
           (std::convertible_to<Steps, FiniteTimeActionPtr> &&
            ...)) static std::shared_ptr<Sequence> create(Steps&&... steps) {
    return create(std::vector<FiniteTimeActionPtr>{std::forward<Steps>(steps)...});
  }
  // Throws std::invalid_argument for a null step.
  explicit Sequence(std::vector<FiniteTimeActionPtr> steps);

  void startWithTarget(Node* target) override;
  Time step(Time dt) override;
  void stop() override;
  ActionPtr clone() const override;
  IntervalAction* soleInterval() override;

 private:
  ActionList steps_;
  std::size_t current_ = 0;
};

// Runs its parts side by side; it lasts as long as the longest.
class Spawn final : public FiniteTimeAction {
 public:
  static std::shared_ptr<Spawn> create(std::vector<FiniteTimeActionPtr> parts);
  template <class... Parts>
  requires(sizeof...(Parts) > 0 && (std::convertible_to<Parts, FiniteTimeActionPtr> &&
                                    ...)) static std::shared_ptr<Spawn> create(Parts&&... parts) {
    return create(std::vector<FiniteTimeActionPtr>{std::forward<Parts>(parts)...});
  }
  // Throws std::invalid_argument for a null or repeated part.
  explicit Spawn(std::vector<FiniteTimeActionPtr> parts);

  void startWithTarget(Node* target) override;
  Time step(Time dt) override;
  void stop() override;
  ActionPtr clone() const override;

 private:
  ActionList parts_;
};

// Runs an action `times` times, restarting it with the time left over from the previous run.
class Repeat final : public FiniteTimeAction {
 public:
  // Throws std::invalid_argument for a null action.
  static std::shared_ptr<Repeat> create(FiniteTimeActionPtr action, unsigned times);
  Repeat(FiniteTimeActionPtr action, unsigned times);

  void startWithTarget(Node* target) override;
  Time step(Time dt) override;
  void stop() override;
  ActionPtr clone() const override;
  IntervalAction* soleInterval() override;

 private:
  FiniteTimeActionPtr action_;
  unsigned times_;
  unsigned runs_ = 0;
};

// Runs an action again and again until stopped. A run that takes no time happens once a step.
class RepeatForever final : public Action {
 public:
  // Throws std::invalid_argument for a null action.
  static std::shared_ptr<RepeatForever> create(const FiniteTimeActionPtr& action);
  explicit RepeatForever(const FiniteTimeActionPtr& action);

  void startWithTarget(Node* target) override;
  Time step(Time dt) override;
  void stop() override;
  ActionPtr clone() const override;
  IntervalAction* soleInterval() override { return action_->soleInterval(); }

 private:
  FiniteTimeActionPtr action_;
};

// --- Easing ---

// Runs an interval action (another ease included) on eased progress.
class Ease final : public IntervalAction {
 public:
  // Throws std::invalid_argument for a null action.
  static std::shared_ptr<Ease> create(IntervalActionPtr action, Easing kind, float parameter);
  Ease(IntervalActionPtr action, Easing kind, float parameter);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  ActionPtr clone() const override;
  void prefetchParts() const override;

 private:
  IntervalActionPtr action_;
  Easing kind_;
  float parameter_;
};

// Named eases: EaseIn::create(action, rate), EaseBackOut::create(action),
// EaseElasticOut::create(action, period).
template <Easing kKind>
struct EaseWithRate {
  static std::shared_ptr<Ease> create(IntervalActionPtr action, float rate) {
    return Ease::create(std::move(action), kKind, rate);
  }
};
template <Easing kKind>
struct EaseFixed {
  static std::shared_ptr<Ease> create(IntervalActionPtr action) {
    return Ease::create(std::move(action), kKind, 0);
  }
};
template <Easing kKind>
struct EaseWithPeriod {
  static std::shared_ptr<Ease> create(IntervalActionPtr action, float period = 0.3f) {
    return Ease::create(std::move(action), kKind, period);
  }
};

using EaseIn = EaseWithRate<Easing::In>;
using EaseOut = EaseWithRate<Easing::Out>;
using EaseInOut = EaseWithRate<Easing::InOut>;
using EaseExponentialIn = EaseFixed<Easing::ExponentialIn>;
using EaseExponentialOut = EaseFixed<Easing::ExponentialOut>;
using EaseBackIn = EaseFixed<Easing::BackIn>;
using EaseBackOut = EaseFixed<Easing::BackOut>;
using EaseBackInOut = EaseFixed<Easing::BackInOut>;
using EaseElasticIn = EaseWithPeriod<Easing::ElasticIn>;
using EaseElasticOut = EaseWithPeriod<Easing::ElasticOut>;
using EaseElasticInOut = EaseWithPeriod<Easing::ElasticInOut>;

}  // namespace engine
