#include "real_name/idcheck/idcheck_client.h"

#include "platform/base/errors.h"

namespace Korvane::Idcheck::V1 {

using Services::Core::NoNetworkPolicy;
using Services::Core::PlatformOperation;

namespace {

constexpr std::string_view kNoIdentityText = "用户不存在或用户身份证号为空";

PlatformOperation Operation(std::string_view route, bool identityLookup) {
  PlatformOperation operation{"POST", route, NoNetworkPolicy::NoteSend};
  if (identityLookup) {
    operation.record_status = 404;
    operation.record_status_text = kNoIdentityText;
  }
  return operation;
}

}  // namespace

IdcheckClient::IdcheckClient(std::optional<std::string> baseUrl, std::shared_ptr<Platform::Http::HttpClient> httpClient)
    : PlatformServiceClient(std::move(baseUrl), std::move(httpClient),
                            {.bad_request = "参数错误", .unauthorized = "Unauthorized", .server_error = "服务器内部错误"}) {}

template <typename TReply, typename TRequest>
Platform::Task<TReply> IdcheckClient::Post(std::string_view route, std::optional<TRequest> body,
                                           Platform::CancellationToken ct) {
  if (!body)
    return Platform::Task<TReply>::FromException(
        std::make_exception_ptr(Platform::ArgumentNullException("Value cannot be null.", "body")));
  return Send<TReply>(Operation(route, false), std::move(body), std::move(ct));
}

template <typename TReply>
Platform::Task<TReply> IdcheckClient::Post(std::string_view route, Platform::CancellationToken ct, bool identityLookup) {
  return Send<TReply>(Operation(route, identityLookup), std::move(ct));
}

Platform::Task<ValidateResponse> IdcheckClient::ValidateAsync(std::optional<ValidateRequest> body,
                                                              Platform::CancellationToken ct) {
  return Post<ValidateResponse>("/Idcheck/Validate", std::move(body), std::move(ct));
}

Platform::Task<GetIdentityResponse> IdcheckClient::GetIdentityAsync(Platform::CancellationToken ct) {
  return Post<GetIdentityResponse>("/Idcheck/GetIdentity", std::move(ct), true);
}

Platform::Task<void> IdcheckClient::NotifyUserSessionAsync(std::optional<NotifyUserSessionRequest> body,
                                                           Platform::CancellationToken ct) {
  return Post<void>("/Idcheck/NotifyUserSession", std::move(body), std::move(ct));
}

Platform::Task<void> IdcheckClient::SessionHeartBeatAsync(std::optional<SessionHeartBeatRequest> body,
                                                          Platform::CancellationToken ct) {
  return Post<void>("/Idcheck/SessionHeartBeat", std::move(body), std::move(ct));
}

Platform::Task<GetPurchasedAmountResponse> IdcheckClient::GetPurchasedAmountAsync(Platform::CancellationToken ct) {
  return Post<GetPurchasedAmountResponse>("/Idcheck/GetPurchasedAmount", std::move(ct));
}

Platform::Task<void> IdcheckClient::GameTimeReportAsync(std::optional<GameTimeReportRequest> body,
                                                        Platform::CancellationToken ct) {
  return Post<void>("/Idcheck/GameTimeReport", std::move(body), std::move(ct));
}

Platform::Task<GetGameTimeResponse> IdcheckClient::GetGameTimeAsync(std::optional<GetGameTimeRequest> body,
                                                                    Platform::CancellationToken ct) {
  return Post<GetGameTimeResponse>("/Idcheck/GetGameTime", std::move(body), std::move(ct));
}

Platform::Task<ValidateVNResponse> IdcheckClient::ValidateVNAsync(std::optional<ValidateVNRequest> body,
                                                                  Platform::CancellationToken ct) {
  return Post<ValidateVNResponse>("/Idcheck/ValidateVN", std::move(body), std::move(ct));
}

Platform::Task<GetIdentityVNResponse> IdcheckClient::GetIdentityVNAsync(Platform::CancellationToken ct) {
  return Post<GetIdentityVNResponse>("/Idcheck/GetIdentityVN", std::move(ct), true);
}

Platform::Task<void> IdcheckClient::LoginHistoryVNAsync(std::optional<LoginHistoryVNRequest> body,
                                                        Platform::CancellationToken ct) {
  return Post<void>("/Idcheck/LoginHistoryVN", std::move(body), std::move(ct));
}

Platform::Task<void> IdcheckClient::ChangePurchasedAmountAsync(std::optional<ChangePurchasedAmountRequest> body,
                                                               Platform::CancellationToken ct) {
  return Post<void>("/Idcheck/ChangePurchasedAmount", std::move(body), std::move(ct));
}

}  // namespace Korvane::Idcheck::V1
