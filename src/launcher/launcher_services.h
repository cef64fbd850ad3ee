// What the boot asks of the service facade: its bootstrap, the integrations in the boot's
// order, the consent setup, the app-version operation and the running distro id. The boot
// talks to the facade only through this, so tests can stand in for it.
//
//   GetAssetBundleNew::SetServicesFactory([] { return std::make_shared<MyServices>(); });
//
// Main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/task.h"
#include "service_core/clients/privacy_result.h"

namespace Korvane::Launcher {

// The app-version reply as the boot uses it: the server's version map (none when the reply has
// none) and the whole reply as JSON (for the log).
struct AppVersionReply {
  std::optional<std::map<std::string, std::string>> NetPath{};
  std::string Json{};
};

class LauncherServices {
 public:
  virtual ~LauncherServices() = default;

  // KorvaneService::Bootstrap with the game language ChineseSimplified; keeps the facade.
  virtual Platform::Task<void> Bootstrap() = 0;
  virtual void EmberwakeIntegration() = 0;
  // Whether the facade holds an account SDK, mail and payment already.
  virtual bool HasAccounts() const = 0;
  virtual bool HasMail() const = 0;
  virtual bool HasPayment() const = 0;
  virtual void AddAccountsIntegration() = 0;
  virtual void AddAgreementIntegration() = 0;
  virtual void AddRealNameIntegration() = 0;
  // Agreement.Setup() of the facade.
  virtual Platform::Task<Privacy::PrivacyResult> AgreementSetup() = 0;
  virtual void AddMailIntegration() = 0;
  virtual void AddPaymentIntegration(bool disableLoadingScreen) = 0;
  virtual void AddMessagingIntegration() = 0;
  // App.CheckAppVersionAsync(): fails with what the app-version client raises.
  virtual Platform::Task<AppVersionReply> CheckAppVersionAsync() = 0;
  // The running distro id of the core's request context.
  virtual std::string DistroId() const = 0;
};

using LauncherServicesFactory = std::function<std::shared_ptr<LauncherServices>()>;

// The facade's own services: what a launcher takes unless a factory was set (a factory may
// wrap them).
std::shared_ptr<LauncherServices> MakeFacadeServices();

}  // namespace Korvane::Launcher
