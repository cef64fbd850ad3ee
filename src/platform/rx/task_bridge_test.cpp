// FromTask, FromAsync and ToTask.
#include "platform/rx/task_bridge.h"

#include <thread>

#include <gtest/gtest.h>

#include "platform/async/cancellation.h"
#include "platform/rx/subject.h"
#include "platform/rx/testing/test_recorder.h"

namespace Platform::Rx {
namespace {

using Testing::Recorder;

TEST(FromTask, OneValueOnTheCompletingThreadOrTheTasksError) {
  TaskCompletionSource<int> source;
  Recorder<int> r;
  FromTask(source.GetTask()).Subscribe(r.Observe());
  std::thread::id completer;
  // The join both finishes the completion before anything is checked and makes completer safe to
  // read on this thread.
  std::thread([&] {
    completer = std::this_thread::get_id();
    source.SetResult(3);
  }).join();
  EXPECT_EQ(r.Values(), std::vector<int>{3});
  EXPECT_TRUE(r.Completed());
  // The recorder notes the thread each value arrived on, so equality means the value was delivered
  // from inside SetResult, not handed to another thread.
  EXPECT_EQ(r.Threads().at(0), completer);

  Recorder<int> late;  // a finished task answers at once, the same answer
  FromTask(source.GetTask()).Subscribe(late.Observe());
  EXPECT_EQ(late.Values(), std::vector<int>{3});

  Recorder<int> faulted, canceled;
  FromTask(Task<int>::FromException(std::make_exception_ptr(IOException("x"))))
      .Subscribe(faulted.Observe());
  FromTask(Task<int>::FromCanceled()).Subscribe(canceled.Observe());
  EXPECT_TRUE(faulted.ErrorIs<IOException>());
  EXPECT_TRUE(canceled.ErrorIs<TaskCanceledException>());

  // A task without a result still gives one value, a Unit, ahead of the completion.
  Recorder<Unit> done;
  FromTask(CompletedTask()).Subscribe(done.Observe());
  EXPECT_EQ(done.Values().size(), 1u);
  EXPECT_TRUE(done.Completed());
}

TEST(FromAsync, StartsATaskPerSubscriber) {
  int started = 0;
  // The value is the number of the task that carried it: 1 for the first subscriber and 2 for the
  // second, where a shared task would give both 1.
  auto stream = FromAsync([&] { return FromResult(++started); });
  EXPECT_EQ(started, 0);
  Recorder<int> a, b;
  stream.Subscribe(a.Observe());
  stream.Subscribe(b.Observe());
  EXPECT_EQ(a.Values(), std::vector<int>{1});
  EXPECT_EQ(b.Values(), std::vector<int>{2});
}

TEST(ToTask, EndsWithTheFirstValueAndLetsGoOfTheStream) {
  Subject<int> subject;
  // ToTask must have subscribed by the time it returns, because the 7 is sent only afterwards.
  auto task = ToTask(subject.AsObservable());
  EXPECT_FALSE(task.IsCompleted());
  subject.OnNext(7);
  // The subject never completes here, so the first value alone has to finish the task.
  EXPECT_EQ(task.Result(), 7);
  EXPECT_FALSE(subject.HasObservers());
}

TEST(ToTask, ErrorsEmptyStreamsAndCancellation) {
  Subject<int> failing;
  auto faulted = ToTask(failing.AsObservable());
  failing.OnError(std::make_exception_ptr(IOException("x")));
  EXPECT_THROW(faulted.Result(), IOException);

  // A stream that ends without a value has no result to give, so the task fails instead of
  // returning a default int.
  EXPECT_THROW(ToTask(Empty<int>()).Result(), InvalidOperationException);
  // An OperationCanceledException from the stream makes the task canceled, not faulted.
  EXPECT_TRUE(ToTask(Throw<int>(OperationCanceledException("stop"))).IsCanceled());

  Subject<int> open;
  CancellationTokenSource cts;
  auto cancelled = ToTask(open.AsObservable(), cts.Token());
  EXPECT_TRUE(open.HasObservers());
  cts.Cancel();
  EXPECT_TRUE(cancelled.IsCanceled());
  EXPECT_FALSE(open.HasObservers());
  // The token is already cancelled when this call is made, and the open subject never ends the
  // task by itself.
  EXPECT_TRUE(ToTask(open.AsObservable(), cts.Token()).IsCanceled());
}

}  // namespace
}  // namespace Platform::Rx
