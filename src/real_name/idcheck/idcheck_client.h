// The identity-check service behind real-name verification and the anti-addiction rules: it
// checks a name and identity-card number (China mainland) or a person's details (Vietnam),
// gives the identity it holds for the signed-in account, takes the play-session heartbeat,
// keeps the account's purchase total and play time, and records Vietnam logins. The service
// knows the account and the game from the shared HTTP client's default headers.
//
//   auto client = std::make_shared<IdcheckClient>(gateway, http);
//   ValidateResponse checked = co_await client->ValidateAsync(
//       ValidateRequest{.Idcard = idcard, .Name = name, .Waitms = 15000});
//   client->SetBaseUrl(vietnamGateway);     // read afresh by every later operation
//
// Every operation is one POST to BaseUrl (trailing "/" removed) + its route, in the
// platform-service client shape of service_core/rest/platform_service_client.h, with these
// differences:
// - An operation that takes a record refuses a missing one with ArgumentNullException naming
//   "body"; nothing is sent.
// - Requests are sent whatever the engine says about the network; if the send then fails while
//   the device was noted not reachable, the failure is "Network Unreachable" (-100).
// - Status texts: 400 "参数错误", 401 "Unauthorized", 500 "服务器内部错误". The two identity
//   lookups also read the server's error record from a 404 ("用户不存在或用户身份证号为空": the
//   service holds no identity, or one without an identity-card number); a 404 of any other
//   operation is an unexpected status.
// - The five operations without a reply record send no Accept header and leave a 200 body
//   unread.
//
// Operations are virtual so that the policies' tests can stand in their own answers. Nothing is
// logged here: requests and replies carry names and identity numbers.
//
// Threads: as the shape says; operations may run at once on one client. Hold the client in a
// shared_ptr: a running operation keeps it alive.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "real_name/idcheck/idcheck_records.h"
#include "service_core/rest/platform_service_client.h"

namespace Korvane::Idcheck::V1 {

class IdcheckClient : public Services::Core::PlatformServiceClient {
 public:
  // ArgumentNullException for a null HTTP client.
  IdcheckClient(std::optional<std::string> baseUrl, std::shared_ptr<Platform::Http::HttpClient> httpClient);

  // "/Idcheck/Validate".
  virtual Platform::Task<ValidateResponse> ValidateAsync(std::optional<ValidateRequest> body,
                                                         Platform::CancellationToken ct = {});
  // "/Idcheck/GetIdentity"; 404 carries the server's record.
  virtual Platform::Task<GetIdentityResponse> GetIdentityAsync(Platform::CancellationToken ct = {});
  // "/Idcheck/NotifyUserSession".
  virtual Platform::Task<void> NotifyUserSessionAsync(std::optional<NotifyUserSessionRequest> body,
                                                      Platform::CancellationToken ct = {});
  // "/Idcheck/SessionHeartBeat".
  virtual Platform::Task<void> SessionHeartBeatAsync(std::optional<SessionHeartBeatRequest> body,
                                                     Platform::CancellationToken ct = {});
  // "/Idcheck/GetPurchasedAmount".
  virtual Platform::Task<GetPurchasedAmountResponse> GetPurchasedAmountAsync(Platform::CancellationToken ct = {});
  // "/Idcheck/GameTimeReport".
  virtual Platform::Task<void> GameTimeReportAsync(std::optional<GameTimeReportRequest> body,
                                                   Platform::CancellationToken ct = {});
  // "/Idcheck/GetGameTime".
  virtual Platform::Task<GetGameTimeResponse> GetGameTimeAsync(std::optional<GetGameTimeRequest> body,
                                                               Platform::CancellationToken ct = {});
  // "/Idcheck/ValidateVN".
  virtual Platform::Task<ValidateVNResponse> ValidateVNAsync(std::optional<ValidateVNRequest> body,
                                                             Platform::CancellationToken ct = {});
  // "/Idcheck/GetIdentityVN"; 404 carries the server's record.
  virtual Platform::Task<GetIdentityVNResponse> GetIdentityVNAsync(Platform::CancellationToken ct = {});
  // "/Idcheck/LoginHistoryVN".
  virtual Platform::Task<void> LoginHistoryVNAsync(std::optional<LoginHistoryVNRequest> body,
                                                   Platform::CancellationToken ct = {});
  // "/Idcheck/ChangePurchasedAmount".
  virtual Platform::Task<void> ChangePurchasedAmountAsync(std::optional<ChangePurchasedAmountRequest> body,
                                                          Platform::CancellationToken ct = {});

 private:
  template <typename TReply, typename TRequest>
  Platform::Task<TReply> Post(std::string_view route, std::optional<TRequest> body, Platform::CancellationToken ct);
  template <typename TReply>
  Platform::Task<TReply> Post(std::string_view route, Platform::CancellationToken ct, bool identityLookup = false);
};

}  // namespace Korvane::Idcheck::V1
