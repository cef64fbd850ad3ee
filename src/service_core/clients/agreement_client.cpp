/*
 * Sends the same path by GET or by POST through the inherited Send and reads either reply into the
 * same record.
 */
#include "service_core/clients/agreement_client.h"

namespace Korvane::Agreement::V1 {

Platform::Task<AgreementInfo> AgreementClient::AgreementsGetAsync(Platform::CancellationToken ct) {
  return Send<AgreementInfo>({"GET", "/Agreement/Agreements"}, std::move(ct));
}

Platform::Task<AgreementInfo> AgreementClient::AgreementsPostAsync(Platform::CancellationToken ct) {
  return Send<AgreementInfo>({"POST", "/Agreement/Agreements"}, std::move(ct));
}

}  // namespace Korvane::Agreement::V1
