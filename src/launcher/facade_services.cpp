// The launcher's view of the service facade: each call is the facade's own.
#include "facade/korvane_service.h"
#include "launcher/launcher_services.h"
#include "platform/base/errors.h"
#include "platform/json/json.h"
#include "service_core/clients/agreement_client.h"
#include "service_core/korvane_service_core.h"

namespace Korvane::Launcher {
namespace {

using Generated::KorvaneSdkClient::ClientLanguage;
using Generated::KorvaneSdkClient::KorvaneService;

class FacadeServices : public LauncherServices {
 public:
  Platform::Task<void> Bootstrap() override {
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
