/*
 * Answers the launcher's service calls from the fields a test sets, recording each call first so
 * that it shows even when it then fails.
 */
#include "launcher/testing/fake_launcher_services.h"

#include "platform/engine/time.h"
#include "platform/json/json.h"
#include "service_core/clients/agreement_client.h"
#include "platform_services/consent/privacy_view_manager.h"

namespace Korvane::Launcher::Testing {

Platform::Task<void> FakeLauncherServices::Bootstrap() {
  calls.push_back("Bootstrap");
  // The failure travels in the returned task; the call itself does not throw.
  if (bootstrap_error) return Platform::Task<void>::FromException(bootstrap_error);
  return Platform::CompletedTask();
}

Platform::Task<Privacy::PrivacyResult> FakeLauncherServices::AgreementSetup() {
  calls.push_back("AgreementSetup");
  if (privacy) return Platform::FromResult(*privacy);
  auto client = Privacy::PrivacyViewManager::Instance()->GetCommonHttpClient();
  // This is no coroutine, so the exception leaves the call directly instead of through a task.
  if (!client) throw Platform::InvalidOperationException("No agreement client was handed to the privacy manager.");
  return client->Setup();
}

Platform::Task<AppVersionReply> FakeLauncherServices::CheckAppVersionAsync() {
  calls.push_back("CheckAppVersionAsync");
  version_times.push_back(Platform::Time::UnscaledTime());
  // The time was added just before, so the list's size is the attempt number: 1 for the first
  // request.
  if (version) return version(static_cast<int>(version_times.size()));
  nlohmann::ordered_json json{{"netPath", net_path}};
  return Platform::FromResult(AppVersionReply{.NetPath = net_path, .Json = json.dump()});
}

}  // namespace Korvane::Launcher::Testing
