// Sharing one run of a cold stream between subscribers (a shared in-flight request).
//
//   Share()        the first subscriber starts the source; later ones join the run in
//                  progress and see what it yields from then on. When the run ends, or every
//                  subscriber has left (the source is then disposed), the next subscriber
//                  starts a new run.
//   ShareReplay()  as Share, and a joining subscriber first gets the latest value of the run.
//                  A run that completed is kept: every later subscriber gets its latest value
//                  and the completion without a new run. A run that failed, or that every
//                  subscriber left, is dropped, so the next subscriber starts afresh.
//
// For a one-value request ShareReplay means: one request for everybody who asks while it is in
// flight (or after it succeeded), each gets the same answer, and the request is cancelled when
// nobody waits for it any more.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/rx/observable.h"
#include "platform/rx/subject.h"

namespace Platform::Rx {

namespace detail {

template <typename T, typename SubjectT>
class SharedRun : public std::enable_shared_from_this<SharedRun<T, SubjectT>> {
 public:
  SharedRun(Observable<T> source, bool keep_completed)
      : source_(std::move(source)), keep_completed_(keep_completed) {}

  Disposable Join(const Observer<T>& observer) {
    std::optional<SubjectT> subject;
    SerialDisposable connection;
    uint64_t run;
    bool start = false;
    {
      std::lock_guard lock(mu_);
      if (!subject_) {
        subject_.emplace();
        connection_ = SerialDisposable();
        ++run_;
        count_ = 0;
        start = true;
      }
      ++count_;
      subject = subject_;
      connection = connection_;
      run = run_;
    }
    Disposable membership = subject->Subscribe(observer);
    if (start) {
      auto self = this->shared_from_this();
      connection.Set(source_.Subscribe(Observer<T>(
          [subject](const T& v) { subject->OnNext(v); },
          [self, subject, run](std::exception_ptr e) {
            self->Ended(run, false);
            subject->OnError(std::move(e));
          },
          [self, subject, run] {
            self->Ended(run, true);
            subject->OnCompleted();
          })));
    }
    auto self = this->shared_from_this();
    return Disposable([self, membership, run] {
      membership.Dispose();
      self->Leave(run);
    });
  }

 private:
  // The source of run ended: a later subscriber starts a new run unless a completed one is kept.
  void Ended(uint64_t run, bool completed) {
    std::lock_guard lock(mu_);
    if (run != run_ || kept_ == run) return;
    if (completed && keep_completed_)
      kept_ = run;
    else
      subject_.reset();
  }

  void Leave(uint64_t run) {
    SerialDisposable connection;
    {
      std::lock_guard lock(mu_);
      if (run != run_ || kept_ == run || !subject_) return;
      if (--count_ > 0) return;
      subject_.reset();
      connection = connection_;
    }
    connection.Dispose();
  }

  const Observable<T> source_;
  const bool keep_completed_;
  std::mutex mu_;
  std::optional<SubjectT> subject_;  // the current run's, none between runs
  SerialDisposable connection_;      // the current run's subscription to the source
  uint64_t run_ = 0;
  uint64_t kept_ = 0;  // the completed run being kept, 0 when none
  int count_ = 0;      // subscribers of the current run
};

template <typename SubjectOf>
struct ShareWith {
  bool keep_completed;
  template <typename T>
  Observable<T> operator()(const Observable<T>& source) const {
    auto run = std::make_shared<SharedRun<T, typename SubjectOf::template Type<T>>>(
        source, keep_completed);
    return Observable<T>([run](Observer<T> observer) { return run->Join(observer); });
  }
};

struct PlainSubjects {
  template <typename T>
  using Type = Subject<T>;
};
struct ReplaySubjects {
  template <typename T>
  using Type = ReplayLatestSubject<T>;
};

}  // namespace detail

inline auto Share() { return detail::ShareWith<detail::PlainSubjects>{false}; }
inline auto ShareReplay() { return detail::ShareWith<detail::ReplaySubjects>{true}; }

}  // namespace Platform::Rx
