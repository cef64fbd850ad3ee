/*
 * Checks the poller with a policy that records its calls as text, so order and arguments can be
 * compared exactly. Engine time is advanced by hand and the server clock is set by hand, which
 * lets a test pull the two apart and provoke a repair. Setting the server clock reaches the poller
 * at once, so results are read right after it. Calls recorded during preparation are cleared
 * before the step under test.
 */
#include "real_name/anti_addiction_poller.h"

#include <gtest/gtest.h>

#include "accounts/sdk/state/sdk_events.h"
#include "platform/engine/time.h"
#include "real_name/anti_addiction_client.h"
#include "real_name/login_adapter.h"
#include "real_name/real_name_client.h"
#include "real_name/server_time_poller.h"
#include "real_name/testing/recording_anti_addiction_policy.h"
#include "testing/log_capture.h"
#include "platform/android/default_android_side.h"
#include "testing/test_engine.h"

namespace Korvane::RealName::Utils {
namespace {

using Client::AntiAddictionClient;
using Client::RealNameClient;
using Platform::DateTime;
using Platform::Testing::TestEngine;
using Testing::RecordingAntiAddictionPolicy;

const int64_t kStart = DateTime(2026, 3, 1, 12, 0, 0).ToUnixSeconds();

class AntiAddictionPollerTest : public ::testing::Test {
 protected:
  // Clearing comes last, so that calls caused by the set-up itself do not appear in a test's list.
  AntiAddictionPollerTest() {
    Platform::Android::InstallDefaultAndroidSide({.announce_agents = false});
    realName->SetRunTimeRealNameInfo({.Uid = "1001"});
    antiAddiction->SetAntiAddictionPolicy(policy);
    policy->Clear();
  }

  // Opens the play record at kStart now, plays elapsed seconds of realtime and synchronises
  // the clock to kStart + serverDelta.
  void PlayThenSync(double elapsed, int64_t serverDelta) {
    // Without a second argument the record is anchored at the current realtime, so the advance
    // below is exactly the time played.
    antiAddiction->StartNewPlayTimeRecord(kStart);
    engine.Advance(elapsed);
    // The advance may have run scheduled tasks, whose calls would mix with those of the repair.
    policy->Clear();
    ServerTimePoller::Instance()->SetServerTime(DateTime::FromUnixSeconds(kStart + serverDelta));
  }

  // Half-second frames divide the task intervals evenly. Tasks then run exactly when due, and the
  // counts below do not drift, although each new due time is measured from the frame that ran the
  // task.
  TestEngine engine{{.frame_seconds = 0.5}};
  std::shared_ptr<RealNameClient> realName =
      std::make_shared<RealNameClient>(std::make_shared<Platform::Http::HttpClient>(), std::string("https://id.test"));
  std::shared_ptr<RecordingAntiAddictionPolicy> policy = std::make_shared<RecordingAntiAddictionPolicy>();
  std::shared_ptr<AntiAddictionClient> antiAddiction = std::make_shared<AntiAddictionClient>(realName);
  // The engine is declared first and so already exists when Instance creates its scene object
  // here.
  std::shared_ptr<AntiAddictionPoller> poller = AntiAddictionPoller::Instance();
};

TEST_F(AntiAddictionPollerTest, RunsEachTaskOnItsOwnScheduleAndAPauseKeepsTheSchedules) {
  // Set before polling starts, so the synchronisation cannot trigger a repair and the first update
  // has a known end time.
  ServerTimePoller::Instance()->SetServerTime(DateTime::FromUnixSeconds(kStart));
  poller->StartPolling(realName, antiAddiction);
  engine.RunFrames(1);
  auto calls = policy->Calls();
  ASSERT_EQ(calls.size(), 3u) << "report, cache update and heartbeat at once; the check waits its interval";
  EXPECT_EQ(calls[0], "UploadGameTime");
  EXPECT_EQ(calls[1], "Update 1001 0 " + std::to_string(kStart)) << "measured to the server clock's now";
  EXPECT_TRUE(calls[2].starts_with("HeartBeat "));

  // Together with the first frame this is still short of the 30 s interval.
  engine.RunFor(29);
  EXPECT_EQ(policy->Count("CanPlay"), 0);
  engine.RunFor(1.5);
  EXPECT_EQ(policy->Count("CanPlay"), 1);

  engine.RunFor(570);  // 600.5 s after the start
  EXPECT_EQ(policy->Count("UploadGameTime"), 3);  // 0, 300, 600
  EXPECT_EQ(policy->Count("Update"), 4);          // 0, 180, 360, 540
  EXPECT_EQ(policy->Count("HeartBeat"), 3);
  // At 30, 60 and so on up to 600, which makes 20.
  EXPECT_EQ(policy->Count("CanPlay"), 20);

  poller->PausePolling();
  policy->Clear();
  // Longer than the longest interval of 300 s, so the three background tasks are overdue by the
  // restart. The play check is not among them, because StartPolling gives it a new due time.
  engine.RunFor(400);
  EXPECT_TRUE(policy->Calls().empty());
  poller->StartPolling(realName, antiAddiction);
  engine.RunFrames(1);
  EXPECT_EQ(policy->Count("UploadGameTime"), 1) << "what fell due during the pause runs at the first frame";
  EXPECT_EQ(policy->Count("Update"), 1);
  EXPECT_EQ(policy->Count("HeartBeat"), 1);
  EXPECT_EQ(policy->Count("CanPlay"), 0);
}

TEST_F(AntiAddictionPollerTest, ATaskThatFailsIsLoggedAndTheFramesOtherTasksStillRun) {
  Platform::Testing::LogCapture log;
  policy->failing = {"UploadGameTime", "CanPlay"};
  poller->StartPolling(realName, antiAddiction);
  engine.RunFrames(1);
  EXPECT_EQ(policy->Count("Update"), 1);
  EXPECT_EQ(policy->Count("HeartBeat"), 1);
  EXPECT_TRUE(log.Contains("[AntiAddictionPoller] PerformGameReport Fail"));
  // Passes the check's 30 s but not the report's 300 s, so a second report here would mean that
  // the failed one was retried early.
  engine.RunFor(31);
  EXPECT_EQ(policy->Count("UploadGameTime"), 1) << "its schedule moved on before it failed";
  EXPECT_EQ(policy->Count("CanPlay"), 1);
  // A play check never throws: the client answers the failure as nobody verified.
  EXPECT_TRUE(log.Contains("[MT] AntiAddictionClient CanPlay failed"));
  EXPECT_FALSE(log.Contains("[AntiAddictionPoller] PerformAntiAddictionCheck Fail"));
}

TEST_F(AntiAddictionPollerTest, ASynchronisationRepairsTheRecordOnlyWhenItsStartDisagreesWithThePlayedTime) {
  struct Case {
    double elapsed;
    int64_t serverDelta;  // server time minus the record's start
    bool repaired;
  };
  // A gap of exactly 120 s is tolerated and 121 s is not. For the case of -10 the new start is 40
  // s before the old one: 10 s back to the server's now and 30 s for the play.
  const Case cases[] = {
      {30, 200, true},   // 170 s apart
      {30, 100, false},  // 70 s
      {90, 100, false},  // 10 s
      {30, 151, true},   // 121 s
      {30, 150, false},  // 120 s: not more than the tolerance
      {30, -10, true},   // the record starts after the server's now
      {0, 0, false},
  };
  // Polling stays on through the loop; PlayThenSync opens a fresh record at kStart each time, so a
  // repair in one case does not affect the next.
  poller->StartPolling(realName, antiAddiction);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "elapsed " << c.elapsed << ", delta " << c.serverDelta);
    PlayThenSync(c.elapsed, c.serverDelta);
    if (!c.repaired) {
      EXPECT_TRUE(policy->Calls().empty());
      continue;
    }
    const int64_t server = kStart + c.serverDelta;
    const int64_t predicted = server - static_cast<int64_t>(c.elapsed);
    // The order matters as much as the values: the old record is removed, the new one is opened
    // with equal start and end, and then it is extended to the server's now.
    EXPECT_EQ(policy->Calls(), (std::vector<std::string>{
                                   "Remove 1001 " + std::to_string(kStart),
                                   "Update 1001 " + std::to_string(predicted) + " " + std::to_string(predicted),
                                   "Update 1001 " + std::to_string(predicted) + " " + std::to_string(server),
                               }));
    EXPECT_EQ(antiAddiction->StartUnixTime, predicted);
  }
}

