// Cooperative cancellation: a source cancels, tokens observe. Callbacks registered on a token
// run once, on the thread that cancels (at once, inline, when the token is cancelled already).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform {

namespace detail {
struct CancelState;
}

// Unregisters its callback when destroyed or disposed. If the callback is running on another
// thread at that moment, Dispose waits for it to finish, so the callback's captures may be
// freed right after.
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(std::weak_ptr<detail::CancelState> state, uint64_t id)
      : state_(std::move(state)), id_(id) {}
  CancellationRegistration(CancellationRegistration&& other) noexcept;
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
  CancellationRegistration(const CancellationRegistration&) = delete;
  CancellationRegistration& operator=(const CancellationRegistration&) = delete;
  ~CancellationRegistration() { Dispose(); }

  void Dispose();

 private:
  std::weak_ptr<detail::CancelState> state_;
  uint64_t id_ = 0;
};

class CancellationToken {
 public:
  // The token that is never cancelled.
  CancellationToken() = default;
  static CancellationToken None() { return {}; }

  bool IsCancellationRequested() const;
  bool CanBeCanceled() const { return state_ != nullptr; }
  // OperationCanceledException ("The operation was canceled.") when cancellation was requested.
  void ThrowIfCancellationRequested() const;
  [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

  bool operator==(const CancellationToken& other) const { return state_ == other.state_; }

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancelState> state)
      : state_(std::move(state)) {}
  std::shared_ptr<detail::CancelState> state_;
};

class CancellationTokenSource {
 public:
  CancellationTokenSource();
  // Cancels itself after delay on the process clock.
  explicit CancellationTokenSource(std::chrono::milliseconds delay);
  // Stops a pending CancelAfter and drops links; the tokens stay as they are.
  ~CancellationTokenSource();
  CancellationTokenSource(CancellationTokenSource&&) noexcept = default;
  CancellationTokenSource& operator=(CancellationTokenSource&&) noexcept;
  CancellationTokenSource(const CancellationTokenSource&) = delete;
  CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

  // A source that is cancelled when any of tokens is (at once when one already is).
  static CancellationTokenSource CreateLinked(const std::vector<CancellationToken>& tokens);

  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancellationRequested() const;
  // Runs every registered callback on this thread; a callback that throws is logged.
  void Cancel();
  // Cancels after delay on the process clock; replaces an earlier delay. A negative delay
  // cancels nothing.
  void CancelAfter(std::chrono::milliseconds delay);

 private:
  void Release();
  std::shared_ptr<detail::CancelState> state_;
  std::vector<CancellationRegistration> links_;
};

namespace detail {
struct CancelState : std::enable_shared_from_this<CancelState> {
  std::mutex mu;
  std::condition_variable done;
  bool canceled = false;
  uint64_t next_id = 0;
  std::map<uint64_t, std::function<void()>> callbacks;
  uint64_t running_id = 0;
  std::thread::id running_thread;
  uint64_t timer = 0;

  void Cancel();
  uint64_t Add(std::function<void()> callback);  // 0 when already cancelled (callback not kept)
  void Remove(uint64_t id);
};
}  // namespace detail

}  // namespace Platform
