// The real-name check belongs to the sign-in it was started in. Each row holds one answer at the
// sandbox until player A has signed out, or signed out and B has signed in, then lets it go:
// nothing of A becomes current or cached, for B or for nobody, and A's check ends not passed.
#include "real_name/real_name_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "accounts/sdk/state/account_state_manager.h"
#include "identity_check_store.h"
#include "platform/android/default_android_side.h"
#include "real_name/real_name_verification_policy.h"
#include "real_name/testing/check_flow_environment.h"
#include "real_name/testing/sign_in_switch.h"

namespace Korvane::RealName::Client {
namespace {

using Halvern::Config::RealNameCheckPolicy;
using Halvern::Config::RealNameSourcePolicy;
using Halvern::Config::UniversalSdkType;
using Testing::Describe;
using Testing::Switch;
using ::testing::Contains;
using ::testing::Not;

constexpr const char* kTokenA = "player-a";
constexpr int64_t kIdA = 1001;
constexpr const char* kTokenB = "player-b";
constexpr int64_t kIdB = 2002;
constexpr const char* kChinaForm = "VerifyRealNameView(Clone)";
constexpr const char* kVietnamForm = "VerifyRealNameViewVietnam(Clone)";
constexpr const char* kRetry = "Vex_PopWindow(Clone)";

std::string ChinaCache() { return RealNameInfoSourcePolicy::RealNameInfoSourcePolicy_KorvaneServer().RealNameCachePath(); }
std::string VietnamCache() { return RealNameInfoSourcePolicy::RealNameInfoSourcePolicy_Vietnam().RealNameCachePath(); }

class RealNameSignInTest : public ::testing::Test, protected Testing::CheckFlowEnvironment {
 protected:
  RealNameSignInTest()
      : CheckFlowEnvironment({.token = kTokenA,
                              .userId = kIdA,
                              .loginBy = UniversalSdkType::AccountName,
                              .relations = {{UniversalSdkType::AccountName, RealNameSourcePolicy::KorvaneServer,
                                             RealNameCheckPolicy::KorvaneServerChina},
                                            {UniversalSdkType::Email, RealNameSourcePolicy::KorvaneServerVietnam,
                                             RealNameCheckPolicy::KorvaneServerVietnam}},
                              .engine = {.frame_seconds = 0.1}}) {
    Platform::Android::InstallDefaultAndroidSide({.announce_agents = false});
    Settings().isAllowPending = false;
    // B's next check would pass from a cache of A's identity without asking.
    Settings().cacheTtl = 1;
  }

