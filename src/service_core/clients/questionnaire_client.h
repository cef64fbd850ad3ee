// The questionnaire service: a questionnaire looked up by its address, and whether the
// signed-in player answered it. The service core makes the one instance on its first
// questionnaire request (base URL "", the shared HTTP client).
//
//   QuestionnaireClient client("", http);
//   AnswerStatusReply status = co_await client.AnswerStatusAsync(QuestionnaireRequest{.Url = url});
//
// Both operations send the record as JSON (an absent record as null) and refuse to send while
// the device reports no network; otherwise the platform-service client shape of
// service_core/rest/platform_service_client.h.
#pragma once

#include <optional>
#include <string>

#include "service_core/rest/platform_service_client.h"

namespace Korvane::Questionnaire::V1 {

struct QuestionnaireRequest {
  std::optional<std::string> Url{};
};
SERVICE_RECORD(QuestionnaireRequest, Url);

struct QuestionnaireInfo {
  std::optional<std::string> Url{};
};
SERVICE_RECORD(QuestionnaireInfo, Url);

struct AnswerStatusReply {
  // Absent reads as false; a JSON null fails the reply.
  bool Answered = false;
};
SERVICE_RECORD(AnswerStatusReply, Answered);

class QuestionnaireClient : public Services::Core::PlatformServiceClient {
 public:
  using PlatformServiceClient::PlatformServiceClient;

  // POST "/Questionnaire/GetByUrl".
  Platform::Task<QuestionnaireInfo> GetByUrlAsync(std::optional<QuestionnaireRequest> body,
                                                  Platform::CancellationToken ct = {});
  // POST "/Questionnaire/AnswerStatus".
  Platform::Task<AnswerStatusReply> AnswerStatusAsync(std::optional<QuestionnaireRequest> body,
                                                      Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Questionnaire::V1
