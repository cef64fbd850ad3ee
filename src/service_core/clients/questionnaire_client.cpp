#include "service_core/clients/questionnaire_client.h"

namespace Korvane::Questionnaire::V1 {

Platform::Task<QuestionnaireInfo> QuestionnaireClient::GetByUrlAsync(std::optional<QuestionnaireRequest> body,
                                                                     Platform::CancellationToken ct) {
  return Send<QuestionnaireInfo>({"POST", "/Questionnaire/GetByUrl"}, std::move(body), std::move(ct));
}

Platform::Task<AnswerStatusReply> QuestionnaireClient::AnswerStatusAsync(std::optional<QuestionnaireRequest> body,
                                                                         Platform::CancellationToken ct) {
  return Send<AnswerStatusReply>({"POST", "/Questionnaire/AnswerStatus"}, std::move(body), std::move(ct));
}

}  // namespace Korvane::Questionnaire::V1
