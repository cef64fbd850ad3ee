// What the service core's platform operations answer: error kinds, the gift and its error,
// and the named result types (each a Result<T, TE> that adds nothing).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/date_time.h"
#include "platform/base/guid.h"
#include "platform/json/enum_names.h"
#include "service_core/clients/announcement_client.h"
#include "service_core/errors/result.h"

namespace Korvane::Services::Core {

// NetworkNotReachable is never produced: the clients report an offline device as an
// InternalError with its exception.
enum class FetchAnnouncementsErrorKind : int32_t {
  InternalError = 1,
  NetworkNotReachable = 2,
  JsonSerializationError = 3,
  UnknownError = 4,
};
JSON_ENUM(FetchAnnouncementsErrorKind, InternalError, NetworkNotReachable, JsonSerializationError, UnknownError);

enum class FetchConfigurationsErrorKind : int32_t {
  InternalError = 1,
  NetworkNotReachable = 2,
  JsonSerializationError = 3,
  UnknownError = 4,
};
JSON_ENUM(FetchConfigurationsErrorKind, InternalError, NetworkNotReachable, JsonSerializationError, UnknownError);

enum class GetUtcDateTimeErrorKind : int32_t {
  InternalError = 1,
  NetworkNotReachable = 2,
  JsonSerializationError = 3,
  UnknownError = 4,
};
JSON_ENUM(GetUtcDateTimeErrorKind, InternalError, NetworkNotReachable, JsonSerializationError, UnknownError);

// An exchanged gift code: the exchange's id and its content, opaque to the system.
struct GiftInfo {
  Platform::Guid Guid{};
  std::string PayLoad{};
};

struct ExchangeGiftCodeError {
  // The server's error number or HTTP status; 300 for an unknown failure, 510 for a refused
  // server certificate.
  int32_t StatusCode = 0;
  std::string Message{};

  std::string ToString() const { return std::to_string(StatusCode) + " " + Message; }
};

using AnnouncementList = std::vector<Announcement::V1::AnnouncementOpenAPIModel>;

class FetchAnnouncementsResult : public Result<AnnouncementList, Failure<FetchAnnouncementsErrorKind>> {};
template <typename T>
class FetchConfigurationsResult : public Result<T, Failure<FetchConfigurationsErrorKind>> {};
class GetUtcDateTimeResult : public Result<Platform::DateTime, Failure<GetUtcDateTimeErrorKind>> {};
class ExchangeGiftCodeResult : public Result<GiftInfo, ExchangeGiftCodeError> {};

}  // namespace Korvane::Services::Core
