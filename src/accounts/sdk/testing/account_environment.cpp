#include "accounts/sdk/testing/account_environment.h"

namespace Korvane::Services::Accounts::Testing {

AccountEnvironment::AccountEnvironment(Platform::Testing::TestEngine& engine, std::string game_config)
    : engine_(engine), game_config_(std::move(game_config)) {
  Start();
}

AccountEnvironment::~AccountEnvironment() {
  Sdk::AccountStateManager::SetInstance(nullptr);
  manager_.reset();
  core_.reset();
}

void AccountEnvironment::Start() {
  core_ = std::make_unique<Core::Testing::CoreEnvironment>(
      engine_, Core::Testing::CoreSetup{.game_config = game_config_, .android = {.announce_agents = true}});
  core_->Connect(service_.BaseUrl());
  manager_ = std::make_shared<Sdk::AccountStateManager>(core_->Core(), core_->Config());
  Sdk::AccountStateManager::SetInstance(manager_);
}

void AccountEnvironment::Restart(const std::function<void()>& whileDown) {
  Sdk::AccountStateManager::SetInstance(nullptr);
  manager_.reset();
  core_.reset();
  if (whileDown) whileDown();
  engine_.Restart();
  Start();
}

std::vector<Platform::Android::FakeCall> AccountEnvironment::ConfirmedLogins() const {
  return Platform::Android::FakeAndroid::Get().Calls(kAgentTwin, "callLoginConfirmSuccess");
}

std::string AccountEnvironment::LoginReplyJson(int64_t id, const std::string& token, const std::string& extra) {
  const std::string uid = std::to_string(id);
  return R"({"session":{"uid":")" + uid + R"(","token":")" + token + R"(","expire":"1700000000"},)" +
         R"("user":{"id":")" + uid + R"(","createdAt":"1600000000","email":"a@b.cd"},)" +
         R"("player":{"id":"9","betaAccess":true},"isNewUser":false)" + extra + "}";
}

}  // namespace Korvane::Services::Accounts::Testing
