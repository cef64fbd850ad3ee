// The real-name client: establishes, once per sign-in, the verified identity of the signed-in
// player and holds it for the session, with the identity-check client through which the
// real-name and anti-addiction rules talk to the service. The anti-addiction policies read the
// identity (age, user id) and move the identity-check client between gateways.
//
//   auto realName = std::make_shared<RealNameClient>(http, gateway);   // always in a shared_ptr
//   realName->CheckStatus(serverNow).Subscribe([](const CheckStatusAnswer& answer) { ... });
//   if (auto info = realName->GetCurrentRealNameInfo()) ...
//
// CheckStatus installs the distro's policies for the session's login type, then takes the
// identity from the cache (when the distro keeps one), from the service, or from the entry
// form of the region (the service holds none), after the phone step where the distro wants a
// phone bound first. It gives one value: Ok, or Err 1002 / 1003 when the player
// left the form, or 1003 when the agent hub went away first. Other service failures end in the
// retry dialog, or pass with an identity holding the user id only when skipping is allowed.
//
// The identity carries a name and an identity number: it is never logged.
// Thread: the main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "accounts/sdk/state/account_state_manager.h"
#include "platform/http/http_client.h"
#include "real_name/idcheck/idcheck_client.h"
#include "platform/rx/observable.h"
#include "real_name/real_name_errors.h"
#include "real_name/real_name_flow_records.h"
#include "real_name/real_name_info.h"
#include "real_name/real_name_info_source_policy.h"
#include "real_name/real_name_verification_policy.h"
#include "service_core/errors/result.h"

namespace Korvane::RealName::Adapter {
class LoginAdapter;
}

namespace Korvane::RealName::Client {

using CheckStatusAnswer =
    std::shared_ptr<Services::Core::IResult<Model::CheckRealNameStatusResult, Model::CheckRealNameStatusError>>;

class RealNameClient : public std::enable_shared_from_this<RealNameClient> {
 public:
  // Builds the identity-check client on baseUrl over httpClient.
  RealNameClient(std::shared_ptr<Platform::Http::HttpClient> httpClient, std::optional<std::string> baseUrl);
  // For callers (tests) that bring their own identity-check client.
  RealNameClient(std::shared_ptr<Platform::Http::HttpClient> httpClient,
                 std::shared_ptr<Idcheck::V1::IdcheckClient> client);
  ~RealNameClient();

  // The identity-check client; its base URL is rewritten by the policies' gateway switch.
  std::shared_ptr<Idcheck::V1::IdcheckClient> Client;
  // Drops the identity and pauses the anti-addiction poller on logout; unsubscribes when the
  // client goes.
  std::unique_ptr<Adapter::LoginAdapter> LoginAdapter;

  const std::shared_ptr<Platform::Http::HttpClient>& HttpClient() const { return _httpClient; }

  // The identity belongs to the sign-in during which it was made current: once that sign-in has
  // ended (a login or a sign-out, with or without the logout event) none is held.
  std::optional<Model::RealNameInfo> GetCurrentRealNameInfo() const;
  void SetRunTimeRealNameInfo(Model::RealNameInfo info);
  void ClearRunTimeRealNameInfo();
  // An identity is held, whatever its content.
  bool IsVerified() const { return GetCurrentRealNameInfo().has_value(); }

  // The check after each successful sign-in; serverTime is only logged. Raises the policy
  // selection's error when the distro has no policy for the login type. The check is of the
  // sign-in it was started in: an answer (profile, lookup, form, retry) that comes once that
  // sign-in has ended makes nothing current, caches and shows nothing, and the check ends with
  // Err kSignInEnded.
  Platform::Rx::Observable<CheckStatusAnswer> CheckStatus(const Platform::DateTime& serverTime);

  std::shared_ptr<RealNameInfoSourcePolicy::RealNameInfoSourcePolicy> RealNameInfoSourcePolicy;
  bool IsForceRealNameInfoSourcePolicy = false;
  std::shared_ptr<RealNameVerificationPolicy::RealNameVerificationPolicy> RealNameVerificationPolicy;
  bool IsForceRealNameVerificationPolicy = false;
  void SetRealNameInfoSourcePolicy(std::shared_ptr<RealNameInfoSourcePolicy::RealNameInfoSourcePolicy> policy,
                                   bool isForce, const std::optional<std::string>& url);
  void SetRealNameVerificationPolicy(std::shared_ptr<RealNameVerificationPolicy::RealNameVerificationPolicy> policy,
                                     bool isForce, const std::optional<std::string>& url);

  // Forwarders to the current policies (none installed: InvalidOperationException).
  Platform::Rx::Observable<RealNameInfoSourcePolicy::GetRealNameInfoAnswer> GetRealNameInfo(bool isForceFresh);
  std::optional<Model::RealNameInfo> GetCachedRealNameInfo(const std::string& uid);
  void SetCacheRealNameInfo(const Model::RealNameInfo& info);
  // Under the Vietnam policy this answers 1001: its submission needs the form's details.
  Platform::Rx::Observable<RealNameVerificationPolicy::SetRealNameAnswer> SetRealNameInfo(const std::string& name,
                                                                                          const std::string& idCard,
                                                                                          const std::string& type);
  Platform::Rx::Observable<RealNameVerificationPolicy::SetRealNameAnswer> StartSetRealNameObservable();

  // Steps of the check.
  // Where the distro asks for a phone (openVnOpt) and the account has none: refreshes the
  // profile (5 s, or 10 s when skipping is not allowed) and, still without a phone, opens the
  // account window's bind-phone view. One value once the player bound a phone or closed the
  // view; it never fails.
  // A profile answer that comes once the sign-in has ended is not read, and no bind-phone view
  // opens for it.
  Platform::Rx::Observable<Platform::Rx::Unit> VerifyPhoneNumber();
  // For the current sign-in.
  Platform::Rx::Observable<CheckStatusAnswer> AttemptRealNameCheckWithRetry();
  Platform::Rx::Observable<Platform::Rx::Unit> ShowRetryDialogAsObservable(const Model::GetRealNameInfoError& error);

 private:
  Platform::Rx::Observable<CheckStatusAnswer> AttemptRealNameCheckWithRetry(Services::Accounts::Sdk::SignIn signIn);

  std::shared_ptr<Platform::Http::HttpClient> _httpClient;
  std::optional<Model::RealNameInfo> _currentRealNameInfo;
  Services::Accounts::Sdk::SignIn _currentSignIn;
};

}  // namespace Korvane::RealName::Client
