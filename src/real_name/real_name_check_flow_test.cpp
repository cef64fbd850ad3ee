/*
 * Runs the whole real-name check against a scripted identity service and a test UI. A test first
 * sets settings and server replies, then either takes the finished answer from Check or starts the
 * check and drives frames until the form, a toast or the result appears. Frames last 0.1 s, so
 * frame counts stand for waiting times. Counting the calls per route shows whether an answer came
 * from the server, from the cache or from neither. Replies must be scripted before the step that
 * triggers their request.
 */
#include "real_name/real_name_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "accounts/sdk/state/account_state_manager.h"
#include "identity_check_store.h"
#include "platform/android/default_android_side.h"
#include "platform/ui/templates.h"
#include "real_name/anti_addiction_policy_china_mainland.h"
#include "real_name/real_name_cache_manager.h"
#include "real_name/server_time_poller.h"
#include "real_name/testing/await_value.h"
#include "real_name/testing/check_flow_environment.h"
#include "real_name/verify_real_name_view.h"

namespace Korvane::RealName::Client {
namespace {

using Halvern::Config::RealNameCheckPolicy;
using Halvern::Config::RealNameSourcePolicy;
using Halvern::Config::UniversalSdkType;
using ::testing::HasSubstr;

constexpr const char* kToken = "player-1";
// Appears as the text "1001" in the identity's Uid.
constexpr int64_t kUserId = 1001;
// Also the root of the paths used to click the form's buttons.
constexpr const char* kForm = "VerifyRealNameView(Clone)";
constexpr const char* kRetry = "Vex_PopWindow(Clone)";
constexpr const char* kIdentityRoute = "/Idcheck/GetIdentity";
constexpr const char* kValidateRoute = "/Idcheck/Validate";

// Logs in with an account name, which is mapped to the China server policies. The other relations
// serve tests that change the session's login type; a type without a relation, such as Phone, has
// no policy.
class CheckFlowTest : public ::testing::Test, protected Testing::CheckFlowEnvironment {
 protected:
  CheckFlowTest()
      : CheckFlowEnvironment(
            {.token = kToken,
             .userId = kUserId,
             .loginBy = UniversalSdkType::AccountName,
             .relations = {{UniversalSdkType::AccountName, RealNameSourcePolicy::KorvaneServer,
                            RealNameCheckPolicy::KorvaneServerChina},
                           {UniversalSdkType::Email, RealNameSourcePolicy::KorvaneServerVietnam,
                            RealNameCheckPolicy::KorvaneServerVietnam},
                           {UniversalSdkType::Guest, RealNameSourcePolicy::ThirdPartyChannel, RealNameCheckPolicy::LocalClient}},
             .engine = {.frame_seconds = 0.1}}) {
    Platform::Android::InstallDefaultAndroidSide({.announce_agents = false});
    // Starting values only: tests change the settings they need before starting a check.
    Settings().isAllowPending = false;
    Settings().UIOption = {.isShowExitButton = true, .isShowLogoutButton = true};
  }