TEST_F(AntiAddictionPollerTest, ARepairedRecordKeepsTheRealtimeOfItsPlaySoTheNextSynchronisationAgrees) {
  poller->StartPolling(realName, antiAddiction);
  // 200 s played against 400 s on the server is a gap of 200, so the start moves to kStart + 200.
  PlayThenSync(200, 400);
  ASSERT_EQ(policy->Count("Remove"), 1);
  EXPECT_NEAR(Platform::Time::RealtimeSinceStartup() - antiAddiction->StartRealtimeSinceStartup, 200, 1e-6);

  engine.Advance(60);
  policy->Clear();
  // Had the repair anchored the record at its own moment, only 60 s would seem played against 260
  // s on the server, and this synchronisation would repair it again.
  ServerTimePoller::Instance()->SetServerTime(DateTime::FromUnixSeconds(kStart + 460));
  EXPECT_TRUE(policy->Calls().empty()) << "260 s played and 260 s on the server since the repaired start";
}

TEST_F(AntiAddictionPollerTest, NoRepairWhilePaused) {
  poller->StartPolling(realName, antiAddiction);
  poller->PausePolling();
  // A gap of 470 s would be repaired while polling, so the empty list is due to the pause alone.
  PlayThenSync(30, 500);
  EXPECT_TRUE(policy->Calls().empty());
}

TEST_F(AntiAddictionPollerTest, WithoutAnIdentityTheRecordOperationsAreSkipped) {
  realName->ClearRunTimeRealNameInfo();
  poller->StartPolling(realName, antiAddiction);
  engine.RunFrames(1);
  EXPECT_EQ(policy->Count("Update"), 0);
  // The report still reaches the policy without an identity; it is the record operations that the
  // client holds back.
  EXPECT_EQ(policy->Count("UploadGameTime"), 1);
  // The gap is large enough for a repair, yet neither the removal nor the new record reaches the
  // policy.
  PlayThenSync(30, 500);
  EXPECT_TRUE(policy->Calls().empty());
}

TEST_F(AntiAddictionPollerTest, ASuccessfulLogoutPausesThePollerAndDropsTheIdentity) {
  poller->StartPolling(realName, antiAddiction);
  Services::Accounts::Sdk::SdkEvents events;
  // A logout that did not succeed leaves the player signed in, so polling and identity have to
  // stay.
  events.OnLogoutAction(false);
  EXPECT_TRUE(poller->IsPolling());
  EXPECT_TRUE(realName->IsVerified());

  realName->LoginAdapter->RegistCallback();  // a second call does not subscribe twice
  Platform::Testing::LogCapture log;
  events.OnLogoutAction(true);
  EXPECT_FALSE(poller->IsPolling());
  EXPECT_FALSE(realName->IsVerified());
  // A double subscription would write this line twice; the two state checks above could not reveal
  // that.
  EXPECT_EQ(log.Count("[MT] Clear RunTimeRealNameInfo"), 1u);
}

}  // namespace
}  // namespace Korvane::RealName::Utils
