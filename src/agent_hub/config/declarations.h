// Where the declarations of declaration_attributes.h sit: per member of the agent, wrapper and
// sign-in enumerations (what each needs of a build), per ChannelType member (default tags),
// and per configuration field (how the editing tools present it). The build tooling checks and
// prepares a build from these; the running app reads only DefaultTagsOf.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "agent_hub/config/config_enums.h"
#include "agent_hub/config/declaration_attributes.h"

namespace Halvern::Config {

// What one enumeration member declares; absent entries are not declared at all (a
// RequireAndroidAttribute holding None says "no Java agent is needed").
struct MemberDeclarations {
  std::optional<RequireAndroidAttribute> requireAndroid{};
  std::optional<RequireAccountAttribute> requireAccount{};
  std::optional<RequirePayAttribute> requirePay{};
  std::optional<RequireAdAttribute> requireAd{};
  std::optional<RequireSpecialAttribute> requireSpecial{};
  std::optional<RequireUnitySdkAttribute> requireUnitySdk{};
  std::optional<RequireSdkParamAttribute> requireSdkParam{};
  std::optional<RequireAppParamAttribute> requireAppParam{};
  std::optional<RequireAppParamResXMLAttribute> requireAppParamResXML{};
  std::optional<ManifestValueAttribute> manifestValue{};
  std::optional<ManifestPlaceholdersAttribute> manifestPlaceholders{};

  bool Empty() const;
  // GetDeclareCode of every present declaration that has one, in the order above.
  std::vector<std::string> GetDeclareCode() const;
};

// The declarations of a member; empty for members that declare nothing and for values that
// name no member.
const MemberDeclarations& DeclarationsOf(UnityAccountAgent agent);
const MemberDeclarations& DeclarationsOf(UnityPayAgent agent);
const MemberDeclarations& DeclarationsOf(UnityAdAgent agent);
const MemberDeclarations& DeclarationsOf(UnitySpecialAgent agent);
const MemberDeclarations& DeclarationsOf(AndroidAgentType agent);
const MemberDeclarations& DeclarationsOf(UnitySdkType sdk);
const MemberDeclarations& DeclarationsOf(UniversalSdkType kind);

// The default tags of a channel type: IOS and GooglePlay carry International, ShangYou carries
// Polymerize, the other members none. Nullopt for a value that names no member.
std::optional<DefaultTagAttribute> DefaultTagsOf(ChannelType type);

// Whether E carries ChannelTagAttribute (its members are behaviour tags).
template <typename E>
inline constexpr bool kIsChannelTagEnum = std::is_same_v<E, BaseChannelTag>;

// A declaration placed on a configuration field.
using FieldAttribute =
    std::variant<ConfigLabelTextAttribute, ConfigPropertyOrderAttribute, ResourceFieldAttribute,
                 EditableConfigAttribute, LimitChangeTextAttribute, ChannelNameGUIAttribute,
                 UnitySdkInfosGUIAttribute, SdkParamAttribute, AppParamAttribute, ActivateAttribute,
                 ChannelTagsGUIAttribute, RequireAppParamAttribute, ToggleDefaultAppParamAttribute>;

struct FieldDeclaration {
  std::string type;    // the record's short name: "SdkConfig"
  std::string member;  // the member's name in the record: "usePDns"
  FieldAttribute attribute;
};

// Every field declaration. Only three field labels are known ("打包配置" on BuildConfig,
// "防DNS劫持" on usePDns, "适龄限制年龄" on cadpaAgeLimit); the others carry none here.
std::vector<FieldDeclaration> FieldDeclarations();
// The declarations on one field; a field of a base record is named by the base ("AgentConfig",
// "SdkConfig").
std::vector<FieldAttribute> FieldDeclarationsOf(std::string_view type, std::string_view member);

// The settings (Platform::Settings) holding the public HTTP-DNS account that turning usePDns on
// fills into appParams, as "accountID", "accessKeySecret" and "accessKeyId". Their values are
// the build's; the built-in values are empty.
struct PublicDnsSettings {
  static constexpr std::string_view kAccountIdKey = "halvern.config.pdns_account_id";
  static constexpr std::string_view kAccessKeySecretKey = "halvern.config.pdns_access_key_secret";
  static constexpr std::string_view kAccessKeyIdKey = "halvern.config.pdns_access_key_id";
  static void Define();
};

}  // namespace Halvern::Config
