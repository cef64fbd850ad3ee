#include "real_name/server_time_poller.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/rx/rx.h"
#include "real_name/real_name_utils.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Korvane::RealName::Utils {
namespace {

namespace Rx = Platform::Rx;
using Platform::DateTime;
using Platform::TimeSpan;
using Platform::Testing::TestEngine;

const DateTime kServer(2026, 3, 1, 12, 0, 0);

double Seconds(const DateTime& later, const DateTime& earlier) { return (later - earlier).TotalSeconds(); }

// A source that answers with the given time, or stays silent while it has none; counts calls.
struct ScriptedSource {
  std::shared_ptr<int> calls = std::make_shared<int>(0);
  std::shared_ptr<std::optional<DateTime>> answer = std::make_shared<std::optional<DateTime>>();
  ServerTimePoller::ServerTimeFunc Func() const {
    return [calls = calls, answer = answer] {
      ++*calls;
      if (!*answer) return Rx::Never<DateTime>();
      return Rx::Return(**answer);
    };
  }
};

TEST(ServerTimePoller, InitializeTakesEffectOnceAndTheClockAdvancesByRealtimeAtEachLocalInterval) {
  TestEngine engine;
  auto clock = ServerTimePoller::Instance();
  engine.RunFor(100);
  clock->Initialize(true, kServer, 10);
  clock->Initialize(true, kServer.AddDays(3), 1);
  EXPECT_EQ(clock->GetCurrentTime(), kServer) << "the second call changes nothing";

  engine.RunFrames(1);
  const DateTime first = clock->GetCurrentTime();
  EXPECT_NEAR(Seconds(first, kServer), 0, 0.05) << "the first advance comes at the next step";
  engine.RunFor(9.9);
  EXPECT_EQ(clock->GetCurrentTime(), first) << "readings move in steps of the local interval";
  engine.RunFor(0.2);
  EXPECT_NEAR(Seconds(clock->GetCurrentTime(), kServer), 10, 0.1)
      << "the advance is the realtime since Initialize";

  clock->Pause();
  engine.RunFor(30);
  const DateTime frozen = clock->GetCurrentTime();
  EXPECT_NEAR(Seconds(frozen, kServer), 10, 0.1);
  clock->Resume();
  engine.RunFor(0.1);
  EXPECT_NEAR(Seconds(clock->GetCurrentTime(), kServer), 40, 0.2) << "realtime went on while paused";
}

TEST(ServerTimePoller, SynchronisesEveryIntervalFromTheSourceAndTellsTheListeners) {
  TestEngine engine;
  ScriptedSource source;
  *source.answer = kServer;
  ServerTimePoller::SetAutoSyncServerTimeFunc(source.Func());
  auto clock = ServerTimePoller::Instance();
  std::vector<int64_t> heard;
  clock->OnSyncServerTimeSuccess.Add([&](int64_t unix) { heard.push_back(unix); });
  engine.RunFor(5);
  clock->Initialize(false, kServer.AddDays(-1));

  engine.RunFor(54.9);
  EXPECT_EQ(*source.calls, 0) << "the first synchronisation comes after 60 s of app time";
  engine.RunFor(0.2);
  EXPECT_EQ(*source.calls, 1);
  engine.RunFrames(2);
  EXPECT_EQ(clock->GetCurrentTime(), kServer) << "a synchronisation jumps to the server's value";
  EXPECT_EQ(heard, std::vector<int64_t>{kServer.ToUnixSeconds()});

  *source.answer = std::nullopt;  // silent from now on: the clock goes on locally
  engine.RunFor(60);
  EXPECT_EQ(*source.calls, 2);
  EXPECT_NEAR(Seconds(clock->GetCurrentTime(), kServer), 60, 10.1);
  EXPECT_EQ(heard.size(), 1u);
}

// A synchronisation a minute for as long as the app runs: the clock listens to one at a time and
// lets go of the last when it goes.
TEST(ServerTimePoller, HoldsOneSynchronisationAtATime) {
  TestEngine engine;
  auto live = std::make_shared<int>(0);
  auto made = std::make_shared<int>(0);
  ServerTimePoller::SetAutoSyncServerTimeFunc([live, made] {
    return Rx::Create<DateTime>([live, made](Rx::Observer<DateTime>) {
      ++*live;
      ++*made;
      return Rx::Disposable([live] { --*live; });
    });
  });
  auto clock = ServerTimePoller::Instance();
  clock->Initialize(false, kServer);
  engine.RunFor(5 * 60 + 1);
  EXPECT_EQ(*made, 5);
  EXPECT_EQ(*live, 1);
  Platform::Engine::Destroy(clock->Object());
  engine.RunFrames(1);
  EXPECT_EQ(*live, 0);
}

TEST(ServerTimePoller, CustomSyncNeverAsksTheSourceButSetServerTimeStillNotifies) {
  TestEngine engine;
  ScriptedSource source;
  *source.answer = kServer;
  ServerTimePoller::SetAutoSyncServerTimeFunc(source.Func());
  auto clock = ServerTimePoller::Instance();
  clock->Initialize(true, kServer);
  int64_t heard = 0;
  clock->OnSyncServerTimeSuccess.Add([&](int64_t unix) { heard = unix; });
  engine.RunFor(130);
  EXPECT_EQ(*source.calls, 0);
  clock->SetServerTime(kServer.AddSeconds(500));
  EXPECT_EQ(heard, kServer.ToUnixSeconds() + 500);
  EXPECT_EQ(clock->GetCurrentTime(), kServer.AddSeconds(500));
}

TEST(ServerTimePoller, BeforeInitializeItAdvancesFromTheFirstReadingAndSynchronisesOnceASourceIsSet) {
  TestEngine engine;
  Platform::Testing::LogCapture log;
  auto clock = ServerTimePoller::Instance();
  const DateTime first = clock->GetCurrentTime();
  EXPECT_EQ(first, DateTime::UtcNow()) << "the device's UTC time at the first reading";
  EXPECT_TRUE(log.Contains("[MT]ServerTimePoller: CurrentTime is default,Return the DateTimeOffset.UtcNow"));

  engine.RunFor(20.1);
  EXPECT_NEAR(Seconds(clock->GetCurrentTime(), first), 20, 5.1) << "never frozen at the first reading";

  ScriptedSource source;
  *source.answer = kServer;
  ServerTimePoller::SetAutoSyncServerTimeFunc(source.Func());
  engine.RunFor(41);
  EXPECT_EQ(*source.calls, 1) << "synchronised without Initialize";
  engine.RunFrames(2);
  EXPECT_EQ(clock->GetCurrentTime(), kServer);
  EXPECT_FALSE(clock->IsInited());
}

TEST(ServerTimePoller, AFailingSourceLeavesTheClockAsItWas) {
  TestEngine engine;
  int calls = 0;
  ServerTimePoller::SetAutoSyncServerTimeFunc([&]() -> Rx::Observable<DateTime> {
    if (++calls == 1) throw Platform::InvalidOperationException("cannot start");
    return Rx::Throw<DateTime>(Platform::InvalidOperationException("failed"));
  });
  auto clock = ServerTimePoller::Instance();
  clock->Initialize(false, kServer);
  engine.RunFor(121);
  EXPECT_EQ(calls, 2);
  EXPECT_NEAR(Seconds(clock->GetCurrentTime(), kServer), 120, 10.1);
}

TEST(RealNameUtils, ExpiryIsStrictAndTheChineseWeekendIsFridayToSundayAtUtcPlus8) {
  const DateTime detect(2026, 1, 1, 8, 0, 0);
  EXPECT_FALSE(RealNameUtils::IsExpired(detect.AddDays(7), detect, 7));
  EXPECT_TRUE(RealNameUtils::IsExpired(detect.AddDays(7).AddSeconds(1), detect, 7));
  EXPECT_FALSE(RealNameUtils::IsExpired(DateTime(2026, 1, 8, 15, 0, 0, 0, 7 * 60), detect, 7))
      << "instants compare, whatever their offsets";

  struct Case {
    DateTime utc;
    bool weekend;
  };
  const Case cases[] = {
      {DateTime(2026, 1, 1, 20, 0, 0), true},    // Thursday 20:00 UTC = Friday 04:00 at UTC+8
      {DateTime(2026, 1, 1, 15, 59, 59), false},  // Thursday 23:59:59 at UTC+8
      {DateTime(2026, 1, 4, 16, 0, 0), false},    // Sunday 16:00 UTC = Monday 00:00 at UTC+8
      {DateTime(2026, 1, 4, 15, 59, 59), true},   // Sunday 23:59:59 at UTC+8
  };
  for (const auto& c : cases) EXPECT_EQ(RealNameUtils::IsWeekendInChina(c.utc), c.weekend) << c.utc.ToIso8601();
}

TEST(RealNameUtils, AgeRisesAtMidnightOfTheBirthdayAtTheGivenOffsetAndAFutureBirthIsZero) {
  const int64_t birth = DateTime(2008, 3, 10, 0, 0, 0, 0, 7 * 60).ToUnixSeconds();
  EXPECT_EQ(RealNameUtils::AgeAt(birth, DateTime(2026, 3, 9, 23, 59, 59, 0, 7 * 60), 7 * 60), 17u);
  EXPECT_EQ(RealNameUtils::AgeAt(birth, DateTime(2026, 3, 10, 0, 0, 0, 0, 7 * 60), 7 * 60), 18u);
  // Born 23:30 on 9 March at UTC+7, which is 00:30 on the 10th at UTC+8.
  const int64_t late = DateTime(2008, 3, 9, 23, 30, 0, 0, 7 * 60).ToUnixSeconds();
  EXPECT_EQ(RealNameUtils::AgeAt(late, DateTime(2026, 3, 9, 12, 0, 0, 0, 7 * 60), 7 * 60), 18u);
  EXPECT_EQ(RealNameUtils::AgeAt(late, DateTime(2026, 3, 9, 12, 0, 0, 0, 7 * 60), 8 * 60), 17u);
  EXPECT_EQ(RealNameUtils::AgeAt(DateTime(2030, 1, 1).ToUnixSeconds(), DateTime(2026, 1, 1), 8 * 60), 0u);
  EXPECT_EQ(RealNameUtils::NumberText(50), "50");
  EXPECT_EQ(RealNameUtils::NumberText(0.5), "0.5");
}

}  // namespace
}  // namespace Korvane::RealName::Utils
