// Multicast delegates: handlers can be added, removed and raised on any thread. Raise runs a
// snapshot of the handlers in the order they were added, outside the lock, so a handler may
// add or remove handlers (the change shows from the next raise on). An exception thrown by a
// handler propagates to the raiser and the handlers behind it do not run (RaiseGuarded runs
// them all and hands each exception over).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Platform {

// Removes its handler when destroyed (or on Reset); safe to outlive the event.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> remove) : remove_(std::move(remove)) {}
  Subscription(Subscription&& other) noexcept : remove_(std::exchange(other.remove_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      remove_ = std::exchange(other.remove_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (auto remove = std::exchange(remove_, nullptr)) remove();
  }
  // Keeps the handler for the life of the event.
  void Release() { remove_ = nullptr; }

 private:
  std::function<void()> remove_;
};

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = uint64_t;

  Event() : impl_(std::make_shared<Impl>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Returns a token for Remove. Empty handlers are ignored (token 0).
  Token Add(Handler handler) {
    if (!handler) return 0;
    std::lock_guard lock(impl_->mu);
    Token token = ++impl_->next;
    auto next = std::make_shared<List>(*impl_->handlers);
    next->emplace_back(token, std::make_shared<Handler>(std::move(handler)));
    impl_->handlers = std::move(next);
    return token;
  }

  // Adds a handler that stays until the returned subscription goes.
  [[nodiscard]] Subscription Subscribe(Handler handler) {
    Token token = Add(std::move(handler));
    std::weak_ptr<Impl> weak = impl_;
    return Subscription([weak, token] {
      if (auto impl = weak.lock()) Impl::RemoveToken(*impl, token);
    });
  }

  bool Remove(Token token) { return Impl::RemoveToken(*impl_, token); }

  void Clear() {
    std::lock_guard lock(impl_->mu);
    impl_->handlers = std::make_shared<List>();
  }

  bool Empty() const { return Handlers()->empty(); }
  size_t Count() const { return Handlers()->size(); }

  void Raise(Args... args) const {
    auto handlers = Handlers();
    for (const auto& entry : *handlers) (*entry.second)(args...);
  }
  void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

  // As Raise, but what a handler throws goes to on_error (as an exception_ptr) and the
  // handlers behind it still run.
  template <typename OnError>
  void RaiseGuarded(const OnError& on_error, Args... args) const {
    auto handlers = Handlers();
    for (const auto& entry : *handlers) {
      try {
        (*entry.second)(args...);
      } catch (...) {
        on_error(std::current_exception());
      }
    }
  }

  // The handlers held now as one function, the way a delegate's invocation list is copied when
  // it is passed on: handlers added or removed later do not change it. Empty when there are none.
  Handler Snapshot() const {
    auto handlers = Handlers();
    if (handlers->empty()) return nullptr;
    return [handlers](Args... args) {
      for (const auto& entry : *handlers) (*entry.second)(args...);
    };
  }

 private:
  using List = std::vector<std::pair<Token, std::shared_ptr<Handler>>>;
  struct Impl {
    std::mutex mu;
    Token next = 0;
    std::shared_ptr<const List> handlers = std::make_shared<List>();

    static bool RemoveToken(Impl& impl, Token token) {
      std::lock_guard lock(impl.mu);
      auto next = std::make_shared<List>(*impl.handlers);
      for (auto it = next->begin(); it != next->end(); ++it) {
        if (it->first == token) {
          next->erase(it);
          impl.handlers = std::move(next);
          return true;
        }
      }
      return false;
    }
  };

  std::shared_ptr<const List> Handlers() const {
    std::lock_guard lock(impl_->mu);
    return impl_->handlers;
  }

  std::shared_ptr<Impl> impl_;
};

}  // namespace Platform
