// Subjects: hot streams that code pushes into. Each is a copyable handle (copies are the same
// subject), an observer on its input side and a stream on its output side.
//
//   Subject<T>             hands each notification to the subscribers of that moment; a
//                          subscriber that comes after the end gets the end at once.
//   ReplayLatestSubject<T> also remembers the latest value (or a starting one): a new
//                          subscriber gets it first, then what follows; after the end, the
//                          latest value and then the end. Value() reads it.
//   AsyncSubject<T>        passes on only the last value, at completion, to present and later
//                          subscribers alike (the outcome of one operation); an error goes to
//                          all as well.
//
// Any number of threads may push at once. Notifications are ordered by one lock, so every
// subscriber sees the same order, and they are delivered outside that lock, through each
// subscriber's gate (no two at once on one subscriber). After OnError or OnCompleted further
// input is ignored.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/rx/observable.h"

namespace Platform::Rx {

namespace detail {

enum class SubjectMode { Plain, ReplayLatest, LastOnCompletion };

template <typename T>
class SubjectCore : public std::enable_shared_from_this<SubjectCore<T>> {
 public:
  using Entry = Gated<T>;  // the producer's end keeps the subscription alive while listed

  explicit SubjectCore(SubjectMode mode, std::optional<T> initial = std::nullopt)
      : mode_(mode), latest_(std::move(initial)) {}

  void Next(const T& value) {
    std::vector<Entry> ready;
    {
      std::lock_guard lock(mu_);
      if (ended_) return;
      if (mode_ != SubjectMode::Plain) latest_ = value;
      if (mode_ == SubjectMode::LastOnCompletion) return;
      for (auto& [id, entry] : entries_)
        if (entry.sink->Enqueue(Notification<T>::Next(value))) ready.push_back(entry);
    }
    for (auto& entry : ready) entry.sink->Drain();
  }

  // error null: completion.
  void End(std::exception_ptr error) {
    std::map<uint64_t, Entry> entries;
    {
      std::lock_guard lock(mu_);
      if (ended_) return;
      ended_ = true;
      error_ = error;
      entries.swap(entries_);
      for (auto& [id, entry] : entries) EnqueueEnd(*entry.sink);
    }
    for (auto& [id, entry] : entries) entry.sink->Drain();
  }

  Disposable Subscribe(const Observer<T>& observer) {
    Entry entry = AsGated(observer);
    uint64_t id = 0;
    {
      std::lock_guard lock(mu_);
      if (mode_ == SubjectMode::ReplayLatest && latest_)
        entry.sink->Enqueue(Notification<T>::Next(*latest_));
      if (ended_) {
        EnqueueEnd(*entry.sink);
      } else {
        id = ++next_id_;
        entries_.emplace(id, entry);
      }
    }
    entry.sink->Drain();
    if (id == 0) return {};
    std::weak_ptr<SubjectCore> weak = this->shared_from_this();
    return Disposable([weak, id] {
      if (auto core = weak.lock()) core->Remove(id);
    });
  }

  bool HasObservers() const {
    std::lock_guard lock(mu_);
    return !entries_.empty();
  }

  std::optional<T> Latest() const {
    std::lock_guard lock(mu_);
    return latest_;
  }

 private:
  // Under mu_.
  void EnqueueEnd(Sink<T>& sink) {
    if (error_) {
      sink.Enqueue(Notification<T>::Error(error_));
      return;
    }
    if (mode_ == SubjectMode::LastOnCompletion && latest_)
      sink.Enqueue(Notification<T>::Next(*latest_));
    sink.Enqueue(Notification<T>::Completed());
  }

  void Remove(uint64_t id) {
    std::optional<Entry> removed;  // released after the lock
    std::lock_guard lock(mu_);
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    removed = std::move(it->second);
    entries_.erase(it);
  }

  const SubjectMode mode_;
  mutable std::mutex mu_;
  std::map<uint64_t, Entry> entries_;
  uint64_t next_id_ = 0;
  std::optional<T> latest_;
  bool ended_ = false;
  std::exception_ptr error_;
};

// The handle shared by the three subjects.
template <typename T>
class SubjectHandle {
 public:
  void OnNext(const T& value) const { core_->Next(value); }
  void OnError(std::exception_ptr error) const { core_->End(std::move(error)); }
  void OnCompleted() const { core_->End(nullptr); }

  Observable<T> AsObservable() const {
    return Observable<T>(
        [core = core_](Observer<T> observer) { return core->Subscribe(observer); });
  }
  // An observer that pushes into this subject, for `source.Subscribe(subject.AsObserver())`.
  Observer<T> AsObserver() const {
    return Observer<T>([core = core_](const T& v) { core->Next(v); },
                       [core = core_](std::exception_ptr e) { core->End(std::move(e)); },
                       [core = core_] { core->End(nullptr); });
  }

  Disposable Subscribe(Observer<T> observer) const {
    return AsObservable().Subscribe(std::move(observer));
  }
  Disposable Subscribe(std::function<void(const T&)> on_next,
                       std::function<void(std::exception_ptr)> on_error = {},
                       std::function<void()> on_completed = {}) const {
    return AsObservable().Subscribe(std::move(on_next), std::move(on_error),
                                    std::move(on_completed));
  }

  bool HasObservers() const { return core_->HasObservers(); }

 protected:
  explicit SubjectHandle(std::shared_ptr<SubjectCore<T>> core) : core_(std::move(core)) {}
  std::shared_ptr<SubjectCore<T>> core_;
};

}  // namespace detail

template <typename T>
class Subject : public detail::SubjectHandle<T> {
 public:
  Subject()
      : detail::SubjectHandle<T>(
            std::make_shared<detail::SubjectCore<T>>(detail::SubjectMode::Plain)) {}
};

template <typename T>
class ReplayLatestSubject : public detail::SubjectHandle<T> {
 public:
  ReplayLatestSubject()
      : detail::SubjectHandle<T>(
            std::make_shared<detail::SubjectCore<T>>(detail::SubjectMode::ReplayLatest)) {}
  explicit ReplayLatestSubject(T initial)
      : detail::SubjectHandle<T>(std::make_shared<detail::SubjectCore<T>>(
            detail::SubjectMode::ReplayLatest, std::move(initial))) {}

  // The latest value, or none before the first.
  std::optional<T> Value() const { return this->core_->Latest(); }
};

template <typename T>
class AsyncSubject : public detail::SubjectHandle<T> {
 public:
  AsyncSubject()
      : detail::SubjectHandle<T>(
            std::make_shared<detail::SubjectCore<T>>(detail::SubjectMode::LastOnCompletion)) {}
};

}  // namespace Platform::Rx
