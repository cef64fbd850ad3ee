// The account web gateway's error record (a record, not an exception): whether the call went
// through, its error code and message. JSON member names are the property names.
//
//   GatewayException error;
//   if (GatewayException::TryParse(body, error) && !error.Ok) Show(error.Message);
#pragma once

#include <cstdint>
#include <string>

#include "platform/json/record.h"

namespace Korvane::Services::Accounts {

enum class GatewayErrorCode : int32_t {
  InvalidArgument = 10000,
  Unauthenticated = 10001,
  FunctionNotFound = 10002,
  UnExpectError = 10003,
  PlayerHasBeenBanned = 10004,
  NetworkUnavailable = 10005,
  Timeout = 10006,
  AlreadyExists = 10007,
  PlayerBetaAccessNotAvailable = 10010,
  PlayerBetaAccessExpired = 10011,
  PlayerBetaAccessNotStarted = 10012,
};
JSON_ENUM(GatewayErrorCode, InvalidArgument, Unauthenticated, FunctionNotFound, UnExpectError, PlayerHasBeenBanned,
          NetworkUnavailable, Timeout, AlreadyExists, PlayerBetaAccessNotAvailable, PlayerBetaAccessExpired,
          PlayerBetaAccessNotStarted);

class GatewayException {
 public:
  bool Ok = false;
  GatewayErrorCode ErrorCode{};
  std::string Message{};

  // The record read from json; the JSON reader's exceptions when it is not one.
  static GatewayException FromJson(const std::string& json);
  // true and the record when FromJson succeeds; false, with result unchanged, when it throws.
  static bool TryParse(const std::string& json, GatewayException& result);
};
JSON_RECORD(GatewayException, Ok, ErrorCode, Message);

}  // namespace Korvane::Services::Accounts
