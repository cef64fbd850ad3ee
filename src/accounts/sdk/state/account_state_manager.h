// The one account state of the process: who is signed in, with what session, and which login
// and register types the distro allows. The account SDK's bootstrap makes it and installs it
// as Instance(); every flow, the push glue, the purchase feature and the real-name module reach
// it there.
//
//   auto manager = std::make_shared<AccountStateManager>(core, config);
//   AccountStateManager::SetInstance(manager);
//   manager->Login(UniversalSdkType::Guest, reply);     // state, token header, stored entry
//   manager->Logout();                                  // all three cleared, LogoutAction(true)
//
// The session token lives in three places kept in step: State()->Session.Token, the shared
// client's "Authorization: Bearer <token>" header (through the core's SdkContext) and,
// protected, the stored "SdkStateCache" entry. Construction restores the stored session and
// its header, but not the user: the status stays UnLogin until a login or renewal.
//
// Main thread only (the service replies that lead here are observed on the main thread), so
// there is no lock: Login, Logout, ExternalLogout and Renew refuse other threads with
// InvalidOperationException. Made with make_shared (its renewals hold it weakly); the core
// belongs to the caller and must outlive the manager.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "accounts/clients/user_auth_records.h"
#include "accounts/sdk/state/apis_client.h"
#include "accounts/sdk/state/sdk_events.h"
#include "accounts/sdk/state/sdk_state.h"
#include "agent_hub/config/game_config.h"
#include "platform/rx/observable.h"
#include "service_core/korvane_service_core.h"

namespace Korvane::Services::Accounts::Sdk {

// The sign-in a request was made for. A login or a sign-out opens a new sign-in of the account
// state; a renewal, a profile refresh or a registration step keeps the one there is. A feature
// takes the ticket when it asks and checks it when the answer comes: an answer for a sign-in
// that has ended is dropped (nothing stored, cached, shown or started) and its caller gets a
// failure.
//
//   auto signIn = SignIn::Current();
//   auto reply = co_await client.FetchAsync();
//   if (!signIn.Holds("the profile refresh")) co_return Failed();
//
// A ticket taken with no account state set up stays current until one is. Any thread: the
// generation is atomic; what a ticket remembers of the user is a copy.
class SignIn {
 public:
  // Of no sign-in: never current while an account state exists.
  SignIn() = default;

  // The current sign-in of AccountStateManager::Instance().
  static SignIn Current();

  // Whether no login or sign-out has happened since the ticket was taken.
  bool IsCurrent() const;
  // IsCurrent; when not, logs that the answer of `what` came for a sign-in that has ended.
  bool Holds(std::string_view what) const;

  uint64_t Generation() const { return generation_; }
  // The user id and signed-in flag when the ticket was taken (0 and false while signed out,
  // and before a restored session is renewed).
  int64_t UserId() const { return userId_; }
  bool LoggedIn() const { return loggedIn_; }

 private:
  friend class AccountStateManager;
  SignIn(uint64_t generation, int64_t userId, bool loggedIn)
      : generation_(generation), userId_(userId), loggedIn_(loggedIn) {}

  uint64_t generation_ = kNone;
  int64_t userId_ = 0;
  bool loggedIn_ = false;
  static constexpr uint64_t kNone = ~uint64_t{0};
};

class AccountStateManager : public std::enable_shared_from_this<AccountStateManager> {
 public:
  // How long a renewal waits for the profile reply.
  static constexpr std::chrono::seconds kRenewTimeout{10};

  AccountStateManager(Core::KorvaneServiceCore& core, std::shared_ptr<Halvern::Config::GameConfig> config);
  AccountStateManager(const AccountStateManager&) = delete;
  AccountStateManager& operator=(const AccountStateManager&) = delete;

  // Null before the bootstrap installs one.
  static std::shared_ptr<AccountStateManager> Instance();
  static void SetInstance(std::shared_ptr<AccountStateManager> manager);

  APIsClient& Client() { return *client_; }
  Core::KorvaneServiceCore& Core() { return core_; }
  const std::shared_ptr<SdkState>& State() const { return state_; }
  SdkEvents& Events() { return events_; }
  const Halvern::Config::GameConfig& Config() const { return *config_; }

  bool HasLoggedIn() const { return state_->Status == LoginStatus::LoggedIn; }

  // The current sign-in (see SignIn). Login, Logout and ExternalLogout each open a new one.
  SignIn CurrentSignIn() const;

  // Records a successful login: user and session from the reply, status LoggedIn, the token
  // on the shared client, the stored entry replaced; a guest's channel user id is stored as the
  // distro's guest id before the session, and the account's entry in the list of accounts
  // registered on this device is spent only after it. Raises no event. A reply without user,
  // player or session (NullReferenceException), or without a token or with one that cannot go
  // on a request header (ArgumentException), changes nothing: not the state, the header, the
  // stored entries or that list.
  void Login(UniversalSdkType loginBy, const UserAuthService::LoginReply& reply);
  void Login(const UserAuthService::LoginReply& reply, const GrantInfo& grantInfo);
  // Signs out: empty user and session, UnLogin, no Authorization header, stored entry deleted;
  // then LogoutAction(true). The server session is the caller's to revoke.
  void Logout();
  // The same without the event, for a sign-out that started elsewhere.
  void ExternalLogout();

  // One bool, true when the stored session was renewed: the profile fetched with the stored
  // token within kRenewTimeout of subscribing, the user rebuilt, status LoggedIn, then
  // RenewResultAction and LoginResultAction with a renewed success. The session and the stored
  // entry stay. A failure raises RenewResultAction with the service's error (a ban also marks
  // the user) or with 0, and yields false; the stream never fails. No stored session, no
  // token, or a session of another login type (e-mail and phone renew each other) yields
  // false at once, without a request or an event. An answer that comes after a login or a
  // sign-out yields false and changes nothing, raising no event.
  Platform::Rx::Observable<bool> Renew();
  Platform::Rx::Observable<bool> Renew(UniversalSdkType loginType);

  // Whether the distro lets t sign in: Phone and Email by the password grant's AllowLogin,
  // other types by a grant of that name. A missing grant list counts as empty.
  bool AcceptLoginType(UniversalSdkType accountType) const;
  // AcceptLoginType and the password grant offers one-key login.
  bool AcceptOneKeyLoginType(UniversalSdkType accountType) const;
  // As AcceptLoginType with the password grant's register rule; a password grant without one
  // accepts no register type.
  bool AcceptRegisterType(UniversalSdkType accountType) const;
  // No password grant at all.
  bool OnlyLoginByOAuth() const;
  // Email for an e-mail address, Phone for "+<code> <number>", else Unknown.
  static UniversalSdkType MatchAccountTypeByAccount(const std::optional<std::string>& account);

 private:
  friend class SignIn;
  void Clear();
  void NextSignIn();
  bool AcceptByAccountType(UniversalSdkType accountType,
                           std::optional<Halvern::Config::PasswordAuthAccountType> allowed) const;

  Core::KorvaneServiceCore& core_;
  std::shared_ptr<Halvern::Config::GameConfig> config_;
  std::shared_ptr<SdkState> state_;
  SdkEvents events_;
  std::unique_ptr<APIsClient> client_;
  // Drawn from one process-wide counter, so no ticket of an earlier manager matches this one.
  std::atomic<uint64_t> generation_{0};
};

}  // namespace Korvane::Services::Accounts::Sdk
