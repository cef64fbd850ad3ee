// The hand-written half of AgreementClient: the consent flow's entry points, each forwarded to
// the privacy manager.
#include "platform/base/log.h"
#include "service_core/clients/agreement_client.h"
#include "platform_services/consent/privacy_view_manager.h"
#include "service_core/korvane_service_core.h"

namespace Korvane::Agreement::V1 {

using Privacy::PrivacyViewManager;

// Gives the privacy manager both the new client and the core's web-view client before returning.
// Setup passes neither of them, so Create has to come first for the manager to have them from
// here.
std::shared_ptr<AgreementClient> AgreementClient::Create(std::optional<std::string> baseUrl,
                                                         Services::Core::KorvaneServiceCore& core) {
  auto client = std::make_shared<AgreementClient>(std::move(baseUrl), core.Client().Client().AsHttpClient());
  auto manager = PrivacyViewManager::Instance();
  manager->SetCommonHttpClient(client);
  manager->SetWebClient(core.WebViewClient());
  return client;
}

// Exceptions from starting or awaiting the initialisation end here: they are logged and become a
// result holding false and the error's description. A caller therefore has to look at the result,
// since a failure does not arrive as a throw.
Platform::Task<Privacy::PrivacyResult> AgreementClient::Setup() {
  try {
    co_return co_await PrivacyViewManager::Instance()->InitWithCommonHttpClient();
  } catch (...) {
    // Captured once, so that the log entry and the returned text describe the same error.
    auto error = std::current_exception();
    Platform::Log::Exception(error);
    co_return Privacy::PrivacyResult{false, Platform::DescribeException(error)};
  }
}

// cb is moved on to the manager, which alone decides when it runs; nothing here calls it or keeps
// a copy.
void AgreementClient::ShowPopWindow(int sortingOrder, std::function<void()> cb) {
  PrivacyViewManager::Instance()->ShowPopWindow(sortingOrder, std::move(cb));
}

void AgreementClient::ShowPrivacyPage(int sortingOrder, std::function<void()> cb) {
  PrivacyViewManager::Instance()->ShowPrivacyPage(sortingOrder, std::move(cb));
}

void AgreementClient::SetHyperLinkColor(const Platform::UI::Color& color) {
  PrivacyViewManager::Instance()->SetHyperLinkColor(color);
}

void AgreementClient::SetRetryTimes(int times, std::function<void()> cb) {
  PrivacyViewManager::Instance()->SetRetryTimes(times, std::move(cb));
}

std::optional<Platform::Json::Document> AgreementClient::GetPrivacyJson() {
  return PrivacyViewManager::Instance()->GetAssetJObject();
}

void AgreementClient::IsNeedLoading(bool isNeedLoading) { PrivacyViewManager::Instance()->IsNeedLoading(isNeedLoading); }

}  // namespace Korvane::Agreement::V1
