// What the mail feature's two streams answer: the items of an attachment poll or the service's
// reply to an acceptance, or an error with a status code and a fixed text.
//
//   Mail::NotifyResult r = ...;            // from GetNotifyAttachmentsObservable
//   if (!r->IsOk() && r->Error().StatusCode == 33) ... refused: too often, or a poll is running
//
// Status codes: 33 refused (rate limit, "AlreadyPolling", too soon after the last success),
// 30 no network, 100 a reply that is missing or undecodable and any unexpected failure, -1 a
// transport failure, 501 a refused server certificate, otherwise the HTTP status with the
// service's text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "accounts/sdk/state/claimed_platform_game_items.h"
#include "mail/mail_records.h"
#include "platform/base/errors.h"
#include "service_core/errors/result.h"

namespace Korvane::Services::Accounts::Features {

struct GetNotifyAttachmentsError {
  int32_t StatusCode = 0;
  std::string RawMessage{};

  std::string ToString() const { return std::to_string(StatusCode) + " " + RawMessage; }
};

struct AcceptMailAttachmentsError {
  int32_t StatusCode = 0;
  std::string RawMessage{};

  std::string ToString() const { return std::to_string(StatusCode) + " " + RawMessage; }
};

// One failed poll attempt, carried through the retry.
class RetryCountExhaustedException : public Platform::Exception {
 public:
  RetryCountExhaustedException(std::string message, int32_t statusCode)
      : Platform::Exception(std::move(message)), status_code_(statusCode) {}
  const char* TypeName() const noexcept override { return "RetryCountExhaustedException"; }
  int32_t StatusCode() const noexcept { return status_code_; }

 private:
  int32_t status_code_;
};

using ClaimedItemsList = std::vector<MailService::V1::ClaimedPlatformGameItems>;

// Names for the two result types; the streams hand out values made by their bases' Ok and Err.
class GetNotifyAttachments : public Core::Result<ClaimedItemsList, GetNotifyAttachmentsError> {};
class AcceptMailAttachments
    : public Core::Result<MailService::V1::AcceptAttachmentsResponse, AcceptMailAttachmentsError> {};

}  // namespace Korvane::Services::Accounts::Features
