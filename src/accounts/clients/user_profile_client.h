// The user-profile service: what a signed-in account does with its profile (fetch it, change
// phone, e-mail or password, inspect and bind Google Play and Apple identities, revoke the
// session). The account SDK builds the one instance on the shared HTTP client, so every call
// carries the signed-in session's bearer token.
//
//   auto profile = std::make_shared<UserProfileClient>(http->BaseAddress(), http);
//   LoginReply reply = co_await profile->GetUserProfileAsync(
//       GetUserProfileWhereInput{.GrantTypes = {{UniversalSdkType::Phone}}});
//
// Every operation is a POST to BaseUrl + "/UserProfile/<Operation>" in the shape of
// service_core/rest/platform_service_client.h. Unlike UserAuthClient it does not refuse while
// the engine reports no network: the request goes out, and if the exchange then fails (other
// than with an ApiException) it fails with "Network Unreachable" (-100, error 30). Replies are
// logged under UserAuthClient's tag. LogoutAsync sends an empty body typed
// "application/json; charset=utf-8"; its 200 reply must still be a JSON object.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "accounts/clients/user_auth_records.h"
#include "accounts/clients/user_auth_requests.h"
#include "service_core/rest/platform_service_client.h"

namespace Korvane::Services::UserAuthService {

class UserProfileClient : public Core::PlatformServiceClient {
 public:
  UserProfileClient(std::optional<std::string> baseUrl, std::shared_ptr<Platform::Http::HttpClient> httpClient);

  Platform::Task<LogoutReply> LogoutAsync(Platform::CancellationToken ct = {});
  Platform::Task<LoginReply> GetUserProfileAsync(std::optional<GetUserProfileWhereInput> body,
                                                 Platform::CancellationToken ct = {});
  Platform::Task<LoginReply> UpdatePasswordAuthInfoAsync(std::optional<EditUserProfileArgs> body,
                                                         Platform::CancellationToken ct = {});
  Platform::Task<InspectResult> InspectAsync(std::optional<InspectArgs> body, Platform::CancellationToken ct = {});
  Platform::Task<UserProfile> BindAsync(std::optional<BindArgs> body, Platform::CancellationToken ct = {});
  Platform::Task<InspectResult> InspectWithGooglePlayAsync(std::optional<GooglePlayLoginArgs> body,
                                                           Platform::CancellationToken ct = {});
  Platform::Task<InspectResult> InspectWithAppleIdAsync(std::optional<AppleLogin> body,
                                                        Platform::CancellationToken ct = {});
  Platform::Task<GooglePlayProfile> BindingWithGooglePlayAsync(std::optional<GooglePlayLoginArgs> body,
                                                               Platform::CancellationToken ct = {});
  Platform::Task<AppleProfile> BindingWithAppleIdAsync(std::optional<AppleLogin> body,
                                                       Platform::CancellationToken ct = {});

 protected:
  void UpdateJsonSerializerSettings(Platform::Json::Rules& settings) const override;
  void ProcessResponse(Platform::Http::HttpClient& client, const Platform::Http::HttpResponse& response) override;
};

}  // namespace Korvane::Services::UserAuthService
