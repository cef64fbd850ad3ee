/*
 * Runs the Vietnam policy against a loopback sandbox service and a real cache file on disk, with
 * the clock set by hand. The fixture joins an HTTP client, a real-name client, an anti-addiction
 * client and the policy; tests put play records in the file or a count on the service, then ask
 * for a verdict or trigger a report. The day's play time comes from both sources, so tests control
 * the two separately. The server clock decides which calendar day at UTC+7 counts, and it has to
 * be set before a check is asked for. Reports are asynchronous: tests run the engine until a log
 * line, a call count or the stored file shows the result.
 */
#include "real_name/anti_addiction_policy_vietnam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "accounts/sdk/testing/account_environment.h"
#include "identity_check_store.h"
#include "platform/base/settings.h"
#include "platform/engine/application.h"
#include "real_name/anti_addiction_client.h"
#include "real_name/anti_addiction_policy_china_mainland.h"
#include "real_name/real_name_cache_manager.h"
#include "real_name/real_name_client.h"
#include "real_name/real_name_settings.h"
#include "real_name/server_time_poller.h"
#include "real_name/testing/await_value.h"
#include "sandbox_server.h"
#include "service_core/native_adapter.h"
#include "testing/log_capture.h"
#include "platform/android/default_android_side.h"
#include "testing/test_engine.h"

namespace Korvane::RealName::AntiAddictionPolicy {
namespace {

using Config::AntiAddictionCacheDataItem;
using Config::AntiAddictionPlaytimeRecord;
using Platform::DateTime;
using Testing::AwaitValue;

// The offset is in minutes, so UTC+7 is 420.
constexpr int kVietnam = 7 * 60;
// Sent as the bearer token, and also the key under which the sandbox keeps this player's game
// time.
constexpr const char* kToken = "player-1";
constexpr const char* kReportRoute = "/Idcheck/GameTimeReport";

DateTime Vn(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return DateTime(year, month, day, hour, minute, second, 0, kVietnam);
}
// The result is an absolute instant: midnight starting 10 March in Vietnam is 17:00 UTC on 9
// March. Day borders in these tests therefore differ from UTC ones.
int64_t VnUnix(int year, int month, int day, int hour = 0, int minute = 0) {
  return Vn(year, month, day, hour, minute).ToUnixSeconds();
}

// Noon of 10 March 2026 at UTC+7.
const DateTime kNow = Vn(2026, 3, 10, 12, 0);

// The shared identity is uid 1001, and the record helpers use the same uid. A test that switches
// to another uid would no longer see the records it saved here.
class VietnamPolicyTest : public ::testing::Test {
 protected:
  VietnamPolicyTest() {
    Platform::Android::InstallDefaultAndroidSide({.announce_agents = false});
    // Port 0 lets the system pick a free port, so the address is known only after this call.
    sandbox.Bind(0);
    sandbox.Start();
    // The client was built in the member initialisers, before the sandbox was bound, so it needs
    // the address again now.
    realName->Client->SetBaseUrl(sandbox.BaseUrl());
    http->DefaultHeaders().Set("Authorization", std::string("Bearer ") + kToken);
    SetNow(kNow);
    // Born in 1990, the default player is 36 at kNow. The age rule therefore stays out of the way
    // in tests about play time.
    realName->SetRunTimeRealNameInfo({.Uid = "1001", .BirthDateUnixTime = VnUnix(1990, 1, 1)});
    antiAddiction->SetAntiAddictionPolicy(policy);
  }

