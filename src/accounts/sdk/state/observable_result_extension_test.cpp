// The result-stream combinators. Retry pauses run on the time scheduler over a manual clock that
// only the test moves.
#include "accounts/sdk/state/observable_result_extension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rx/creation.h"
#include "platform/rx/subject.h"
#include "platform/rx/testing/test_recorder.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Accounts::Utils {
namespace {

namespace Rx = Platform::Rx;
using Core::Failure;
using Core::Result;
using Platform::Testing::LogCapture;
using Platform::Testing::TestEngine;
using Rx::Testing::Now;
using Rx::Testing::Recorder;
using Rx::Testing::Step;
using Rx::Testing::StillFrames;
using X = ObservableResultExtension;

enum class Kind { None, NotFound, Denied };
using IntResult = ResultOf<int, Failure<Kind>>;
using TextResult = ResultOf<std::string, Failure<Kind>>;

IntResult Ok(int v) { return Result<int, Failure<Kind>>::Ok(v); }
IntResult Err(Kind k, std::string description = {}) {
  return Result<int, Failure<Kind>>::Err(Failure<Kind>{.Error = k, .Description = std::move(description)});
}
Rx::Observable<IntResult> Just(IntResult r) { return Rx::Return(std::move(r)); }

std::string MessageOf(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  }
}

TEST(ObservableResultExtension, AndThenChainsSuccessesAndPassesErrorsUntouched) {
  TestEngine engine;
  int calls = 0;
  auto step = [&](const int& v) {
    ++calls;
    return Rx::Return(TextResult(Result<std::string, Failure<Kind>>::Ok("v" + std::to_string(v))));
  };
  Recorder<TextResult> ok;
  X::AndThen(Just(Ok(2)), step).Subscribe(ok.Observe());
  ASSERT_EQ(ok.Values().size(), 1u);
  EXPECT_EQ(ok.Values()[0]->Unwrap(), "v2");
  EXPECT_TRUE(ok.Completed());

  Recorder<TextResult> err;
  X::AndThen(Just(Err(Kind::Denied, "no")), step).Subscribe(err.Observe());
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(err.Values().size(), 1u);
  EXPECT_FALSE(err.Values()[0]->IsOk());
  EXPECT_EQ(err.Values()[0]->Error().Error, Kind::Denied);
  EXPECT_EQ(err.Values()[0]->Error().Description, "no");
  EXPECT_TRUE(err.Completed());
}

TEST(ObservableResultExtension, OrElseRecoversOnlyFromErrors) {
  TestEngine engine;
  int calls = 0;
  auto recover = [&](const Failure<Kind>& f) {
    ++calls;
    return Rx::Return(ResultOf<int, std::string>(Result<int, std::string>::Ok(f.Error == Kind::NotFound ? 0 : -1)));
  };
  Recorder<ResultOf<int, std::string>> ok;
  X::OrElse(Just(Ok(7)), recover).Subscribe(ok.Observe());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ok.Values().at(0)->Unwrap(), 7);

  Recorder<ResultOf<int, std::string>> recovered;
  X::OrElse(Just(Err(Kind::NotFound)), recover).Subscribe(recovered.Observe());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(recovered.Values().at(0)->Unwrap(), 0);
}

TEST(ObservableResultExtension, MapAndMapErrKeepTheOtherSideAndMapErrLogsEachResult) {
  TestEngine engine;
  LogCapture log;
  Rx::Subject<IntResult> source;
  Recorder<ResultOf<int, std::string>> mapped_err;
  Recorder<TextResult> mapped;
  X::MapErr(source.AsObservable(), [](const Failure<Kind>& f) { return "kind " + std::to_string(int(f.Error)); })
      .Subscribe(mapped_err.Observe());
  X::Map(source.AsObservable(), [](const int& v) { return std::to_string(v * 10); }).Subscribe(mapped.Observe());
  source.OnNext(Ok(1));
  source.OnNext(Err(Kind::Denied));
  source.OnNext(Ok(3));
  source.OnCompleted();

  auto e = mapped_err.Values();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0]->Unwrap(), 1);
  EXPECT_EQ(e[1]->Error(), "kind 2");
  EXPECT_EQ(e[2]->Unwrap(), 3);
  EXPECT_EQ(log.Count("MapErr: result is null? False"), 3u);
  auto m = mapped.Values();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0]->Unwrap(), "10");
  EXPECT_EQ(m[1]->Error().Error, Kind::Denied);
  EXPECT_EQ(m[2]->Unwrap(), "30");
  EXPECT_TRUE(mapped.Completed());
}

TEST(ObservableResultExtension, AnAbsentResultFailsTheStream) {
  TestEngine engine;
  LogCapture log;
  const auto absent = Just(nullptr);
  auto to_text = [](const int&) { return Rx::Return(TextResult()); };
  auto to_other = [](const Failure<Kind>&) { return Rx::Return(ResultOf<int, std::string>()); };

  Recorder<TextResult> and_then;
  X::AndThen(absent, to_text).Subscribe(and_then.Observe());
  EXPECT_TRUE(and_then.ErrorIs<Platform::ArgumentException>());
  EXPECT_EQ(MessageOf(and_then.Error()), "AndThen: source is null");
  EXPECT_EQ(log.Count("AndThen: source is null + int32"), 1u);

  Recorder<ResultOf<int, std::string>> map_err;
  X::MapErr(absent, [](const Failure<Kind>&) { return std::string(); }).Subscribe(map_err.Observe());
  EXPECT_EQ(MessageOf(map_err.Error()), "MapErr: source is null");
  EXPECT_EQ(log.Count("MapErr: source is null + int32"), 1u);

  log.Clear();
  Recorder<TextResult> map;
  X::Map(absent, [](const int& v) { return std::to_string(v); }).Subscribe(map.Observe());
  EXPECT_TRUE(map.ErrorIs<Platform::NullReferenceException>());
  Recorder<ResultOf<int, std::string>> or_else;
  X::OrElse(absent, to_other).Subscribe(or_else.Observe());
  EXPECT_TRUE(or_else.ErrorIs<Platform::NullReferenceException>());
  EXPECT_TRUE(log.Lines().empty());
}

