// The mail service's records: a player's mails with their attachments, and the requests and
// replies of MailClient's operations.
//
//   ReadMailsRequest{.MailBoxIds = std::vector<Guid>{mail.MailBox->MailBoxId}}
//   // {"mailBoxIds":["5a1d0000-0000-4000-8000-000000000001"]}
//
// JSON (SERVICE_RECORD): names are the member names with the first letter lower-cased; 64-bit
// integers travel as JSON numbers (a count above 2^53 is read exactly); GUIDs as 8-4-4-4-12
// texts; dates as ISO 8601 with their offset; enumerations as numbers. Value members (numbers,
// bools, enumerations, GUIDs, dates) may be absent, keeping their start values, but a JSON null
// fails the document; the others may be absent or null and are left out when absent. Unknown
// members are skipped.
//
// The items an attachment poll hands to the game (ClaimedPlatformGameItems) are the account
// SDK's, which carries them in its events (accounts/sdk/state/claimed_platform_game_items.h).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/date_time.h"
#include "platform/base/guid.h"
#include "platform/json/enum_names.h"
#include "platform/json/guid_json.h"
#include "platform/json/record.h"
#include "service_core/rest/service_record.h"

namespace Korvane::MailService::V1 {

using Platform::Guid;

// The outcome of a batch operation; the ids that failed are listed beside it.
enum class MailErrCode : int32_t { Ok = 0, PartialOk = 1, Failed = 2 };
JSON_ENUM(MailErrCode, Ok, PartialOk, Failed);

// How long the service keeps a mail.
enum class MailTag : int32_t { DeleteWhenNotMatchFilterOrExpired = 0, DeleteWhenExpired = 1, DeleteNever = 2 };
JSON_ENUM(MailTag, DeleteWhenNotMatchFilterOrExpired, DeleteWhenExpired, DeleteNever);

struct AttachmentProperties {
  std::optional<std::string> Id{};
  std::optional<std::string> Value{};
};

struct Attachment {
  std::optional<std::string> Id{};
  int64_t Count = 0;
  std::optional<std::vector<AttachmentProperties>> Properties{};
  std::optional<std::string> Extra{};
  std::optional<std::string> MinVersion{};
};

// The mail itself.
struct ApiMailBoxResponse {
  Guid MailBoxId{};
  std::optional<std::string> Title{};
  std::optional<std::string> Content{};
  std::optional<std::string> Sender{};
  Platform::DateTime SendTime{};
  std::optional<std::vector<Attachment>> Attachments{};
  std::optional<Platform::DateTime> ExpiredAt{};
  std::optional<std::vector<std::string>> Code{};
  std::optional<std::vector<std::string>> CustomFields{};
};

// One mail of the player, with the player's state of it.
struct ApiMailResponse {
  std::optional<ApiMailBoxResponse> MailBox{};
  bool IsRead = false;
  bool IsAccepted = false;
  MailTag Tag = MailTag::DeleteWhenNotMatchFilterOrExpired;
};

// The outcome of tagging one mail.
struct ApiMailUpdateResult {
  std::optional<ApiMailResponse> Mail{};
  int32_t ErrorCode = 0;
  std::optional<std::string> ErrorMessage{};
};

struct GetMailsRequest {
  std::optional<std::map<std::string, std::string>> CustomArgs{};
};
struct GetMailsResponse {
  std::optional<std::vector<ApiMailResponse>> Mails{};
};

struct ReadMailsRequest {
  std::optional<std::vector<Guid>> MailBoxIds{};
};
struct ReadMailsResponse {
  MailErrCode ErrCode = MailErrCode::Ok;
  std::optional<std::vector<Guid>> FailedMailBoxIds{};
};

struct AcceptAttachmentsRequest {
  std::optional<std::vector<Guid>> MailBoxIds{};
};
struct AcceptAttachmentsResponse {
  MailErrCode ErrCode = MailErrCode::Ok;
  std::optional<std::vector<Guid>> FailedMailBoxIds{};
};

struct DeleteMailsRequest {
  std::optional<std::vector<Guid>> MailBoxIds{};
};
struct DeleteMailsResponse {
  MailErrCode ErrCode = MailErrCode::Ok;
  std::optional<std::vector<Guid>> FailedMailBoxIds{};
};

struct TagMailsRequest {
  std::optional<std::vector<Guid>> MailBoxIds{};
  MailTag Tag = MailTag::DeleteWhenNotMatchFilterOrExpired;
};
struct TagMailsResponse {
  MailErrCode ErrCode = MailErrCode::Ok;
  std::optional<std::vector<ApiMailUpdateResult>> UpdateResults{};
};

struct UnTagMailsRequest {
  std::optional<std::vector<Guid>> MailBoxIds{};
};
struct UnTagMailsResponse {
  MailErrCode ErrCode = MailErrCode::Ok;
  std::optional<std::vector<ApiMailUpdateResult>> UpdateResults{};
};

SERVICE_RECORD(AttachmentProperties, Id, Value);
SERVICE_RECORD(Attachment, Id, Count, Properties, Extra, MinVersion);
SERVICE_RECORD(ApiMailBoxResponse, MailBoxId, Title, Content, Sender, SendTime, Attachments, ExpiredAt, Code,
               CustomFields);
SERVICE_RECORD(ApiMailResponse, MailBox, IsRead, IsAccepted, Tag);
SERVICE_RECORD(ApiMailUpdateResult, Mail, ErrorCode, ErrorMessage);
SERVICE_RECORD(GetMailsRequest, CustomArgs);
SERVICE_RECORD(GetMailsResponse, Mails);
SERVICE_RECORD(ReadMailsRequest, MailBoxIds);
SERVICE_RECORD(ReadMailsResponse, ErrCode, FailedMailBoxIds);
SERVICE_RECORD(AcceptAttachmentsRequest, MailBoxIds);
SERVICE_RECORD(AcceptAttachmentsResponse, ErrCode, FailedMailBoxIds);
SERVICE_RECORD(DeleteMailsRequest, MailBoxIds);
SERVICE_RECORD(DeleteMailsResponse, ErrCode, FailedMailBoxIds);
SERVICE_RECORD(TagMailsRequest, MailBoxIds, Tag);
SERVICE_RECORD(TagMailsResponse, ErrCode, UpdateResults);
SERVICE_RECORD(UnTagMailsRequest, MailBoxIds);
SERVICE_RECORD(UnTagMailsResponse, ErrCode, UpdateResults);

}  // namespace Korvane::MailService::V1