  void SetNow(const DateTime& now) { Utils::ServerTimePoller::Instance()->SetServerTime(now); }
  // Replaces the whole cache file. An empty list leaves no file behind, so such a case tests a
  // missing cache rather than an item with zero records.
  void Records(std::vector<AntiAddictionPlaytimeRecord> records) {
    std::filesystem::remove(AntiAddictionPolicy_Vietnam::AntiAddictionCachePath());
    if (records.empty()) return;
    Config::RealNameCacheManager::Instance().SaveAntiAddictionCacheData(
        {.Version = "5", .Tag = "Vietnam", .Uid = "1001", .PlaytimeRecords = std::move(records)},
        AntiAddictionPolicy_Vietnam::AntiAddictionCachePath());
  }
  // Reads the file again at each call, so a test sees what was saved and not what the policy holds
  // in memory. A missing item reads as an empty list.
  std::vector<AntiAddictionPlaytimeRecord> Stored() {
    auto item = Config::RealNameCacheManager::Instance().LoadAntiAddictionCacheDataByUid(
        "1001", AntiAddictionPolicy_Vietnam::AntiAddictionCachePath());
    return item ? item->PlaytimeRecords : std::vector<AntiAddictionPlaytimeRecord>{};
  }
  // Waits for one answer, either from the login entry or from the ordinary check. If none arrives
  // the expectation fails and the result is null, which is why one test asserts on the pointer
  // before reading it.
  CanPlayAnswer Check(bool login = false) {
    auto answer = AwaitValue(engine, login ? policy->CanPlayCallFromLogin(realName, antiAddiction)
                                           : policy->CanPlay(realName, antiAddiction));
    EXPECT_TRUE(answer);
    return answer.value_or(nullptr);
  }
  // A record of play seconds from start, reported as given.
  static AntiAddictionPlaytimeRecord Record(int64_t start, int64_t played, int64_t reported = 0) {
    // The end is derived from the start, so a record is one unbroken stretch. Record(09:00, 4000,
    // 3000) ends at 10:06:40 and has 1000 s still to report.
    return {.HasReportedTimes = reported, .StartUnix = start, .EndUnix = start + played, .Playtime = played};
  }

