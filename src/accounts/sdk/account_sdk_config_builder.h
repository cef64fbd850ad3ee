// Edits the distro configuration before the account SDK starts: which password accounts the
// account window signs in and registers, which profile fields it lets the player edit, and
// the password rule. The game hands its options to the facade, which runs them through Build
// on its own configuration:
//
//   sdk->AddAccountsIntegration([](AccountSdkConfigBuilder& b) {
//     b.UsePasswordAuthAccountType(Halvern::Config::PasswordAuthAccountType::Phone);
//     b.UseComplexPasswordCheck(true);
//   });
//
// The builder edits the configuration in place and owns nothing. A profile record the
// configuration lacks is made (with its defaults) when an option sets one of its fields.
#pragma once

#include <functional>

#include "agent_hub/config/config_enums.h"
#include "agent_hub/config/game_config.h"

namespace Korvane::Services::Accounts {

class AccountSdkConfigBuilder {
 public:
  explicit AccountSdkConfigBuilder(Halvern::Config::GameConfig& config) : Config(config) {}

  // Sets the password grant's login and registration account type; Phone (Email) makes the
  // phone (e-mail) profile field always editable. Without a "Password" grant nothing changes.
  AccountSdkConfigBuilder& UsePasswordAuthAccountType(Halvern::Config::PasswordAuthAccountType accountType);
  // Phone (Email): the phone (e-mail) profile field is never editable; PhoneAndEmail: nothing.
  AccountSdkConfigBuilder& DisableProfileFieldByPasswordAccountType(
      Halvern::Config::PasswordAuthAccountType accountType);
  AccountSdkConfigBuilder& UseComplexPasswordCheck(bool useComplexPasswordCheck);

  // Runs x once on a builder over config; answers config, edited.
  static Halvern::Config::GameConfig& Build(Halvern::Config::GameConfig& config,
                                            const std::function<void(AccountSdkConfigBuilder&)>& x);

  Halvern::Config::GameConfig& Config;
};

}  // namespace Korvane::Services::Accounts
