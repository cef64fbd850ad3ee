// Sign-in kinds of a distro ("grantTypes"): the password sign-in of the account service, or a
// channel's own sign-in named by a LoginType member. Items are made only by GrantTypeConverter,
// from their "type" text, as one of the two classes here: a type name carried in the data
// ("$type") never chooses a class.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "agent_hub/config/config_enums.h"
#include "agent_hub/config/config_rules.h"
#include "platform/json/json.h"
#include "platform/json/record.h"

namespace Halvern::Config {

struct IGrantType {
  virtual ~IGrantType() = 0;
  // "Password" for the password sign-in, else a LoginType member name; null when absent.
  std::optional<std::string> Type{};
};

// A channel's own sign-in.
struct NativeAuthGrantType : IGrantType {};
CONFIG_RECORD(NativeAuthGrantType, (Type, Name("type")));

// Registration rule of the password sign-in. The service core turns registration off in place
// when the platform refuses new players.
struct AllowRegister {
  PasswordAuthAccountType AccountType = PasswordAuthAccountType::Email;
  bool Disabled = false;
  // Shown when registration is disabled.
  std::optional<std::string> DisabledWarning{};
};
CONFIG_RECORD(AllowRegister, (AccountType, Name("accountType"), AsInteger), (Disabled, Name("disabled")),
              (DisabledWarning, Name("disabledWarning")));

// The account service's password sign-in.
struct PasswordAuthGrantType : IGrantType {
  PasswordAuthGrantType() { Type = "Password"; }
  // Which account names may sign in.
  PasswordAuthAccountType AllowLogin = PasswordAuthAccountType::Email;
  // The sign-in window may not be closed.
  bool ForceLogin = false;
  // Absent: nobody registers through the password sign-in.
  std::optional<Config::AllowRegister> AllowRegister{};
  // One-key phone sign-in offered (needs the app parameter "oneKeyLoginSecret").
  bool EnableOneKeyLogin = false;
};
CONFIG_RECORD(PasswordAuthGrantType, (Type, Name("type")), (AllowLogin, Name("allowLogin"), AsInteger),
              (ForceLogin, Name("forceLogin")), (AllowRegister, Name("allowRegister")),
              (EnableOneKeyLogin, Name("enableOneKeyLogin")));

using GrantTypeList = std::vector<std::shared_ptr<IGrantType>>;

// Reads an item as PasswordAuthGrantType when its "type" is exactly "Password", else as
// NativeAuthGrantType, and writes it as the plain object of its class. An item that is not an
// object, or whose members do not fit its class, fails the whole document.
struct GrantTypeConverter {
  using Types = Platform::Json::Polymorphic<IGrantType, PasswordAuthGrantType, NativeAuthGrantType>;

  static void WriteJson(const std::shared_ptr<IGrantType>& value, Platform::Json::Document& out,
                        const Platform::Json::Rules& rules) {
    Types::Write(value, out, rules);
  }
  static void ReadJson(const Platform::Json::Document& in, std::shared_ptr<IGrantType>& out,
                       const Platform::Json::Rules& rules);
  template <typename T>
  static constexpr bool CanConvert() {
    return std::is_same_v<T, IGrantType>;
  }
};
[[maybe_unused]] inline GrantTypeConverter KorvaneJsonConverter(Platform::Json::Tag<std::shared_ptr<IGrantType>>) {
  return {};
}

class GrantTypesExtension {
 public:
  // The first item whose Type is "Password", as the password sign-in; null when there is none
  // (or when that item is not a PasswordAuthGrantType).
  static std::shared_ptr<PasswordAuthGrantType> GetPasswordAuth(const GrantTypeList& grantTypes);
  // Null for an absent list too.
  static std::shared_ptr<PasswordAuthGrantType> GetPasswordAuth(const std::optional<GrantTypeList>& grantTypes);
  // Type is exactly "Password" (letter case counts); false for null.
  static bool IsPasswordAuth(const IGrantType* grantType);
  static bool IsPasswordAuth(const std::shared_ptr<IGrantType>& grantType) { return IsPasswordAuth(grantType.get()); }
};

namespace detail {
// Logs that a "$type" member of an item was not used to choose its class.
void WarnIgnoredTypeName(const Platform::Json::Document& item, std::string_view list);
}  // namespace detail

}  // namespace Halvern::Config
