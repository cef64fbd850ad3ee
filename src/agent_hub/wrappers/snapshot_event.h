// A multicast handler list that hands out what it holds at one moment as a single function, the
// way a delegate's invocation list is copied when it is passed on: handlers added or removed
// later do not change a snapshot taken before. Add and remove are safe from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/base/event.h"

namespace Halvern {

template <typename... Args>
class SnapshotEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = uint64_t;

  // Token 0 (nothing added) for an empty handler.
  Token Add(Handler handler) {
    if (!handler) return 0;
    std::lock_guard lock(impl_->mu);
    Token token = ++impl_->next;
    auto next = std::make_shared<List>(*impl_->handlers);
    next->emplace_back(token, std::make_shared<Handler>(std::move(handler)));
    impl_->handlers = std::move(next);
    return token;
  }
  [[nodiscard]] Platform::Subscription Subscribe(Handler handler) {
    Token token = Add(std::move(handler));
    std::weak_ptr<Impl> weak = impl_;
    return Platform::Subscription([weak, token] {
      if (auto impl = weak.lock()) Impl::RemoveToken(*impl, token);
    });
  }
  bool Remove(Token token) { return Impl::RemoveToken(*impl_, token); }
  void Clear() {
    std::lock_guard lock(impl_->mu);
    impl_->handlers = std::make_shared<List>();
  }
  bool Empty() const { return Current()->empty(); }

  // The handlers held now, called in order; an empty function when there are none.
  Handler Snapshot() const {
    auto list = Current();
    if (list->empty()) return nullptr;
    return [list](Args... args) {
      for (const auto& entry : *list) (*entry.second)(args...);
    };
  }
  void Raise(Args... args) const {
    for (const auto& entry : *Current()) (*entry.second)(args...);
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
      for (auto it = next->begin(); it != next->end(); ++it)
        if (it->first == token) {
          next->erase(it);
          impl.handlers = std::move(next);
          return true;
        }
      return false;
    }
  };
  std::shared_ptr<const List> Current() const {
    std::lock_guard lock(impl_->mu);
    return impl_->handlers;
  }

  std::shared_ptr<Impl> impl_ = std::make_shared<Impl>();
};

}  // namespace Halvern
