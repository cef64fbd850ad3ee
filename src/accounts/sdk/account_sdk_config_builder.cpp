/*
 * Edits a game configuration in place to set up password sign-in, its profile fields and the
 * password rule. Build puts a builder over the caller's configuration and hands it to the
 * callback, whose option calls chain and write straight through the shared reference, so a later
 * call overwrites what an earlier one set.
 */
#include "accounts/sdk/account_sdk_config_builder.h"

#include <memory>

namespace Korvane::Services::Accounts {

using Halvern::Config::EditableKind;
using Halvern::Config::PasswordAuthAccountType;
using Halvern::Config::PasswordAuthGrantType;
using Halvern::Config::ProfileField;

namespace {

// Kinds other than Phone get the Email record, PhoneAndEmail included, which is why both callers
// rule that kind out first. Missing optionals are filled before they are dereferenced.
ProfileField& Field(Halvern::Config::GameConfig& config, PasswordAuthAccountType kind) {
  auto& profiles = config.Distro.Profiles;
  if (!profiles) profiles.emplace();
  auto& field = kind == PasswordAuthAccountType::Phone ? profiles->Phone : profiles->Email;
  if (!field) field.emplace();
  return *field;
}

}  // namespace

AccountSdkConfigBuilder& AccountSdkConfigBuilder::UsePasswordAuthAccountType(PasswordAuthAccountType accountType) {
  if (!Config.Distro.GrantTypes) return *this;
  for (const auto& grant : *Config.Distro.GrantTypes) {
    if (!grant || grant->Type != "Password") continue;
    auto* password = dynamic_cast<PasswordAuthGrantType*>(grant.get());
    // The first grant named "Password" decides: if it is of another class the search ends with
    // nothing changed, profile field included.
    if (!password) return *this;
    password->AllowLogin = accountType;
    if (!password->AllowRegister) password->AllowRegister.emplace();
    password->AllowRegister->AccountType = accountType;
    if (accountType != PasswordAuthAccountType::PhoneAndEmail) Field(Config, accountType).Editable = EditableKind::Always;
    return *this;
  }
  return *this;
}

AccountSdkConfigBuilder& AccountSdkConfigBuilder::DisableProfileFieldByPasswordAccountType(
    PasswordAuthAccountType accountType) {
  if (accountType != PasswordAuthAccountType::PhoneAndEmail) Field(Config, accountType).Editable = EditableKind::Never;
  return *this;
}

AccountSdkConfigBuilder& AccountSdkConfigBuilder::UseComplexPasswordCheck(bool useComplexPasswordCheck) {
  auto& rules = Config.Distro.AdditionalRules;
  if (!rules) rules.emplace();
  rules->UseComplexPasswordCheck = useComplexPasswordCheck;
  return *this;
}

Halvern::Config::GameConfig& AccountSdkConfigBuilder::Build(Halvern::Config::GameConfig& config,
                                                            const std::function<void(AccountSdkConfigBuilder&)>& x) {
  AccountSdkConfigBuilder builder(config);
  // An empty function would throw when called, so it is skipped and the configuration comes back
  // as it was.
  if (x) x(builder);
  return config;
}

}  // namespace Korvane::Services::Accounts
