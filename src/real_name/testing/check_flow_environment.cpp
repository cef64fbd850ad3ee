#include "real_name/testing/check_flow_environment.h"

#include <gtest/gtest.h>

#include "accounts/sdk/state/account_state_manager.h"
#include "agent_hub/config/sdk_config_manager.h"
#include "real_name/real_name_cache_manager.h"
#include "real_name/real_name_settings.h"
#include "real_name/server_time_poller.h"
#include "real_name/testing/await_value.h"

namespace Korvane::RealName::Testing {

CheckFlowEnvironment::CheckFlowEnvironment(Options options) : engine(options.engine), userId_(options.userId) {
  sandbox.Bind(0);
  sandbox.Start();
  http->DefaultHeaders().Set("Authorization", "Bearer " + options.token);
  Config::RealNameSettings::Define();
  // A loopback address has none of the gateway suffixes: the policies' switch keeps it.
  realName = std::make_shared<Client::RealNameClient>(http, sandbox.BaseUrl());
  config->Id = "2";
  auto& realNameConfig = config->Distro.RealNameChannelConfig.emplace();
  realNameConfig.isEnabled = true;
  realNameConfig.relationConfig = std::move(options.relations);
  Halvern::Config::SdkConfigManager::gameConfig(config);
  auto state = Services::Accounts::Sdk::AccountStateManager::Instance()->State();
  state->User.Id = options.userId;
  state->Session.LoginBy = options.loginBy;
}

Platform::DateTime CheckFlowEnvironment::Now() { return Utils::ServerTimePoller::Instance()->GetCurrentTime(); }

std::shared_ptr<std::optional<Client::CheckStatusAnswer>> CheckFlowEnvironment::StartCheck() {
  auto slot = std::make_shared<std::optional<Client::CheckStatusAnswer>>();
  realName->CheckStatus(Now()).Subscribe([slot](const Client::CheckStatusAnswer& a) { *slot = a; });
  return slot;
}

std::optional<Client::CheckStatusAnswer> CheckFlowEnvironment::Check() {
  return AwaitValue(engine, realName->CheckStatus(Now()));
}

bool CheckFlowEnvironment::Shown(const std::string& form) { return env.ui.TryFind(form) && env.ui.Shown(form); }

void CheckFlowEnvironment::WaitForForm(const std::string& form) {
  ASSERT_TRUE(engine.RunUntil([&] { return Shown(form); }, {.real_seconds = 10})) << env.ui.Outline();
  engine.RunFrames(1);
}

std::vector<std::string> CheckFlowEnvironment::Toasts() const {
  std::vector<std::string> texts;
  for (const auto& toast : hubs.Toasts()) texts.push_back(toast.text);
  return texts;
}

std::vector<Services::Accounts::Testing::UiRequest> CheckFlowEnvironment::Loading() const {
  using Kind = Services::Accounts::Testing::UiRequest::Kind;
  std::vector<Services::Accounts::Testing::UiRequest> shown;
  for (const auto& request : hubs.Requests()) {
    if (request.kind == Kind::ShowLoading) shown.push_back(request);
    if (request.kind == Kind::HideLoading && !shown.empty()) shown.pop_back();
  }
  return shown;
}

bool CheckFlowEnvironment::Cached(const std::string& path) const {
  return Config::RealNameCacheManager::Instance().LoadRealNameCacheDataByUid(std::to_string(userId_), path).has_value();
}

}  // namespace Korvane::RealName::Testing
