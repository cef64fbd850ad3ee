// The launcher's services for tests: programmable, recording every call in order.
//
//   auto services = std::make_shared<FakeLauncherServices>();
//   services->net_path = {{"AndroidBundlePath", root}, {"appVersion", "0.5.3"}};
//   services->version = [](int attempt) -> Platform::Task<AppVersionReply> { ... };   // optional
//   GetAssetBundleNew::SetServicesFactory([services] { return services; });
#pragma once

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "launcher/launcher_services.h"

namespace Korvane::Launcher::Testing {

class FakeLauncherServices : public LauncherServices {
 public:
  // Every call by name ("Bootstrap", "AddMailIntegration", ...), in order.
  std::vector<std::string> calls;
  // Bootstrap fails with this when set.
  std::exception_ptr bootstrap_error;
  bool has_accounts = false, has_mail = false, has_payment = false;
  // What AgreementSetup answers; unset: the real consent flow (AgreementClient::Setup).
  std::optional<Privacy::PrivacyResult> privacy = Privacy::PrivacyResult{true, "test"};
  // The version map of a successful reply.
  std::map<std::string, std::string> net_path;
  // Each version request (attempt 1, 2, ...); unset: a reply with net_path.
  std::function<Platform::Task<AppVersionReply>(int attempt)> version;
  // Engine unscaled time of each version request.
  std::vector<double> version_times;
  std::string distro_id = "d1";

  Platform::Task<void> Bootstrap() override;
  void EmberwakeIntegration() override { calls.push_back("EmberwakeIntegration"); }
  bool HasAccounts() const override { return has_accounts; }
  bool HasMail() const override { return has_mail; }
  bool HasPayment() const override { return has_payment; }
  void AddAccountsIntegration() override { calls.push_back("AddAccountsIntegration"); }
  void AddAgreementIntegration() override { calls.push_back("AddAgreementIntegration"); }
  void AddRealNameIntegration() override { calls.push_back("AddRealNameIntegration"); }
  Platform::Task<Privacy::PrivacyResult> AgreementSetup() override;
  void AddMailIntegration() override { calls.push_back("AddMailIntegration"); }
  void AddPaymentIntegration(bool disableLoadingScreen) override {
    calls.push_back(std::string("AddPaymentIntegration(") + (disableLoadingScreen ? "true" : "false") + ")");
  }
  void AddMessagingIntegration() override { calls.push_back("AddMessagingIntegration"); }
  Platform::Task<AppVersionReply> CheckAppVersionAsync() override;
  std::string DistroId() const override { return distro_id; }
};

}  // namespace Korvane::Launcher::Testing
