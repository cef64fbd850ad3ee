#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "agent_hub/config/declarations.h"
#include "agent_hub/config/ios_config_data.h"
#include "agent_hub/config/sdk_channel.h"
#include "agent_hub/config/unity_sdk_config.h"
#include "agent_hub/config/unity_sdk_info.h"
#include "agent_hub/config/unity_states.h"
#include "agent_hub/util/encrypt_handler.h"
#include "platform/android/default_android_side.h"
#include "platform/base/files.h"
#include "platform/base/settings.h"
#include "platform/engine/application.h"
#include "platform/json/json.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Halvern::Config {
namespace {

using ::testing::ElementsAre;
using Platform::Testing::TestEngine;

TEST(ConfigDeclarations, DeclareCodeOfTheAttributes) {
  const std::pair<std::string, std::string> cases[] = {
      {RequireSdkParamAttribute{{"app_id", "web_client_id"}}.GetDeclareCode(),
       R"([RequireSdkParamAttribute("app_id", "web_client_id")])"},
      {RequireAndroidAttribute{{AndroidAgentType::None, AndroidAgentType::GooglePlayPay}}.GetDeclareCode(),
       "[RequireAndroidAttribute(AndroidAgentType.None, AndroidAgentType.GooglePlayPay)]"},
      {RequireUnitySdkAttribute{{UnitySdkType::ToBidiOSGlobal}}.GetDeclareCode(),
       "[RequireUnitySdkAttribute(UnitySdkType.ToBidiOSGlobal)]"},
      {ManifestPlaceholdersAttribute{}.GetDeclareCode(), "[ManifestPlaceholdersAttribute()]"},
      {RequireAppParamResXMLAttribute{{"project_id"}}.GetDeclareCode(),
       R"([RequireAppParamResXMLAttribute("project_id")])"},
  };
  for (const auto& [code, expected] : cases) EXPECT_EQ(code, expected);

  // A member's declarations, in one place for the build tooling.
  EXPECT_THAT(DeclarationsOf(UnityAdAgent::TradPlusGooglePlayAdAgent).GetDeclareCode(),
              ElementsAre("[RequireAndroidAttribute(AndroidAgentType.None)]",
                          "[RequireUnitySdkAttribute(UnitySdkType.TradPlusGooglePlay, UnitySdkType.UMP)]",
                          R"([RequireSdkParamAttribute("tradplus_appid")])",
                          R"([ManifestValueAttribute("admob_appid")])",
                          R"([ManifestPlaceholdersAttribute("fb_appid")])"));
}

TEST(ConfigDeclarations, WhatMembersRequire) {
  const auto& google = DeclarationsOf(UniversalSdkType::Google);
  EXPECT_THAT(google.requireAccount->agents, ElementsAre(UnityAccountAgent::GooglePlayAccountAgent));
  EXPECT_THAT(google.requirePay->agents, ElementsAre(UnityPayAgent::UnityIAPAgent, UnityPayAgent::GooglePlayPayAgent));
  EXPECT_THAT(google.requireAndroid->agents, ElementsAre(AndroidAgentType::None, AndroidAgentType::GooglePlayPay));
  EXPECT_THAT(DeclarationsOf(AndroidAgentType::XiaoMiAccount).manifestValue->keys,
              ElementsAre("miGameAppId", "miGameAppKey"));
  EXPECT_EQ(DeclarationsOf(UnitySdkType::FirebaseAnalytics).requireAppParamResXML->keys.size(), 6u);
  EXPECT_FALSE(DeclarationsOf(UnitySdkType::FirebaseAnalytics).requireAppParam);
  EXPECT_THAT(DeclarationsOf(UnityPayAgent::PingXXPayAgent).requireSdkParam->keys, ElementsAre("payway"));
  EXPECT_THAT(DeclarationsOf(UnitySpecialAgent::TapTapSpecialAgent).requireAndroid->agents,
              ElementsAre(AndroidAgentType::TapTapSpecial));
  // Declaring "no Java agent" differs from declaring nothing.
  EXPECT_THAT(DeclarationsOf(UnityAccountAgent::EmptyAccountAgent).requireAndroid->agents,
              ElementsAre(AndroidAgentType::None));
  EXPECT_TRUE(DeclarationsOf(UnityAccountAgent::AndroidAccountAgent).Empty());
  EXPECT_TRUE(DeclarationsOf(static_cast<UniversalSdkType>(7)).Empty());

  EXPECT_THAT(DefaultTagsOf(ChannelType::IOS)->channelTags, ElementsAre(BaseChannelTag::International));
  EXPECT_THAT(DefaultTagsOf(ChannelType::ShangYou)->channelTags, ElementsAre(BaseChannelTag::Polymerize));
  EXPECT_TRUE(DefaultTagsOf(ChannelType::Steam)->channelTags.empty());
  EXPECT_EQ(DefaultTagsOf(static_cast<ChannelType>(5)), std::nullopt);
}

TEST(ConfigDeclarations, FieldDeclarationsAndTags) {
  TestEngine engine;
  Platform::Settings::Override(std::string(PublicDnsSettings::kAccountIdKey), "123456");
  auto pdns = FieldDeclarationsOf("SdkConfig", "usePDns");
  ASSERT_EQ(pdns.size(), 2u);
  EXPECT_EQ(std::get<ConfigLabelTextAttribute>(pdns[0]).text, "防DNS劫持");
  EXPECT_THAT(std::get<ToggleDefaultAppParamAttribute>(pdns[1]).keys,
              ElementsAre("accountID", "123456", "accessKeySecret", "", "accessKeyId", ""));
  auto order = FieldDeclarationsOf("AgentConfig", "universalType");
  ASSERT_EQ(order.size(), 1u);
  EXPECT_EQ(std::get<ConfigPropertyOrderAttribute>(order[0]).order, 10);
  EXPECT_TRUE(FieldDeclarationsOf("SdkConfig", "nothing").empty());

  EXPECT_THAT(ChannelTagsGUIAttribute::Tags(), ElementsAre("ShowDebugLog", "Polymerize", "International"));
  EXPECT_EQ(ChannelTagsGUIAttribute::GetTagIndex("polymerize"), 1);
  EXPECT_EQ(ChannelTagsGUIAttribute::GetTagIndex("INTERNATIONAL"), 2);
  EXPECT_EQ(ChannelTagsGUIAttribute::GetTagIndex("Polymerize "), -1);
  static_assert(kIsChannelTagEnum<BaseChannelTag> && !kIsChannelTagEnum<ChannelType>);
}

TEST(UnitySdkInfo, PackageNamesCloneAndEquality) {
  UnitySdkInfo ump{UnitySdkType::UMP, " \t"};
  EXPECT_EQ(UnitySdkInfo::GetUnityPackageName(UnitySdkType::ToBidiOSGlobal), "com.korvane.sdk.wrapper.tobidiosglobal");
  EXPECT_EQ(ump.UnityPackageNameWithVersion(), "com.korvane.sdk.wrapper.ump") << "a blank version";
  EXPECT_EQ((UnitySdkInfo{UnitySdkType::UMP, std::nullopt}).UnityPackageNameWithVersion(), "com.korvane.sdk.wrapper.ump");
  EXPECT_EQ((UnitySdkInfo{UnitySdkType::PDNS, "1.2"}).UnityPackageNameWithVersion(), "com.korvane.sdk.wrapper.pdns@1.2");
  EXPECT_TRUE(ump.GetAndroidDependencies().empty());

  UnitySdkInfo copy = ump.Clone();
  EXPECT_TRUE(ump.Equals(&ump));
  EXPECT_TRUE(ump.Equals(&copy));
  EXPECT_EQ(ump.GetHashCode(), copy.GetHashCode());
  EXPECT_FALSE(ump.Equals(nullptr));
  copy.version = "\t ";
  EXPECT_FALSE(ump.Equals(&copy)) << "versions compare exactly";
}

TEST(UnityStates, StoredEncryptedAndStartedOverWhenUnreadable) {
  TestEngine engine;
  Platform::Android::InstallDefaultAndroidSide({.announce_agents = false});
  EXPECT_EQ(UnityStates::SavePath(), engine.FilesPath() + "/unity_state");

  auto states = UnityStates::GetStates();
  EXPECT_TRUE(states.States.empty());
  EXPECT_TRUE(Platform::Files::Exists(UnityStates::SavePath())) << "written at once";

  states.HasAgreePrivatePolicy = true;
  states.States["consent"] = "v2";
  states.SaveStates();
  auto read = UnityStates::GetStates();
  EXPECT_TRUE(read.HasAgreePrivatePolicy);
  EXPECT_EQ(read.States.at("consent"), "v2");

  // Written under another key: a fresh record replaces it, readable under the right key.
  Platform::Files::WriteAtomic(UnityStates::SavePath(),
                               EncryptHandler::Encrypt(Platform::Json::Write(read), "another"));
  Platform::Testing::LogCapture log;
  auto fresh = UnityStates::GetStates();
  EXPECT_FALSE(fresh.HasAgreePrivatePolicy);
  EXPECT_TRUE(fresh.States.empty());
  EXPECT_EQ(EncryptHandler::Decrypt(Platform::Files::ReadAll(UnityStates::SavePath()), UnityStates::SecretKey()),
            Platform::Json::Write(fresh, {.indent = true}));

  read.ClearStates();
  EXPECT_TRUE(read.HasAgreePrivatePolicy);
  EXPECT_TRUE(UnityStates::GetStates().States.empty());
}

TEST(UnitySdkConfig, CachedBeforeTheBuildAndReadFromTheCacheFile) {
  std::string written;
  {
    TestEngine engine;
    EXPECT_EQ(UnitySdkConfig::CacheFile(), engine.PersistentPath() + "/Build/unity_sdk_configs.json");
    EXPECT_EQ(UnitySdkConfig::GetConfig(UnitySdkType::UMP), nullptr) << "no cache file";

    UnitySdkConfig::RegisterAsset({UnitySdkType::UMP, {"com.google.android.ump:user-messaging-platform:2.1.0"}});
    UnitySdkConfig::RegisterAsset({UnitySdkType::Bugly, {}});
    UnitySdkConfig::CacheConfigBeforeBuild();
    EXPECT_EQ(UnitySdkConfig::SdkConfigsBuildCache().size(), 2u);
    written = Platform::Files::ReadAll(UnitySdkConfig::CacheFile());
    EXPECT_THAT(written, ::testing::HasSubstr("\"UMP\": {"));
  }

  // A later run reads the file; the settings assets are not there.
  TestEngine later;
  std::filesystem::create_directories(UnitySdkConfig::CachePath());
  Platform::Files::WriteAtomic(UnitySdkConfig::CacheFile(), written);
  auto ump = UnitySdkConfig::GetConfig(UnitySdkType::UMP);
  ASSERT_NE(ump, nullptr);
  EXPECT_THAT(ump->gradleDependencies, ElementsAre("com.google.android.ump:user-messaging-platform:2.1.0"));
  EXPECT_EQ(UnitySdkConfig::GetConfig(UnitySdkType::GTPush), nullptr);
  EXPECT_EQ(UnitySdkConfig::GetConfig(UnitySdkType::None), nullptr);
}

TEST(UnitySdkConfig, ABrokenCacheFileGivesNothingAndIsLogged) {
  TestEngine engine;
  std::filesystem::create_directories(UnitySdkConfig::CachePath());
  Platform::Files::WriteAtomic(UnitySdkConfig::CacheFile(), "{ no");
  Platform::Testing::LogCapture log;
  EXPECT_EQ(UnitySdkConfig::GetConfig(UnitySdkType::UMP), nullptr);
  EXPECT_EQ(log.Count(Platform::LogType::Error, ""), 1u);
}

TEST(SdkChannel, ComparesIgnoringCaseAndIOSConfigDataByName) {
  SdkChannel a("TapTap");
  EXPECT_EQ(a.channel(), "taptap");
  EXPECT_TRUE(a.Equals(SdkChannel("TAPTAP")));
  a.Name("Steam");
  EXPECT_EQ(a.Name(), "Steam");
  EXPECT_FALSE(a == SdkChannel("taptap"));
  EXPECT_TRUE(a == SdkChannel("steam"));

  iOSConfigData data{EiOSArea::iOS_TW, "tw", "Taiwan", 3};
  EXPECT_EQ(Platform::Json::Write(data), R"({"Local":"iOS_TW","ConfigName":"tw","TitleName":"Taiwan","index":3})");
  EXPECT_EQ(Platform::Json::Parse<iOSConfigData>(R"({"Local":"ios_oversea"})").Local, EiOSArea::iOS_OverSea);
}

}  // namespace
}  // namespace Halvern::Config
