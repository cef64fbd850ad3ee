// The agreement service: the current agreements with their consent state and the consent
// window's configuration. The facade makes the one instance (base URL "", the shared HTTP
// client) and hands it to the consent flow, which also sends requests of its own through
// HttpClient().
//
//   AgreementClient client("", http);
//   AgreementInfo info = co_await client.AgreementsGetAsync();
//
// Both operations refuse to send while the device reports no network; otherwise the
// platform-service client shape of service_core/rest/platform_service_client.h.
//
// The class also carries the consent flow's entry points (Setup and the window calls), which
// forward to PrivacyViewManager; they are defined with the consent flow and need its library
// (platform_services_consent).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/rules.h"
#include "service_core/clients/privacy_result.h"
#include "service_core/rest/platform_service_client.h"

namespace Platform::UI {
struct Color;
}
namespace Korvane::Services::Core {
class KorvaneServiceCore;
}

namespace Korvane::Agreement::V1 {

struct Agreement {
  std::optional<std::string> Name{};
  std::optional<std::string> Url{};
  // Absent reads as false; a JSON null fails the whole reply.
  bool IsAuthorized = false;
};
SERVICE_RECORD(Agreement, Name, Url, IsAuthorized);

struct AgreementInfo {
  std::optional<std::string> Id{};
  std::optional<std::string> GameVersion{};
  std::optional<std::vector<Agreement>> Agreements{};
  // Whatever JSON the service sends, kept as it is; null reads as absent.
  std::optional<Platform::Json::Document> ModalConfig{};
};
SERVICE_RECORD(AgreementInfo, Id, GameVersion, Agreements, ModalConfig);

class AgreementClient : public Services::Core::PlatformServiceClient {
 public:
  using PlatformServiceClient::PlatformServiceClient;

  // GET "/Agreement/Agreements".
  Platform::Task<AgreementInfo> AgreementsGetAsync(Platform::CancellationToken ct = {});
  // POST "/Agreement/Agreements" with an empty JSON body.
  Platform::Task<AgreementInfo> AgreementsPostAsync(Platform::CancellationToken ct = {});

  // ---- the consent flow (platform_services/consent) ----
  // A client on the core's shared HTTP client, handed to the privacy manager together with the
  // core's web view. Main thread.
  static std::shared_ptr<AgreementClient> Create(std::optional<std::string> baseUrl,
                                                 Services::Core::KorvaneServiceCore& core);
  // The privacy manager's start of the consent flow. Never faults: an exception is logged and
  // becomes (false, its full text).
  Platform::Task<Privacy::PrivacyResult> Setup();
  void ShowPopWindow(int sortingOrder, std::function<void()> cb);
  void ShowPrivacyPage(int sortingOrder, std::function<void()> cb);
  void SetHyperLinkColor(const Platform::UI::Color& color);
  void SetRetryTimes(int times, std::function<void()> cb);
  // The agreements document the consent flow read; nullopt while there is none.
  std::optional<Platform::Json::Document> GetPrivacyJson();
  void IsNeedLoading(bool isNeedLoading);
};

}  // namespace Korvane::Agreement::V1
