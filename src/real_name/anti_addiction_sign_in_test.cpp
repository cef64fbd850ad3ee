// The anti-addiction check, the poller and the purchase gate belong to the sign-in they were
// started in. A row holds one answer at the sandbox until player A has signed out, or signed out
// and B has signed in, then lets it go: the late answer stores no time, shows no view and starts
// no poller, and A's check ends not passed.
#include "real_name/anti_addiction_client.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "accounts/sdk/state/account_state_manager.h"
#include "real_name/anti_addiction_policy_china_mainland.h"
#include "real_name/anti_addiction_poller.h"
#include "real_name/anti_addiction_view.h"
#include "real_name/real_name_cache_manager.h"
#include "real_name/server_time_poller.h"
#include "real_name/testing/anti_addiction_environment.h"
#include "real_name/testing/recording_anti_addiction_policy.h"
#include "real_name/testing/sign_in_switch.h"
#include "routes.h"

namespace Korvane::RealName::Client {
namespace {

using Halvern::Config::UniversalSdkType;
using Testing::China;
using Testing::Describe;
using Testing::Switch;
using Testing::Vn;
using UI::AntiAddictionView;

constexpr const char* kTokenB = "player-2";
constexpr int64_t kIdB = 2002;

class AntiAddictionSignInTest : public ::testing::Test, protected Testing::AntiAddictionEnvironment {
 protected:
  // A signed in anew, with nothing shown and the poller paused.
  void StartAsA(UniversalSdkType loginBy) {
    if (auto view = AntiAddictionView::Current()) view->DoDestroy();
    Utils::AntiAddictionPoller::Instance()->PausePolling();
    engine.RunFrames(1);
    SignIn();
    LoginBy(loginBy);
  }
  // B is an adult who has played nothing today.
  void Change(Switch change, UniversalSdkType loginBy) {
    if (change == Switch::None) return;
    SignOut();
    if (change != Switch::SignOutAndB) return;
    SignIn(kTokenB, kIdB);
    LoginBy(loginBy);
    Player(30, kIdB);
  }
  void WaitForCall(const char* route, size_t calls) {
    ASSERT_TRUE(engine.RunUntil([&] { return Identity().script.CallCount(route) >= calls; }, {.real_seconds = 10}));
  }
  // What an ended sign-in's answer leaves: no view, no poller, B (when signed in) as B was.
  void ExpectNothingStartedOrShown(Switch change) {
    engine.RunFrames(2);
    EXPECT_FALSE(AntiAddictionView::Current());
    EXPECT_FALSE(Polling());
    if (change == Switch::SignOutAndB) {
      ASSERT_TRUE(realName->GetCurrentRealNameInfo());
      EXPECT_EQ(realName->GetCurrentRealNameInfo()->Uid, "2002");
    }
  }
};

// A's login check waits on the day's game time (Vietnam: A has played 180 minutes today) or on
// the holiday calendar (China: A is a minor outside the allowed hour, the distro strict).
TEST_F(AntiAddictionSignInTest, ALoginCheckAnsweredAfterTheSignInEndedStoresShowsAndStartsNothing) {
  struct Row {
    UniversalSdkType loginBy;
    Switch change;
  };
  const Row rows[] = {
      {UniversalSdkType::Email, Switch::None},       {UniversalSdkType::Email, Switch::SignOut},
      {UniversalSdkType::Email, Switch::SignOutAndB}, {UniversalSdkType::AccountName, Switch::None},
      {UniversalSdkType::AccountName, Switch::SignOut}, {UniversalSdkType::AccountName, Switch::SignOutAndB},
  };
  Identity().SetGameTime(kToken, 10800);
  Settings().isStrict = true;
  for (const Row& row : rows) {
    const bool vietnam = row.loginBy == UniversalSdkType::Email;
    const char* route = vietnam ? "/Idcheck/GetGameTime" : Sandbox::kHolidayFileRoute;
    SCOPED_TRACE(std::string(route) + ", " + Describe(row.change));
    StartAsA(row.loginBy);
    SetNow(vietnam ? Vn(2026, 3, 10, 12) : China(2026, 3, 2, 12));
    Player(vietnam ? 30 : 15);
    antiAddiction->GetGameTimeFromServer = 0;
    Identity().script.HoldNext(route);
    const size_t calls = Identity().script.CallCount(route);
    std::optional<CheckAntiAddictionStatusAnswer> answer;
    antiAddiction->CheckStatus(Utils::ServerTimePoller::Instance()->GetCurrentTime()).Subscribe([&](const auto& a) {
      answer = a;
    });
    WaitForCall(route, calls + 1);
    Change(row.change, row.loginBy);
    Identity().script.Release(route);
    ASSERT_TRUE(engine.RunUntil([&] { return answer.has_value(); }, {.real_seconds = 10}));
    ASSERT_FALSE((*answer)->IsOk());

    if (row.change == Switch::None) {
      EXPECT_EQ((*answer)->Error().StatusCode, vietnam ? 1014 : 505);
      EXPECT_EQ(antiAddiction->GetGameTimeFromServer, vietnam ? 10800 : 0);
      EXPECT_TRUE(AntiAddictionView::Current()) << "the block";
      EXPECT_TRUE(Polling());
      continue;
    }
    EXPECT_EQ((*answer)->Error().StatusCode, Model::kSignInEnded);
    EXPECT_EQ(antiAddiction->GetGameTimeFromServer, 0) << "no time stored";
    ExpectNothingStartedOrShown(row.change);
  }
}

// The poller, started for A, stops at its next frame once A's sign-in ended, also where no
// logout event is raised: an external sign-out, or B's login without a sign-out first.
TEST_F(AntiAddictionSignInTest, ThePollerStopsOnceTheSignInItPollsForHasEnded) {
  auto policy = std::make_shared<Testing::RecordingAntiAddictionPolicy>();
  const std::pair<const char*, std::function<void()>> ends[] = {
      {"nothing ends", [] {}},
      {"an external sign-out", [] { Services::Accounts::Sdk::AccountStateManager::Instance()->ExternalLogout(); }},
      {"B's login", [this] { SignIn(kTokenB, kIdB); }},
  };
  for (const auto& [what, end] : ends) {
    SCOPED_TRACE(what);
    StartAsA(UniversalSdkType::AccountName);
    Player(30);
    antiAddiction->SetAntiAddictionPolicy(policy);
    Utils::AntiAddictionPoller::Instance()->StartPolling(realName, antiAddiction);
    engine.RunFrames(1);
    policy->Clear();
    end();
    engine.Advance(301);  // every task due
    engine.RunFrames(1);
    const bool ended = std::string(what) != "nothing ends";
    EXPECT_EQ(Polling(), !ended);
    EXPECT_EQ(policy->Calls().empty(), ended) << "report, cache update, heartbeat and check";
  }
}

// The game logic's play check and the poller's show their answer in a later frame; the purchase
// gate's China rules wait on the month's total. For a sign-in that ended meanwhile none shows
// anything or starts the poller, and the month's total is not kept.
TEST_F(AntiAddictionSignInTest, TheOtherChecksShowNothingForASignInThatHasEnded) {
  const std::string purchaseCache = AntiAddictionPolicy::AntiAddictionPolicy_ChinaMainLand::AntiAddictionCachePath();
  const char* totalRoute = "/Idcheck/GetPurchasedAmount";
  Identity().SetPurchasedAmount(kToken, 199);  // 6 yuan more is over a minor's 200 a month
  Settings().isStrict = true;
  enum class Kind { GameLogic, Poller, Purchase };
  for (Kind kind : {Kind::GameLogic, Kind::Poller, Kind::Purchase}) {
    for (Switch change : {Switch::None, Switch::SignOutAndB}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + ", " + Describe(change));
      StartAsA(UniversalSdkType::AccountName);
      std::filesystem::remove(purchaseCache);
      SetNow(China(2026, 3, 2, 12));
      Player(15);
      antiAddiction->SetAntiAddictionPolicy(std::make_shared<AntiAddictionPolicy::AntiAddictionPolicy_ChinaMainLand>());
      std::optional<int32_t> refusal;
      if (kind == Kind::Purchase) {
        Identity().script.HoldNext(totalRoute);
        const size_t calls = Identity().script.CallCount(totalRoute);
        RealNameStateManager::Instance().CanPurchase(600).Subscribe(
            [&](const RealNameStateManager::Answer& a) { refusal = a->IsOk() ? 0 : a->Error().StatusCode; });
        WaitForCall(totalRoute, calls + 1);
        Change(change, UniversalSdkType::AccountName);
        Identity().script.Release(totalRoute);
      } else {
        auto check = kind == Kind::GameLogic ? antiAddiction->CanPlayNoStrict(realName)
                                             : antiAddiction->CanPlayWithUI(realName, antiAddiction);
        check.Subscribe([&](const AntiAddictionPolicy::CanPlayAnswer& a) {
          refusal = a->IsOk() ? 0 : a->Error().StatusCode;
        });
        Change(change, UniversalSdkType::AccountName);  // before the frame that shows
      }
      ASSERT_TRUE(engine.RunUntil([&] { return refusal.has_value(); }, {.real_seconds = 10}));
      const bool cached = Config::RealNameCacheManager::Instance()
                              .LoadAntiAddictionCacheDataByUid(std::to_string(kUserId), purchaseCache)
                              .has_value();
      if (change == Switch::None) {
        EXPECT_EQ(*refusal, kind == Kind::Purchase ? 1005 : 505);
        engine.RunFrames(2);
        EXPECT_TRUE(AntiAddictionView::Current());
        EXPECT_EQ(Polling(), kind == Kind::GameLogic) << "the game logic's check reacts as at login";
        EXPECT_EQ(cached, kind == Kind::Purchase);
        continue;
      }
      // The poller's answer came before the switch; only its view, due a frame later, is dropped.
      if (kind != Kind::Poller) EXPECT_EQ(*refusal, Model::kSignInEnded);
      ExpectNothingStartedOrShown(change);
      EXPECT_FALSE(cached) << "A's total is not kept from an answer of an ended sign-in";
    }
  }
}

}  // namespace
}  // namespace Korvane::RealName::Client
