/*
 * Maps the textual type of a grant or pay item to a UniversalSdkType in two steps: the text is
 * parsed to a LoginType or PayType, and a switch pairs that member with its counterpart. The
 * readers of the distro's lists pass their items through the same static mappers, so Unknown is
 * the common answer for whatever cannot be mapped. Password sign-ins branch off before the parse,
 * because their kind depends on the accounts they accept. The remaining methods trim the
 * identifying texts and write the configuration as JSON, masking parameter values in a document
 * and not in the model.
 */
#include "agent_hub/config/game_config.h"

#include "agent_hub/config/config_text.h"
#include "platform/base/text.h"
#include "platform/json/json.h"

namespace Halvern::Config {
namespace {

// Pairs members one by one instead of casting the number, since some kinds have different values
// in the two enumerations. A LoginType added without a case here ends up as Unknown.
UniversalSdkType FromLoginType(LoginType type) {
  using U = UniversalSdkType;
  switch (type) {
    case LoginType::AccountName: return U::AccountName;
    case LoginType::Phone: return U::Phone;
    case LoginType::Email: return U::Email;
    case LoginType::Carrier: return U::Carrier;
    case LoginType::HuLuXia: return U::HuLuXia;
    case LoginType::Google: return U::Google;
    case LoginType::AppleGameCenter: return U::AppleGameCenter;
    case LoginType::Steam: return U::Steam;
    case LoginType::Guest: return U::Guest;
    case LoginType::Apple: return U::Apple;
    case LoginType::BiliBili: return U::BiliBili;
    case LoginType::ShangYou: return U::ShangYou;
    case LoginType::Game4399: return U::Game4399;
    case LoginType::GooglePlay: return U::GooglePlay;
    case LoginType::TapTap: return U::TapTap;
    case LoginType::SamSung: return U::SamSung;
    case LoginType::LianYun233: return U::LianYun233;
    case LoginType::KuaiShou: return U::KuaiShou;
    case LoginType::XiaoMi: return U::XiaoMi;
    case LoginType::UC: return U::UC;
    case LoginType::HeZi4399: return U::HeZi4399;
    case LoginType::ByteDance: return U::ByteDance;
    case LoginType::Game7723: return U::Game7723;
    case LoginType::BaiDu: return U::BaiDu;
    // The kinds numbered apart in the two enumerations.
    case LoginType::FaceBook: return U::FaceBook;
    case LoginType::MuMu: return U::MuMu;
    case LoginType::HuaWei: return U::HuaWei;
    case LoginType::Oppo: return U::Oppo;
    case LoginType::Vivo: return U::Vivo;
    // Sms, MoMoYu and Fusion have no sign-in kind of their own.
    default: return U::Unknown;
  }
}

// The names do not always agree: AppleIAP gives Apple and PingXX gives Pingxx, so the pairs cannot
// be derived from the names.
UniversalSdkType FromPayType(PayType type) {
  using U = UniversalSdkType;
  switch (type) {
    case PayType::PingXX: return U::Pingxx;
    case PayType::HuLuXia: return U::HuLuXia;
    case PayType::Steam: return U::Steam;
    case PayType::Game4399: return U::Game4399;
    case PayType::ShangYou: return U::ShangYou;
    case PayType::GooglePlay: return U::GooglePlay;
    case PayType::AppleIAP: return U::Apple;
    case PayType::BiliBili: return U::BiliBili;
    case PayType::SamSung: return U::SamSung;
    case PayType::LianYun233: return U::LianYun233;
    case PayType::KuaiShou: return U::KuaiShou;
    case PayType::XiaoMi: return U::XiaoMi;
    case PayType::HeZi4399: return U::HeZi4399;
    case PayType::UC: return U::UC;
    case PayType::ByteDance: return U::ByteDance;
    case PayType::Game7723: return U::Game7723;
    case PayType::BaiDu: return U::BaiDu;
    case PayType::GlobalAggregation: return U::GlobalAggregation;
    case PayType::HuaWei: return U::HuaWei;
    case PayType::MuMu: return U::MuMu;
    case PayType::Oppo: return U::Oppo;
    case PayType::Vivo: return U::Vivo;
    case PayType::XiaoMiGlobal: return U::XiaoMiGlobal;
    // PayerMax and MoMoYu are mapped to no kind.
    default: return U::Unknown;
  }
}

// The decoder takes these keys in any letter case, so the mask must too.
bool IsParameterKey(std::string_view key) {
  return Platform::Text::EqualsIgnoreCaseAscii(key, "appParams") ||
         Platform::Text::EqualsIgnoreCaseAscii(key, "sdkParams");
}

// Replaces the values of every "appParams" and "sdkParams" object below node.
void MaskParameters(Platform::Json::Document& node) {
  if (node.is_array()) {
    // Parameter objects also sit inside list items, for example the sdkParams of
    // accountAgentConfigs[0].
    for (auto& element : node) MaskParameters(element);
    return;
  }
  if (!node.is_object()) return;
  for (auto it = node.begin(); it != node.end(); ++it) {
    if (IsParameterKey(it.key()) && it.value().is_object()) {
      // Each value is replaced whole, whatever its kind, so there is no need to descend further:
      // {"app_id":"a"} becomes {"app_id":"***"}.
      for (auto& value : it.value()) value = "***";
    } else {
      MaskParameters(it.value());
    }
  }
}

}  // namespace

UniversalSdkType GameConfig::GetSdkTypeFromGrantType(const IGrantType* grantType) {
  if (!grantType) return UniversalSdkType::Unknown;
  // An absent Type compares unequal here and is caught by the check further down. "password" in
  // lower case also passes by and fails the exact enum parse.
  if (grantType->Type == "Password") {
    // The text does not prove the class: a NativeAuthGrantType can carry "Password" too, and it
    // has no AllowLogin to read.
    const auto* password = dynamic_cast<const PasswordAuthGrantType*>(grantType);
    if (!password) return UniversalSdkType::Unknown;
    switch (password->AllowLogin) {
      case PasswordAuthAccountType::Email: return UniversalSdkType::Email;
      case PasswordAuthAccountType::Phone: return UniversalSdkType::Phone;
      case PasswordAuthAccountType::PhoneAndEmail: return UniversalSdkType::Email;
      // Reached by a number outside the enumeration, such as an allowLogin of 9.
      default: return UniversalSdkType::Unknown;
    }
  }
  // Has to come before the dereference in the parse below.
  if (!grantType->Type) return UniversalSdkType::Unknown;
  auto login = ParseEnumExact<LoginType>(*grantType->Type);
  return login ? FromLoginType(*login) : UniversalSdkType::Unknown;
}

UniversalSdkType GameConfig::GetSdkTypeFromPayType(const IPayType* payType) {
  if (!payType || !payType->Type) return UniversalSdkType::Unknown;
  auto pay = ParseEnumExact<PayType>(*payType->Type);
  return pay ? FromPayType(*pay) : UniversalSdkType::Unknown;
}

UniversalSdkType GameConfig::GetDefaultGrantTypeKey() const {
  const auto& grants = Distro.GrantTypes;
  if (!grants || grants->empty()) return UniversalSdkType::Unknown;
  return GetSdkTypeFromGrantType(grants->front());
}

std::optional<std::vector<UniversalSdkType>> GameConfig::GetAllGrantTypeKey() const {
  // Keeps "no list" (nullopt) apart from "empty list" (an empty vector).
  if (!Distro.GrantTypes) return std::nullopt;
  std::vector<UniversalSdkType> keys;
  keys.reserve(Distro.GrantTypes->size());
  // Unmapped and null items are pushed as Unknown instead of being skipped, so key i belongs to
  // grant i.
  for (const auto& grant : *Distro.GrantTypes) keys.push_back(GetSdkTypeFromGrantType(grant));
  return keys;
}

UniversalSdkType GameConfig::GetDefaultPayTypeKey() const {
  const auto& pays = Distro.PayTypes;
  // front() on an empty list is undefined, so both cases return first.
  if (!pays || pays->empty()) return UniversalSdkType::Unknown;
  return GetSdkTypeFromPayType(pays->front());
}

// Touches these four texts only; those inside Distro stay as they are.
void GameConfig::Trim() {
  TrimInPlace(Id);
  TrimInPlace(Name);
  TrimInPlace(Version);
  TrimInPlace(VersionCodeOffset);
}

std::string GameConfig::ToLogText() const { return ToLogText(Platform::Json::ToDocument(*this)); }

// The document is taken by value, so a caller that passes an lvalue keeps its own unmasked.
std::string GameConfig::ToLogText(Platform::Json::Document document) {
  MaskParameters(document);
  return Platform::Json::Dump(document);
}

}  // namespace Halvern::Config
