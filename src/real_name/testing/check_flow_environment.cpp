#include "real_name/testing/check_flow_environment.h"

#include <gtest/gtest.h>

#include "accounts/sdk/state/account_state_manager.h"
#include "agent_hub/config/sdk_config_manager.h"
#include "platform/json/json.h"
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

std::string CheckFlowEnvironment::IdCard(const std::string& birth) {
  std::string body = "110101" + birth + "123";
  static constexpr int kWeights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  int sum = 0;
  for (size_t i = 0; i < 17; ++i) sum += (body[i] - '0') * kWeights[i];
  return body + "10X98765432"[sum % 11];
}

void CheckFlowEnvironment::EnterIdentity(const std::string& name, const std::string& idcard) {
  const std::string form = "VerifyRealNameView(Clone)";
  for (auto [field, text] : {std::pair{"/content/nameInput/input", name}, std::pair{"/content/idInput/input", idcard}}) {
    const std::string path = form + field;
    env.ui.Erase(path, static_cast<int>(env.ui.TextOf(path).size()));
    env.ui.Type(path, text);
  }
  env.ui.Click(form + "/content/buttonGroup/confirmButton");
}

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

bool CheckFlowEnvironment::Cached(const std::string& path) const { return Cached(path, std::to_string(userId_)); }

bool CheckFlowEnvironment::Cached(const std::string& path, const std::string& uid) {
  return Config::RealNameCacheManager::Instance().LoadRealNameCacheDataByUid(uid, path).has_value();
}

void CheckFlowEnvironment::SignOut() {
  Services::Accounts::Sdk::AccountStateManager::Instance()->Logout();
  http->DefaultHeaders().Remove("Authorization");
}

void CheckFlowEnvironment::SignIn(const std::string& token, int64_t userId, Halvern::Config::UniversalSdkType loginBy) {
  auto reply = Platform::Json::Parse<Services::UserAuthService::LoginReply>(
      Services::Accounts::Testing::AccountEnvironment::LoginReplyJson(userId, token));
  Services::Accounts::Sdk::AccountStateManager::Instance()->Login(loginBy, reply);
  http->DefaultHeaders().Set("Authorization", "Bearer " + token);
  userId_ = userId;
}

}  // namespace Korvane::RealName::Testing
