#include "agent_hub/config/declarations.h"

#include <map>
#include <mutex>

#include "platform/base/settings.h"

namespace Halvern::Config {
namespace {

using A = AndroidAgentType;
using S = UnitySdkType;

// Builds one member's declarations in the order the table reads.
struct Declare : MemberDeclarations {
  Declare& Android(std::vector<AndroidAgentType> agents) {
    requireAndroid = RequireAndroidAttribute{std::move(agents)};
    return *this;
  }
  Declare& Account(std::vector<UnityAccountAgent> agents) {
    requireAccount = RequireAccountAttribute{std::move(agents)};
    return *this;
  }
  Declare& Pay(std::vector<UnityPayAgent> agents) {
    requirePay = RequirePayAttribute{std::move(agents)};
    return *this;
  }
  Declare& Ad(std::vector<UnityAdAgent> agents) {
    requireAd = RequireAdAttribute{std::move(agents)};
    return *this;
  }
  Declare& Special(std::vector<UnitySpecialAgent> agents) {
    requireSpecial = RequireSpecialAttribute{std::move(agents)};
    return *this;
  }
  Declare& Wrappers(std::vector<UnitySdkType> sdks) {
    requireUnitySdk = RequireUnitySdkAttribute{std::move(sdks)};
    return *this;
  }
  Declare& SdkParams(std::vector<std::string> keys) {
    requireSdkParam = RequireSdkParamAttribute{std::move(keys)};
    return *this;
  }
  Declare& AppParams(std::vector<std::string> keys) {
    requireAppParam = RequireAppParamAttribute{std::move(keys)};
    return *this;
  }
  Declare& ResXml(std::vector<std::string> keys) {
    requireAppParamResXML = RequireAppParamResXMLAttribute{std::move(keys)};
    return *this;
  }
  Declare& ManifestValues(std::vector<std::string> keys) {
    manifestValue = ManifestValueAttribute{std::move(keys)};
    return *this;
  }
  Declare& Placeholders(std::vector<std::string> keys) {
    manifestPlaceholders = ManifestPlaceholdersAttribute{std::move(keys)};
    return *this;
  }
};

template <typename E>
using Table = std::map<E, MemberDeclarations>;

template <typename E>
const MemberDeclarations& Find(const Table<E>& table, E value) {
  static const MemberDeclarations none;
  auto it = table.find(value);
  return it == table.end() ? none : it->second;
}

const Table<UnityAccountAgent>& AccountAgents() {
  using U = UnityAccountAgent;
  static const Table<U> table = {
      {U::IOSAccountAgent, Declare().Android({A::None}).Wrappers({S::IOSAccount})},
      {U::EmptyAccountAgent, Declare().Android({A::None})},
      {U::GooglePlayAccountAgent, Declare()
                                      .Android({A::None})
                                      .Wrappers({S::GooglePlayGames})
                                      .ManifestValues({"gms_app_id"})
                                      .SdkParams({"app_id", "web_client_id"})},
      {U::TapTapAccountAgent, Declare().Wrappers({S::TapTap}).SdkParams({"client_id"})},
      {U::SteamAccountAgent, Declare().Wrappers({S::SteamAccount})},
      {U::FaceBookAccountAgent, Declare().Android({A::None}).Wrappers({S::FaceBookAgent})},
      {U::AppleGameCenterAccountAgent, Declare().Wrappers({S::AppleGameCenter})},
  };
  return table;
}

const Table<UnityPayAgent>& PayAgents() {
  using U = UnityPayAgent;
  static const Table<U> table = {
      {U::EmptyPayAgent, Declare().Android({A::None})},
      {U::GooglePlayPayAgent, Declare().Android({A::GooglePlayPay})},
      {U::BiliBiliPayAgent, Declare().Android({A::BiliBiliPay})},
      {U::UnityIAPAgent, Declare().Android({A::None}).Wrappers({S::UnityIAP})},
      {U::PingXXPayAgent, Declare().SdkParams({"payway"})},
      {U::SteamPayAgent, Declare().Wrappers({S::SteamPay})},
      {U::PayerMaxPayAgent, Declare().Android({A::None})},
      {U::VvAgent, Declare().Android({A::None})},
      {U::XiaoMiGlobalPayAgent, Declare().Android({A::XiaoMiGlobalPay})},
  };
  return table;
}

const Table<UnityAdAgent>& AdAgents() {
  using U = UnityAdAgent;
  static const Table<U> table = {
      {U::EmptyAdAgent, Declare().Android({A::None})},
      {U::TradPlusIOSAdAgent, Declare()
                                  .Android({A::None})
                                  .Wrappers({S::TradPlusIOS})
                                  .ManifestValues({"GADApplicationIdentifier"})
                                  .SdkParams({"tradplus_appid", "gromore_appid"})},
      {U::TradPlusGooglePlayAdAgent, Declare()
                                         .Android({A::None})
                                         .Wrappers({S::TradPlusGooglePlay, S::UMP})
                                         .ManifestValues({"admob_appid"})
                                         .Placeholders({"fb_appid"})
                                         .SdkParams({"tradplus_appid"})},
      {U::ToBidIOSAdAgent, Declare().Android({A::None}).Wrappers({S::ToBidiOS}).SdkParams({"tobid_appid"})},
      {U::ToBidAndroidAdAgent,
       Declare().Android({A::None}).Wrappers({S::ToBidAndroidCN}).SdkParams({"tobid_appid"})},
      {U::ToBidGooglePlayAdAgent, Declare()
                                      .Android({A::None})
                                      .Wrappers({S::ToBidAndroidGlobal, S::UMP})
                                      .ManifestValues({"admob_appid"})
                                      .SdkParams({"tobid_appid"})},
      {U::ToBidIOSGlobalAdAgent, Declare()
                                     .Android({A::None})
                                     .Wrappers({S::ToBidiOSGlobal, S::UMP})
                                     .ManifestValues({"GADApplicationIdentifier"})
                                     .SdkParams({"tobid_appid"})},
      {U::TradPlusAndroidAdAgent,
       Declare().Android({A::None}).Wrappers({S::TradPlusAndroid}).SdkParams({"tradplus_appid"})},
  };
  return table;
}

const Table<UnitySpecialAgent>& SpecialAgents() {
  using U = UnitySpecialAgent;
  static const Table<U> table = {
      {U::EmptySpecialAgent, Declare().Android({A::None})},
      {U::GooglePlaySpecialAgent, Declare().Android({A::GooglePlaySpecial})},
      {U::TapTapSpecialAgent, Declare().Android({A::TapTapSpecial})},
  };
  return table;
}

const Table<AndroidAgentType>& JavaAgents() {
  static const Table<A> table = {
      {A::TapTapSpecial, Declare().SdkParams({"appId", "clientId", "clientToken"})},
      {A::OppoAccount, Declare().SdkParams({"appSecret"}).Placeholders({"app_key"})},
      {A::OppoAd, Declare().SdkParams({"appId"})},
      {A::VivoAccount, Declare().ManifestValues({"app_id"})},
      {A::VivoAd, Declare().SdkParams({"mediaId"})},
      {A::KuaiShouAccount, Declare().SdkParams({"scheme", "appId", "appName"}).ManifestValues({"scheme"})},
      {A::BiliBiliAccount, Declare().SdkParams({"appId", "appKey", "serverId", "serverName", "merchantId"})},
      {A::SamSungAccount, Declare().SdkParams({"szApplyNo", "szPublishKey", "szMerchNo"})},
      {A::GourdAccount, Declare().SdkParams({"appId", "notifyUrl", "isLandScape"})},
      {A::LianYun233Account, Declare().SdkParams({"appKey", "cpId"})},
      {A::XiaoMiAccount,
       Declare().SdkParams({"miGameAppId", "miGameAppKey"}).ManifestValues({"miGameAppId", "miGameAppKey"})},
      {A::XiaoMiAd, Declare().SdkParams({"appId"})},
      {A::HeZi4399Account, Declare().SdkParams({"gameKey", "isLandscape"})},
      {A::HeZi4399Ad, Declare().SdkParams({"appId", "isLandscape"})},
      {A::UCAccount, Declare().SdkParams({"gameId", "isLandscape", "ucScheme"}).Placeholders({"ucScheme"})},
      {A::ByteDanceAccount,
       Declare().SdkParams({"app_id", "screen_orientation", "union_mode", "debug_mode", "osdk_type"})},
      {A::Game7723Account, Declare().SdkParams({"appId", "appKey"})},
      {A::BaiDuAccount, Declare().SdkParams({"appId", "appKey", "isLandscape"})},
      {A::MuMuAccount, Declare().SdkParams({"app_id"}).Placeholders({"app_id"})},
  };
  return table;
}

const Table<UnitySdkType>& Wrappers() {
  static const Table<S> table = {
      {S::Bugly, Declare().AppParams({"bugly_appid"})},
      {S::KTPlay, Declare().AppParams({"ktplay_appkey", "ktplay_appsecret"})},
      {S::NewPrivacy, Declare().AppParams({"privacyUrl"})},
      {S::BytedanceAnalyse, Declare().AppParams({"bytedance_scheme"}).Placeholders({"bytedance_scheme"})},
      {S::FaceBookAgent, Declare().AppParams({"fb_app_id", "fb_app_secret"})},
      {S::GTPush, Declare().AppParams({"gt_appId", "gt_appKey", "gt_appSecret"})},
      {S::FirebaseAnalytics, Declare().ResXml({"gcm_defaultSenderId", "google_api_key", "google_app_id",
                                               "google_crash_reporting_api_key", "google_storage_bucket",
                                               "project_id"})},
      {S::SolarEngine, Declare().AppParams({"solarengine_appkey"})},
  };
  return table;
}

const Table<UniversalSdkType>& Kinds() {
  using K = UniversalSdkType;
  using Ac = UnityAccountAgent;
  using P = UnityPayAgent;
  static const Table<K> table = {
      {K::HuLuXia, Declare().Android({A::GourdAccount, A::GourdPay})},
      {K::Google, Declare()
                      .Account({Ac::GooglePlayAccountAgent})
                      .Pay({P::UnityIAPAgent, P::GooglePlayPayAgent})
                      .Android({A::None, A::GooglePlayPay})},
      {K::AppleGameCenter, Declare().Account({Ac::AppleGameCenterAccountAgent})},
      {K::Apple, Declare().Account({Ac::IOSAccountAgent}).Pay({P::UnityIAPAgent}).Android({A::None})},
      {K::BiliBili, Declare().Pay({P::BiliBiliPayAgent})},
      {K::ShangYou, Declare()
                        .Account({Ac::ShangYouAccountAgent})
                        .Pay({P::ShangYouPayAgent})
                        .Ad({UnityAdAgent::ShangYouAdAgent})},
      {K::Game4399, Declare().Pay({P::Game4399PayAgent}).Ad({UnityAdAgent::Game4399AdAgent})},
      {K::GooglePlay, Declare().Account({Ac::GooglePlayAccountAgent}).Pay({P::GooglePlayPayAgent})},
      {K::TapTap,
       Declare().Special({UnitySpecialAgent::TapTapSpecialAgent}).Android({A::TapTapAccount, A::TapTapSpecial})},
      {K::LianYun233, Declare().Android({A::LianYun233Account, A::LianYun233Pay, A::LianYun233Special})},
      {K::KuaiShou, Declare().Android({A::KuaiShouAccount, A::KuaiShouPay, A::KuaiShouSpecial})},
      {K::XiaoMi, Declare().Android({A::XiaoMiAccount, A::XiaoMiPay, A::XiaoMiSpecial, A::XiaoMiAd})},
      {K::UC, Declare().Pay({P::UCPayAgent}).Android({A::UCAccount, A::UCPay, A::UCSpecial, A::UCAd})},
      {K::HeZi4399,
       Declare().Android({A::HeZi4399Account, A::HeZi4399Pay, A::HeZi4399Special, A::HeZi4399Ad})},
      {K::ByteDance, Declare().Pay({P::ByteDancePayAgent}).Android({A::ByteDanceAccount, A::ByteDancePay})},
      {K::Game7723,
       Declare().Pay({P::Game7723PayAgent}).Android({A::Game7723Account, A::Game7723Pay, A::Game7723Special})},
      {K::BaiDu, Declare().Pay({P::BaiDuPayAgent}).Android({A::BaiDuAccount, A::BaiDuPay, A::BaiDuSpecial})},
      {K::GlobalAggregation, Declare().Pay({P::GlobalAggregationAgent}).Android({A::None})},
      {K::FaceBook, Declare().Account({Ac::FaceBookAccountAgent})},
      {K::MuMu, Declare().Android({A::MuMuAccount, A::MuMuPay, A::MuMuSpecial})},
      {K::HuaWei, Declare()
                      .Pay({P::HuaWeiPayAgent})
                      .Android({A::HuaWeiAccount, A::HuaWeiPay, A::HuaWeiSpecial, A::HuaWeiAd})},
      {K::Oppo, Declare().Android({A::OppoAccount, A::OppoPay, A::OppoSpecial, A::OppoAd})},
      {K::Vivo,
       Declare().Pay({P::VivoPayAgent}).Android({A::VivoAccount, A::VivoPay, A::VivoSpecial, A::VivoAd})},
      {K::Pingxx, Declare().Pay({P::PingXXPayAgent}).Android({A::PingXXPay})},
      {K::PayerMax, Declare().Pay({P::PayerMaxPayAgent})},
      {K::Vv, Declare().Pay({P::VvAgent})},
      {K::XiaoMiGlobal, Declare().Pay({P::XiaoMiGlobalPayAgent})},
  };
  return table;
}

}  // namespace

bool MemberDeclarations::Empty() const {
  return !requireAndroid && !requireAccount && !requirePay && !requireAd && !requireSpecial && !requireUnitySdk &&
         !requireSdkParam && !requireAppParam && !requireAppParamResXML && !manifestValue && !manifestPlaceholders;
}

std::vector<std::string> MemberDeclarations::GetDeclareCode() const {
  std::vector<std::string> code;
  auto add = [&](const auto& declaration) {
    if (declaration) code.push_back(declaration->GetDeclareCode());
  };
  add(requireAndroid);
  add(requireUnitySdk);
  add(requireSdkParam);
  add(requireAppParam);
  add(requireAppParamResXML);
  add(manifestValue);
  add(manifestPlaceholders);
  return code;
}

const MemberDeclarations& DeclarationsOf(UnityAccountAgent agent) { return Find(AccountAgents(), agent); }
const MemberDeclarations& DeclarationsOf(UnityPayAgent agent) { return Find(PayAgents(), agent); }
const MemberDeclarations& DeclarationsOf(UnityAdAgent agent) { return Find(AdAgents(), agent); }
const MemberDeclarations& DeclarationsOf(UnitySpecialAgent agent) { return Find(SpecialAgents(), agent); }
const MemberDeclarations& DeclarationsOf(AndroidAgentType agent) { return Find(JavaAgents(), agent); }
const MemberDeclarations& DeclarationsOf(UnitySdkType sdk) { return Find(Wrappers(), sdk); }
const MemberDeclarations& DeclarationsOf(UniversalSdkType kind) { return Find(Kinds(), kind); }

std::optional<DefaultTagAttribute> DefaultTagsOf(ChannelType type) {
  if (!Platform::Json::EnumName(type)) return std::nullopt;
  switch (type) {
    case ChannelType::IOS:
    case ChannelType::GooglePlay: return DefaultTagAttribute{{BaseChannelTag::International}};
    case ChannelType::ShangYou: return DefaultTagAttribute{{BaseChannelTag::Polymerize}};
    default: return DefaultTagAttribute{};
  }
}

void PublicDnsSettings::Define() {
  static std::once_flag once;
  std::call_once(once, [] {
    Platform::Settings::Define(std::string(kAccountIdKey), "");
    Platform::Settings::Define(std::string(kAccessKeySecretKey), "");
    Platform::Settings::Define(std::string(kAccessKeyIdKey), "");
  });
}

std::vector<FieldDeclaration> FieldDeclarations() {
  PublicDnsSettings::Define();
  ToggleDefaultAppParamAttribute pdns{{"accountID", Platform::Settings::Get(PublicDnsSettings::kAccountIdKey),
                                       "accessKeySecret",
                                       Platform::Settings::Get(PublicDnsSettings::kAccessKeySecretKey),
                                       "accessKeyId", Platform::Settings::Get(PublicDnsSettings::kAccessKeyIdKey)}};
  const ResourceFieldAttribute texture{"Texture2D"};
  return {
      {"GameConfig", "Version", LimitChangeTextAttribute{}},
      {"GameConfig", "VersionCodeOffset", EditableConfigAttribute{}},
      {"DistroInfo", "Name", ChannelNameGUIAttribute{}},
      {"DistroInfo", "DeliveryPlatform", EditableConfigAttribute{}},
      {"DistroInfo", "BuildConfig", ConfigLabelTextAttribute{"打包配置"}},
      {"PasswordAuthGrantType", "EnableOneKeyLogin", RequireAppParamAttribute{{"oneKeyLoginSecret"}}},
      {"AntiAddictionChannelConfig", "cadpaAgeLimit", ConfigLabelTextAttribute{"适龄限制年龄"}},
      {"SdkConfig", "usePDns", ConfigLabelTextAttribute{"防DNS劫持"}},
      {"SdkConfig", "usePDns", std::move(pdns)},
      {"SdkConfig", "appParams", AppParamAttribute{}},
      {"SdkConfig", "tags", ChannelTagsGUIAttribute{}},
      {"SdkConfig", "unitySdks", UnitySdkInfosGUIAttribute{}},
      {"SdkConfigBuild", "legacyIcon", texture},
      {"SdkConfigBuild", "roundIcon", texture},
      {"SdkConfigBuild", "adptiveForeground", texture},
      {"SdkConfigBuild", "adptiveBackground", texture},
      {"SdkConfigBuild", "cornerSign", texture},
      {"SdkConfigBuild", "activated", ActivateAttribute{}},
      {"AgentConfig", "universalType", ConfigPropertyOrderAttribute{10}},
      {"AgentConfig", "androidAgentInfo", ConfigPropertyOrderAttribute{8}},
      {"AgentConfig", "sdkParams", SdkParamAttribute{}},
      {"AccountAgentConfig", "unityAgent", ConfigPropertyOrderAttribute{9}},
      {"PayAgentConfig", "unityAgent", ConfigPropertyOrderAttribute{9}},
      {"AdAgentConfig", "unityAgent", ConfigPropertyOrderAttribute{9}},
      {"AdAgentConfig", "ads", ConfigPropertyOrderAttribute{-1}},
      {"SpecialAgentConfig", "unityAgent", ConfigPropertyOrderAttribute{9}},
      {"ProjectConfig", "tags", ChannelTagsGUIAttribute{}},
  };
}

std::vector<FieldAttribute> FieldDeclarationsOf(std::string_view type, std::string_view member) {
  std::vector<FieldAttribute> result;
  for (auto& declaration : FieldDeclarations())
    if (declaration.type == type && declaration.member == member) result.push_back(std::move(declaration.attribute));
  return result;
}

}  // namespace Halvern::Config
