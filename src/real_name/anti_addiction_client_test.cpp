// The anti-addiction check after sign-in and the purchase gate, over the real policies against
// the sandbox's identity-check routes, with the manual clock and the UI driver.
#include "real_name/anti_addiction_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "accounts/sdk/state/account_state_manager.h"
#include "platform/engine/application.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"
#include "real_name/anti_addiction_policy_china_mainland.h"
#include "real_name/anti_addiction_policy_vietnam.h"
#include "real_name/anti_addiction_poller.h"
#include "real_name/anti_addiction_view.h"
#include "real_name/real_name_cache_manager.h"
#include "real_name/server_time_poller.h"
#include "real_name/testing/anti_addiction_environment.h"
#include "real_name/testing/await_value.h"
#include "testing/golden.h"
#include "testing/log_capture.h"

namespace Korvane::RealName::Client {
namespace {

using Halvern::Config::AntiAddictionCheckPolicy;
using Halvern::Config::UniversalSdkType;
using Platform::DateTime;
using Testing::AwaitValue;
using Testing::China;
using Testing::Vn;
using UI::AntiAddictionView;
using ::testing::HasSubstr;

// Both paths serve as keys into the sandbox script's call counts; the game-time path also names
// the route whose next answer one test delays.
constexpr const char* kLoginReport = "/Idcheck/LoginHistoryVN";
constexpr const char* kGameTime = "/Idcheck/GetGameTime";

// gtest derives a class from this fixture for each TEST_F, so protected inheritance is enough for
// the test bodies to use the environment's members by their bare names.
class AntiAddictionTest : public ::testing::Test, protected Testing::AntiAddictionEnvironment {};

// What the login-time check's answer does: the notice (acknowledge only), the block (quit and
// change account), the poller, and the check's own answer.
TEST_F(AntiAddictionTest, TheLoginCheckShowsAndPollsAsThePolicysAnswerAsks) {
  const std::vector<std::string> notice = {"我知道了"};
  const std::vector<std::string> block = {"退出游戏", "切换账号"};
  struct Case {
    const char* name;
    UniversalSdkType loginBy;
    int age;
    // 2 March 2026 is a Monday and 6 March a Friday, so 20:30 on the 6th falls in the 20:00 to
    // 21:00 window open to minors in China, and noon on the 2nd does not.
    DateTime now;
    // For the China minor outside the hour the code stays 505 either way; strict only turns the
    // notice without polling into a block with polling.
    bool strict;
    // Seconds the sandbox reports as played today. The two Vietnam rows lie on either side of the
    // limit: 9500 (2 h 38 min 20 s) passes with a notice, 10800 (3 h) is refused with 1014.
    int64_t serverDayTime;
    int32_t code;  // 0: Ok
    std::vector<std::string> buttons;  // empty: no notice
    // Expected apart from the code, because neither follows from the other: the 9500 s row passes
    // and polls, while the user of 17 is blocked and does not.
    bool polling;
    std::optional<int64_t> birth = std::nullopt;  // instead of the age's birth date
    const char* identityName = "";
  };
  // About 1.29 trillion. Read as seconds, that lies some 41,000 years after 1970, far past the
  // year 9999.
  const int64_t inMilliseconds = China(2011, 1, 1).ToUnixSeconds() * 1000;
  const Case cases[] = {
      {"China adult", UniversalSdkType::AccountName, 30, China(2026, 3, 2, 12), false, 0, 0, {}, false},
      {"China minor in the allowed hour", UniversalSdkType::AccountName, 15, China(2026, 3, 6, 20, 30), false, 0, 0,
       {}, true},
      {"China minor outside it", UniversalSdkType::AccountName, 15, China(2026, 3, 2, 12), false, 0, 505, notice, false},
      {"China minor outside it, strict", UniversalSdkType::AccountName, 15, China(2026, 3, 2, 12), true, 0, 505, block,
       true},
      {"Vietnam user of 17", UniversalSdkType::Email, 17, Vn(2026, 3, 10, 12), false, 0, 1012, block, false},
      {"Vietnam 9500 s today", UniversalSdkType::Email, 30, Vn(2026, 3, 10, 12), false, 9500, 0, notice, true},
      {"Vietnam 10800 s today", UniversalSdkType::Email, 30, Vn(2026, 3, 10, 12), false, 10800, 1014, block, true},
      // A birth time that names no date, or the placeholder of a skipped check (no name, birth
      // time 0), is nobody verified: an answer, never a failed stream. A named identity born at
      // 0 (1 January 1970) is an adult.
      {"China birth time in milliseconds, strict", UniversalSdkType::AccountName, 0, China(2026, 3, 6, 20, 30), true, 0,
       1016, block, true, inMilliseconds},
      {"China identity without a birth date", UniversalSdkType::AccountName, 0, China(2026, 3, 6, 20, 30), false, 0,
       1016, notice, false, 0},
      {"Vietnam identity without a birth date", UniversalSdkType::Email, 0, Vn(2026, 3, 10, 12), false, 0, 1016, block,
       true, 0},
      {"China named identity born at 0", UniversalSdkType::AccountName, 0, China(2026, 3, 2, 12), true, 0, 0, {}, false,
       0, "张三"},
      {"Vietnam named identity born at 0", UniversalSdkType::Email, 0, Vn(2026, 3, 10, 12), true, 0, 0, {}, true, 0,
       "Nguyen Van A"},
  };
  // All rows share one fixture, so each pass first undoes what the row before it may have left: an
  // open view and a running poller. Without that, a row expecting no view or no polling could fail
  // because of its predecessor.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (auto view = AntiAddictionView::Current()) view->DoDestroy();
    Utils::AntiAddictionPoller::Instance()->PausePolling();
    engine.RunFrames(1);
    LoginBy(c.loginBy);
    Settings().isStrict = c.strict;
    SetNow(c.now);
    // Rows with a birth time bypass Player and write the identity directly, so their age of 0 is
    // not used. They also set the name, which decides whether a birth time of 0 means a person or
    // a placeholder.
    if (c.birth)
      realName->SetRunTimeRealNameInfo(
          {.Uid = std::to_string(kUserId), .Name = c.identityName, .BirthDateUnixTime = *c.birth});
    else Player(c.age);
    Identity().SetGameTime(kToken, c.serverDayTime);

    // The ASSERT below only proves that an answer arrived; whether it is a pass or a refusal is
    // asked through the pointer inside. A failed ASSERT ends the whole test, so later rows do not
    // run.
    auto answer = Check();
    ASSERT_TRUE(answer);
    if (c.code == 0) {
      EXPECT_TRUE((*answer)->IsOk()) << (*answer)->Error().RawMessage.value_or("");
      // EXPECT_TRUE lets the test go on after a failure, so the result is asked again before
      // Data() is read.
      if ((*answer)->IsOk()) EXPECT_EQ((*answer)->Data().RawMessage, "AntiAddiction Check Success");
    } else {
      ASSERT_FALSE((*answer)->IsOk());
      EXPECT_EQ((*answer)->Error().StatusCode, c.code);
    }
    // Holds for refusals as well: the client keeps the service's count whether or not the policy
    // lets the player in.
    EXPECT_EQ(antiAddiction->GetGameTimeFromServer, c.serverDayTime);
    if (c.buttons.empty()) {
      EXPECT_FALSE(AntiAddictionView::Current());
    } else {
      ASSERT_TRUE(AntiAddictionView::Current());
      EXPECT_EQ(Buttons(), c.buttons);
      // The 9500 s row shows a notice on a pass, so it has no Error() whose message the label
      // could be compared with.
      if (!(*answer)->IsOk())
        EXPECT_EQ(ui.ui.TextOf(std::string(kView) + "/content/description/label"),
                  (*answer)->Error().LocalizationMessage.value_or(""));
    }
    EXPECT_EQ(Polling(), c.polling);
  }
}

// The poller's check of a birth time that names no date, or of the placeholder, shows its
// block at every interval instead of failing.
TEST_F(AntiAddictionTest, ThePollerBlocksABirthTimeThatIsNoDate) {
  const int64_t birthTimes[] = {China(2011, 1, 1).ToUnixSeconds() * 1000, 0};
  for (const int64_t birth : birthTimes) {
    SCOPED_TRACE(birth);
    // Made anew for each birth time, so the check at the end of the pass sees only the lines of
    // this one.
    Platform::Testing::LogCapture log;
    if (auto view = AntiAddictionView::Current()) view->DoDestroy();
    Utils::AntiAddictionPoller::Instance()->PausePolling();
    Settings().isStrict = true;
    SetNow(China(2026, 3, 6, 20, 30));
    // No name is given, which is what makes the birth time of 0 count as a placeholder rather than
    // as 1 January 1970.
    realName->SetRunTimeRealNameInfo({.Uid = std::to_string(kUserId), .BirthDateUnixTime = birth});
    auto answer = Check();
    ASSERT_TRUE(answer && !(*answer)->IsOk());
    ASSERT_TRUE(Polling());
    // Two rounds are needed: a poller that stopped after its first refusal would still pass the
    // first one.
    for (int round = 0; round < 2; ++round) {
      // With the old view gone, the wait below can only be satisfied by a view that the next poll
      // opened.
      if (auto view = AntiAddictionView::Current()) view->DoDestroy();
      engine.RunFrames(1);
      // One second more than the poller's interval of 30 s, so a check falls due in each round.
      engine.Advance(31);
      engine.RunFrames(1);
      ASSERT_TRUE(engine.RunUntil([] { return AntiAddictionView::Current() != nullptr; }, {.real_seconds = 5}));
      EXPECT_EQ(Buttons(), (std::vector<std::string>{"退出游戏", "切换账号"}));
    }
    EXPECT_FALSE(log.Contains("PerformAntiAddictionCheck Fail"));
  }
}

// A named identity born at 0 (1 January 1970) is an adult for the poller too: its checks pass
// and show nothing.
TEST_F(AntiAddictionTest, ThePollerLetsANamedIdentityBornAtZeroPlay) {
  Platform::Testing::LogCapture log;
  Settings().isStrict = true;
  LoginBy(UniversalSdkType::Email);
  SetNow(Vn(2026, 3, 10, 12));
  // The name is the only thing that sets this identity apart from the placeholder of the previous
  // test.
  realName->SetRunTimeRealNameInfo({.Uid = std::to_string(kUserId), .Name = "Nguyen Van A", .BirthDateUnixTime = 0});
  auto answer = Check();
  ASSERT_TRUE(answer && (*answer)->IsOk());
  ASSERT_TRUE(Polling());
  for (int round = 1; round <= 2; ++round) {
    engine.Advance(31);
    engine.RunFrames(1);
    // A pass shows nothing, so the log line is the evidence that a check ran. The count grows over
    // the whole test, hence round 2 waits for two lines and cannot be satisfied by the line from
    // round 1.
    ASSERT_TRUE(engine.RunUntil([&] { return log.Count("[MT] Can play, NeedAntiAddictionPoller:True") >= size_t(round); },
                                {.real_seconds = 5}));
  }
  // One more frame, so that a view asked for by the second check would have had time to appear
  // before its absence is tested.
  engine.RunFrames(1);
  EXPECT_FALSE(AntiAddictionView::Current());
  EXPECT_FALSE(log.Contains("not verified"));
}

// The block's and the notice's buttons, and what each press does.
TEST_F(AntiAddictionTest, TheRefusalsButtonsQuitChangeTheAccountOrAcknowledge) {
  struct Case {
    bool strict;
    const char* press;
  };
  // Quitting ends the engine's run: last.
  for (const Case& c : {Case{false, "我知道了"}, Case{true, "切换账号"}, Case{true, "退出游戏"}}) {
    SCOPED_TRACE(c.press);
    // Changing the account signs the player out, so the quit case after it has to sign in again.
    if (!account.Manager()->HasLoggedIn()) SignIn();
    // Cleared after the sign-in, so the list compared below starts with this case's own view.
    events.clear();
    Settings().isStrict = c.strict;
    SetNow(China(2026, 3, 2, 12));
    Player(15);
    auto answer = Check();
    ASSERT_TRUE(answer && !(*answer)->IsOk());
    engine.RunFrames(1);
    EXPECT_EQ(events, std::vector<std::string>{"show ''"});
    ui.ui.Press(c.press);
    const std::string press = c.press;
    if (press == "退出游戏") {
      EXPECT_TRUE(Platform::Application::QuitRequested());
    } else {
      engine.RunFrames(1);
      EXPECT_FALSE(ui.ui.TryFind(kView));
      EXPECT_EQ(events, (std::vector<std::string>{"show ''", "close ''"}));
      // The expected value is itself a comparison: true for the acknowledge button, which keeps
      // the login, and false for the change-account button.
      EXPECT_EQ(account.Manager()->HasLoggedIn(), press == "我知道了") << "change account signs the player out";
    }
  }
}

// Takes one view through three states: the login check's notice, a block shown directly, and a
// block without buttons. The golden files hold the outlines of the first two.
TEST_F(AntiAddictionTest, TheNoticeOutlines) {
  Settings().isStrict = false;
  SetNow(China(2026, 3, 2, 12));
  Player(15);
  ASSERT_TRUE(Check());
  engine.RunFrames(1);
  const std::string text = AntiAddictionView::Current()->description->GetText();
  EXPECT_THAT(text, HasSubstr("未成年人只能在周五、周六、周日和法定节假日的20时至21时进行游戏"));
  Platform::Testing::ExpectGolden(GOLDEN_DIR, "anti_addiction_notice",
                                  Platform::UI::Outline(*AntiAddictionView::Current()->Object()));
  // A second show keeps the one view and changes its text and buttons.
  auto again = AntiAddictionView::Show("今日游戏时间已用完", false);
  // The same pointer shows that Show returned the existing view; the count of one shows that no
  // second object was left in the scene.
  EXPECT_EQ(again, AntiAddictionView::Current());
  EXPECT_EQ(ui.ui.FindAll(kView).size(), 1u);
  Platform::Testing::ExpectGolden(GOLDEN_DIR, "anti_addiction_block", Platform::UI::Outline(*again->Object()));
  // With both of the distro's options off a block has no button at all.
  Settings().UIOption = {.isShowExitButton = false, .isShowLogoutButton = false};
  // The options changed while the view was open, so this also shows that Show reads them on each
  // call and takes away buttons already there.
  AntiAddictionView::Show("今日游戏时间已用完", false);
  EXPECT_TRUE(Buttons().empty());
  // Three shows and no close: reusing the open view reports a show each time without reporting
  // that the old content closed.
  EXPECT_EQ(events, (std::vector<std::string>{"show ''", "show ''", "show ''"}));
}

// The poller's check shows what its answer asks for too, in a later frame.
TEST_F(AntiAddictionTest, ThePollersCheckShowsTheBlockAgainWhileTheRefusalHolds) {
  // Strictness stays as the environment sets it. The test needs it strict, because a lenient
  // refusal of this player would not start the poller.
  SetNow(China(2026, 3, 2, 12));
  Player(15);
  ASSERT_TRUE(Check());
  ASSERT_TRUE(AntiAddictionView::Current());
  ASSERT_TRUE(Polling());
  AntiAddictionView::Current()->DoDestroy();
  engine.Advance(31);
  engine.RunFrames(3);
  ASSERT_TRUE(AntiAddictionView::Current()) << "the check 30 s later refuses again";
  EXPECT_EQ(Buttons(), (std::vector<std::string>{"退出游戏", "切换账号"}));
}

// Every check installs a policy of its own and opens a play record at its server time.
TEST_F(AntiAddictionTest, TwoVietnamChecksOpenTwoPlayRecords) {
  LoginBy(UniversalSdkType::Email);
  Player(30);
  const DateTime first = Vn(2026, 3, 10, 12);
  SetNow(first);
  ASSERT_TRUE(Check());
  // Holding the first policy keeps it alive, so the second cannot be created at the same address
  // and the inequality below is meaningful.
  const auto policy = antiAddiction->CurrenAntiAddictionPolicy;
  EXPECT_EQ(antiAddiction->StartUnixTime, first.ToUnixSeconds());
  // Twenty minutes played, on both clocks (the poller finds nothing to repair).
  engine.Advance(1200);
  // Must match the 1200 s advanced above: 12:00 plus 20 minutes is 12:20.
  SetNow(Vn(2026, 3, 10, 12, 20));
  ASSERT_TRUE(Check());
  EXPECT_NE(antiAddiction->CurrenAntiAddictionPolicy, policy);
  EXPECT_EQ(antiAddiction->StartUnixTime, Vn(2026, 3, 10, 12, 20).ToUnixSeconds());
  auto item = Config::RealNameCacheManager::Instance().LoadAntiAddictionCacheDataByUid(
      std::to_string(kUserId), AntiAddictionPolicy::AntiAddictionPolicy_Vietnam::AntiAddictionCachePath());
  ASSERT_TRUE(item);
  std::vector<int64_t> starts;
  for (const auto& record : item->PlaytimeRecords) starts.push_back(record.StartUnix);
  // Compares the whole list in order, so a second check that replaced or merged the first record
  // would fail here.
  EXPECT_EQ(starts, (std::vector<int64_t>{first.ToUnixSeconds(), Vn(2026, 3, 10, 12, 20).ToUnixSeconds()}));
}

TEST_F(AntiAddictionTest, OffPassesAtOnceAndOnlyAVietnamLoginTypeStillReportsTheLogin) {
  Settings().isEnabled = false;
  // The second value is the number of login reports this pass must add to the count.
  for (auto [loginBy, reports] : {std::pair{UniversalSdkType::AccountName, 0u}, std::pair{UniversalSdkType::Email, 1u}}) {
    SCOPED_TRACE(static_cast<int>(loginBy));
    LoginBy(loginBy);
    // Started by hand so that the Polling() check below proves that CheckStatus stops a running
    // poller.
    Utils::AntiAddictionPoller::Instance()->StartPolling(realName, antiAddiction);
    // The script's count covers the whole test, so only the difference from here on belongs to
    // this pass.
    const size_t before = Identity().script.CallCount(kLoginReport);
    std::optional<CheckAntiAddictionStatusAnswer> answer;
    // Subscribed directly, because the point is that the callback runs inside Subscribe.
    antiAddiction->CheckStatus(DateTime::FromUnixSeconds(0)).Subscribe([&](const auto& a) { answer = a; });
    ASSERT_TRUE(answer) << "at once, without a frame";
    ASSERT_TRUE((*answer)->IsOk());
    EXPECT_EQ((*answer)->Data().RawMessage, "AntiAddiction Is Not Open,Default Pass AntiAddiction Detect");
    EXPECT_EQ((*answer)->Data().LocalizationMessage, "防沉迷检查通过");
    EXPECT_FALSE(Polling());
    // This policy's UploadLoginInfo does nothing, so the report counted for the Vietnam login type
    // has to come from elsewhere than the installed policy.
    EXPECT_EQ(antiAddiction->CurrenAntiAddictionPolicy->TypeName(),
              Platform::TypeFullName<AntiAddictionPolicy::AntiAddictionPolicy_NoLimit>());
    // With no report expected this is true at once; the three frames after it give an unwanted
    // report the chance to show up.
    engine.RunUntil([&] { return Identity().script.CallCount(kLoginReport) >= before + reports; }, {.real_seconds = 10});
    engine.RunFrames(3);
    EXPECT_EQ(Identity().script.CallCount(kLoginReport), before + reports);
  }
  EXPECT_EQ(Identity().script.CallCount(kGameTime), 0u);
}

TEST_F(AntiAddictionTest, AGameTimeFetchThatDoesNotAnswerInThreeSecondsCountsAsNone) {
  Platform::Testing::LogCapture log;
  LoginBy(UniversalSdkType::Email);
  SetNow(Vn(2026, 3, 10, 12));
  Player(30);
  Identity().SetGameTime(kToken, 10800);  // would refuse
  // Keeps the answer back while the manual clock is moved past the three-second limit, so the
  // timeout comes first.
  Identity().script.DelayNext(kGameTime, std::chrono::milliseconds(500));
  std::optional<CheckAntiAddictionStatusAnswer> answer;
  antiAddiction->CheckStatus(Utils::ServerTimePoller::Instance()->GetCurrentTime()).Subscribe([&](const auto& a) {
    answer = a;
  });
  engine.RunFrames(1);
  EXPECT_FALSE(answer);
  engine.Advance(3.1);
  ASSERT_TRUE(engine.RunUntil([&] { return answer.has_value(); }, {.real_seconds = 10}));
  EXPECT_TRUE((*answer)->IsOk());
  // The 10800 from the service would have led to refusal 1014; the player passes because the count
  // is taken as 0.
  EXPECT_EQ(antiAddiction->GetGameTimeFromServer, 0);
  EXPECT_TRUE(log.Contains("[MT] CheckStatus Get Game Time Timeout"));
}

// What the gate answers before a policy is installed, for a policy that does not offer the
// check, and for a client that is gone.
TEST_F(AntiAddictionTest, TheGatesAnswersWithoutAPolicyOrAnOfferedCheck) {
  // The rows build on each other and must keep their order: the two without a policy come before
  // those that install one, and the last drops the client itself.
  struct Case {
    const char* name;
    bool enabled;
    std::function<void()> arrange;
    bool ok;
    int32_t code;
    bool notice;
  };
  const Case cases[] = {
      {"no policy, anti-addiction off", false, [] {}, true, -1, false},
      {"no policy, anti-addiction on", true, [] {}, false, 1016, true},
      {"no limit", true,
       [&] { antiAddiction->SetAntiAddictionPolicy(std::make_shared<AntiAddictionPolicy::AntiAddictionPolicy_NoLimit>()); },
       true, 0, false},
      // The channel enforces its own limits: the purchase goes on.
      {"the channel's own rules", true,
       [&] { antiAddiction->SetAntiAddictionPolicy(std::make_shared<AntiAddictionPolicy::AntiAddictionPolicy_Channel>()); },
       true, 0, false},
      {"the client is gone", true, [&] { antiAddiction.reset(); }, false, 1016, false},
  };
  Platform::Testing::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (auto view = AntiAddictionView::Current()) view->DoDestroy();
    Settings().isEnabled = c.enabled;
    c.arrange();
    // Cleared after arranging, so the log check at the end of the pass sees only what the purchase
    // check wrote.
    log.Clear();
    // The price is in hundredths, so 600 stands for 6.00.
    auto answer = AwaitValue(engine, RealNameStateManager::Instance().CanPurchase(600));
    ASSERT_TRUE(answer);
    ASSERT_EQ((*answer)->IsOk(), c.ok);
    EXPECT_EQ(c.ok ? (*answer)->Data().StatusCode : (*answer)->Error().StatusCode, c.code);
    engine.RunFrames(2);
    EXPECT_EQ(AntiAddictionView::Current() != nullptr, c.notice);
    if (c.notice) {
      EXPECT_EQ(Buttons(), std::vector<std::string>{"我知道了"});
      EXPECT_EQ(ui.ui.TextOf(std::string(kView) + "/content/description/label"), (*answer)->Error().LocalizationMessage);
    }
    // Tests both directions: the line must appear for the channel row and be absent for the
    // others. The name is wrapped in std::string because comparing two char pointers would compare
    // addresses.
    EXPECT_EQ(log.Contains("[AntiAddictionPolicy_Channel] CanPurchase the channel's own anti-addiction decides"),
              std::string(c.name) == "the channel's own rules");
  }
}

