/*
 * Turns the account service's replies into the user and session records of the account state. The
 * User::From overloads all end in the one with an output list, which checks the reply, decides
 * whether the account is new and copies the fields. That overload only reads the device's list of
 * newly registered accounts and hands the matches back, so its caller chooses when
 * SpendNewUserEntries removes them. The other overloads spend them at once.
 */
#include "accounts/sdk/state/sdk_state.h"

#include <algorithm>

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/state/cache.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"

namespace Korvane::Services::Accounts::Sdk {

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The first login of an account registered on this device counts as new, once: the entries
// of its e-mail and phone in the list, which its caller spends.
std::vector<std::string> NewUserEntries(const UserAuthService::UserProfile& profile) {
  std::vector<std::string> entries;
  auto manager = AccountStateManager::Instance();
  if (!manager) return entries;
  auto list = Utils::Cache::GetNewUsers(manager->Core().Cache());
  if (!list || list->empty()) return entries;
  for (const auto& account : {profile.Email, profile.Phone}) {
    if (account && std::find(list->begin(), list->end(), *account) != list->end()) entries.push_back(*account);
  }
  return entries;
}

}  // namespace

User User::From(const UserAuthService::LoginReply& loginReply) {
  std::vector<std::string> entries;
  User user = From(loginReply, entries);
  // Spent only after the conversion has returned: a reply that throws leaves the list as it was.
  SpendNewUserEntries(entries);
  return user;
}

User User::From(const UserAuthService::LoginReply& loginReply, std::vector<std::string>& newUserEntries) {
  if (!loginReply.User || !loginReply.Player)
    throw Platform::NullReferenceException("The login reply carries no user or no player.");
  const auto& profile = *loginReply.User;
  bool isNew = loginReply.IsNewUser;
  // The presence of an Id decides, so a native user without one still goes through the device's
  // list.
  const bool channelUser = loginReply.NativeUser && loginReply.NativeUser->Id;
  if (!channelUser) {
    auto entries = NewUserEntries(profile);
    // The list can only raise the server's flag, never clear it.
    if (!entries.empty()) isNew = true;
    newUserEntries.insert(newUserEntries.end(), entries.begin(), entries.end());
  }
  Platform::Log::Info(std::string("is new user: ") + TrueFalse(isNew));

  // Banned and RemainingBanTime are not copied and keep their defaults, false and 0.
  User user;
  user.Id = profile.Id;
  user.CreatedAt = Platform::DateTime::FromUnixSeconds(profile.CreatedAt);
  user.IsNewUser = isNew;
  user.AccountName = profile.AccountName;
  user.Email = profile.Email;
  user.Phone = profile.Phone;
  user.IsEmailValidated = profile.IsEmailValidated;
  user.GooglePlay = profile.GooglePlay;
  user.Apple = profile.Apple;
  user.AppleGameCenter = profile.AppleGameCenter;
  user.LegacyGateway = loginReply.LegacyGateway;
  user.NativeUserInfo = loginReply.NativeUser;
  user.PlayerId = loginReply.Player->Id;
  user.BetaAccess = loginReply.Player->BetaAccess;
  return user;
}

User User::From(const UserAuthService::UserProfile& userProfile, const UserAuthService::Player& player) {
  Platform::Log::Info("[nativeUserInfo] call StateManager.Login from login reply, nativeUserInfo is null");
  return From(userProfile, player, std::nullopt);
}

User User::From(const UserAuthService::UserProfile& userProfile, const UserAuthService::Player& player,
                const std::optional<UserAuthService::LegacyGateway>& legacyGateway) {
  Platform::Log::Info("[nativeUserInfo] call StateManager.Login from login reply, nativeUserInfo is null");
  // NativeUser stays unset here, so the device's list is consulted.
  return From(UserAuthService::LoginReply{.User = userProfile, .Player = player, .LegacyGateway = legacyGateway});
}

void User::SpendNewUserEntries(const std::vector<std::string>& newUserEntries) {
  auto manager = AccountStateManager::Instance();
  if (!manager) return;
  for (const auto& account : newUserEntries) Utils::Cache::RemoveUser(manager->Core().Cache(), account);
}

Session Session::From(const std::optional<UserAuthService::SessionInfoLite>& sessionInfo) {
  if (!sessionInfo) throw Platform::NullReferenceException("The login reply carries no session.");
  Session session;
  // A session without a token gives an empty Token, not an exception.
  session.Token = sessionInfo->Token.value_or("");
  session.Expire = Platform::DateTime::FromUnixSeconds(sessionInfo->Expire);
  return session;
}

}  // namespace Korvane::Services::Accounts::Sdk
