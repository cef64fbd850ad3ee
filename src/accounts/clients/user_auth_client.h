// The user-auth service: sign-in by credential, by account and password and by one-key phone
// token, registration, verification codes, password reset and the cancelling of a pending
// account deletion. The account SDK builds the one instance on the shared HTTP client, with
// that client's base address as the base URL.
//
//   auto auth = std::make_shared<UserAuthClient>(http->BaseAddress(), http);
//   LoginReply reply = co_await auth->LoginAsync(LoginArgs{.LoginType = UniversalSdkType::Guest,
//                                                          .Credential = credential});
//
// Every operation is a POST of its record to BaseUrl + "/UserAuth/<Operation>", in the shape
// of service_core/rest/platform_service_client.h, with these rules of its own:
// - While the engine reports no network, an operation sends nothing and fails with "Bad
//   Request", status 400 and the record {error 10005, msg "Network unavailable"}.
// - Otherwise the reachability noted before the send decides what a failure of the exchange
//   becomes: noted offline, every failure that is not already an ApiException is "Network
//   Unreachable" (-100); noted online, transport failures are -1 and the rest pass as they are.
// - Each reply is logged as "[UserAuthClient] received response: " + the status's name.
// Operations without a reply record complete on a 200 without reading the body.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "accounts/clients/user_auth_records.h"
#include "accounts/clients/user_auth_requests.h"
#include "service_core/rest/platform_service_client.h"

namespace Korvane::Services::UserAuthService {

// Both account-service clients log every reply under this tag.
inline constexpr std::string_view kResponseLogPrefix = "[UserAuthClient] received response: ";

class UserAuthClient : public Core::PlatformServiceClient {
 public:
  UserAuthClient(std::optional<std::string> baseUrl, std::shared_ptr<Platform::Http::HttpClient> httpClient);

  Platform::Task<LoginReply> LoginAsync(std::optional<LoginArgs> body, Platform::CancellationToken ct = {});
  Platform::Task<LoginReply> RegisterByPhoneAsync(std::optional<RegisterByPhoneArgs> body,
                                                  Platform::CancellationToken ct = {});
  Platform::Task<void> RegisterByEmailAsync(std::optional<RegisterByEmailArgs> body, Platform::CancellationToken ct = {});
  Platform::Task<void> SendVerificationCodeAsync(std::optional<SendVerificationCodeArgs> body,
                                                 Platform::CancellationToken ct = {});
  Platform::Task<void> ValidateVerificationCodeAsync(std::optional<VerifyCodeArgs> body,
                                                     Platform::CancellationToken ct = {});
  Platform::Task<void> ResetPasswordByEmailAsync(std::optional<ResetPasswordByEmailArgs> body,
                                                 Platform::CancellationToken ct = {});
  Platform::Task<void> ResetPasswordByPhoneAsync(std::optional<ResetPasswordByPhoneArgs> body,
                                                 Platform::CancellationToken ct = {});
  Platform::Task<LoginReply> PasswordAsync(std::optional<PasswordLogin> body, Platform::CancellationToken ct = {});
  Platform::Task<LoginReply> GooglePlayLoginAsync(std::optional<GooglePlayLoginArgs> body,
                                                  Platform::CancellationToken ct = {});
  Platform::Task<LoginReply> GooglePlayAsync(std::optional<GooglePlayLoginArgs> body,
                                             Platform::CancellationToken ct = {});
  Platform::Task<void> CancelDeactivationRequestAsync(std::optional<CancelDeactivationRequestArgs> body,
                                                      Platform::CancellationToken ct = {});
  // The one-key phone sign-in: the same record as LoginAsync, another route.
  Platform::Task<LoginReply> PNVSLoginAsync(std::optional<LoginArgs> body, Platform::CancellationToken ct = {});
  Platform::Task<GetFusionAuthTokenReply> GetFusionAuthTokenAsync(std::optional<GetFusionAuthTokenArgs> body,
                                                                  Platform::CancellationToken ct = {});

 protected:
  void UpdateJsonSerializerSettings(Platform::Json::Rules& settings) const override;
  void PrepareRequest(Platform::Http::HttpClient& client, Platform::Http::HttpRequest& request,
                      const std::string& url) override;
  void ProcessResponse(Platform::Http::HttpClient& client, const Platform::Http::HttpResponse& response) override;
};

namespace detail {
// The two converters of both clients' settings, for the values that are not records.
void AddAccountConverters(Platform::Json::Rules& settings);
void LogResponse(const Platform::Http::HttpResponse& response);
}  // namespace detail

}  // namespace Korvane::Services::UserAuthService