  // Time moves only where a test moves it: waiting on the loopback service takes none.
  Platform::Testing::TestEngine engine{{.frame_seconds = 0}};
  // Members are built in this order and later ones use earlier ones: the real-name client takes
  // the sandbox's address, and the anti-addiction client takes the real-name client.
  Sandbox::SandboxServer sandbox{{}};
  // Kept as a member so that the constructor can still add the authorization header after the
  // real-name client has been given this object.
  std::shared_ptr<Platform::Http::HttpClient> http = std::make_shared<Platform::Http::HttpClient>();
  std::shared_ptr<Client::RealNameClient> realName = std::make_shared<Client::RealNameClient>(http, sandbox.BaseUrl());
  std::shared_ptr<Client::AntiAddictionClient> antiAddiction = std::make_shared<Client::AntiAddictionClient>(realName);
  std::shared_ptr<AntiAddictionPolicy_Vietnam> policy = std::make_shared<AntiAddictionPolicy_Vietnam>();
};

// The player turns 18 on 10 March 2026. One minute before midnight the answer is a refusal, at
// midnight it is a pass. That midnight is still 9 March in UTC, so an age worked out on the UTC
// date would fail here.
TEST_F(VietnamPolicyTest, OnlyAdultsPlayAndTheAgeRisesAtMidnightAtUtcPlus7) {
  realName->SetRunTimeRealNameInfo({.Uid = "1001", .BirthDateUnixTime = VnUnix(2008, 3, 10)});
  SetNow(Vn(2026, 3, 9, 23, 59));
  auto minor = Check();
  ASSERT_FALSE(minor->IsOk());
  EXPECT_EQ(minor->Error().StatusCode, 1012);
  EXPECT_EQ(minor->Error().RawMessage, "Can not play, Vietnam age limit");
  EXPECT_EQ(minor->Error().LocalizationMessage, "游戏仅限18岁以上玩家，无法完成注册");
  EXPECT_FALSE(minor->Error().NeedAntiAddictionPoller);
  EXPECT_TRUE(minor->Error().NeedShowAntiAddictionPopUp);
  EXPECT_FALSE(minor->Error().JustNotice);

  SetNow(Vn(2026, 3, 10));
  EXPECT_TRUE(Check()->IsOk());

  // With the identity gone the refusal has another code, 1016 instead of 1012, so callers can tell
  // an unverified player from a minor.
  realName->ClearRunTimeRealNameInfo();
  EXPECT_EQ(Check()->Error().StatusCode, 1016);
}

// The limits are 150 × 60 = 9000 s for the notice and 180 × 60 = 10800 s for the block, and both
// begin at the exact second.
TEST_F(VietnamPolicyTest, OneNoticeAt150MinutesPerLoginCheckAndABlockAt180) {
  struct Step {
    int64_t seconds;
    bool login;
    int code;     // 0: passes
    bool notice;  // a pop-up that may be dismissed
  };
  // The steps share one policy object and depend on their order. 9000 shows the notice and 9500
  // does not repeat it; the later login check at 9500 shows it again, and 9600 is quiet once more.
  const Step steps[] = {
      {8999, true, 0, false}, {9000, false, 0, true},  {9500, false, 0, false}, {10799, false, 0, false},
      {10800, false, 1014, false}, {9500, true, 0, true}, {9600, false, 0, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.seconds);
    antiAddiction->GetGameTimeFromServer = s.seconds;  // no records: the day's time is the service's count
    auto answer = Check(s.login);
    if (s.code) {
      ASSERT_FALSE(answer->IsOk());
      EXPECT_EQ(answer->Error().StatusCode, 1014);
      EXPECT_EQ(answer->Error().LocalizationMessage,
                "Bạn đã đạt giới hạn 180 phút một ngày chơi game, không thể tiếp tục trò chơi.");
      EXPECT_TRUE(answer->Error().NeedAntiAddictionPoller);
      EXPECT_FALSE(answer->Error().JustNotice);
      // A refusal carries an error and no data, so the checks below must not run for it.
      continue;
    }
    ASSERT_TRUE(answer->IsOk());
    const auto& ok = answer->Data();
    EXPECT_EQ(ok.NeedShowAntiAddictionPopUp, s.notice);
    EXPECT_TRUE(ok.NeedAntiAddictionPoller);
    EXPECT_TRUE(ok.JustNotice);
    // The text is compared only when the pop-up is wanted; a quiet pass still has both other flags
    // set.
    if (s.notice) EXPECT_EQ(ok.RawMessage, "Can not play, Vietnam PlayTime limit 150 minutes");
  }
}

// Covers how the two sources are added without counting time twice. Once the service has a count,
// a record adds only its unreported part; without one it adds everything that falls on today.
TEST_F(VietnamPolicyTest, TheDaysTimeIsTheServiceCountPlusWhatTheDeviceHasNotReported) {
  const int64_t today = VnUnix(2026, 3, 10, 9, 0);
  // Starts an hour before midnight, so a 7200 s record splits into 3600 s for yesterday and 3600 s
  // for today.
  const int64_t lateYesterday = VnUnix(2026, 3, 9, 23, 0);
  struct Case {
    const char* what;
    std::vector<AntiAddictionPlaytimeRecord> records;
    int64_t server;
    int64_t expected;
  };
  // Two cases worth tracing: with 5400 s reported the report reached 00:30, leaving 1800 s until
  // 01:00. With 1800 s reported it reached only 23:30, yet just the 3600 s after midnight count.
  // The last case is 50 + 600 + 200 + 0, since its third record is fully reported.
  const Case cases[] = {
      {"no records", {}, 3000, 3000},
      {"today, no count: all of it", {Record(today, 4000, 3000)}, 0, 4000},
      {"today, with a count: the unreported part", {Record(today, 4000, 3000)}, 5000, 6000},
      {"yesterday past midnight, no count", {Record(lateYesterday, 7200)}, 0, 3600},
      {"yesterday, reported past midnight", {Record(lateYesterday, 7200, 5400)}, 100, 100 + 1800},
      {"yesterday, reported part ends before midnight", {Record(lateYesterday, 7200, 1800)}, 100, 100 + 3600},
      {"yesterday, ended before midnight", {Record(VnUnix(2026, 3, 9, 20, 0), 3000)}, 0, 0},
      {"two days ago", {Record(VnUnix(2026, 3, 8, 23, 0), 7200)}, 0, 0},
      {"several", {Record(today, 600), Record(today + 1000, 300, 100), Record(lateYesterday, 7200, 7200)}, 50,
       50 + 600 + 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Records(c.records);
    EXPECT_EQ(policy->GetCaculatedDayGameTime("1001", c.server), c.expected);
  }
}

// The service count belongs to the day on which it was fetched. The policy has to remember that
// day, because the same 6000 is passed in again after midnight.
TEST_F(VietnamPolicyTest, YesterdaysServiceCountIsNotUsedAfterMidnight) {
  sandbox.State().identity.SetGameTime(kToken, 6000);
  SetNow(Vn(2026, 3, 9, 23, 50));
  // Engine time stands still in this fixture, so the wait is bounded by real seconds instead.
  auto count = AwaitValue(engine, policy->GetGameTimeObservable(realName), {.real_seconds = 10});
  ASSERT_TRUE(count);
  ASSERT_TRUE((*count)->IsOk()) << (*count)->Error().RawMessage.value_or("");
  EXPECT_EQ((*count)->Data().Time, 6000);
  EXPECT_EQ(sandbox.State().identity.script.Calls("/Idcheck/GetGameTime").at(0).body, R"({"country":"VN"})");

  Records({Record(VnUnix(2026, 3, 9, 22, 0), 1200)});
  // Still 9 March: 6000 from the service plus the 1200 s not yet reported.
  EXPECT_EQ(policy->GetCaculatedDayGameTime("1001", 6000), 7200);

  // Twenty minutes later it is 00:10 on the next day. The 22:00 record ended at 22:20 and adds
  // nothing, so only the 600 s since midnight remain.
  SetNow(Vn(2026, 3, 10, 0, 10));
  Records({Record(VnUnix(2026, 3, 9, 22, 0), 1200), Record(VnUnix(2026, 3, 10, 0, 0), 600)});
  EXPECT_EQ(policy->GetCaculatedDayGameTime("1001", 6000), 600)
      << "a new day: the records count in full, yesterday's count not at all";
}

// Follows one record through opening, extension and removal. Records are matched by their start
// time, which acts as the key in both the update and the removal.
TEST_F(VietnamPolicyTest, RecordsAreOpenedExtendedAndPrunedAtEverySave) {
  const int64_t now = kNow.ToUnixSeconds();
  const int64_t sevenDays = 7 * 86400;
  // One record lies just past the seven-day limit, one exactly on it, and one starts in the
  // future. Only the middle one may survive the next save.
  Records({Record(now - sevenDays - 60, 100), Record(now - sevenDays, 100), Record(now + 10, 0)});
  // An end equal to the start opens an empty record. The second call has the same start, so it
  // lengthens that record to 600 s instead of adding another.
  policy->UpdateGameTimeCache("1001", now - 600, now - 600);
  policy->UpdateGameTimeCache("1001", now - 600, now);
  auto stored = Stored();
  ASSERT_EQ(stored.size(), 2u) << "older than 7 days and later than now are dropped; exactly 7 days stays";
  EXPECT_EQ(stored[0].StartUnix, now - sevenDays);
  EXPECT_EQ(stored[1].StartUnix, now - 600);
  EXPECT_EQ(stored[1].EndUnix, now);
  EXPECT_EQ(stored[1].Playtime, 600);

  policy->RemoveTargetStartTimeGameTimeCache("1001", now - 600);
  ASSERT_EQ(Stored().size(), 1u);
  policy->RemoveTargetStartTimeGameTimeCache("1001", 12345);  // none such: nothing changes
  EXPECT_EQ(Stored().size(), 1u);

  // An item of a newer version is replaced by a version-5 one at the next update.
  Config::RealNameCacheManager::Instance().SaveAntiAddictionCacheData(
      {.Version = "6", .Uid = "1001", .PlaytimeRecords = {Record(now - 100, 50)}},
      AntiAddictionPolicy_Vietnam::AntiAddictionCachePath());
  // The 50 s stored in the version-6 item are not counted, although they were played today.
  EXPECT_EQ(policy->GetCaculatedDayGameTime("1001", 0), 0);
  policy->UpdateGameTimeCache("1001", now, now);
  auto item = Config::RealNameCacheManager::Instance().LoadAntiAddictionCacheDataByUid(
      "1001", AntiAddictionPolicy_Vietnam::AntiAddictionCachePath());
  EXPECT_EQ(item->Version, "5");
  EXPECT_EQ(item->Tag, "Vietnam");
  // Only the record just opened is there; the one from the version-6 item was not carried over.
  EXPECT_EQ(item->PlaytimeRecords.size(), 1u);
}

// The amount sent is 600 - 100 = 500 s for today plus 300 s for yesterday, so 800 s. Marking
// happens only after the service accepts it, and must not undo changes made to the file in the
// meantime.
TEST_F(VietnamPolicyTest, TheReportSendsTheUnreportedTimeOfTodayAndYesterdayAndMarksItOnSuccess) {
  const int64_t today = VnUnix(2026, 3, 10, 9, 0);
  const int64_t yesterday = VnUnix(2026, 3, 9, 9, 0);
  const int64_t older = VnUnix(2026, 3, 8, 9, 0);
  Records({Record(today, 600, 100), Record(yesterday, 300), Record(older, 900)});
  auto& identity = sandbox.State().identity;

  identity.script.FailNext(kReportRoute, 500, R"({"code":500,"msg":"busy"})");
  Platform::Testing::LogCapture log;
  policy->UploadGameTime(realName);
  // The log line is the sign that the failure has been handled; reading the file earlier could
  // pass before anything had a chance to mark it.
  ASSERT_TRUE(engine.RunUntil([&] { return log.Contains("UploadGameTime Fail"); }, {.real_seconds = 10}));
  EXPECT_TRUE(log.Contains("busy"));
  EXPECT_EQ(Stored()[0].HasReportedTimes, 100) << "a failed report marks nothing";

  // While the report is under way, the record is extended and a repair opens another one.
  identity.script.DelayNext(kReportRoute, std::chrono::milliseconds(300));
  // The amount is settled here, before the two updates below, which is why the body says 800 and
  // not 1100.
  policy->UploadGameTime(realName);
  policy->UpdateGameTimeCache("1001", today, today + 900);
  policy->UpdateGameTimeCache("1001", today + 1000, today + 1000);
  ASSERT_TRUE(engine.RunUntil([&] { return log.Contains("UploadGameTime Success"); }, {.real_seconds = 10}));
  const auto calls = identity.script.Calls(kReportRoute);
  // The first call is the one that failed, so the delayed report is at index 1.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].body, R"({"seconds":800,"country":"VN"})");
  // The failed attempt added nothing to the service's count.
  EXPECT_EQ(identity.GameTime(kToken), 800);

  auto stored = Stored();
  ASSERT_EQ(stored.size(), 4u) << "the record opened meanwhile is kept";
  EXPECT_EQ(stored[0].Playtime, 900) << "the extension made meanwhile is kept";
  // Marking 900 here would lose 300 s: they were played after the amount was settled and the
  // service never heard of them.
  EXPECT_EQ(stored[0].HasReportedTimes, 600) << "marked with what was sent";
  EXPECT_EQ(stored[1].HasReportedTimes, 300);
  EXPECT_EQ(stored[2].HasReportedTimes, 0) << "older records are not reported";

  policy->UploadGameTime(realName);
  EXPECT_TRUE(engine.RunUntil([&] { return identity.script.CallCount(kReportRoute) == 3; }, {.real_seconds = 10}))
      << "the 300 s added meanwhile";
  // The service sees the call before the client handles the reply, so the mark is awaited
  // separately. Without this wait the next upload could send the same 300 s again.
  ASSERT_TRUE(engine.RunUntil([&] { return Stored()[0].HasReportedTimes == 900; }, {.real_seconds = 10}));
  policy->UploadGameTime(realName);
  // A few frames give an unwanted request the chance to go out before the count is read.
  engine.RunFrames(5);
  EXPECT_EQ(identity.script.CallCount(kReportRoute), 3u) << "nothing unreported: nothing sent";
}

// Compares the whole request body, so a renamed, reordered or extra field fails the test. The
// operating system text arrives without its build number in brackets.
TEST_F(VietnamPolicyTest, TheLoginReportNamesTheAccountAndTheDevice) {
  Services::Accounts::Testing::AccountEnvironment account(engine);
  Services::Accounts::Sdk::AccountStateManager::Instance()->State()->User.Email = "player@example.test";
  Platform::Device::SetModel("Pixel 8");
  Platform::Device::SetOperatingSystem("Android OS 14 / API-34 (AP1A.240405.002)");
  Platform::Testing::LogCapture log;
  policy->UploadLoginInfo(realName);
  ASSERT_TRUE(engine.RunUntil([&] { return log.Contains("UploadLoginInfo Success"); }, {.real_seconds = 10}));
  const auto calls = sandbox.State().identity.script.Calls("/Idcheck/LoginHistoryVN");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].body, R"({"userName":"player@example.test","deviceId":")" +
                               Services::Core::NativeAdapter::GetUniqueId() +
                               R"(","deviceName":"Pixel 8","os":"Android OS 14 / API-34"})");

  // The reply is held back for 300 ms of real time while engine time jumps past ten seconds, and
  // the report is then expected to end in failure 31.
  sandbox.State().identity.script.DelayNext("/Idcheck/LoginHistoryVN", std::chrono::milliseconds(300));
  policy->UploadLoginInfo(realName);
  engine.Advance(10.01);
  EXPECT_TRUE(engine.RunUntil([&] { return log.Contains("UploadLoginInfo Fail code:31"); }, {.real_seconds = 0.4}));
}

