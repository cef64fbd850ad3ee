// The handler lists behind the account SDK's process-wide events (SdkEvents) and the account
// UI's hubs (CommonUiUtil, CloudSaveUiUtil). Unlike Platform::Event, whose handlers are removed
// by the token their addition gave, a handler here is removed by an equal handler, the way the
// game logic subscribes and unsubscribes an object's method:
//
//   SdkEvents::LoginResultAction.Add(Handler<void(const AccountEventResult&)>::Of<&Glue::OnLogin>(this));
//   SdkEvents::LoginResultAction.Remove(Handler<void(const AccountEventResult&)>::Of<&Glue::OnLogin>(this));
//   auto h = Handler<void(bool)>([](bool) { ... });   // a callable: equal to its copies only
//   SdkEvents::LogoutAction.Add(h);
//   SdkEvents::LogoutAction.Remove(h);
//
// A list keeps its handlers in the order they were added; the same handler may be there more
// than once and then runs once per addition. Remove takes out the last occurrence of an equal
// handler and leaves the list alone when there is none. Add and Remove install a new list under
// a short lock, so they are safe from any thread and never lose a concurrent change. A raise
// runs the list as it stood when the raise began, outside the lock, so handlers may change it.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/errors.h"

namespace Korvane::Services::Accounts::Utils {

// Writes a guarded raise's error line through the service core's log: text with "{0}" replaced
// by the failure's full description.
void LogGuardedFailure(std::string_view text, const std::exception_ptr& error);

template <typename Signature>
class Handler;

template <typename R, typename... Args>
class Handler<R(Args...)> {
 public:
  Handler() = default;
  // A callable (implicit, so a lambda passes where a handler is asked for). Its copies share its
  // identity; nothing else equals it. An empty std::function makes an empty handler.
  template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, Handler> && std::is_invocable_r_v<R, F&, Args...>)
  Handler(F f) {
    if constexpr (std::is_same_v<F, std::function<R(Args...)>>) {
      if (!f) return;
    }
    fn_ = std::make_shared<const std::function<R(Args...)>>(std::move(f));
    method_ = fn_.get();
  }

  // target's Method: equal to every handler made from the same method and target. target must
  // outlive its subscriptions.
  template <auto Method, typename T>
  static Handler Of(T* target) {
    Handler h([target](Args... args) -> R { return (target->*Method)(std::forward<Args>(args)...); });
    h.target_ = target;
    h.method_ = &kMethodTag<Method>;
    return h;
  }
  // A free function: equal to every handler made from the same function.
  template <auto Function>
  static Handler Of() {
    Handler h([](Args... args) -> R { return Function(std::forward<Args>(args)...); });
    h.method_ = &kMethodTag<Function>;
    return h;
  }

  explicit operator bool() const { return fn_ != nullptr; }
  R operator()(Args... args) const { return (*fn_)(std::forward<Args>(args)...); }
  friend bool operator==(const Handler& a, const Handler& b) {
    return a.target_ == b.target_ && a.method_ == b.method_;
  }

 private:
  template <auto M>
  static constexpr char kMethodTag = 0;

  std::shared_ptr<const std::function<R(Args...)>> fn_;
  const void* target_ = nullptr;
  const void* method_ = nullptr;
};

template <typename Signature>
class HandlerList;

template <typename R, typename... Args>
class HandlerList<R(Args...)> {
 public:
  using HandlerType = Handler<R(Args...)>;
  using List = std::vector<HandlerType>;

  HandlerList() = default;
  HandlerList(const HandlerList&) = delete;
  HandlerList& operator=(const HandlerList&) = delete;

  // An empty handler is ignored.
  void Add(HandlerType handler) {
    if (!handler) return;
    Change([&](List& list) { list.push_back(handler); return true; });
  }
  void Remove(const HandlerType& handler) {
    Change([&](List& list) {
      for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (*it == handler) {
          list.erase(std::next(it).base());
          return true;
        }
      }
      return false;
    });
  }
  // Removes an equal handler, then adds this one: a set-up that runs twice subscribes once.
  void Replace(const HandlerType& handler) {
    Remove(handler);
    Add(handler);
  }
  // Replaces the whole list, as assigning a public handler field does.
  void Set(List handlers) {
    auto next = std::make_shared<const List>(std::move(handlers));
    std::lock_guard lock(mu_);
    list_ = std::move(next);
  }
  void Clear() { Set({}); }

  std::shared_ptr<const List> Snapshot() const {
    std::shared_ptr<const List> list;
    {
      std::lock_guard lock(mu_);
      list = list_;
    }
    return list ? list : std::make_shared<const List>();
  }
  bool Empty() const { return Snapshot()->empty(); }
  size_t Count() const { return Snapshot()->size(); }

  // Every handler in order; a failing handler's error reaches the caller and the later ones do
  // not run. Answers the last handler's result, none without handlers.
  auto Invoke(Args... args) const {
    auto list = Snapshot();
    if constexpr (std::is_void_v<R>) {
      for (const auto& handler : *list) handler(args...);
    } else {
      std::optional<R> result;
      for (const auto& handler : *list) result = handler(args...);
      return result;
    }
  }

  // Every handler in order, each on its own: a failing one is logged (LogGuardedFailure) and the
  // later ones still run, so one broken subscriber cannot silence the others. True when at
  // least one handler ran to its end (false without handlers).
  bool InvokeGuarded(std::string_view text, Args... args) const {
    bool handled = false;
    for (const auto& handler : *Snapshot()) {
      try {
        handler(args...);
        handled = true;
      } catch (...) {
        LogGuardedFailure(text, std::current_exception());
      }
    }
    return handled;
  }

 private:
  // change edits a copy of the list and says whether it changed anything.
  template <typename F>
  void Change(F change) {
    std::lock_guard lock(mu_);
    List next = list_ ? *list_ : List{};
    if (change(next)) list_ = std::make_shared<const List>(std::move(next));
  }

  mutable std::mutex mu_;
  std::shared_ptr<const List> list_;
};

}  // namespace Korvane::Services::Accounts::Utils
