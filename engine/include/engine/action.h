#pragma once

#include <algorithm>
#include <memory>

#include "engine/small_pool.h"
#include "engine/time.h"

namespace engine {

class Node;
class Action;
class IntervalAction;
using ActionPtr = std::shared_ptr<Action>;

// Something that changes a node over virtual time. The action manager starts it on a target
// (startWithTarget), steps it every frame and stops it once it is done.
//
// step() hands back the part of `dt` the action did not need, so whoever drives it (a sequence,
// a repeat, the manager) can pass that time on and long chains end exactly on time.
class Action {
 public:
  static constexpr int kNoTag = -1;

  virtual ~Action() = default;
  Action& operator=(const Action&) = delete;

  // Binds the action to `target` and captures the values it starts from.
  virtual void startWithTarget(Node* target) { target_ = target; }
  // Advances by `dt`; returns the unused rest, which is zero until the action finishes.
  virtual Time step(Time dt) = 0;
  bool isDone() const { return done_; }
  // Detaches from the target. A stopped action changes nothing more.
  virtual void stop() { target_ = nullptr; }
  // A fresh, unstarted copy with the same settings.
  virtual ActionPtr clone() const = 0;
  // The interval action that the next step drives alone, if there is one: a sequence or a
  // repeat only passes time to it until it finishes. Null when a step may do more (several
  // parts of a spawn, an instant). Lets the manager step that action directly meanwhile.
  virtual IntervalAction* soleInterval() { return nullptr; }
  // Asks the processor to fetch what a step of this action reads beyond the action itself (the
  // action an ease drives), ahead of the step.
  virtual void prefetchParts() const {}

  // The node the action runs on; null before start and after stop.
  Node* target() const { return target_; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Action() = default;
  // Copies carry the settings only: a copy is never running.
  Action(const Action& other) : tag_(other.tag_) {}
  // A plain flag rather than a virtual call: drivers ask after every step.
  void setDone(bool done) { done_ = done; }

 private:
  Node* target_ = nullptr;
  int tag_ = kNoTag;
  bool done_ = false;
};

// An action that ends after a known duration.
class FiniteTimeAction : public Action {
 public:
  Time duration() const { return duration_; }

 protected:
  explicit FiniteTimeAction(Time duration) : duration_(duration) {}

 private:
  Time duration_;
};
using FiniteTimeActionPtr = std::shared_ptr<FiniteTimeAction>;

// An action driven by progress over its duration: update(t) gets t from 0 to 1, possibly
// reshaped by an easing wrapper. A zero-length one completes on its first step with t = 1.
class IntervalAction : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  Time step(Time dt) final;
  IntervalAction* soleInterval() final { return this; }
  // Time left until the action finishes.
  Time remaining() const { return duration() - elapsed_; }
  // Applies progress `t`; easings may pass values slightly outside [0, 1].
  virtual void update(float t) = 0;

 protected:
  // Throws std::invalid_argument for a negative duration.
  explicit IntervalAction(Time duration);

 private:
  Time elapsed_;
  double perMicro_;  // 1 / duration in microseconds: a multiply per step instead of a divide
};
using IntervalActionPtr = std::shared_ptr<IntervalAction>;

// Inline: the manager calls it for nearly every running action every frame.
inline Time IntervalAction::step(Time dt) {
  if (isDone() || target() == nullptr) {
    return dt;
  }
  const Time used = std::min(dt, remaining());
  elapsed_ += used;
  const bool finished = elapsed_ >= duration();
  setDone(finished);
  // The last step gets exactly 1, whatever the rounding of the reciprocal.
  update(finished ? 1.0f
                  : static_cast<float>(static_cast<double>(elapsed_.asMicros()) * perMicro_));
  return dt - used;
}

// An action that happens at once and takes no time, so the step it runs in passes all of its
// time on.
class InstantAction : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  Time step(Time dt) final;

 protected:
  InstantAction() : FiniteTimeAction(Time{}) {}
  virtual void perform(Node& target) = 0;
};

// Gives an action class its clone(): a copy of its settings.
template <class Derived, class Base>
class Cloneable : public Base {
 public:
  ActionPtr clone() const override {
    return makePooled<Derived>(static_cast<const Derived&>(*this));
  }

 protected:
  using Base::Base;
};

}  // namespace engine