// Needs no fixture, since the function is static and works on its argument alone. The text is cut
// after the API level first and to 30 characters afterwards.
TEST(VietnamPolicyOs, TheOperatingSystemTextEndsAtTheApiLevelAndHasAtMost30Characters) {
  struct Case {
    std::optional<std::string> os;
    std::string expected;
  };
  const Case cases[] = {
      {"Android OS 13 / API-33 (build 1)", "Android OS 13 / API-33"},
      {"Android OS 13 /API-33", "Android OS 13 /API-33"},
      {"A/B / \t API-7/API-8", "A/B / \t API-7"},       // the first slash that leads to a level
      {"Android / API-x / API-21 rest", "Android / API-x / API-21"},
      {"Android / API-", "Android / API-"},              // no digits: no level, the text is kept
      {"Android\n/ API-33", "Android\n/ API-33"},        // a line break before the slash ends the search
      {std::string(40, 'x'), std::string(30, 'x')},
      {"iOS 17.4", "iOS 17.4"},
      {std::nullopt, "Unknown OS Version"},
  };
  for (const auto& c : cases) EXPECT_EQ(AntiAddictionPolicy_Vietnam::GetCleanOSInfo(c.os), c.expected);
  // A megabyte of slashes and blanks is one pass over the text, never a deep recursion.
  std::string long_text;
  // Gives 524288 pairs, so 1048576 characters, with the only API level at the very end.
  for (int i = 0; i < 1 << 19; ++i) long_text += "/ ";
  // The level is found, but everything up to it is far longer than 30 characters, so just the
  // first 30 remain.
  EXPECT_EQ(AntiAddictionPolicy_Vietnam::GetCleanOSInfo(long_text + "API-1"), long_text.substr(0, 30));
}

