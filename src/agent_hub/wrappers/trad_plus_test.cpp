/*
 * Runs the agent and the wrapper against a fake SDK and a fake Android side. A typical test writes
 * a build configuration, starts the hub, which creates the agent and lets it start itself, then
 * runs engine frames until the fake SDK has answered. Results are read back from the recorded SDK
 * and Java calls and from the log. The configuration and any staged failures have to be in place
 * before the hub starts, since the SDK start is asked for during it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent_hub/testing/hub_environment.h"
#include "agent_hub/wrappers/android_oaid_wrapper.h"
#include "agent_hub/wrappers/fake_ad_mediation_sdk.h"
#include "agent_hub/wrappers/trad_plus_android_ad_agent.h"
#include "agent_hub/wrappers/trad_plus_wrapper.h"

namespace Halvern::Agent {
namespace {

using Platform::Android::FakeAndroid;
using ::testing::ElementsAre;

class TradPlusTest : public ::testing::Test {
 protected:
  // Declared first, so it is built before the SDK, the hub and the counts below, and destroyed
  // after them.
  HubEnvironment env;

  TradPlusTest() : sdk_(std::make_shared<FakeAdMediationSdk>()) {
    // This and the next line have to run before StartHub: the hub finds the agent class by its
    // registered name, and the wrapper asks for the installed SDK during the start.
    RegisterWrapperAgentClasses();
    AdMediationSdk::Install(sdk_);
  }

  // A build with the wrappers listed and one TradPlus ad agent over slots.
  void WriteBuild(const std::string& slots, const std::string& app_params = "{}",
                  const std::string& sdk_params = R"({"tradplus_appid": "tp-app"})",
                  const std::string& unity_sdks = R"([{"sdkType": "TradPlusAndroid"}, {"sdkType": "AndroidOAID"}])") {
    // The arguments are pasted in as raw JSON, so each must be a complete value: arrays for slots
    // and unity_sdks, objects for the other two. The "unityAgent" text has to equal the registered
    // class name.
    env.WriteBuildConfig(R"({"appParams": )" + app_params + R"(, "unitySdks": )" + unity_sdks +
                     R"(, "adAgentConfigs": [{"unityAgent": "TradPlusAndroidAdAgent", "sdkParams": )" + sdk_params +
                     R"(, "ads": )" + slots + "}]}");
  }
  std::shared_ptr<TradPlusAndroidAdAgent> Start() {
    hub_ = env.StartHub();
    return hub_->Ad<TradPlusAndroidAdAgent>();
  }
  // Runs frames until the SDK reported its start.
  void FinishSdkInit() { ASSERT_TRUE(env.engine.RunUntil([] { return TradPlusWrapper::Inited(); }, {.frames = 5})); }
  // "form:unit:autoload" of every load the SDK was asked.
  std::vector<std::string> Loads() const {
    std::vector<std::string> out;
    // An entry is the form, a colon and the call's first argument, such as RewardedVideo:rv-1, in
    // call order with repeats kept.
    for (const auto& call : sdk_->Calls("Load")) out.push_back(std::string(ToString(*call.form)) + ":" + call.args[0]);
    return out;
  }

  std::shared_ptr<FakeAdMediationSdk> sdk_;
  std::shared_ptr<AgentHub> hub_;
  std::map<std::string, int> runs_;
};

// Three slots over two units. Sharing rv-2 tells a pass per unit (two loads) apart from a pass per
// slot (three loads).
constexpr const char* kRewardSlots = R"([
  {"adType": "RewardVideo", "adName": "Chest", "adId": "rv-1", "sceneId": "s1"},
  {"adType": "RewardVideo", "adName": "Revive", "adId": "rv-2", "sceneId": "s2"},
  {"adType": "RewardVideo", "adName": "Revive Again", "adId": "rv-2", "sceneId": "s3"}])";

TEST_F(TradPlusTest, StartsTheSdkAndLoadsEveryRewardSlotTwice) {
  WriteBuild(kRewardSlots);
  auto agent = Start();
  ASSERT_TRUE(agent);
  EXPECT_THAT(agent->usingAdTypes, ElementsAre(Config::AdType::RewardVideo));
  ASSERT_EQ(sdk_->Calls("Init").size(), 1u);
  EXPECT_EQ(sdk_->Calls("Init")[0].args[0], "tp-app");
  EXPECT_TRUE(sdk_->AuthUID());
  EXPECT_TRUE(sdk_->Handlers(AdForm::RewardedVideo).Reward) << "the agent subscribed before the SDK start";
  EXPECT_TRUE(env.log.Contains("TradPlus Init start"));
  EXPECT_FALSE(agent->SdkInited()) << "the automatic start never sets it";

  // The OAID went to the SDK's Java side.
  auto dev_oaid = FakeAndroid::Get().Calls("com.tradplus.ads.open.TradPlusSdk", "setDevOAID");
  ASSERT_EQ(dev_oaid.size(), 1u);
  // Argument 0 is the activity, so the OAID is argument 1.
  EXPECT_EQ(dev_oaid[0].Text(1), env.Side().Options().oaid);
  EXPECT_EQ(FakeAndroid::Get().CallCount("HandleChinaMainLandPrivacyBeforeInitlize"), 1u);

  // The SDK start was asked for but not answered yet, and loading hangs on the answer.
  EXPECT_TRUE(Loads().empty());
  FinishSdkInit();
  EXPECT_TRUE(env.log.Contains("TradPlus Init Finish"));
  // Once per distinct unit in the ad start, then every slot again with automatic reload.
  EXPECT_THAT(Loads(), ElementsAre("RewardedVideo:rv-1", "RewardedVideo:rv-2", "RewardedVideo:rv-1",
                                   "RewardedVideo:rv-2", "RewardedVideo:rv-2"));
  EXPECT_EQ(sdk_->Calls("Load")[0].extra,
            (AdLoadExtra{{"baidu_pk_change_rc", "false"}, {"baidu_mi_market_rc", "false"}}));
  // Each request of this start asked for automatic reload, so the setting was not written.
  EXPECT_FALSE(sdk_->GlobalSetting("autoload_close"));
}

TEST_F(TradPlusTest, RewardEventsReachTheShownAdsCallbacksInTheNextFrame) {
  WriteBuild(kRewardSlots);
  auto agent = Start();
  FinishSdkInit();
  sdk_->SetReady(AdForm::RewardedVideo, "rv-1", true);
  // The lower-case name still finds the slot Chest.
  EXPECT_TRUE(agent->callIsAdReady("chest"));
  EXPECT_FALSE(agent->callIsAdReady("Revive"));

  agent->callShowAd("Chest", [&] { ++runs_["complete"]; }, [&] { ++runs_["fail"]; }, [&] { ++runs_["close"]; });
  ASSERT_EQ(sdk_->Calls("Show").size(), 1u);
  EXPECT_EQ(sdk_->Calls("Show")[0].args, (std::vector<std::string>{"rv-1", "s1"}));
  EXPECT_TRUE(sdk_->Fire(AdForm::RewardedVideo, &AdFormHandlers::Reward, "rv-1"));
  // The event does not run the callback itself; that happens in the next frame, so nothing is
  // counted yet.
  EXPECT_TRUE(runs_.empty());
  env.engine.RunFrames(1);
  sdk_->Fire(AdForm::RewardedVideo, &AdFormHandlers::Closed, "rv-1");
  env.engine.RunFrames(1);
  // Comparing the whole map also proves that fail did not run and that neither callback ran twice.
  EXPECT_EQ(runs_, (std::map<std::string, int>{{"complete", 1}, {"close", 1}}));

  agent->callShowAd("Chest", nullptr, [&] { ++runs_["fail"]; }, nullptr);
  AdInfo error = {{"code", 9}};
  // ShowFailed reaches the agent through OnRewardedVideoAdVideoError, and the log line must show
  // the error map, not the empty ad info.
  sdk_->FireError(AdForm::RewardedVideo, &AdFormHandlers::ShowFailed, "rv-1", AdInfo::object(), error);
  env.engine.RunFrames(1);
  EXPECT_EQ(runs_["fail"], 1);
  EXPECT_TRUE(env.log.Contains("OnRewardedVideoAdVideoError : {\"code\":9}"));
}

TEST_F(TradPlusTest, ManualLoadingLoadsNothingAfterTheStart) {
  WriteBuild(kRewardSlots, R"({"ManualLoadAD": "true"})");
  auto agent = Start();
  FinishSdkInit();
  EXPECT_TRUE(Loads().empty());
  EXPECT_TRUE(env.log.Contains("TradPlusAndroidAdAgent ManualLoadAD is open"));

  agent->callLoadAd("Revive");
  // Manual mode makes callLoadAd pass autoLoad as false, which writes the unit of slot Revive into
  // the setting.
  EXPECT_EQ(sdk_->GlobalSetting("autoload_close"), std::vector<std::string>{"rv-2"});
  EXPECT_TRUE(env.log.Contains("adUnitId:rv-2 autoload_close"));
  // One copy of the call list serves both searches, since iterators can only be compared within
  // the same container.
  auto calls = sdk_->Calls();
  auto setting = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.method == "SetGlobalSetting"; });
  auto load = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.method == "Load"; });
  EXPECT_LT(setting, load) << "the unit goes into the setting first";
}

TEST_F(TradPlusTest, OtherAdFormsAreServedButNotWiredToCallbacks) {
  WriteBuild(R"([
    {"adType": "Interstitial", "adName": "Level End", "adId": "in-1", "sceneId": "s1"},
    {"adType": "Banner", "adName": "Bottom", "adId": "bn-1", "sceneId": "s2"},
    {"adType": "Splash", "adName": "Boot", "adId": "sp-1"}])");
  auto agent = Start();
  EXPECT_FALSE(sdk_->Handlers(AdForm::RewardedVideo).Reward) << "no reward slots: no reward events";
  EXPECT_TRUE(TradPlusWrapper::OnRewardedVideoAdReward().Empty());
  FinishSdkInit();
  // The first pass loads the interstitial and the banner and skips the splash; the second requests
  // only the interstitial, as LoadAd does nothing for the other two.
  EXPECT_THAT(Loads(), ElementsAre("Interstitial:in-1", "Banner:bn-1", "Interstitial:in-1"));

  EXPECT_TRUE(agent->callIsAdReady("Bottom")) << "a served banner reads ready whatever the SDK says";
  EXPECT_FALSE(agent->callIsAdReady("Level End"));
  agent->callEntryAdScenario("Level End");
  agent->callEntryAdScenario("Bottom");
  agent->callEntryAdScenario("Boot");
  auto entries = sdk_->Calls("EntryAdScenario");
  // Three calls but two entries: a splash slot leads to no SDK call.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].args, (std::vector<std::string>{"in-1", ""})) << "an interstitial enters with no scene";
  EXPECT_EQ(entries[1].args, (std::vector<std::string>{"bn-1", "s2"}));
  agent->callShowAd("Bottom", nullptr, nullptr, nullptr);
  EXPECT_EQ(sdk_->Calls("Show").at(0).args, (std::vector<std::string>{"bn-1", ""}));
  agent->callSetAdPersonalized("0");
  EXPECT_EQ(sdk_->PersonalizedAd(), true);
}

TEST_F(TradPlusTest, CustomStartWaitsForCallInit) {
  WriteBuild(kRewardSlots, R"({"customAdInit": "true"})");
  auto agent = Start();
  EXPECT_TRUE(agent->SdkInited());
  EXPECT_TRUE(env.log.Contains("TradPlusAndroidAdAgent Auto Init Canceled custom_ad_init is true"));
  // The flag checked above is already true while the SDK has not been asked to start.
  EXPECT_TRUE(sdk_->Calls("Init").empty());
  agent->callInit();
  EXPECT_TRUE(env.log.Contains("TradPlusAndroidAdAgent Custom Init Start"));
  EXPECT_EQ(sdk_->Calls("Init").size(), 1u);
}

TEST_F(TradPlusTest, StartFailuresLeaveTheAgentWithoutSdk) {
  // No app id.
  WriteBuild(kRewardSlots, "{}", "{}");
  auto agent = Start();
  // This build has empty sdkParams, so StartAds ends before it reaches TradPlusWrapper::Init.
  EXPECT_EQ(env.log.Count(Platform::LogType::Error, "Sdk Param tradplus_appid Not Found"), 1u);
  EXPECT_TRUE(sdk_->Calls("Init").empty());
  // This build does not set customAdInit, so the custom start is refused as well.
  agent->callInit();
  EXPECT_EQ(env.log.Count(Platform::LogType::Error, "custom_ad_init is not open"), 1u);
  EXPECT_FALSE(agent->callIsAdReady("Chest"));
}

TEST_F(TradPlusTest, AFailedSdkStartIsTriedAgainAndJavaErrorsDoNotStopIt) {
  // The failed result and both Java errors are staged before Start, because the wrapper makes
  // these calls while the hub starts.
  sdk_->SetInitResult(false);
  FakeAndroid::Get().Class("com.korvane.sdk.wrapper.TradplusAndroidWrapper")
      .OnStatic("HandleChinaMainLandPrivacyBeforeInitlize", [](Platform::Android::FakeCallContext& c) {
        c.Throw(Platform::Android::JavaErrors::kRuntime, "privacy");
      });
  FakeAndroid::Get().RemoveClass("com.tradplus.ads.open.TradPlusSdk");
  WriteBuild(kRewardSlots);
  Start();
  // A fixed number of frames, because FinishSdkInit waits for Inited and would fail here.
  env.engine.RunFrames(2);
  EXPECT_FALSE(TradPlusWrapper::Inited());
  EXPECT_TRUE(env.log.Contains("TradPlus Init Finish"));
  EXPECT_EQ(env.log.Count(Platform::LogType::Error, "Tradplus setDevOAID fail"), 1u);
  EXPECT_TRUE(env.log.Contains("HandleChinaMainLandPrivacyBeforeInitlize"));
  ASSERT_EQ(sdk_->Calls("Init").size(), 1u) << "the start goes on after the Java errors";

  sdk_->SetInitResult(true);
  bool ready = false;
  // The agent does not ask again by itself. This call gets through because the failed start left
  // Inited false.
  TradPlusWrapper::Init("tp-app", [&] { ready = true; });
  FinishSdkInit();
  EXPECT_TRUE(ready);
  EXPECT_EQ(sdk_->Calls("Init").size(), 2u);
  TradPlusWrapper::Init("tp-app");
  EXPECT_EQ(sdk_->Calls("Init").size(), 2u) << "a started SDK is not started again";
}

TEST_F(TradPlusTest, AnUnlistedWrapperDoesNothing) {
  WriteBuild(kRewardSlots, "{}", R"({"tradplus_appid": "tp-app"})", "[]");
  auto agent = Start();
  EXPECT_FALSE(TradPlusWrapper::Enable());
  EXPECT_TRUE(sdk_->Calls("Init").empty());
  // The fake SDK reports the unit as ready, so the false below comes from the wrapper.
  sdk_->SetReady(AdForm::RewardedVideo, "rv-1", true);
  EXPECT_FALSE(TradPlusWrapper::HasRewardedVideo("rv-1"));
  agent->callLoadAd("Chest");
  agent->callShowAd("Chest", nullptr, nullptr, nullptr);
  EXPECT_TRUE(sdk_->Calls("Load").empty());
  EXPECT_TRUE(sdk_->Calls("Show").empty());
  EXPECT_FALSE(AndroidOAIDWrapper::Enable());
}

TEST_F(TradPlusTest, OaidIsReadOnlyOnceTheWrapperStarted) {
  WriteBuild("[]", "{}", "{}");
  // The hub is not started in this test, so the first Init is the explicit one below.
  EXPECT_FALSE(AndroidOAIDWrapper::GetOAID());
  EXPECT_EQ(env.log.Count("AndroidOAID Wrapper Not Init "), 1u);

  AndroidOAIDWrapper::Init();
  EXPECT_TRUE(env.log.Contains("AndroidOAID Wrapper Init End"));
  EXPECT_EQ(AndroidOAIDWrapper::GetOAID(), env.Side().Options().oaid);
  AndroidOAIDWrapper::Init();
  EXPECT_EQ(FakeAndroid::Get().CallCount("DoInit"), 1u) << "once per process";
}

TEST_F(TradPlusTest, AMissingOaidClassGivesNoOaid) {
  WriteBuild("[]", "{}", "{}");
  FakeAndroid::Get().RemoveClass(AndroidOAIDWrapper::kJavaClass);
  AndroidOAIDWrapper::Init();
  // A missing Java class ends in no value and a log line, not in an exception.
  EXPECT_FALSE(AndroidOAIDWrapper::GetOAID());
  EXPECT_TRUE(env.log.Contains("当前平台不支持获取OAID"));
}

TEST(TradPlusAndroidAdAgent, ParsesTheUnitIdOfAnAdJson) {
  EXPECT_EQ(TradPlusAndroidAdAgent::ParseAdIdFromJson(R"({"adUnitId":"rv-1","x":1})"), "rv-1");
  EXPECT_EQ(TradPlusAndroidAdAgent::ParseAdIdFromJson(R"({"x":1})"), "");
  // This text fails in the parser itself, hence JsonReaderException and not the
  // JsonSerializationException thrown for valid JSON that is no object.
  EXPECT_THROW(TradPlusAndroidAdAgent::ParseAdIdFromJson("nope"), Platform::JsonReaderException);
}


}  // namespace
}  // namespace Halvern::Agent
