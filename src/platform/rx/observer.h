// Observer<T>: the receiving end of a stream.
//
// A stream tells its observer, in this grammar: any number of OnNext, then at most one of
// OnError or OnCompleted, then nothing more. Errors are std::exception_ptr.
//
// Observer<T> is a copyable handle; copies refer to the same receiver. The usual way to make
// one is from callbacks, any of which may be left empty. An error that reaches an observer
// without an error callback is written to the engine log; it never ends the process.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Platform::Rx {

// The value of a stream that signals only that something happened (a timer, a task without a
// result).
struct Unit {
  bool operator==(const Unit&) const = default;
};

namespace detail {

template <typename T>
class ObserverImpl {
 public:
  virtual ~ObserverImpl() = default;
  virtual void OnNext(const T& value) = 0;
  virtual void OnError(std::exception_ptr error) = 0;
  virtual void OnCompleted() = 0;
};

void LogUnhandledError(const std::exception_ptr& error);
void LogObserverFailure(const std::exception_ptr& error);

template <typename T>
class CallbackObserver final : public ObserverImpl<T> {
 public:
  CallbackObserver(std::function<void(const T&)> on_next,
                   std::function<void(std::exception_ptr)> on_error,
                   std::function<void()> on_completed)
      : on_next_(std::move(on_next)),
        on_error_(std::move(on_error)),
        on_completed_(std::move(on_completed)) {}

  void OnNext(const T& value) override {
    if (on_next_) on_next_(value);
  }
  void OnError(std::exception_ptr error) override {
    if (on_error_)
      on_error_(std::move(error));
    else
      LogUnhandledError(error);
  }
  void OnCompleted() override {
    if (on_completed_) on_completed_();
  }

 private:
  std::function<void(const T&)> on_next_;
  std::function<void(std::exception_ptr)> on_error_;
  std::function<void()> on_completed_;
};

// One notification, queued between threads.
template <typename T>
struct Notification {
  enum class Kind { Next, Error, Completed };
  Kind kind = Kind::Completed;
  std::optional<T> value;
  std::exception_ptr error;

  static Notification Next(const T& v) { return {Kind::Next, v, nullptr}; }
  static Notification Error(std::exception_ptr e) {
    return {Kind::Error, std::nullopt, std::move(e)};
  }
  static Notification Completed() { return {Kind::Completed, std::nullopt, nullptr}; }
  bool IsTerminal() const { return kind != Kind::Next; }
};

}  // namespace detail

template <typename T>
class Observer {
 public:
  // An observer that ignores everything.
  Observer() = default;
  Observer(std::function<void(const T&)> on_next,
           std::function<void(std::exception_ptr)> on_error = {},
           std::function<void()> on_completed = {})
      : impl_(std::make_shared<detail::CallbackObserver<T>>(
            std::move(on_next), std::move(on_error), std::move(on_completed))) {}
  explicit Observer(std::shared_ptr<detail::ObserverImpl<T>> impl) : impl_(std::move(impl)) {}

  void OnNext(const T& value) const {
    if (impl_) impl_->OnNext(value);
  }
  void OnError(std::exception_ptr error) const {
    if (impl_) impl_->OnError(std::move(error));
  }
  void OnCompleted() const {
    if (impl_) impl_->OnCompleted();
  }
  void Deliver(const detail::Notification<T>& n) const {
    switch (n.kind) {
      case detail::Notification<T>::Kind::Next: OnNext(*n.value); break;
      case detail::Notification<T>::Kind::Error: OnError(n.error); break;
      case detail::Notification<T>::Kind::Completed: OnCompleted(); break;
    }
  }

  // For the library's own plumbing.
  const std::shared_ptr<detail::ObserverImpl<T>>& Impl() const { return impl_; }

 private:
  std::shared_ptr<detail::ObserverImpl<T>> impl_;
};

}  // namespace Platform::Rx