// The placeholder of a skipped check (no name, birth time 0) and birth times that name no date
// are nobody verified, while a named identity born at 0 is an adult; the check never throws,
// and cached records whose start names no date count on no day.
TEST_F(VietnamPolicyTest, BirthTimesAndRecordStartsThatAreNoDateNeitherThrowNorPass) {
  const int64_t birth1990 = VnUnix(1990, 1, 1);
  struct Case {
    const char* name;
    int64_t birth;
    int code;  // 0: plays
  };
  // The third birth time is a value in milliseconds where seconds are expected, which lands far
  // beyond the calendar. The last two are the extremes of the type, where careless arithmetic with
  // an offset would overflow.
  const Case cases[] = {
      {"", 0, 1016},
      {"Nguyen Van A", 0, 0},
      {"Nguyen Van A", birth1990 * 1000, 1016},
      {"Nguyen Van A", std::numeric_limits<int64_t>::max(), 1016},
      {"Nguyen Van A", std::numeric_limits<int64_t>::min(), 1016},
  };
  // Time 0 is 1 January 1970, 56 full years before kNow. The age alone would let the placeholder
  // pass, so the empty name has to be looked at too.
  EXPECT_EQ(policy->GetAge(0), 56u);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.name << "' born at " << c.birth);
    realName->SetRunTimeRealNameInfo({.Uid = "1001", .Name = c.name, .BirthDateUnixTime = c.birth});
    // Both entries have to agree, or a login could admit a player whom the next check refuses.
    for (bool login : {false, true}) {
      auto answer = Check(login);
      ASSERT_TRUE(answer);
      EXPECT_EQ(answer->IsOk() ? 0 : answer->Error().StatusCode, c.code);
    }
  }
  // No name is set here, yet the player passes below: an empty name matters only together with
  // birth time 0.
  realName->SetRunTimeRealNameInfo({.Uid = "1001", .BirthDateUnixTime = birth1990});
  // The first start lies 10 below the maximum so that adding the 5 s of play in Record does not
  // overflow.
  Records({Record(std::numeric_limits<int64_t>::max() - 10, 5), Record(std::numeric_limits<int64_t>::min(), 5),
           Record(kNow.ToUnixSeconds() - 600, 600)});
  EXPECT_EQ(policy->GetCaculatedDayGameTime("1001", 0), 600) << "only today's record counts";
  EXPECT_TRUE(Check()->IsOk());
}

