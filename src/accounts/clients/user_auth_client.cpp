/*
 * Implements the user-auth operations as thin wrappers: each pairs a fixed route with a reply type
 * and passes its record and cancellation token to the base class's Send. The overrides adapt that
 * common path by setting the JSON form of 64-bit numbers, refusing to send while there is no
 * network, and logging each reply. Nothing here keeps state of its own between calls. The helpers
 * in detail are declared in the header so that the profile client can behave alike.
 */
#include "accounts/clients/user_auth_client.h"

#include "platform/base/log.h"
#include "platform/engine/application.h"
#include "platform/http/http_status.h"

namespace Korvane::Services::UserAuthService {

using Core::NoNetworkPolicy;
using Core::PlatformOperation;
using Core::Errors::ApiException;
using Core::Errors::ErrorResponse;

namespace {

// The same number as LoginErrorKind::NetworkUnavailable, kept as a plain integer because the error
// record holds one.
constexpr int32_t kNetworkUnavailable = 10005;

// Gives all operations here the same method and network policy, so a new one needs just its route.
// The policy concerns exchanges that fail after sending; being offline beforehand is handled in
// PrepareRequest.
PlatformOperation Post(std::string_view route) { return {"POST", route, NoNetworkPolicy::NoteExchange}; }

}  // namespace

namespace detail {

// Writes 64-bit integers as decimal text, so 42 travels as "42". This has to agree with
// kAccountRecordRules, which sets the same form for the reply records.
void AddAccountConverters(Platform::Json::Rules& settings) { settings.int64 = Platform::Json::Int64Form::String; }

// Writes the status and nothing else, for example "OK" for 200, or the number for a status without
// a name. Headers and body stay out of the log, which matters because a login reply carries a
// session token.
void LogResponse(const Platform::Http::HttpResponse& response) {
  Platform::Log::Info(std::string(kResponseLogPrefix) + Platform::Http::StatusNameOrNumber(response.status));
}

}  // namespace detail

UserAuthClient::UserAuthClient(std::optional<std::string> baseUrl, std::shared_ptr<Platform::Http::HttpClient> httpClient)
    : PlatformServiceClient(std::move(baseUrl), std::move(httpClient)) {}

void UserAuthClient::UpdateJsonSerializerSettings(Platform::Json::Rules& settings) const {
  detail::AddAccountConverters(settings);
}

// Throwing here keeps the request from being sent. Reachability is read anew for each request, so
// a client that was refused works again once the network is back.
void UserAuthClient::PrepareRequest(Platform::Http::HttpClient&, Platform::Http::HttpRequest&, const std::string&) {
  if (Platform::Application::InternetReachability() != Platform::NetworkReachability::NotReachable) return;
  // Shaped like a 400 from the service, so callers handle it through the same exception type. As
  // there was no exchange, the optional arguments are empty and there is no inner exception.
  throw ApiException<ErrorResponse>("Bad Request", 400, std::nullopt, std::nullopt,
                                    ErrorResponse{.Error = kNetworkUnavailable, .Msg = "Network unavailable"}, nullptr);
}

// Runs for failing statuses as well as for 200, so the log also shows replies that end in an
// exception.
void UserAuthClient::ProcessResponse(Platform::Http::HttpClient&, const Platform::Http::HttpResponse& response) {
  detail::LogResponse(response);
}

// The template argument decides how the reply is treated: with a record type a JSON body is
// requested and an empty one fails the call.
Platform::Task<LoginReply> UserAuthClient::LoginAsync(std::optional<LoginArgs> body, Platform::CancellationToken ct) {
  return Send<LoginReply>(Post("/UserAuth/Login"), std::move(body), std::move(ct));
}

Platform::Task<LoginReply> UserAuthClient::RegisterByPhoneAsync(std::optional<RegisterByPhoneArgs> body,
                                                                Platform::CancellationToken ct) {
  return Send<LoginReply>(Post("/UserAuth/RegisterByPhone"), std::move(body), std::move(ct));
}

// With void no reply record is expected, so the task carries no value and a 200 completes it
// whatever the body holds.
Platform::Task<void> UserAuthClient::RegisterByEmailAsync(std::optional<RegisterByEmailArgs> body,
                                                          Platform::CancellationToken ct) {
  return Send<void>(Post("/UserAuth/RegisterByEmail"), std::move(body), std::move(ct));
}

Platform::Task<void> UserAuthClient::SendVerificationCodeAsync(std::optional<SendVerificationCodeArgs> body,
                                                               Platform::CancellationToken ct) {
  return Send<void>(Post("/UserAuth/SendVerificationCode"), std::move(body), std::move(ct));
}

Platform::Task<void> UserAuthClient::ValidateVerificationCodeAsync(std::optional<VerifyCodeArgs> body,
                                                                   Platform::CancellationToken ct) {
  return Send<void>(Post("/UserAuth/ValidateVerificationCode"), std::move(body), std::move(ct));
}

Platform::Task<void> UserAuthClient::ResetPasswordByEmailAsync(std::optional<ResetPasswordByEmailArgs> body,
                                                               Platform::CancellationToken ct) {
  return Send<void>(Post("/UserAuth/ResetPasswordByEmail"), std::move(body), std::move(ct));
}

Platform::Task<void> UserAuthClient::ResetPasswordByPhoneAsync(std::optional<ResetPasswordByPhoneArgs> body,
                                                               Platform::CancellationToken ct) {
  return Send<void>(Post("/UserAuth/ResetPasswordByPhone"), std::move(body), std::move(ct));
}

// The record's LoginType is the service's own enumeration, sent as a number, unlike the
// UniversalSdkType name that LoginAsync sends.
Platform::Task<LoginReply> UserAuthClient::PasswordAsync(std::optional<PasswordLogin> body,
                                                         Platform::CancellationToken ct) {
  return Send<LoginReply>(Post("/UserAuth/Password"), std::move(body), std::move(ct));
}

Platform::Task<LoginReply> UserAuthClient::GooglePlayLoginAsync(std::optional<GooglePlayLoginArgs> body,
                                                                Platform::CancellationToken ct) {
  return Send<LoginReply>(Post("/UserAuth/GooglePlayLogin"), std::move(body), std::move(ct));
}

// Takes the same record and gives the same reply type as GooglePlayLoginAsync; the route alone
// differs, so the two are easily confused.
Platform::Task<LoginReply> UserAuthClient::GooglePlayAsync(std::optional<GooglePlayLoginArgs> body,
                                                           Platform::CancellationToken ct) {
  return Send<LoginReply>(Post("/UserAuth/GooglePlay"), std::move(body), std::move(ct));
}

Platform::Task<void> UserAuthClient::CancelDeactivationRequestAsync(std::optional<CancelDeactivationRequestArgs> body,
                                                                    Platform::CancellationToken ct) {
  return Send<void>(Post("/UserAuth/CancelDeactivationRequest"), std::move(body), std::move(ct));
}

Platform::Task<LoginReply> UserAuthClient::PNVSLoginAsync(std::optional<LoginArgs> body,
                                                          Platform::CancellationToken ct) {
  return Send<LoginReply>(Post("/UserAuth/PNVSLogin"), std::move(body), std::move(ct));
}

// Does not sign anyone in: the reply is a record of its own, without session or user.
Platform::Task<GetFusionAuthTokenReply> UserAuthClient::GetFusionAuthTokenAsync(
    std::optional<GetFusionAuthTokenArgs> body, Platform::CancellationToken ct) {
  return Send<GetFusionAuthTokenReply>(Post("/UserAuth/GetFusionAuthToken"), std::move(body), std::move(ct));
}

}  // namespace Korvane::Services::UserAuthService