// The channel policy's CanPlayCallFromLogin throws instead of returning a stream; the client has
// to turn that into an ordinary 502 answer, with nothing shown and no poller started.
TEST_F(AntiAddictionTest, TheChannelsOwnRulesAtLoginAnswer502WithoutBlockingOrPolling) {
  LoginBy(UniversalSdkType::Guest);
  Player(15);
  auto answer = Check();
  ASSERT_TRUE(answer && !(*answer)->IsOk());
  EXPECT_EQ((*answer)->Error().StatusCode, 502);
  EXPECT_EQ((*answer)->Error().RawMessage, "NotImplemented");
  EXPECT_FALSE(AntiAddictionView::Current());
  EXPECT_FALSE(Polling());
}

TEST_F(AntiAddictionTest, TheGameLogicsCheckWithoutAnIdentityRefusesAtOnceWithoutShowingOrPolling) {
  antiAddiction->SetAntiAddictionPolicy(std::make_shared<AntiAddictionPolicy::AntiAddictionPolicy_ChinaMainLand>());
  for (bool strict : {false, true}) {
    Settings().isStrict = strict;
    std::optional<AntiAddictionPolicy::CanPlayAnswer> answer;
    // CanPlayNoStrict hands the policy's answer to the caller. The flags below still say what
    // strictness asks for, but acting on them is left to the caller, so no view opens and no
    // poller starts.
    antiAddiction->CanPlayNoStrict(realName).Subscribe([&](const auto& a) { answer = a; });
    ASSERT_TRUE(answer);
    ASSERT_FALSE((*answer)->IsOk());
    EXPECT_EQ((*answer)->Error().StatusCode, 1016);
    EXPECT_EQ((*answer)->Error().NeedAntiAddictionPoller, strict);
    EXPECT_EQ((*answer)->Error().JustNotice, !strict);
    engine.RunFrames(2);
    EXPECT_FALSE(AntiAddictionView::Current());
    EXPECT_FALSE(Polling());
  }
}

}  // namespace
}  // namespace Korvane::RealName::Client
