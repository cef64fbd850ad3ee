// Catch and the retries. Retry pauses are timed on a manual clock that only the test moves.
#include "platform/rx/error_handling.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/async/main_thread.h"
#include "platform/rx/creation.h"
#include "platform/rx/subject.h"
#include "platform/rx/testing/test_recorder.h"

namespace Platform::Rx {
namespace {

using Platform::Testing::TestEngine;
using Testing::Now;
using Testing::Recorder;
using Testing::Step;
using Testing::StillFrames;

// Rethrowing gives access to the exception behind the pointer, which must not be null. One not
// derived from std::exception would escape to the caller.
std::string MessageOf(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  }
}

// A source that fails every try with IOException("try N"), recording when each try began.
struct FailingSource {
  std::vector<double> tries;  // clock time of each subscription
  std::vector<bool> on_main;
  // Defer runs the lambda for each subscription, so every retry is recorded. The time is pushed
  // before the message is built, which makes the first error "try 1". The stream holds a raw this,
  // so the source must outlive it.
  Observable<int> Stream() {
    return Defer([this] {
      tries.push_back(Now());
      on_main.push_back(MainThread::IsCurrent());
      return Throw<int>(IOException("try " + std::to_string(tries.size())));
    });
  }
};

TEST(Catch, RecoversByKindAndPassesOtherErrorsOn) {
  Recorder<int> all;
  (Throw<int>(IOException("x")) | Catch([](std::exception_ptr) { return Return(1); }))
      .Subscribe(all.Observe());
  EXPECT_EQ(all.Values(), std::vector<int>{1});
  EXPECT_TRUE(all.Completed());

  // FileNotFoundException is a kind of IOException.
  Recorder<std::string> typed;
  (Throw<std::string>(FileNotFoundException("gone")) |
   Catch<IOException>([](const IOException& e, std::exception_ptr original) {
     // A handler that accepts two arguments is called with the typed exception and the original
     // pointer, hence the suffix in the expected value.
     return Return(e.Message() + (original ? " with pointer" : ""));
   }))
      .Subscribe(typed.Observe());
  EXPECT_EQ(typed.Values(), std::vector<std::string>{"gone with pointer"});

  // When the kind does not match, Recover returns no stream and leaves the original error in
  // failure, which is then passed down.
  Recorder<int> other;
  bool called = false;
  (Throw<int>(TimeoutException("t")) | Catch<IOException>([&](const IOException&) {
     called = true;
     return Return(1);
   }))
      .Subscribe(other.Observe());
  EXPECT_FALSE(called);
  EXPECT_TRUE(other.ErrorIs<TimeoutException>());

  // Here failure is overwritten with the handler's own exception, so the IOException is not what
  // arrives.
  Recorder<int> broken;
  (Throw<int>(IOException("x")) |
   Catch([](std::exception_ptr) -> Observable<int> { throw FormatException("handler"); }))
      .Subscribe(broken.Observe());
  EXPECT_TRUE(broken.ErrorIs<FormatException>());
}

TEST(Catch, ValuesBeforeTheErrorStayAndTheFallbackFollows) {
  Subject<int> source;
  Recorder<int> r;
  (source.AsObservable() | Catch([](std::exception_ptr) { return Return(9); }))
      .Subscribe(r.Observe());
  source.OnNext(1);
  // The handler and its fallback run inside this call, so 9 is already recorded when it returns.
  source.OnError(std::make_exception_ptr(IOException("x")));
  EXPECT_EQ(r.Values(), (std::vector<int>{1, 9}));
  EXPECT_FALSE(source.HasObservers());
}

TEST(Retry, TriesAtMostTheGivenNumberOfTimes) {
  struct Case {
    int attempts;
    size_t tries;
  };
  // The policy uses max(1, attempts), so 0 and -5 still allow the first try. With 3, failures 1
  // and 2 are retried and the third reaches the limit.
  for (Case c : {Case{3, 3}, Case{1, 1}, Case{0, 1}, Case{-5, 1}}) {
    SCOPED_TRACE(c.attempts);
    FailingSource source;
    Recorder<int> r;
    (source.Stream() | Retry(c.attempts)).Subscribe(r.Observe());
    EXPECT_EQ(source.tries.size(), c.tries);
    EXPECT_EQ(MessageOf(r.Error()), "try " + std::to_string(c.tries));
  }

  // Tries 1 and 2 fail and the third yields 3, leaving two of the five allowed tries unused.
  int tries = 0;
  Recorder<int> recovered;
  (Defer([&] { return ++tries < 3 ? Throw<int>(IOException("x")) : Return(tries); }) | Retry(5))
      .Subscribe(recovered.Observe());
  EXPECT_EQ(recovered.Values(), std::vector<int>{3});
  EXPECT_TRUE(recovered.Completed());
}

// Each failure arrives while its Subscribe call is still running, so Resubscribe only raises
// pending_ and the outer loop goes round. Nested calls would be 200000 levels deep.
TEST(Retry, ManyImmediateRetriesDoNotGrowTheStack) {
  FailingSource source;
  Recorder<int> r;
  (source.Stream() | Retry(200000)).Subscribe(r.Observe());
  EXPECT_EQ(source.tries.size(), 200000u);
  EXPECT_TRUE(r.ErrorIs<IOException>());
}

// Three tries with 1 s between them, on the main thread; on_error sees all three failures.
TEST(RetryWithDelay, PausesBetweenTriesOnTheManualClock) {
  TestEngine engine(StillFrames());
  FailingSource source;
  std::vector<std::string> seen;
  Recorder<int> r;
  const double start = Now();
  (source.Stream() |
   RetryWithDelay<IOException>(3, std::chrono::seconds(1),
                               [&](const IOException& e) { seen.push_back(e.Message()); }))
      .Subscribe(r.Observe());
  // The first try is made during Subscribe, before the clock moves.
  EXPECT_EQ(source.tries.size(), 1u);
  // The two steps, 0.999 and then 0.001, check that the retry comes neither early nor late.
  Step(engine, 0.999);
  EXPECT_EQ(source.tries.size(), 1u);
  Step(engine, 0.001);
  EXPECT_EQ(source.tries.size(), 2u);
  Step(engine, 1.0);
  ASSERT_EQ(source.tries.size(), 3u);
  EXPECT_EQ(source.tries, (std::vector<double>{start, start + 1, start + 2}));
  EXPECT_EQ(source.on_main, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(seen, (std::vector<std::string>{"try 1", "try 2", "try 3"}));
  EXPECT_EQ(MessageOf(r.Error()), "try 3");
  // Moving on well past another pause shows that the last failure scheduled nothing more.
  Step(engine, 5);
  EXPECT_EQ(source.tries.size(), 3u);
}

TEST(RetryWithDelay, OtherKindsOfErrorPassAtOnce) {
  TestEngine engine(StillFrames());
  int tries = 0;
  Recorder<int> r;
  (Defer([&] {
     ++tries;
     return Throw<int>(TimeoutException("not retried"));
   }) |
   RetryWithDelay<IOException>(3, std::chrono::seconds(1)))
      .Subscribe(r.Observe());
  // The kind is checked before on_error, the count and the pause, so a mismatch ends the stream
  // during Subscribe.
  EXPECT_EQ(tries, 1);
  EXPECT_TRUE(r.ErrorIs<TimeoutException>());
}

TEST(RetryWithDelay, EachSubscriberCountsForItselfAndDisposingCancelsThePause) {
  TestEngine engine(StillFrames());
  FailingSource source;
  auto retried = source.Stream() | RetryWithDelay(2, std::chrono::seconds(1));
  Recorder<int> first, second;
  retried.Subscribe(first.Observe());
  Disposable cancelled = retried.Subscribe(second.Observe());
  // Both subscribers share the source's try list, but make_policy gives each its own failure
  // count.
  EXPECT_EQ(source.tries.size(), 2u);
  // The second loop's current_ holds its scheduled pause by now, so this cancels the pending try.
  cancelled.Dispose();
  Step(engine, 1);
  EXPECT_EQ(source.tries.size(), 3u);  // only the first subscriber tried again
  // The first subscriber made the tries numbered 1 and 3, so its second and last error reads "try
  // 3".
  EXPECT_EQ(MessageOf(first.Error()), "try 3");
  // Disposing is silent: the cancelled subscriber gets neither an error nor a completion.
  EXPECT_FALSE(second.Ended());
}

// The mail poll's schedule: at most three tries, 1 s and then 2 s apart.
TEST(RetryWithBackoff, PausesGrowWithEachFailure) {
  TestEngine engine(StillFrames());
  FailingSource source;
  Recorder<int> r;
  const double start = Now();
  (source.Stream() |
   RetryWithBackoff(3, [](int n) { return std::chrono::seconds(1) * (1 << (n - 1)); }))
      .Subscribe(r.Observe());
  for (int i = 0; i < 5; ++i) Step(engine, 1);
  // delay_for receives the failures so far: 1 gives 1 << 0 = 1 s and 2 gives 1 << 1 = 2 s, so
  // tries begin at 0, 1 and 1 + 2 = 3 s. The third failure reaches the limit before delay_for
  // would be called again.
  EXPECT_EQ(source.tries, (std::vector<double>{start, start + 1, start + 3}));
  EXPECT_EQ(MessageOf(r.Error()), "try 3");
}

}  // namespace
}  // namespace Platform::Rx
