/*
 * Implements the copyable handles on shared state, so const methods on one copy act on all copies.
 * The plain handle settles races with one atomic flag; the serial and composite ones change state
 * under a mutex, move the affected handles into locals and dispose those after unlocking. Set and
 * Add check the disposed flag under the lock that Dispose takes to set it, so a late handle is
 * disposed by the call that brought it.
 */
#include "platform/rx/disposable.h"

namespace Platform::Rx {

Disposable::Disposable(std::function<void()> action) : state_(std::make_shared<State>()) {
  state_->action = std::move(action);
}

void Disposable::Dispose() const {
  if (!state_ || state_->disposed.exchange(true)) return;
  // Only the first caller gets here, so the action is touched by one thread.
  auto action = std::move(state_->action);
  // A moved-from std::function has an unspecified value, so it is cleared explicitly; the action's
  // captures then go with the local, even while copies of the handle live on.
  state_->action = nullptr;
  if (action) action();
}

bool Disposable::IsDisposed() const { return state_ && state_->disposed.load(); }

SerialDisposable::SerialDisposable() : state_(std::make_shared<State>()) {}

void SerialDisposable::Set(Disposable next) const {
  Disposable previous;
  {
    std::lock_guard lock(state_->mu);
    if (!state_->disposed) {
      previous = std::exchange(state_->current, std::move(next));
    } else {
      previous = std::move(next);
    }
  }
  previous.Dispose();
}

void SerialDisposable::Dispose() const {
  Disposable current;
  {
    std::lock_guard lock(state_->mu);
    state_->disposed = true;
    current = std::exchange(state_->current, {});
  }
  current.Dispose();
}

bool SerialDisposable::IsDisposed() const {
  std::lock_guard lock(state_->mu);
  return state_->disposed;
}

SerialDisposable::operator Disposable() const {
  SerialDisposable self = *this;
  return Disposable([self] { self.Dispose(); });
}

CompositeDisposable::CompositeDisposable() : state_(std::make_shared<State>()) {}

CompositeDisposable::Key CompositeDisposable::Add(Disposable member) const {
  {
    std::lock_guard lock(state_->mu);
    if (!state_->disposed) {
      // Incrementing first makes 1 the first key, leaving 0 to mean not added.
      Key key = ++state_->next;
      state_->members.emplace(key, std::move(member));
      return key;
    }
  }
  member.Dispose();
  return 0;
}

void CompositeDisposable::Remove(Key key) const {
  Disposable member;
  {
    std::lock_guard lock(state_->mu);
    auto it = state_->members.find(key);
    // A key of 0, or one already removed or disposed, is ignored.
    if (it == state_->members.end()) return;
    member = std::move(it->second);
    state_->members.erase(it);
  }
  member.Dispose();
}

void CompositeDisposable::Dispose() const {
  std::map<Key, Disposable> members;
  {
    std::lock_guard lock(state_->mu);
    state_->disposed = true;
    members.swap(state_->members);
  }
  for (auto& [key, member] : members) member.Dispose();
}

bool CompositeDisposable::IsDisposed() const {
  std::lock_guard lock(state_->mu);
  return state_->disposed;
}

CompositeDisposable::operator Disposable() const {
  CompositeDisposable self = *this;
  return Disposable([self] { self.Dispose(); });
}

}  // namespace Platform::Rx
