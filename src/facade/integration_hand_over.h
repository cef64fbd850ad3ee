// Where the facade's integrations meet the features built beside it: the account SDK, the
// privacy consent manager, the real-name and anti-addiction clients, the mail and payment
// features. Each entry is the one call an integration makes of its feature. An entry left empty
// means the feature is not part of this build: the integration logs one warning naming it and
// leaves its field empty, so nothing reads as done that is not. The account SDK, the real-name
// clients and the mail feature are this build's own: their entries, when set, stand in for them (tests).
//
//   auto& hand_over = KorvaneService::HandOver();      // the feature's module, at start-up
//   hand_over.MakePayment = [](auto http, bool noLoading) { return std::make_shared<Payment>(http, noLoading); };
//
// Entries are set on the main thread before the integrations run; the registry resets them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "agent_hub/config/game_config.h"
#include "platform/base/date_time.h"
#include "platform/http/http_client.h"
#include "platform/rx/rx.h"
#include "platform/webview/web_view_client.h"

namespace Korvane::Agreement::V1 {
class AgreementClient;
}
namespace Korvane::RealName::Client {
class RealNameClient;
class AntiAddictionClient;
}  // namespace Korvane::RealName::Client
namespace Korvane::Services::Accounts {
class AccountSdk;
class AccountSdkConfigBuilder;
}  // namespace Korvane::Services::Accounts
namespace Korvane::Services::Accounts::Features {
class Payment;
class Mail;
}  // namespace Korvane::Services::Accounts::Features
namespace Korvane::Services::Core {
class KorvaneServiceCore;
}

namespace Generated::KorvaneSdkClient {

struct IntegrationHandOver {
  using Http = std::shared_ptr<Platform::Http::HttpClient>;
  using BuildOptions = std::function<void(Korvane::Services::Accounts::AccountSdkConfigBuilder&)>;

  // The account SDK is this build's own: these two entries, when set, stand in for
  // AccountSdk::Bootstrap with {Core, Config} and AccountSdkConfigBuilder::Build.
  std::function<std::shared_ptr<Korvane::Services::Accounts::AccountSdk>(
      std::shared_ptr<Korvane::Services::Core::KorvaneServiceCore> core,
      std::shared_ptr<Halvern::Config::GameConfig> config)>
      BootstrapAccountSdk;
  // AccountSdkConfigBuilder::Build: runs the options on a builder that edits config in place.
  std::function<void(Halvern::Config::GameConfig& config, const BuildOptions& buildOptions)> BuildAccountSdkConfig;
  // The consent manager is this build's own too: when set, this stands in for
  // PrivacyViewManager::Instance() taking the agreement client and the core's web view.
  std::function<void(std::shared_ptr<Korvane::Agreement::V1::AgreementClient> agreement,
                     std::shared_ptr<Platform::WebView::WebViewClient> webView)>
      SetUpPrivacyViewManager;
  // new RealNameClient(shared client, gateway base URL).
  std::function<std::shared_ptr<Korvane::RealName::Client::RealNameClient>(Http http, const std::string& gateway)>
      MakeRealNameClient;
  // new AntiAddictionClient(realName), which installs the purchase gate.
  std::function<std::shared_ptr<Korvane::RealName::Client::AntiAddictionClient>(
      std::shared_ptr<Korvane::RealName::Client::RealNameClient> realName)>
      MakeAntiAddictionClient;
  // ServerTimePoller::SetAutoSyncServerTimeFunc: the real-name clock's server-time source.
  std::function<void(std::function<Platform::Rx::Observable<Platform::DateTime>()> source)> SetAutoSyncServerTimeFunc;
  // Stands in for new Mail(shared client); new Payment(shared client, disableLoadingScreen).
  std::function<std::shared_ptr<Korvane::Services::Accounts::Features::Mail>(Http http)> MakeMail;
  std::function<std::shared_ptr<Korvane::Services::Accounts::Features::Payment>(Http http, bool disableLoadingScreen)>
      MakePayment;
};

}  // namespace Generated::KorvaneSdkClient