  // A signed in anew by loginBy (with token: the sandbox keeps identities per token), with no
  // cache of anybody's.
  void StartAsA(UniversalSdkType loginBy, const std::string& token = kTokenA) {
    std::filesystem::remove(ChinaCache());
    std::filesystem::remove(VietnamCache());
    realName->ClearRunTimeRealNameInfo();
    SignIn(token, kIdA, loginBy);
  }
  void Change(Switch change, UniversalSdkType loginBy) {
    if (change == Switch::None) return;
    SignOut();
    if (change == Switch::SignOutAndB) SignIn(kTokenB, kIdB, loginBy);
  }
  // Waits until route has been called `calls` times in all (its held call has arrived).
  void WaitForCall(const char* route, size_t calls) {
    ASSERT_TRUE(engine.RunUntil([&] { return Calls(route) >= calls; }, {.real_seconds = 10})) << env.ui.Outline();
  }
  static void ExpectSignInEnded(const std::optional<CheckStatusAnswer>& answer) {
    ASSERT_TRUE(answer && *answer);
    ASSERT_FALSE((*answer)->IsOk());
    EXPECT_EQ((*answer)->Error().StatusCode, Model::kSignInEnded);
  }
  static void ExpectCachedForNobody(const std::string& cache) {
    for (const char* uid : {"1001", "2002", "0"}) EXPECT_FALSE(Cached(cache, uid)) << "cached under " << uid;
  }
};

// A's identity lookup, China and Vietnam, answered as it is, after a failure when skipping is
// allowed, and after a failure that would open the retry dialog.
TEST_F(RealNameSignInTest, ALookupAnsweredAfterTheSignInEndedMakesNothingCurrentOrCached) {
  Identity().SetIdentity(kTokenA, {.name = "张三", .idcard = IdCard("19900101"), .birthday = Sandbox::ChinaMidnight(1990, 1, 1)});
  Identity().SetIdentity(kTokenB, {.name = "李小明", .idcard = IdCard("20120101"), .birthday = Sandbox::ChinaMidnight(2012, 1, 1)});
  Identity().SetVietnamIdentity(kTokenA, {.full_name = "Nguyễn Văn An", .identify_number = "001090012345", .birthday = 631152000});
  Identity().SetVietnamIdentity(kTokenB, {.full_name = "Trần Thị Bình", .identify_number = "001212000001", .birthday = 1325376000});
  enum class Lookup { Answers, FailsSkipAllowed, FailsRetryDialog };
  struct Row {
    UniversalSdkType loginBy;
    Lookup lookup;
    Switch change;
  };
  const char* china = "/Idcheck/GetIdentity";
  const char* vietnam = "/Idcheck/GetIdentityVN";
  const Row rows[] = {
      {UniversalSdkType::AccountName, Lookup::Answers, Switch::None},
      {UniversalSdkType::AccountName, Lookup::Answers, Switch::SignOut},
      {UniversalSdkType::AccountName, Lookup::Answers, Switch::SignOutAndB},
      {UniversalSdkType::Email, Lookup::Answers, Switch::None},
      {UniversalSdkType::Email, Lookup::Answers, Switch::SignOut},
      {UniversalSdkType::Email, Lookup::Answers, Switch::SignOutAndB},
      // A placeholder of B's id would be current; the retry dialog would ask for B.
      {UniversalSdkType::AccountName, Lookup::FailsSkipAllowed, Switch::SignOutAndB},
      {UniversalSdkType::AccountName, Lookup::FailsRetryDialog, Switch::SignOutAndB},
  };
  for (const Row& row : rows) {
    const bool isChina = row.loginBy == UniversalSdkType::AccountName;
    const char* route = isChina ? china : vietnam;
    const std::string cache = isChina ? ChinaCache() : VietnamCache();
    SCOPED_TRACE(std::string(route) + ", " + (row.lookup == Lookup::Answers ? "answered" : "failed") + ", " +
                 Describe(row.change));
    StartAsA(row.loginBy);
    Settings().isAllowSkip = row.lookup == Lookup::FailsSkipAllowed;
    if (row.lookup != Lookup::Answers) Identity().script.FailNext(route, 500, "down");
    Identity().script.HoldNext(route);
    const size_t calls = Calls(route);
    auto result = StartCheck();
    WaitForCall(route, calls + 1);
    Change(row.change, row.loginBy);
    Identity().script.Release(route);
    ASSERT_TRUE(engine.RunUntil([&] { return result->has_value(); }, {.real_seconds = 10})) << env.ui.Outline();
    engine.RunFrames(2);

    if (row.change == Switch::None) {
      ASSERT_TRUE((**result)->IsOk());
      ASSERT_TRUE(realName->GetCurrentRealNameInfo());
      EXPECT_EQ(realName->GetCurrentRealNameInfo()->Uid, "1001");
      EXPECT_EQ(realName->GetCurrentRealNameInfo()->Name, isChina ? "张三" : "Nguyễn Văn An");
      EXPECT_TRUE(Cached(cache, "1001"));
      continue;
    }
    ExpectSignInEnded(*result);
    EXPECT_FALSE(realName->IsVerified());
    ExpectCachedForNobody(cache);
    EXPECT_FALSE(Shown(kRetry)) << env.ui.Outline();
    EXPECT_TRUE(Loading().empty());
    if (row.change != Switch::SignOutAndB) continue;
    // B's own check asks for B's identity.
    auto own = Check();
    ASSERT_TRUE(own && (*own)->IsOk());
    EXPECT_EQ(Calls(route), calls + 2) << "a lookup, not a cache of A's";
    EXPECT_EQ(realName->GetCurrentRealNameInfo()->Uid, "2002");
    EXPECT_EQ(realName->GetCurrentRealNameInfo()->Name, isChina ? "李小明" : "Trần Thị Bình");
  }
}

// A's identity typed into the China form: its submission answered after the switch is dropped,
// and the form of the ended sign-in closes without its success toast.
TEST_F(RealNameSignInTest, ASubmissionAnsweredAfterTheSignInEndedIsDroppedAndItsFormCloses) {
  const char* route = "/Idcheck/Validate";
  for (Switch change : {Switch::None, Switch::SignOut, Switch::SignOutAndB}) {
    SCOPED_TRACE(Describe(change));
    // An accepted submission is A's identity on record from then on: each row's A is new.
    StartAsA(UniversalSdkType::AccountName, std::string(kTokenA) + "-" + Describe(change));
    auto result = StartCheck();
    WaitForForm(kChinaForm);
    Identity().script.HoldNext(route);
    const size_t calls = Calls(route);
    engine.RunFrames(12);  // past the one-second gap between confirms
    EnterIdentity("王五", IdCard("19900101"));
    WaitForCall(route, calls + 1);
    Change(change, UniversalSdkType::AccountName);
    Identity().script.Release(route);
    ASSERT_TRUE(engine.RunUntil([&] { return result->has_value(); }, {.real_seconds = 10})) << env.ui.Outline();
    engine.RunFrames(2);
    EXPECT_FALSE(env.ui.TryFind(kChinaForm));
    EXPECT_TRUE(Loading().empty());
    if (change == Switch::None) {
      ASSERT_TRUE((**result)->IsOk());
      EXPECT_EQ(realName->GetCurrentRealNameInfo()->Uid, "1001");
      EXPECT_TRUE(Cached(ChinaCache(), "1001"));
      EXPECT_THAT(Toasts(), Contains("设置实名信息成功"));
      hubs.Clear();
      continue;
    }
    ExpectSignInEnded(*result);
    EXPECT_FALSE(realName->IsVerified());
    ExpectCachedForNobody(ChinaCache());
    EXPECT_THAT(Toasts(), Not(Contains("设置实名信息成功")));
  }
}

// A form of A's that is used once B has signed in submits nothing and passes nothing: a confirm
// on the China form, a skip on the Vietnam form. The Vietnam policy's own submission, answered
// after the switch, is dropped too.
TEST_F(RealNameSignInTest, WhatAnEndedSignInsFormDeliversIsDropped) {
  StartAsA(UniversalSdkType::AccountName);
  auto result = StartCheck();
  WaitForForm(kChinaForm);
  Change(Switch::SignOutAndB, UniversalSdkType::AccountName);
  engine.RunFrames(12);
  EnterIdentity("王五", IdCard("19900101"));
  ASSERT_TRUE(engine.RunUntil([&] { return result->has_value(); }, {.real_seconds = 10})) << env.ui.Outline();
  ExpectSignInEnded(*result);
  EXPECT_EQ(Calls("/Idcheck/Validate"), 0u) << "nothing submitted with B's session";
  EXPECT_FALSE(env.ui.TryFind(kChinaForm));
  EXPECT_FALSE(realName->IsVerified());

  Settings().isAllowSkip = true;
  StartAsA(UniversalSdkType::Email);
  result = StartCheck();
  WaitForForm(kVietnamForm);
  Change(Switch::SignOutAndB, UniversalSdkType::Email);
  env.ui.Click(std::string(kVietnamForm) + "/content/buttonGroup/skipButton");
  ASSERT_TRUE(engine.RunUntil([&] { return result->has_value(); }, {.real_seconds = 10})) << env.ui.Outline();
  ExpectSignInEnded(*result);
  EXPECT_FALSE(realName->IsVerified()) << "no placeholder of B's id";
  EXPECT_FALSE(env.ui.TryFind(kVietnamForm));

  const char* route = "/Idcheck/ValidateVN";
  // The pre-checked form as the Vietnam flow hands it on.
  const std::string extra =
      R"({"Name":"Nguyễn Văn An","IdCardNumber":"001090012345","PhoneNumber":"0912345678","Email":"an@example.vn",)"
      R"("Address":"","Type":"1","BirthDateUnixTime":631152000,"ApprovalDateUnixTime":0,"ApprovalAuthPlace":""})";
  for (Switch change : {Switch::None, Switch::SignOutAndB}) {
    SCOPED_TRACE(Describe(change));
    StartAsA(UniversalSdkType::Email);
    Identity().script.HoldNext(route);
    const size_t calls = Calls(route);
    RealNameVerificationPolicy::RealNameVerificationPolicy_Vietnam policy;
    auto submission = std::make_shared<std::optional<RealNameVerificationPolicy::SetRealNameAnswer>>();
    policy.VerifyRealNameInfo(realName, "Nguyễn Văn An", "001090012345", "", extra)
        .Subscribe([submission](const RealNameVerificationPolicy::SetRealNameAnswer& a) { *submission = a; });
    WaitForCall(route, calls + 1);
    Change(change, UniversalSdkType::Email);
    Identity().script.Release(route);
    ASSERT_TRUE(engine.RunUntil([&] { return submission->has_value(); }, {.real_seconds = 10}));
    if (change == Switch::None) {
      ASSERT_TRUE((**submission)->IsOk());
      EXPECT_EQ((**submission)->Data().RealNameInfo.Uid, "1001");
    } else {
      ASSERT_FALSE((**submission)->IsOk());
      EXPECT_EQ((**submission)->Error().StatusCode, Model::kSignInEnded);
    }
  }
}

// An identity made current belongs to its sign-in, also where no logout event is raised: an
// external sign-out, or another account's login without a sign-out first.
TEST_F(RealNameSignInTest, TheCurrentIdentityEndsWithItsSignIn) {
  const std::pair<const char*, std::function<void()>> ends[] = {
      {"an external sign-out", [] { Services::Accounts::Sdk::AccountStateManager::Instance()->ExternalLogout(); }},
      {"B's login", [this] { SignIn(kTokenB, kIdB, UniversalSdkType::AccountName); }},
  };
  for (const auto& [what, end] : ends) {
    SCOPED_TRACE(what);
    StartAsA(UniversalSdkType::AccountName);
    realName->SetRunTimeRealNameInfo({.Uid = "1001", .Name = "张三", .BirthDateUnixTime = 631123200});
    ASSERT_TRUE(realName->IsVerified());
    end();
    EXPECT_FALSE(realName->IsVerified());
    EXPECT_FALSE(realName->GetCurrentRealNameInfo());
  }
}

}  // namespace
}  // namespace Korvane::RealName::Client
