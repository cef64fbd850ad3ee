/*
 * Tests the configuration model from JSON text to behaviour: texts are parsed to records, the
 * records are queried, and several are written again to compare the output. Most cases are small
 * JSON snippets, while one full document serves both the round trip and the log masking. Tables of
 * cases drive the type mappings, the tags and the key spellings, with the failing row printed or
 * traced. Two tests change state through static calls, the type registry and the editor flag, and
 * set it back at their end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent_hub/config/game_config.h"
#include "agent_hub/util/reflection_util.h"
#include "platform/engine/application.h"
#include "platform/json/json.h"
#include "testing/log_capture.h"

namespace Halvern::Config {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using Platform::Json::Parse;
using Platform::Json::Write;

// Every record of the model, enumerations by name and by number as the build tooling writes them.
constexpr const char* kFullConfig = R"({
  "id": "10086", "name": "Emberwake", "version": "1.2.3", "versionCodeOffset": "100",
  "distro": {
    "id": "d-1", "name": "GooglePlayGlobal", "deliveryPlatform": "gp",
    "grantTypes": [
      {"type": "Password", "allowLogin": 2, "forceLogin": true,
       "allowRegister": {"accountType": 1, "disabled": false, "disabledWarning": "closed"},
       "enableOneKeyLogin": true},
      {"type": "GooglePlay"}, {"type": "FaceBook"}
    ],
    "payTypes": [{"type": "GooglePlay"}, {"type": "PayerMax"}],
    "profiles": {"phone": {"editable": 2, "required": true, "channelAllowed": false},
                 "email": {"editable": 1}, "google": {"editable": 0, "channelAllowed": true}},
    "realNameConfig": {"isEnabled": true, "isAllowSkip": true, "isAllowPending": false, "openVnOpt": true,
                       "isAllowChangeRealName": true, "isEnableNetConfig": true, "cacheTtl": 7,
                       "uiOption": {"isShowExitButton": false, "isShowLogoutButton": true},
                       "relationConfig": [{"loginSdkType": "Phone", "realNameSourcePolicy": "KorvaneServer",
                                           "realNameVerifyPolicy": "KorvaneServerChina"}]},
    "antiAddictionConfig": {"isEnabled": true, "isEnableCADPA": true, "cadpaAgeLimit": 16, "useTiaoxiu": false,
                            "uiOption": {"isShowExitButton": true, "isShowLogoutButton": false},
                            "isStrict": false,
                            "relationConfig": [{"loginSdkType": "TapTap", "antiAddictionPolicy": "KorvaneVietnam"}]},
    "subDistroIds": {"23": {"id": "d-23", "name": "sub"}},
    "showPrivacyPolicy": 0,
    "additionalRules": {"showCloudInfoButton": true, "shouldRealNameAuth": true, "shouldAntiAddictionAuth": true,
                        "shouldLinkPhoneNumber": true, "shouldLimitRegiste": true, "limitRegisteMsg": "full",
                        "allowUserProfileModified": {"phone": true, "email": false},
                        "showPrivacyPolicy": true, "useComplexPasswordCheck": true},
    "buildConfig": {
      "channelType": "GooglePlay", "usePDns": true, "packageName": "com.example.game",
      "appParams": {"CAPolicy": "ValidateKorvaneHosts", "fb_app_secret": "s3cr3t"},
      "tags": ["ShowDebugLog"],
      "accountAgentConfigs": [{"universalType": "GooglePlay", "unityAgent": "GooglePlayAccountAgent",
                               "androidAgentInfo": {"androidAgent": "GoogleAccount", "version": "2.0"},
                               "sdkParams": {"app_id": "a", "web_client_id": "w"}}],
      "payAgentConfigs": [{"universalType": "GooglePlay", "unityAgent": "GooglePlayPayAgent",
                           "androidAgentInfo": {"androidAgent": "GooglePlayPay", "version": "2.1"}}],
      "adAgentConfigs": [{"unityAgent": "TradPlusAndroidAdAgent",
                          "ads": [{"adType": "Interstitial", "adName": "between", "adId": "ad-1", "sceneId": "s"}]}],
      "specialAgentConfigs": [{"unityAgent": "GooglePlaySpecialAgent",
                               "androidAgentInfo": {"androidAgent": "GooglePlaySpecial", "version": "1.0"}}],
      "unitySdks": [{"sdkType": "UMP", "version": "3"}],
      "legacyIcon": "icons/a.png", "roundIcon": "icons/r.png", "adptiveForeground": "icons/f.png",
      "adptiveBackground": "icons/b.png", "cornerSign": "icons/c.png", "targetSdkVersion": 34,
      "minSdkVersion": 23, "isArm64": false, "isArm32": true, "initApplication": false, "teamId": "T1",
      "activated": true
    }
  }
})";

// Checks the model twice: first each record's values after reading, then the written text, where
// every enumeration must appear in its own form, as a name or as a number.
TEST(GameConfigModel, FullConfigurationRoundTripsWithNamesAndNumbersWhereTheyBelong) {
  auto config = Parse<GameConfig>(kFullConfig);
  const DistroInfo& d = config.Distro;
  EXPECT_EQ(config.Id, "10086");
  ASSERT_EQ(d.GrantTypes->size(), 3u);
  // The list holds base pointers, so the cast is what shows which class the decoder made for the
  // item.
  auto password = std::dynamic_pointer_cast<PasswordAuthGrantType>(d.GrantTypes->at(0));
  // A fatal check, because the lines below dereference the pointer.
  ASSERT_NE(password, nullptr);
  EXPECT_EQ(password->AllowLogin, PasswordAuthAccountType::PhoneAndEmail);
  ASSERT_TRUE(password->AllowRegister);
  EXPECT_EQ(password->AllowRegister->AccountType, PasswordAuthAccountType::Phone);
  EXPECT_EQ(password->AllowRegister->DisabledWarning, "closed");
  EXPECT_NE(std::dynamic_pointer_cast<NativeAuthGrantType>(d.GrantTypes->at(1)), nullptr);
  // The three values are editable, required and channelAllowed, in that order: "editable": 2 reads
  // as Once.
  EXPECT_EQ(d.Profiles->Phone, (ProfileField{EditableKind::Once, true, false}));
  EXPECT_EQ(d.Profiles->PhoneField(), d.Profiles->Phone);
  // The JSON key is realNameVerifyPolicy while the member is realNameCheckPolicy. The
  // anti-addiction pair below differs in the same way, so renaming a member must not change its
  // key.
  EXPECT_EQ(d.RealNameChannelConfig->relationConfig.at(0).realNameCheckPolicy, RealNameCheckPolicy::KorvaneServerChina);
  EXPECT_EQ(d.AntiAddictionChannelConfig->relationConfig.at(0).antiAddictionCheckPolicy,
            AntiAddictionCheckPolicy::KorvaneVietnam);
  EXPECT_EQ(d.AntiAddictionChannelConfig->cadpaAgeLimit, 16u);
  // Zero is a real choice here and not the absence of one; a document without the key gives None.
  EXPECT_EQ(d.ShowPrivacyPolicy, PrivacyPolicyKind::ChinaMainland);
  EXPECT_EQ(d.SubDistroInfos->at("23").Id, "d-23");
  EXPECT_EQ(d.AdditionalRules->AllowUserProfileModified->at("email"), false);
  const SdkConfigBuild& b = d.BuildConfig;
  EXPECT_EQ(b.channelType, ChannelType::GooglePlay);
  EXPECT_EQ(b.appParams.at("CAPolicy"), "ValidateKorvaneHosts");
  EXPECT_EQ(b.accountAgentConfigs.at(0)->androidAgentInfo.androidAgent, AndroidAgentType::GoogleAccount);
  EXPECT_EQ(b.adAgentConfigs.at(0)->ads.at(0).adType, AdType::Interstitial);
  EXPECT_EQ(b.unitySdks.at(0).sdkType, UnitySdkType::UMP);
  EXPECT_EQ(b.targetSdkVersion, 34);
  // The document sets each of these four flags to the opposite of its default, so a flag that was
  // not read would fail here.
  EXPECT_TRUE(b.isArm32 && b.activated && !b.isArm64 && !b.initApplication);

  std::string written = Write(config);
  // Names and numbers are both fixed by what other readers expect to find: channelType is written
  // as "GooglePlay", but allowLogin as 2. The search texts have no spaces because the output is
  // compact.
  for (const char* form : {R"("channelType":"GooglePlay")", R"("showPrivacyPolicy":0)", R"("allowLogin":2)",
                           R"("accountType":1)", R"("editable":2)", R"("androidAgent":"GoogleAccount")",
                           R"("universalType":"GooglePlay")", R"("loginSdkType":"Phone")",
                           R"("realNameVerifyPolicy":"KorvaneServerChina")", R"("adType":"Interstitial")",
                           R"("sdkType":"UMP")", R"("antiAddictionPolicy":"KorvaneVietnam")",
                           R"("subDistroIds":{"23":{"id":"d-23","name":"sub"}})"})
    EXPECT_THAT(written, HasSubstr(form));
  // Read back, the model is the same: writing it again gives the same text.
  EXPECT_EQ(Write(Parse<GameConfig>(written)), written);
}

TEST(GameConfigModel, AbsentMembersKeepTheirDefaults) {
  // The three sections are given as empty objects and not left out: they are optional, and an
  // absent one would have no member defaults to look at.
  auto config = Parse<GameConfig>(R"({"distro":{"profiles":{}, "realNameConfig":{}, "antiAddictionConfig":{}}})");
  EXPECT_EQ(config.Version, "");
  EXPECT_EQ(config.Distro.DeliveryPlatform, "");
  EXPECT_EQ(config.Distro.ShowPrivacyPolicy, PrivacyPolicyKind::None);
  // These have no default object; absent stays absent, unlike BuildConfig, which can be read below
  // without a check.
  EXPECT_FALSE(config.Distro.GrantTypes || config.Distro.PayTypes || config.Distro.AdditionalRules);
  const SdkConfigBuild& b = config.Distro.BuildConfig;
  EXPECT_EQ(b.targetSdkVersion, 29);
  EXPECT_EQ(b.minSdkVersion, 21);
  EXPECT_TRUE(b.isArm64 && !b.isArm32 && b.initApplication && !b.activated && !b.usePDns);
  EXPECT_TRUE(b.accountAgentConfigs.empty() && b.payAgentConfigs.empty() && b.adAgentConfigs.empty() &&
              b.specialAgentConfigs.empty() && b.appParams.empty() && b.tags.empty());
  EXPECT_EQ(b.channelType, ChannelType::None);

  const Profiles& p = *config.Distro.Profiles;
  // These five fields start absent, while LogOut and VNLogo start present with values of their
  // own.
  EXPECT_FALSE(p.Phone || p.Email || p.Password || p.Google || p.Apple);
  EXPECT_EQ(p.LogOut, (ProfileField{EditableKind::Always, false, true}));
  EXPECT_EQ(p.VNLogo, (ProfileField{EditableKind::Never, false, false}));
  const auto& rn = *config.Distro.RealNameChannelConfig;
  EXPECT_TRUE(rn.isAllowPending && !rn.isEnabled && rn.UIOption.isShowExitButton && rn.UIOption.isShowLogoutButton);
  const auto& aa = *config.Distro.AntiAddictionChannelConfig;
  // The default limit is 12; the full document above uses 16 so that the two cannot be confused.
  EXPECT_EQ(aa.cadpaAgeLimit, 12u);
  EXPECT_TRUE(aa.useTiaoxiu && aa.isStrict && !aa.isEnableCADPA && aa.UIOption.isShowExitButton);

  // A null build configuration is the default one too.
  EXPECT_EQ(Parse<GameConfig>(R"({"distro":{"buildConfig":null}})").Distro.BuildConfig.minSdkVersion, 21);
  // A profile field given in part keeps its own defaults for the rest; null removes it.
  auto partial = Parse<Profiles>(R"({"logout":{"Required":true},"vn_logo":null})");
  // Only the second value moves, from {Always, false, true} to {Always, true, true}. The key is
  // spelled "Required" here, so this also covers reading a member in another letter case.
  EXPECT_EQ(partial.LogOut, (ProfileField{EditableKind::Always, true, true}));
  // An explicit null differs from a missing key: missing keeps the default field, null clears it.
  EXPECT_FALSE(partial.VNLogo);
  // The null has to be written out. If the key were dropped, reading the text again would bring
  // the default field back.
  EXPECT_THAT(Write(partial), HasSubstr(R"("vn_logo":null)"));
}

// One row: the JSON of a single grant item, the class the decoder must make of it, and the kind it
// must map to.
struct GrantCase {
  const char* item;
  bool password;  // made as PasswordAuthGrantType
  UniversalSdkType expected;
};

TEST(GameConfigModel, GrantTypesMapToSignInKinds) {
  using U = UniversalSdkType;
  // Class and kind are checked apart, since they can disagree: allowLogin 9 still makes a password
  // object but maps to Unknown. Type numbers and allowLogin numbers belong to different
  // enumerations: Phone is 2 as a type and 1 as an allowLogin. White space around a number is
  // accepted, as " 2 " shows.
  const GrantCase cases[] = {
      {R"({"type":"Password","allowLogin":0})", true, U::Email},
      {R"({"type":"Password","allowLogin":1})", true, U::Phone},
      {R"({"type":"Password","allowLogin":2})", true, U::Email},
      {R"({"type":"Password","allowLogin":9})", true, U::Unknown},
      {R"({"type":"Guest"})", false, U::Guest},
      {R"({"type":"BaiDu"})", false, U::BaiDu},
      {R"({"type":"Sms"})", false, U::Unknown},
      {R"({"type":"MoMoYu"})", false, U::Unknown},
      {R"({"type":"Fusion"})", false, U::Unknown},
      // Numbered apart in the two enumerations.
      {R"({"type":"FaceBook"})", false, U::FaceBook},
      {R"({"type":"MuMu"})", false, U::MuMu},
      {R"({"type":"HuaWei"})", false, U::HuaWei},
      {R"({"type":"Oppo"})", false, U::Oppo},
      {R"({"type":"Vivo"})", false, U::Vivo},
      // Numbers are LoginType values.
      {R"({"type":"28"})", false, U::FaceBook},
      {R"({"type":" 2 "})", false, U::Phone},
      {R"({"type":"7"})", false, U::Unknown},
      {R"({"type":"34"})", false, U::Unknown},
      // Names are exact; unknown and absent texts give Unknown.
      {R"({"type":"guest"})", false, U::Unknown},
      {R"({"type":"password"})", false, U::Unknown},
      {R"({"type":"Telepathy"})", false, U::Unknown},
      {R"({})", false, U::Unknown},
      // The item decides by its exact "type" member: a differently cased one is read, but as text.
      {R"({"Type":"Password","allowLogin":1})", false, U::Unknown},
  };
  for (const auto& c : cases) {
    // The item is wrapped in a distro so that it passes through the list decoder, which is what
    // picks the class.
    auto distro = Parse<DistroInfo>(std::string(R"({"grantTypes":[)") + c.item + "]}");
    const auto& grant = distro.GrantTypes->at(0);
    EXPECT_EQ(std::dynamic_pointer_cast<PasswordAuthGrantType>(grant) != nullptr, c.password) << c.item;
    EXPECT_EQ(GameConfig::GetSdkTypeFromGrantType(grant), c.expected) << c.item;
    GameConfig config;
    config.Distro = distro;
    // The same item seen as the first of its list must give the same answer as the direct call.
    EXPECT_EQ(config.GetDefaultGrantTypeKey(), c.expected) << c.item;
  }
  // A literal nullptr picks the raw pointer overload, as that needs no user-defined conversion to
  // shared_ptr.
  EXPECT_EQ(GameConfig::GetSdkTypeFromGrantType(nullptr), U::Unknown);
  // A password text on an item that is no password sign-in.
  NativeAuthGrantType native;
  native.Type = "Password";
  // The text takes the password branch, the cast to PasswordAuthGrantType fails, and the answer is
  // Unknown instead of a read through a wrong type.
  EXPECT_EQ(GameConfig::GetSdkTypeFromGrantType(&native), U::Unknown);

  GameConfig config;
  EXPECT_EQ(config.GetDefaultGrantTypeKey(), U::Unknown) << "no list";
  EXPECT_EQ(config.GetAllGrantTypeKey(), std::nullopt);
  // Makes the list present but empty. The default key cannot tell this from no list, but
  // GetAllGrantTypeKey can: an empty vector instead of nullopt.
  config.Distro.GrantTypes.emplace();
  EXPECT_EQ(config.GetDefaultGrantTypeKey(), U::Unknown) << "empty list";
  EXPECT_THAT(config.GetAllGrantTypeKey(), ::testing::Optional(::testing::IsEmpty()));
  config = Parse<GameConfig>(R"({"distro":{"grantTypes":[{"type":"Sms"},null,{"type":"Password","allowLogin":1}]}})");
  // Sms has no kind and the null item has no type, yet both keep their place, so Phone is still
  // third.
  EXPECT_THAT(*config.GetAllGrantTypeKey(), ElementsAre(U::Unknown, U::Unknown, U::Phone));
}

TEST(GameConfigModel, PayTypesMapToPayKinds) {
  using U = UniversalSdkType;
  // Numbers are PayType values: "25" gives XiaoMiGlobal, while "0" and "26" give Unknown. "pingxx"
  // fails because names are matched with their letter case.
  const std::pair<const char*, UniversalSdkType> cases[] = {
      {"PingXX", U::Pingxx},   {"AppleIAP", U::Apple},         {"PayerMax", U::Unknown},
      {"MoMoYu", U::Unknown},  {"XiaoMiGlobal", U::XiaoMiGlobal}, {"HuaWei", U::HuaWei},
      {"Vivo", U::Vivo},       {"GlobalAggregation", U::GlobalAggregation}, {"25", U::XiaoMiGlobal},
      {"0", U::Unknown},       {"26", U::Unknown},             {"pingxx", U::Unknown},
      {"Nope", U::Unknown},
  };
  for (const auto& [type, expected] : cases) {
    GameConfig config = Parse<GameConfig>(std::string(R"({"distro":{"payTypes":[{"type":")") + type + "\"}]}}");
    // The class does not depend on the text: even "Nope" is made as a NativePaymentType, and only
    // the mapping turns it into Unknown.
    EXPECT_NE(std::dynamic_pointer_cast<NativePaymentType>(config.Distro.PayTypes->at(0)), nullptr);
    EXPECT_EQ(config.GetDefaultPayTypeKey(), expected) << type;
  }
  EXPECT_EQ(GameConfig::GetSdkTypeFromPayType(nullptr), U::Unknown);
  EXPECT_EQ(GameConfig{}.GetDefaultPayTypeKey(), U::Unknown) << "no list";
}

// Counts its constructions: it must never be made from a configuration.
struct Intruder : IGrantType {
  Intruder() { ++made; }
  // Shared by all instances and not reset, so one construction at any point leaves it above zero.
  static inline int made = 0;
};

TEST(GameConfigModel, TypeNamesInTheDataNeverChooseAClass) {
  // Registered under the very name the data uses; otherwise the test could pass merely because the
  // name was not found.
  ReflectionUtil::Register<Intruder>("Halvern.Config.Intruder");
  // Has to exist before the parse, whose warnings it counts.
  Platform::Testing::LogCapture log;
  auto distro = Parse<DistroInfo>(R"({
    "grantTypes": [{"$type": "Halvern.Config.Intruder, Halvern", "type": "Guest"},
                   {"$type": "Halvern.Config.PasswordAuthGrantType, Halvern", "type": "Google"},
                   {"$type": "Halvern.Config.NativeAuthGrantType, Halvern", "type": "Password", "allowLogin": 1}],
    "payTypes": [{"$type": "Halvern.Config.Intruder, Halvern", "type": "AppleIAP"}]})");
  EXPECT_EQ(Intruder::made, 0);
  // The type member decides, not $type: the second item names the password class but is a Google
  // sign-in, so it is made as NativeAuthGrantType.
  EXPECT_NE(std::dynamic_pointer_cast<NativeAuthGrantType>(distro.GrantTypes->at(0)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<NativeAuthGrantType>(distro.GrantTypes->at(1)), nullptr);
  // The reverse case: $type names the native class, but type is Password. Phone can only come from
  // AllowLogin, so the item was made as a PasswordAuthGrantType.
  EXPECT_EQ(GameConfig::GetSdkTypeFromGrantType(distro.GrantTypes->at(2)), UniversalSdkType::Phone);
  EXPECT_NE(std::dynamic_pointer_cast<NativePaymentType>(distro.PayTypes->at(0)), nullptr);
  // One warning for each item that carries a $type: three grants and one pay type.
  EXPECT_EQ(log.Count(Platform::LogType::Warning, "Ignored a type name"), 4u);
  EXPECT_FALSE(log.Contains("Intruder")) << "the named type is not echoed";
  // Written back, the items carry no type names.
  EXPECT_THAT(Write(distro), Not(HasSubstr("$type")));

  // Items that are no grant or pay object refuse the whole document.
  for (const char* json : {R"({"grantTypes":[5]})", R"({"grantTypes":[{"type":5}]})", R"({"grantTypes":{"type":"Guest"}})",
                           R"({"payTypes":[["AppleIAP"]]})", R"({"grantTypes":[{"type":"Password","allowLogin":"x"}]})"})
    EXPECT_THROW(Parse<DistroInfo>(json), Platform::JsonSerializationException) << json;
  EXPECT_EQ(Intruder::made, 0);
  // The registration was made through a static call and would otherwise outlast this test.
  ReflectionUtil::Unregister("Halvern.Config.Intruder");
}

TEST(GameConfigModel, FinalTagsAddTheChannelDefaultsAndHasTagIgnoresCase) {
  // build is the JSON of a build configuration; present and absent list tags that HasTag must and
  // must not find, partly in other letter cases.
  struct Case {
    const char* build;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // The defaults follow the exact channel: IOS brings International, but IOSVn does not and has
  // only its own tags.
  const Case cases[] = {
      {R"({"channelType":"IOS"})", {"international", "INTERNATIONAL"}, {"Polymerize"}},
      {R"({"channelType":"GooglePlay"})", {"International"}, {"ShowDebugLog"}},
      {R"({"channelType":"ShangYou"})", {"Polymerize", "polymerize"}, {"International"}},
      {R"({"channelType":"IOSVn","tags":["showdebuglog","Custom"]})", {"ShowDebugLog", "custom"}, {"International"}},
      // A value that names no channel type adds nothing and fails nothing.
      {R"({"channelType":1234,"tags":["X"]})", {"x"}, {"International", "Polymerize"}},
  };
  for (const auto& c : cases) {
    auto build = Parse<SdkConfigBuild>(c.build);
    for (const auto& tag : c.present) EXPECT_TRUE(build.HasTag(tag)) << c.build << " " << tag;
    for (const auto& tag : c.absent) EXPECT_FALSE(build.HasTag(tag)) << c.build << " " << tag;
  }
  auto ios = Parse<SdkConfigBuild>(R"({"channelType":"IOS","tags":["ShowDebugLog"]})");
  // The channel's default comes first, then the tags of the document. This call also fixes the
  // result that the checks below rely on.
  EXPECT_THAT(ios.FinalTags(), ElementsAre("International", "ShowDebugLog"));
  EXPECT_TRUE(ios.HasTag(BaseChannelTag::ShowDebugLog));
  EXPECT_FALSE(ios.HasTag(BaseChannelTag::Polymerize));

  // Kept after the first read, and carried by the SdkConfig made from the build.
  ios.tags.push_back("Later");
  // The tags were already worked out above, so one pushed afterwards is not seen.
  EXPECT_FALSE(ios.HasTag("Later"));
  // ios.tags holds "Later" by now, so a config that worked its tags out afresh would find it.
  EXPECT_FALSE(ios.CreateSdkConfig().HasTag("Later"));
  // The editor computes at every read.
  Platform::Application::SetEditor(true);
  EXPECT_TRUE(ios.HasTag("Later"));
  // The flag is set through a static call, so leaving it on would make later tests recompute their
  // tags.
  Platform::Application::SetEditor(false);
}

TEST(GameConfigModel, AgentConfigsEmptyKindsAndWrapperBundles) {
  auto account = AgentConfig::GetEmptyConfig<AccountAgentConfig>();
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(account->unityAgentName(), "EmptyAccountAgent");
  EXPECT_EQ(account->androidAgentInfo.androidAgent, AndroidAgentType::None);
  EXPECT_EQ(account->universalType, UniversalSdkType::Unknown);
  EXPECT_TRUE(account->sdkParams.empty());
  EXPECT_EQ(AgentConfig::GetEmptyConfig<PayAgentConfig>()->unityAgentName(), "EmptyPayAgent");
  EXPECT_EQ(AgentConfig::GetEmptyConfig<AdAgentConfig>()->unityAgentName(), "EmptyAdAgent");
  EXPECT_EQ(AgentConfig::GetEmptyConfig<SpecialAgentConfig>()->unityAgentName(), "EmptySpecialAgent");
  // Only the four concrete kinds have an empty form. The base itself, and a type that is no agent
  // config, give null, so generic callers have to check.
  EXPECT_EQ(AgentConfig::GetEmptyConfig<AgentConfig>(), nullptr);
  EXPECT_EQ(AgentConfig::GetEmptyConfig<SdkConfig>(), nullptr);
  EXPECT_EQ(AgentConfig{}.unityAgentName(), "");

  // Through the base, each kind names its own class; a value without a member names none.
  auto build = Parse<SdkConfigBuild>(R"({
    "accountAgentConfigs": [{"unityAgent": "TapTapAccountAgent"},
                            {"unityAgent": 77, "androidAgentInfo": {"androidAgent": "TapTapAccount", "version": "1"}}],
    "payAgentConfigs": [{"unityAgent": "pingxxpayagent", "androidAgentInfo": {"androidAgent": "PingXXPay"}}],
    "adAgentConfigs": [null, {"androidAgentInfo": {"androidAgent": "None", "version": "9"}}],
    "specialAgentConfigs": [{"androidAgentInfo": {"androidAgent": "BiliBiliSpecial", "version": "3.2"}}]})");
  // A null item stays one, and is written back as null.
  EXPECT_FALSE(build.adAgentConfigs.at(0));
  EXPECT_THAT(Write(build), HasSubstr(R"("adAgentConfigs":[null,{)"));
  const AgentConfig& tap = build.accountAgentConfigs.at(0).value();
  EXPECT_EQ(tap.unityAgentName(), "TapTapAccountAgent");
  EXPECT_EQ(build.accountAgentConfigs.at(1)->unityAgentName(), "");
  // The text in the document is "pingxxpayagent": it is matched in any letter case and comes back
  // in the member's own spelling.
  EXPECT_EQ(build.payAgentConfigs.at(0)->unityAgentName(), "PingXXPayAgent");
  // Six items give three bundles, in the order account, pay, special. An item without an android
  // agent, a null item and one whose agent is "None" are left out, the last even though it has a
  // version. The agent name is put in lower case, and a missing version leaves the closing colon
  // with nothing behind it.
  EXPECT_THAT(build.GetSdkWrapperBundles(),
              ElementsAre("com.korvane.sdk.agent:taptapaccount:1", "com.korvane.sdk.agent:pingxxpay:",
                          "com.korvane.sdk.agent:bilibilispecial:3.2"));
  // One name for each bundle, with repeats kept, so the two lists match by index.
  EXPECT_THAT(build.GetSdkWrapperNames(),
              ElementsAre("com.korvane.sdk.agent", "com.korvane.sdk.agent", "com.korvane.sdk.agent"));
}

TEST(GameConfigModel, BlendedDistrosAndThePasswordSignIn) {
  // Absent, empty and filled maps in turn: an empty subDistroIds object does not make a distro
  // blended.
  EXPECT_FALSE(Parse<DistroInfo>("{}").IsBlendDistro());
  EXPECT_FALSE(Parse<DistroInfo>(R"({"subDistroIds":{}})").IsBlendDistro());
  EXPECT_TRUE(Parse<DistroInfo>(R"({"subDistroIds":{"7":{"id":"d7"}}})").IsBlendDistro());

  auto distro = Parse<DistroInfo>(
      R"({"grantTypes":[{"type":"Guest"},{"type":"Password","forceLogin":true},{"type":"Password"}]})");
  auto password = GrantTypesExtension::GetPasswordAuth(distro.GrantTypes);
  ASSERT_NE(password, nullptr);
  // Compares pointers, not contents: the caller gets the list's own object, so a change made
  // through it shows in the distro. Index 1 is the first password item, as index 0 is a Guest.
  EXPECT_EQ(password, distro.GrantTypes->at(1)) << "the first one, the shared object";
  // Only the first of the two password items sets forceLogin, so this confirms the choice by value
  // as well.
  EXPECT_TRUE(password->ForceLogin);
  EXPECT_EQ(GrantTypesExtension::GetPasswordAuth(std::optional<GrantTypeList>{}), nullptr);
  EXPECT_EQ(GrantTypesExtension::GetPasswordAuth(GrantTypeList{std::make_shared<NativeAuthGrantType>()}), nullptr);
  EXPECT_TRUE(GrantTypesExtension::IsPasswordAuth(distro.GrantTypes->at(2)));
  NativeAuthGrantType lower;
  lower.Type = "password";
  // Neither the class nor the lower-case text makes this a password sign-in.
  EXPECT_FALSE(GrantTypesExtension::IsPasswordAuth(&lower));
  EXPECT_FALSE(GrantTypesExtension::IsPasswordAuth(nullptr));
}

TEST(GameConfigModel, TrimForTheBuildTooling) {
  GameConfig config;
  config.Id = " 42\t";
  config.Version = "\u30001.0.0\u00a0";  // ideographic and no-break spaces
  // Multi-byte text without white space, which has to come through unchanged; a trim that looked
  // at single bytes could cut into a character.
  config.Name = "名字";
  config.Trim();
  EXPECT_EQ(config.Id, "42");
  EXPECT_EQ(config.Version, "1.0.0");
  EXPECT_EQ(config.Name, "名字");

  SdkConfigBuild build;
  build.teamId = " T ";
  build.packageName = "\ncom.x ";
  build.appParams = {{" b ", " 2 "}, {"a", "1\n"}};
  SdkConfig& as_base = build;
  // Called through the base reference on purpose: teamId and packageName are trimmed only if the
  // call reaches the build's own Trim.
  as_base.Trim();
  EXPECT_EQ(build.teamId, "T") << "the build's own texts too";
  EXPECT_EQ(build.packageName, "com.x");
  // Keys are trimmed as well as values, and the entries keep their order: "b" stays before "a" and
  // is not sorted behind it.
  EXPECT_EQ(Write(build.appParams), R"({"b":"2","a":"1"})");

  // Two distinct keys that both trim to "k", so one entry would have to overwrite the other.
  build.appParams = {{"k", "1"}, {"k ", "2"}};
  // Written as try and catch, not EXPECT_THROW, so that the message can be compared; it names the
  // key in its trimmed form.
  try {
    build.Trim();
    ADD_FAILURE() << "keys that become equal";
  } catch (const Platform::ArgumentException& e) {
    EXPECT_EQ(e.Message(), "An item with the same key has already been added. Key: k");
  }
  // The failed trim must leave the map whole: both entries are still there, the second with its
  // trailing space.
  EXPECT_EQ(Write(build.appParams), R"({"k":"1","k ":"2"})");
}

TEST(GameConfigModel, LogTextHidesParameterValues) {
  std::string text = Parse<GameConfig>(kFullConfig).ToLogText();
  // Every value is hidden, not just those that look secret: CAPolicy is masked beside
  // fb_app_secret. The keys stay, so a log still shows which parameters were set.
  EXPECT_THAT(text, HasSubstr(R"("appParams":{"CAPolicy":"***","fb_app_secret":"***"})"));
  EXPECT_THAT(text, HasSubstr(R"("sdkParams":{"app_id":"***","web_client_id":"***"})"));
  EXPECT_THAT(text, Not(HasSubstr("s3cr3t")));
  // The masking must stop at the parameter objects; the ids around them remain readable.
  EXPECT_THAT(text, HasSubstr(R"("id":"10086")"));
}

TEST(GameConfigModel, LogTextOfTheReadDocumentHidesParameterValuesInAnyLetterCase) {
  // The decoder takes these keys in any case, so the text as read holds the secrets under them.
  for (const char* app : {"appParams", "AppParams", "APPPARAMS"}) {
    // Each spelling of one key is combined with each of the other, nine documents in all.
    for (const char* sdk : {"sdkParams", "SdkParams", "sdkparams"}) {
      // Adds the pair of spellings to any failure message, since the checks themselves look the
      // same in every round.
      SCOPED_TRACE(std::string(app) + " " + sdk);
      const std::string raw = std::string(R"({"distro":{"buildConfig":{")") + app +
                              R"(":{"fb_app_secret":"s3cr3t"},"accountAgentConfigs":[{")" + sdk +
                              R"(":{"appKey":"k3y"}}]}}})";
      auto config = Parse<GameConfig>(raw);
      // Shows that the decoder does accept this spelling. Without that, masking it would prove
      // nothing about a value the program uses.
      ASSERT_EQ(config.Distro.BuildConfig.appParams.size(), 1u);
      // Goes through the static overload with the document as read, where keys keep the spelling
      // of the raw text. The member overload starts from the model, so the spelling used in the
      // text would not reach it.
      std::string text = GameConfig::ToLogText(Platform::Json::ParseDocument(raw));
      EXPECT_THAT(text, HasSubstr(R"("fb_app_secret":"***")"));
      // sdkParams lies inside an array item, so this also covers the walk through lists.
      EXPECT_THAT(text, HasSubstr(R"("appKey":"***")"));
      EXPECT_THAT(text, Not(HasSubstr("s3cr3t")));
      EXPECT_THAT(text, Not(HasSubstr("k3y")));
    }
  }
}

}  // namespace
}  // namespace Halvern::Config
