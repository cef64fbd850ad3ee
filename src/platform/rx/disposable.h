// Handles that end a subscription or a piece of scheduled work.
//
// - Disposable: a copyable handle; every copy refers to the same action. Dispose runs the action
//   once, on the first call from any thread; later calls do nothing. Dropping a Disposable does
//   not dispose it, so `stream.Subscribe(...)` may be called for its effect alone.
// - ScopedDisposable: owns one Disposable and disposes it when it goes (RAII for members).
// - SerialDisposable: holds one replaceable inner handle; setting a new one disposes the old one,
//   and after Dispose every handle set is disposed at once.
// - CompositeDisposable: a group disposed together; members can be taken out early.
//
// All of them are safe to use from several threads at once. Actions run outside their locks, so
// an action may dispose other handles (or the same one) without deadlock.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace Platform::Rx {

class Disposable {
 public:
  // A handle that disposes nothing.
  Disposable() = default;
  explicit Disposable(std::function<void()> action);

  void Dispose() const;
  // True once Dispose ran (always false for the empty handle).
  bool IsDisposed() const;

 private:
  struct State {
    std::atomic<bool> disposed{false};
    std::function<void()> action;
  };
  std::shared_ptr<State> state_;
};

class ScopedDisposable {
 public:
  ScopedDisposable() = default;
  ScopedDisposable(Disposable disposable) : disposable_(std::move(disposable)) {}  // NOLINT
  ScopedDisposable(ScopedDisposable&& other) noexcept
      : disposable_(std::exchange(other.disposable_, {})) {}
  ScopedDisposable& operator=(ScopedDisposable&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.disposable_, {}));
    return *this;
  }
  ScopedDisposable(const ScopedDisposable&) = delete;
  ScopedDisposable& operator=(const ScopedDisposable&) = delete;
  ~ScopedDisposable() { disposable_.Dispose(); }

  // Disposes the held handle and keeps next instead.
  void Reset(Disposable next = {}) { std::exchange(disposable_, std::move(next)).Dispose(); }
  // Gives up ownership without disposing.
  Disposable Release() { return std::exchange(disposable_, {}); }

 private:
  Disposable disposable_;
};

class SerialDisposable {
 public:
  SerialDisposable();

  // Keeps next and disposes the handle held before; disposes next at once after Dispose.
  void Set(Disposable next) const;
  void Dispose() const;
  bool IsDisposed() const;
  // A handle that disposes this one.
  operator Disposable() const;  // NOLINT

 private:
  struct State {
    std::mutex mu;
    bool disposed = false;
    Disposable current;
  };
  std::shared_ptr<State> state_;
};

class CompositeDisposable {
 public:
  using Key = uint64_t;

  CompositeDisposable();

  // Adds a member; after Dispose the member is disposed at once (and the key is 0).
  Key Add(Disposable member) const;
  // Takes a member out and disposes it.
  void Remove(Key key) const;
  void Dispose() const;
  bool IsDisposed() const;
  operator Disposable() const;  // NOLINT

 private:
  struct State {
    std::mutex mu;
    bool disposed = false;
    Key next = 0;
    std::map<Key, Disposable> members;
  };
  std::shared_ptr<State> state_;
};

}  // namespace Platform::Rx
