#include "accounts/clients/user_profile_client.h"

#include "accounts/clients/user_auth_client.h"

namespace Korvane::Services::UserAuthService {

using Core::NoNetworkPolicy;
using Core::PlatformOperation;

namespace {

PlatformOperation Post(std::string_view route) { return {"POST", route, NoNetworkPolicy::NoteExchange}; }

}  // namespace

UserProfileClient::UserProfileClient(std::optional<std::string> baseUrl,
                                     std::shared_ptr<Platform::Http::HttpClient> httpClient)
    : PlatformServiceClient(std::move(baseUrl), std::move(httpClient)) {}

void UserProfileClient::UpdateJsonSerializerSettings(Platform::Json::Rules& settings) const {
  detail::AddAccountConverters(settings);
}

void UserProfileClient::ProcessResponse(Platform::Http::HttpClient&, const Platform::Http::HttpResponse& response) {
  detail::LogResponse(response);
}

Platform::Task<LogoutReply> UserProfileClient::LogoutAsync(Platform::CancellationToken ct) {
  return Send<LogoutReply>(Post("/UserProfile/Logout"), std::move(ct));
}

Platform::Task<LoginReply> UserProfileClient::GetUserProfileAsync(std::optional<GetUserProfileWhereInput> body,
                                                                  Platform::CancellationToken ct) {
  return Send<LoginReply>(Post("/UserProfile/GetUserProfile"), std::move(body), std::move(ct));
}

Platform::Task<LoginReply> UserProfileClient::UpdatePasswordAuthInfoAsync(std::optional<EditUserProfileArgs> body,
                                                                          Platform::CancellationToken ct) {
  return Send<LoginReply>(Post("/UserProfile/UpdatePasswordAuthInfo"), std::move(body), std::move(ct));
}

Platform::Task<InspectResult> UserProfileClient::InspectAsync(std::optional<InspectArgs> body,
                                                              Platform::CancellationToken ct) {
  return Send<InspectResult>(Post("/UserProfile/Inspect"), std::move(body), std::move(ct));
}

Platform::Task<UserProfile> UserProfileClient::BindAsync(std::optional<BindArgs> body, Platform::CancellationToken ct) {
  return Send<UserProfile>(Post("/UserProfile/Bind"), std::move(body), std::move(ct));
}

Platform::Task<InspectResult> UserProfileClient::InspectWithGooglePlayAsync(std::optional<GooglePlayLoginArgs> body,
                                                                            Platform::CancellationToken ct) {
  return Send<InspectResult>(Post("/UserProfile/InspectWithGooglePlay"), std::move(body), std::move(ct));
}

Platform::Task<InspectResult> UserProfileClient::InspectWithAppleIdAsync(std::optional<AppleLogin> body,
                                                                         Platform::CancellationToken ct) {
  return Send<InspectResult>(Post("/UserProfile/InspectWithAppleId"), std::move(body), std::move(ct));
}

Platform::Task<GooglePlayProfile> UserProfileClient::BindingWithGooglePlayAsync(std::optional<GooglePlayLoginArgs> body,
                                                                                Platform::CancellationToken ct) {
  return Send<GooglePlayProfile>(Post("/UserProfile/BindingWithGooglePlay"), std::move(body), std::move(ct));
}

Platform::Task<AppleProfile> UserProfileClient::BindingWithAppleIdAsync(std::optional<AppleLogin> body,
                                                                        Platform::CancellationToken ct) {
  return Send<AppleProfile>(Post("/UserProfile/BindingWithAppleId"), std::move(body), std::move(ct));
}

}  // namespace Korvane::Services::UserAuthService