TEST(ObservableResultExtension, AndThenRunsTheStepsOfSeveralResultsSideBySide) {
  TestEngine engine;
  Rx::Subject<IntResult> source;
  std::vector<Rx::Subject<TextResult>> steps(2);
  Recorder<TextResult> r;
  X::AndThen(source.AsObservable(), [&](const int& v) { return steps.at(v).AsObservable(); }).Subscribe(r.Observe());
  source.OnNext(Ok(0));
  source.OnNext(Ok(1));
  source.OnCompleted();
  steps[1].OnNext(Result<std::string, Failure<Kind>>::Ok("second"));
  steps[0].OnNext(Result<std::string, Failure<Kind>>::Ok("first"));
  steps[1].OnCompleted();
  EXPECT_FALSE(r.Completed());  // the first step is still running
  steps[0].OnCompleted();
  auto values = r.Values();
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0]->Unwrap(), "second");
  EXPECT_EQ(values[1]->Unwrap(), "first");
  EXPECT_TRUE(r.Completed());
}

// A source that fails every try with the given exception, recording when each try began.
struct FailingSource {
  std::vector<double> tries;
  template <typename E>
  Rx::Observable<int> Stream() {
    return Rx::Defer([this] {
      tries.push_back(Now());
      return Rx::Throw<int>(E("try " + std::to_string(tries.size())));
    });
  }
};

TEST(ObservableResultExtension, RetryDoublesItsPausesAndReportsEveryFailure) {
  TestEngine engine(StillFrames());
  FailingSource source;
  std::vector<std::string> seen;
  Recorder<int> r;
  const double start = Now();
  X::OnErrorExponentialRetry<Platform::IOException>(
      source.Stream<Platform::IOException>(), [&](const Platform::IOException& e) { seen.push_back(e.Message()); }, 3,
      std::chrono::seconds(1), Rx::TimeScheduler())
      .Subscribe(r.Observe());
  Step(engine, 0.999);
  EXPECT_EQ(source.tries.size(), 1u);
  Step(engine, 0.001);
  EXPECT_EQ(source.tries.size(), 2u);
  Step(engine, 1.999);
  EXPECT_EQ(source.tries.size(), 2u);
  Step(engine, 0.001);
  EXPECT_EQ(source.tries, (std::vector<double>{start, start + 1, start + 3}));
  EXPECT_EQ(seen, (std::vector<std::string>{"try 1", "try 2", "try 3"}));
  EXPECT_EQ(MessageOf(r.Error()), "try 3");
  Step(engine, 10);
  EXPECT_EQ(source.tries.size(), 3u);
}

TEST(ObservableResultExtension, RetryEdgeCounts) {
  TestEngine engine(StillFrames());
  for (int count : {0, 1}) {
    FailingSource source;
    int seen = 0;
    Recorder<int> r;
    X::OnErrorExponentialRetry<Platform::IOException>(source.Stream<Platform::IOException>(),
                                                      [&](const Platform::IOException&) { ++seen; }, count,
                                                      std::chrono::seconds(1), Rx::TimeScheduler())
        .Subscribe(r.Observe());
    EXPECT_EQ(source.tries.size(), 1u) << count;
    EXPECT_EQ(seen, 1) << count;
    EXPECT_TRUE(r.Ended()) << count;
  }
  // A negative delay retries at once; another kind of failure is not retried.
  FailingSource at_once;
  Recorder<int> r;
  X::OnErrorExponentialRetry<Platform::IOException>(at_once.Stream<Platform::IOException>(),
                                                    [](const Platform::IOException&) {}, 4,
                                                    -std::chrono::seconds(1), Rx::TimeScheduler())
      .Subscribe(r.Observe());
  EXPECT_EQ(at_once.tries.size(), 4u);
  EXPECT_EQ(MessageOf(r.Error()), "try 4");
  FailingSource other;
  Recorder<int> o;
  int seen = 0;
  X::OnErrorExponentialRetry<Platform::IOException>(other.Stream<Platform::TimeoutException>(),
                                                    [&](const Platform::IOException&) { ++seen; }, 4,
                                                    std::chrono::seconds(1), Rx::TimeScheduler())
      .Subscribe(o.Observe());
  EXPECT_EQ(other.tries.size(), 1u);
  EXPECT_EQ(seen, 0);
  EXPECT_TRUE(o.ErrorIs<Platform::TimeoutException>());
}

TEST(ObservableResultExtension, EachSubscriberOfTheRetryHasItsOwnCount) {
  TestEngine engine(StillFrames());
  FailingSource source;
  auto retrying = X::OnErrorExponentialRetry<Platform::IOException>(
      source.Stream<Platform::IOException>(), [](const Platform::IOException&) {}, 2, std::chrono::seconds(1),
      Rx::TimeScheduler());
  Recorder<int> first, second;
  retrying.Subscribe(first.Observe());
  Step(engine, 1);
  EXPECT_TRUE(first.Ended());
  retrying.Subscribe(second.Observe());
  EXPECT_FALSE(second.Ended());
  Step(engine, 1);
  EXPECT_TRUE(second.Ended());
  EXPECT_EQ(source.tries.size(), 4u);
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Utils