// A huge price passes, and the answers hold zeros instead of the amounts given. The call count at
// the end shows that the heartbeat stays on the device.
TEST_F(VietnamPolicyTest, PurchasesAreNeverLimitedAndTheHeartbeatSendsNothing) {
  auto answer = AwaitValue(engine, policy->CanPurchase(1e9, realName));
  ASSERT_TRUE(answer && (*answer)->IsOk());
  EXPECT_EQ((*answer)->Data().StatusCode, 0);
  EXPECT_EQ((*answer)->Data().RemainingAmount, 0);
  policy->HeartBeat(realName, "1001", "device");
  auto uploaded = AwaitValue(engine, policy->UploadPurchasedAmountObservable(realName, 99));
  EXPECT_EQ((*uploaded)->Data().Amount, 0);
  EXPECT_EQ(sandbox.State().identity.script.CallCount("/Idcheck/SessionHeartBeat"), 0u);
}

// The ending of the current address selects the environment. The two policies differ only for the
// .com ending, where each has a gateway of its own.
TEST_F(VietnamPolicyTest, BothPoliciesSwitchTheGatewayByTheSuffixOfTheAddressInUse) {
  using Config::RealNameSettings;
  RealNameSettings::Define();
  AntiAddictionPolicy_ChinaMainLand china;
  struct Case {
    std::string base;
    std::optional<std::string> url;
    std::string vietnam;
    std::string chinaMainland;
  };
  // An empty override counts as none, an unknown ending leaves the address alone, and a non-empty
  // override wins over the ending.
  const Case cases[] = {
      {"https://id.example.com", std::nullopt, RealNameSettings::VietnamGateway(),
       RealNameSettings::ChinaMainlandGateway()},
      {"https://id.example.room", std::nullopt, RealNameSettings::InternalGateway(), RealNameSettings::InternalGateway()},
      {"https://id.example.tech", "", RealNameSettings::TestGateway(), RealNameSettings::TestGateway()},
      {"https://id.example.org", std::nullopt, "https://id.example.org", "https://id.example.org"},
      {"https://id.example.com", "https://override.test", "https://override.test", "https://override.test"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    realName->Client->SetBaseUrl(c.base);
    policy->SwitchGatewayUrl(realName, c.url);
    EXPECT_EQ(realName->Client->BaseUrl(), c.vietnam);
    // Both policies write to the same client, so the base is restored; otherwise the second policy
    // would judge the address chosen by the first.
    realName->Client->SetBaseUrl(c.base);
    china.SwitchGatewayUrl(realName, c.url);
    EXPECT_EQ(realName->Client->BaseUrl(), c.chinaMainland);
  }
}

}  // namespace
}  // namespace Korvane::RealName::AntiAddictionPolicy
