// The launcher's view of the service facade: each call is the facade's own.
#include "facade/korvane_service.h"
#include "launcher/launcher_services.h"
#include "platform/base/errors.h"
#include "platform/json/json.h"
#include "service_core/clients/agreement_client.h"
#include "platform_services/consent/privacy_view_manager.h"
#include "real_name/anti_addiction_client.h"
#include "real_name/real_name_client.h"
#include "real_name/server_time_poller.h"
#include "service_core/korvane_service_core.h"

namespace Korvane::Launcher {
namespace {

using Generated::KorvaneSdkClient::ClientLanguage;
using Generated::KorvaneSdkClient::KorvaneService;

// The consent flow is part of this build: the agreement integration hands it its client and the
// core's web view.
void HandOverTheConsentFlow() {
  auto& hand_over = KorvaneService::HandOver();
  if (hand_over.SetUpPrivacyViewManager) return;
  hand_over.SetUpPrivacyViewManager = [](std::shared_ptr<Agreement::V1::AgreementClient> agreement,
                                         std::shared_ptr<Platform::WebView::WebViewClient> webView) {
    auto manager = Privacy::PrivacyViewManager::Instance();
    manager->SetCommonHttpClient(std::move(agreement));
    manager->SetWebClient(std::move(webView));
  };
}

// The real-name module is part of this build: the real-name integration makes its clients and
// gives the real-name clock its server-time source.
void HandOverTheRealNameModule() {
  auto& hand_over = KorvaneService::HandOver();
  if (!hand_over.MakeRealNameClient)
    hand_over.MakeRealNameClient = [](std::shared_ptr<Platform::Http::HttpClient> http, const std::string& gateway) {
      return std::make_shared<RealName::Client::RealNameClient>(std::move(http), std::optional<std::string>(gateway));
    };
  if (!hand_over.MakeAntiAddictionClient)
    hand_over.MakeAntiAddictionClient = [](std::shared_ptr<RealName::Client::RealNameClient> realName) {
      return std::make_shared<RealName::Client::AntiAddictionClient>(std::move(realName));
    };
  if (!hand_over.SetAutoSyncServerTimeFunc)
    hand_over.SetAutoSyncServerTimeFunc = [](RealName::Utils::ServerTimePoller::ServerTimeFunc source) {
      RealName::Utils::ServerTimePoller::SetAutoSyncServerTimeFunc(std::move(source));
    };
}

class FacadeServices : public LauncherServices {
 public:
  Platform::Task<void> Bootstrap() override {
    HandOverTheConsentFlow();
    HandOverTheRealNameModule();
    sdk_ = co_await KorvaneService::Bootstrap(ClientLanguage::ChineseSimplified);
  }
  void EmberwakeIntegration() override { Sdk().EmberwakeIntegration(); }
  bool HasAccounts() const override { return Sdk().Accounts != nullptr; }
  bool HasMail() const override { return Sdk().Mail != nullptr; }
  bool HasPayment() const override { return Sdk().Payment != nullptr; }
  void AddAccountsIntegration() override { Sdk().AddAccountsIntegration(); }
  void AddAgreementIntegration() override { Sdk().AddAgreementIntegration(); }
  void AddRealNameIntegration() override { Sdk().AddRealNameIntegration(); }
  Platform::Task<Privacy::PrivacyResult> AgreementSetup() override {
    auto agreement = Sdk().Agreement;
    if (!agreement) throw Platform::InvalidOperationException("The facade has no agreement client to set up.");
    // The frame holds the client while its set-up runs.
    co_return co_await agreement->Setup();
  }
  void AddMailIntegration() override { Sdk().AddMailIntegration(); }
  void AddPaymentIntegration(bool disableLoadingScreen) override { Sdk().AddPaymentIntegration(disableLoadingScreen); }
  void AddMessagingIntegration() override { Sdk().AddMessagingIntegration(); }

  Platform::Task<AppVersionReply> CheckAppVersionAsync() override {
    auto app = Sdk().App;
    if (!app) throw Platform::InvalidOperationException("The facade has no app-version client.");
    auto reply = co_await app->CheckAppVersionAsync();
    co_return AppVersionReply{.NetPath = reply.NetPath, .Json = Platform::Json::Write(reply)};
  }

  // The facade GetSdk gives, as the store-page button reads it.
  std::string DistroId() const override {
    auto sdk = KorvaneService::GetSdk();
    return sdk->Core ? sdk->Core->Context()->DistroId() : std::string();
  }

 private:
  KorvaneService& Sdk() const {
    if (!sdk_) throw Platform::InvalidOperationException("The facade has not been bootstrapped.");
    return *sdk_;
  }

  std::shared_ptr<KorvaneService> sdk_;
};

}  // namespace

std::shared_ptr<LauncherServices> MakeFacadeServices() { return std::make_shared<FacadeServices>(); }

}  // namespace Korvane::Launcher
