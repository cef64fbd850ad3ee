/*
 * Implements the waits a routine can co_await. The overloads for frames and time fix their limit
 * at once in a closure, and await_suspend stores it in the promise as the condition for resuming.
 * Awaiting another routine pushes it on the same entry's stack, so parent and child run as one
 * chain.
 */
#include "platform/engine/routine.h"

#include "platform/engine/engine_state.h"
#include "platform/engine/time.h"

namespace Platform {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void RoutineWait::await_suspend(std::coroutine_handle<Routine::promise_type> handle) const {
  handle.promise().ready = ready;
  handle.promise().end_of_frame = end_of_frame;
}

std::coroutine_handle<> RoutineChildWait::await_suspend(Routine::Handle waiting) {
  parent = waiting;
  detail::RoutineEntry* entry = waiting.promise().entry;
  child.promise().entry = entry;
  // The parent's last condition is spent; it now waits for the child to end.
  waiting.promise().ready = nullptr;
  entry->stack.push_back(child);
  return child;  // the child runs at once, up to its first wait
}

void RoutineChildWait::await_resume() const {
  // No parent is recorded when the child was empty and await_suspend was skipped. Taking the error
  // out with exchange keeps a later co_await from throwing it again.
  if (!parent) return;
  if (auto error = std::exchange(parent.promise().child_error, nullptr)) std::rethrow_exception(error);
}

RoutineWait Routine::promise_type::await_transform(Wait::NextFrame) {
  int64_t frame = Time::FrameCount();
  return {[frame] { return Time::FrameCount() > frame; }};
}

RoutineWait Routine::promise_type::await_transform(Wait::Frames wait) {
  int64_t until = Time::FrameCount() + std::max(1, wait.count);
  return {[until] { return Time::FrameCount() >= until; }};
}

RoutineWait Routine::promise_type::await_transform(Wait::Seconds wait) {
  double until = Time::ScaledTime() + wait.seconds;
  return {[until] { return Time::ScaledTime() >= until; }};
}

RoutineWait Routine::promise_type::await_transform(Wait::UnscaledSeconds wait) {
  double until = Time::UnscaledTime() + wait.seconds;
  return {[until] { return Time::UnscaledTime() >= until; }};
}

RoutineWait Routine::promise_type::await_transform(Wait::RealSeconds wait) {
  double until = Time::RealtimeSinceStartup() + wait.seconds;
  return {[until] { return Time::RealtimeSinceStartup() >= until; }};
}

RoutineWait Routine::promise_type::await_transform(Wait::EndOfFrame) {
  return {nullptr, true};
}

RoutineWait Routine::promise_type::await_transform(Wait::Until wait) {
  auto predicate = std::move(wait.predicate);
  return {[predicate] { return !predicate || predicate(); }};
}

RoutineWait Routine::promise_type::await_transform(Wait::While wait) {
  // An empty predicate ends the wait at the next chance, as it does for Until.
  auto predicate = std::move(wait.predicate);
  return {[predicate] { return !predicate || !predicate(); }};
}

RoutineChildWait Routine::promise_type::await_transform(Routine child) {
  // Release gives up ownership, so the parameter's destructor does not destroy the child that is
  // about to run.
  return {child.Release(), nullptr};
}

}  // namespace Platform