  // The birthday and the date inside the identity number name the same day, taken as midnight in
  // China.
  void HoldIdentity(const std::string& status = "PASS") {
    Identity().SetIdentity(kToken, {.name = "张三", .gender = "男", .idcard = IdCard("19900101"),
                                    .birthday = Sandbox::ChinaMidnight(1990, 1, 1), .status = status});
  }
  bool FormShown() { return Shown(kForm); }
  void WaitForForm() { CheckFlowEnvironment::WaitForForm(kForm); }
  void Enter(const std::string& name, const std::string& idcard) { EnterIdentity(name, idcard); }
  // Looks at the cache path of the KorvaneServer source policy, whatever policy the session's
  // login type selects.
  bool Cached() {
    return CheckFlowEnvironment::Cached(RealNameInfoSourcePolicy::RealNameInfoSourcePolicy_KorvaneServer().RealNameCachePath());
  }
};

TEST_F(CheckFlowTest, OffPassesAtOnceWithoutARequestOrAnIdentity) {
  Settings().isEnabled = false;
  auto answer = Check();
  ASSERT_TRUE(answer && (*answer)->IsOk());
  EXPECT_EQ((*answer)->Data().RawMessage, "RealName Is Not Open,Default Pass RealName Detect");
  EXPECT_EQ((*answer)->Data().LocalizationMessage, "实名检查通过");
  EXPECT_FALSE(realName->IsVerified());
  // The check ends before a policy is chosen, so the member is still empty.
  EXPECT_FALSE(realName->RealNameInfoSourcePolicy) << "no policy installed";
  EXPECT_EQ(Calls(kIdentityRoute), 0u);
}

TEST_F(CheckFlowTest, TheServersIdentityIsMadeCurrentAndCachedAndTheNextCheckReadsTheCache) {
  HoldIdentity();
  auto answer = Check();
  ASSERT_TRUE(answer && (*answer)->IsOk()) << env.ui.Outline();
  // An answer from the server carries no texts, while the cached one below says "RealName Check
  // Success"; this tells the two routes apart.
  EXPECT_FALSE((*answer)->Data().RawMessage);
  EXPECT_FALSE((*answer)->Data().LocalizationMessage);
  ASSERT_TRUE(realName->IsVerified());
  EXPECT_EQ(realName->GetCurrentRealNameInfo()->Uid, "1001");
  EXPECT_EQ(realName->GetCurrentRealNameInfo()->Name, "张三");
  EXPECT_EQ(realName->GetCurrentRealNameInfo()->BirthDateUnixTime, Sandbox::ChinaMidnight(1990, 1, 1));
  EXPECT_TRUE(Cached()) << "written whatever the cache days";
  EXPECT_TRUE(Loading().empty());

  // Drops the identity held in memory, so the next one has to come from the file or the server.
  realName->ClearRunTimeRealNameInfo();
  // Lets the second check use the cached entry; the first check wrote it without this setting.
  Settings().cacheTtl = 1;
  answer = Check();
  ASSERT_TRUE(answer && (*answer)->IsOk());
  EXPECT_EQ((*answer)->Data().RawMessage, "RealName Check Success");
  EXPECT_EQ(realName->GetCurrentRealNameInfo()->Name, "张三");
  // Still the one call made by the first check.
  EXPECT_EQ(Calls(kIdentityRoute), 1u) << "no second lookup";
}

TEST_F(CheckFlowTest, NoIdentityOnRecordOpensTheFormWhichRefusesUntilAnAdultIsAccepted) {
  Settings().isAllowPending = false;
  // Only this number is scripted as pending; the one dated 19900101 keeps the service's default
  // verdict.
  Identity().SetVerdict(IdCard("20000101"), "PENDING");
  auto result = StartCheck();
  WaitForForm();

  Enter("", IdCard("19900101"));
  engine.RunFrames(2);
  EXPECT_THAT(Toasts(), ::testing::Contains("姓名不能为空"));
  // An empty name is caught in the form itself, so the service never sees the submission.
  EXPECT_EQ(Calls(kValidateRoute), 0u) << "refused before any request";

  engine.RunFrames(12);  // past the one-second gap between confirms
  Enter("李四", IdCard("20000101"));
  // Waits for the request first and for its toast afterwards, since the reply is handled in later
  // frames.
  ASSERT_TRUE(engine.RunUntil([&] { return Calls(kValidateRoute) == 1; }, {.real_seconds = 10}));
  ASSERT_TRUE(engine.RunUntil([&] { return !Toasts().empty() && Toasts().back() == "设置实名，实名信息正在校验中"; },
                              {.real_seconds = 10}))
      << env.ui.Outline();
  EXPECT_TRUE(FormShown()) << "a pending identity keeps the form open";
  // The check has no result yet; a pending verdict neither passes nor ends it.
  EXPECT_FALSE(*result);

  // Again 1.2 s, so that the next confirm is not ignored as a repeat.
  engine.RunFrames(12);
  Enter("王五", IdCard("19900101"));
  ASSERT_TRUE(engine.RunUntil([&] { return result->has_value(); }, {.real_seconds = 10})) << env.ui.Outline();
  EXPECT_TRUE((**result)->IsOk());
  EXPECT_EQ(realName->GetCurrentRealNameInfo()->IdCardNumber, IdCard("19900101"));
  // The birth date agrees with the digits 19900101 in the accepted number, as midnight in China.
  EXPECT_EQ(realName->GetCurrentRealNameInfo()->BirthDateUnixTime, Sandbox::ChinaMidnight(1990, 1, 1));
  EXPECT_FALSE(env.ui.TryFind(kForm)) << "the form closes on acceptance";
  EXPECT_THAT(Toasts(), ::testing::Contains("设置实名信息成功"));
  EXPECT_TRUE(Cached());
}

// Each kind of failed submission toasts its own text and keeps the form open.
TEST_F(CheckFlowTest, AFailedSubmissionToastsTheTextOfItsKind) {
  auto result = StartCheck();
  WaitForForm();
  // The label for failure traces, the step that prepares the service's reply, and the toast
  // expected from it.
  struct Case {
    const char* what;
    std::function<void()> script;
    const char* toast;
  };
  // All cases run on the same open form, one after another, so each also shows that the failure
  // before it left the form usable.
  const Case cases[] = {
      {"an unknown verdict", [&] { Identity().SetVerdict(IdCard("19900101"), "UNKNOWN"); }, "设置实名信息失败，未知错误"},
      {"an unreadable reply", [&] { Identity().script.FailNext(kValidateRoute, 200, "not JSON"); }, "设置实名信息失败，未知错误"},
      // Accepted, but the reply has no user to read: any other error.
      {"a pass without the user", [&] { Identity().script.FailNext(kValidateRoute, 200, R"({"status":"PASS"})"); },
       "校验实名信息失败，未知错误"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.script();
    // Counted before submitting because the first two cases expect the same text: looking at the
    // last toast alone could match the one from the previous case.
    const size_t toasts = Toasts().size();
    engine.RunFrames(12);  // past the one-second gap between confirms
    Enter("王五", IdCard("19900101"));
    ASSERT_TRUE(engine.RunUntil([&] { return Toasts().size() > toasts; }, {.real_seconds = 10}));
    EXPECT_EQ(Toasts().back(), c.toast);
    EXPECT_TRUE(FormShown());
    EXPECT_FALSE(*result);
  }
}

TEST_F(CheckFlowTest, ConfirmsWithinASecondOfAPassedOneAreIgnored) {
  auto result = StartCheck();
  WaitForForm();
  // A rejection leaves the form open, so a later confirm can send another request.
  Identity().SetVerdict(IdCard("19900101"), "REJECT");
  Enter("王五", IdCard("19900101"));
  engine.RunFrames(5);  // 0.5 s
  // Falls inside the one-second gap and must not send a request.
  env.ui.Click(std::string(kForm) + "/content/buttonGroup/confirmButton");
  ASSERT_TRUE(engine.RunUntil([&] { return Calls(kValidateRoute) >= 1; }, {.real_seconds = 10}));
  // 5 and 11 frames make 16, or 1.6 s since the first confirm, so the next click is accepted.
  engine.RunFrames(11);  // 1.6 s after the first
  env.ui.Click(std::string(kForm) + "/content/buttonGroup/confirmButton");
  ASSERT_TRUE(engine.RunUntil([&] { return Calls(kValidateRoute) == 2; }, {.real_seconds = 10}));
  // Gives a stray third request time to show up before the count is checked.
  engine.RunFrames(3);
  EXPECT_EQ(Calls(kValidateRoute), 2u);
  EXPECT_FALSE(*result) << "a rejected identity keeps the form open";
}

TEST_F(CheckFlowTest, ChangeAccountOnTheFormEndsTheCheckWith1002AndRemovesTheForm) {
  auto result = StartCheck();
  WaitForForm();
  // Leaving through this button ends the check with an error value, not with an exception or a
  // pass.
  env.ui.Click(std::string(kForm) + "/content/buttonGroup/changeAccountButton");
  ASSERT_TRUE(engine.RunUntil([&] { return result->has_value(); }, {.real_seconds = 10}));
  ASSERT_FALSE((**result)->IsOk());
  EXPECT_EQ((**result)->Error().StatusCode, 1002);
  EXPECT_EQ((**result)->Error().RawMessage, "use chanege account");
  EXPECT_FALSE(env.ui.TryFind(kForm));
  EXPECT_FALSE(realName->IsVerified());
}

TEST_F(CheckFlowTest, TheFallbackFormStandsInForAMissingOneAndStillDeliversTheIdentity) {
  // Removes the form's template, so the view has to build its fallback. That one must carry the
  // same object name and child paths, because the steps below find it by them.
  Platform::UI::Resources::Override(std::string(UI::VerifyRealNameView::kTemplatePath), std::nullopt);
  auto result = StartCheck();
  WaitForForm();
  Identity().SetVerdict(IdCard("19900101"), "PASS");
  Enter("王五", IdCard("19900101"));
  env.ui.Click(std::string(kForm) + "/content/buttonGroup/confirmButton");
  ASSERT_TRUE(engine.RunUntil([&] { return result->has_value(); }, {.real_seconds = 10}));
  EXPECT_TRUE((**result)->IsOk());
}

TEST_F(CheckFlowTest, OtherFailuresPassWithAPlaceholderThatIsNeverCachedWhenSkippingIsAllowed) {
  // Turns a failed lookup into a pass; without it the same 500 leads to the retry dialog.
  Settings().isAllowSkip = true;
  Identity().script.FailNext(kIdentityRoute, 500, "down");
  auto answer = Check();
  ASSERT_TRUE(answer && (*answer)->IsOk());
  ASSERT_TRUE(realName->IsVerified());
  // The placeholder carries the user id but no name, so it counts as verified without identifying
  // anybody.
  EXPECT_EQ(realName->GetCurrentRealNameInfo()->Uid, "1001");
  EXPECT_TRUE(realName->GetCurrentRealNameInfo()->Name.empty());
  EXPECT_FALSE(Cached()) << "a placeholder must not pass a later check as anybody";
  // Nor, in this session, as an adult: it has no birth date.
  AntiAddictionPolicy::AntiAddictionPolicy_ChinaMainLand china;
  // The policy is asked directly, with the placeholder still the current identity; both play and
  // purchase have to be refused with 1016.
  auto play = Testing::AwaitValue(engine, china.CanPlay(realName, nullptr));
  ASSERT_TRUE(play && !(*play)->IsOk());
  EXPECT_EQ((*play)->Error().StatusCode, 1016);
  auto purchase = Testing::AwaitValue(engine, china.CanPurchase(100000, realName));
  ASSERT_TRUE(purchase && !(*purchase)->IsOk());
  EXPECT_EQ((*purchase)->Error().StatusCode, 1016);
}

TEST_F(CheckFlowTest, OtherFailuresShowTheRetryDialogAndEachPressRetriesTwoSecondsLater) {
  // Two failures are queued ahead of the held identity: the first and second lookups fail and the
  // third one succeeds.
  Identity().script.FailNext(kIdentityRoute, 500, "down");
  Identity().script.FailNext(kIdentityRoute, 500, "down");
  HoldIdentity();
  auto result = StartCheck();
  for (int attempt = 1; attempt <= 2; ++attempt) {
    ASSERT_TRUE(engine.RunUntil([&] { return env.ui.TryFind(kRetry) && env.ui.Shown(kRetry); }, {.real_seconds = 10}))
        << env.ui.Outline();
    EXPECT_EQ(env.ui.TextOf(std::string(kRetry) + "/title"), "获取实名信息异常");
    EXPECT_EQ(env.ui.TextOf(std::string(kRetry) + "/content/Text"), "Internal server error, status code: 500")
        << "the failure's own text";
    // The dialog of attempt 1 follows one lookup and that of attempt 2 follows two, so the count
    // equals the attempt.
    EXPECT_EQ(Calls(kIdentityRoute), static_cast<size_t>(attempt));
    env.ui.Press("重试");
    // The pause lasts 2 s, so after 15 frames the count must not have moved.
    engine.RunFrames(15);  // 1.5 s: not yet
    EXPECT_EQ(Calls(kIdentityRoute), static_cast<size_t>(attempt));
    EXPECT_FALSE(Loading().empty()) << "the loading window shows during the pause";
  }
  ASSERT_TRUE(engine.RunUntil([&] { return result->has_value(); }, {.real_seconds = 10}));
  EXPECT_TRUE((**result)->IsOk());
  // Two failed lookups and the one that succeeded.
  EXPECT_EQ(Calls(kIdentityRoute), 3u);
}

TEST_F(CheckFlowTest, NotImplementedPoliciesAnswerErrorValuesAndAMissingPolicyThrows) {
  // Guest maps to the third-party channel, whose lookup fails without contacting the identity
  // service. The 500 scripted next is therefore never used, and the call count stays 0.
  Services::Accounts::Sdk::AccountStateManager::Instance()->State()->Session.LoginBy = UniversalSdkType::Guest;
  Identity().script.FailNext(kIdentityRoute, 500, "down");
  Settings().isAllowSkip = true;
  auto answer = Check();
  ASSERT_TRUE(answer && (*answer)->IsOk()) << "the channel's lookup failure is skipped like any other";
  EXPECT_EQ(Calls(kIdentityRoute), 0u);

  // No relation covers Phone, so there is no policy to ask. That surfaces as an exception from
  // CheckStatus itself, which allowing skips does not turn into a pass.
  Services::Accounts::Sdk::AccountStateManager::Instance()->State()->Session.LoginBy = UniversalSdkType::Phone;
  EXPECT_THROW(realName->CheckStatus(Now()), Platform::InvalidOperationException);
}

}  // namespace
}  // namespace Korvane::RealName::Client
