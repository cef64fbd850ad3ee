// The platform's gift-code service: a gift code exchanged for the gift it stands for. Not the
// game backend's gift-code area, which shares the short name. The service core makes the one
// instance on its first exchange (base URL "", the shared HTTP client).
//
//   GiftCodeClient client("", http);
//   ExchangeReply gift = co_await client.ExchangeAsync(ExchangeRequest{.Code = "ABCD-1234"});
//
// The exchange is sent even while the device reports no network; if the send then fails, for
// whatever reason, it fails with "Network Unreachable" (-100). Otherwise the platform-service
// client shape of service_core/rest/platform_service_client.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/guid.h"
#include "platform/json/enum_names.h"
#include "platform/json/guid_json.h"
#include "service_core/rest/platform_service_client.h"

namespace Korvane::GiftCode::V1 {

using Services::Core::AlwaysWritten;

struct ExchangeRequest {
  // Required: writing the request fails, before anything is sent, when it is absent.
  std::optional<std::string> Code{};
};
SERVICE_RECORD(ExchangeRequest, (Code, With<AlwaysWritten>, Required));

struct ExchangeReply {
  // Absent reads as the all-zero GUID; null or a text that is no GUID fails the reply.
  Platform::Guid Id{};
  std::optional<std::string> Content{};
};
SERVICE_RECORD(ExchangeReply, Id, Content);

// The service's error numbers, for comparing with the error record's Error.
enum class CommonErrorCodes : int32_t {
  SUCCESS = 0,
  INVALID_INPUT = 1,
  NOT_FOUND = 2,
  ALREADY_EXISTS = 3,
  TEMPORARY_UNAVAILABLE = 4,
  INTERNAL_ERROR = 100,
};
JSON_ENUM(CommonErrorCodes, SUCCESS, INVALID_INPUT, NOT_FOUND, ALREADY_EXISTS, TEMPORARY_UNAVAILABLE, INTERNAL_ERROR);

enum class ErrorCode : int32_t {
  DuplicateExchange = 20000,
  VersionInvalid = 20001,
  ChannelInvalid = 20002,
  UnderStock = 20003,
  OutOfDate = 20004,
  Offline = 20005,
  CodeInvalid = 20006,
  BusyStatus = 20007,
  ErrorUnknown = 20008,
  GiftIdLimit = 20009,
};
JSON_ENUM(ErrorCode, DuplicateExchange, VersionInvalid, ChannelInvalid, UnderStock, OutOfDate, Offline, CodeInvalid,
          BusyStatus, ErrorUnknown, GiftIdLimit);

class GiftCodeClient : public Services::Core::PlatformServiceClient {
 public:
  using PlatformServiceClient::PlatformServiceClient;

  // POST "/v1/GiftCode/Exchange".
  Platform::Task<ExchangeReply> ExchangeAsync(std::optional<ExchangeRequest> body, Platform::CancellationToken ct = {});
};

}  // namespace Korvane::GiftCode::V1
