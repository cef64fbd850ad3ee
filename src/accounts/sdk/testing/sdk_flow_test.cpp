#include "accounts/sdk/testing/sdk_flow_test.h"

#include <map>

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/state/cache.h"
#include "accounts/sdk/one_key/one_key_auth.h"
#include "platform/android/fake_android.h"
#include "service_core/korvane_service_core.h"

namespace Korvane::Services::Accounts::Testing {

using Platform::Android::FakeAndroid;
using Platform::Android::FakeCallContext;

std::string SdkGameConfig(bool oneKey, const std::string& appParams) {
  return std::string(R"({"id":"7","name":"Test","version":"1.4.0","distro":{"id":"d1","name":"TestDistro",)") +
         R"("grantTypes":[{"type":"Password","allowLogin":2,"allowRegister":{"accountType":1},"enableOneKeyLogin":)" +
         (oneKey ? "true" : "false") + R"(},{"type":"Guest"},{"type":"Oppo"},{"type":"HuaWei"},{"type":"Vivo"}],)" +
         R"("buildConfig":{"appParams":)" + appParams + R"(,"accountAgentConfigs":[)" +
         R"({"unityAgent":"AndroidAccountAgent","universalType":"Oppo","androidAgentInfo":{"androidAgent":"OppoAccount"}},)" +
         R"({"unityAgent":"AndroidAccountAgent","universalType":"HuaWei","androidAgentInfo":{"androidAgent":"HuaweiAccount"}}]}}})";
}

// ---- the one-key wrapper ----

struct FakeOneKeyWrapper::Script {
  std::map<std::string, std::pair<std::string, std::string>> answers;
  std::map<std::string, bool> held;
};

namespace {

const std::map<std::string, int> kTypes = {{"setAuthSDKInfo", 1},
                                           {"checkEnvAvailableWithAuthType", 2},
                                           {"accelerateLoginPage", 3},
                                           {"getLoginTokenWithTimeout", 4}};

}  // namespace

FakeOneKeyWrapper::FakeOneKeyWrapper() : script_(std::make_shared<Script>()) {
  auto& fake = FakeAndroid::Get();
  auto cls = fake.Class(OneKeyBridge::kWrapperClass);
  cls.OnStatic("getInstance", [](FakeCallContext& c) { return c.Fake().NewObject(OneKeyBridge::kWrapperClass); });
  for (const auto& [method, type] : kTypes) {
    cls.On(method, [script = script_, method = method, type = type](FakeCallContext&) {
      if (script->held[method]) return;
      auto it = script->answers.find(method);
      const auto answer = it == script->answers.end() ? std::pair<std::string, std::string>{"600000", ""} : it->second;
      Reply(type, answer.first, answer.second);
    });
  }
}

void FakeOneKeyWrapper::Answer(const std::string& method, std::string code, std::string token) {
  script_->held[method] = false;
  script_->answers[method] = {std::move(code), std::move(token)};
}

void FakeOneKeyWrapper::Hold(const std::string& method) { script_->held[method] = true; }

void FakeOneKeyWrapper::Send(const std::string& text) {
  FakeAndroid::Get().SendToEngine(OneKeyBridge::kObjectName, "recvAuthResult", text);
}

void FakeOneKeyWrapper::Reply(int type, const std::string& code, const std::string& token) {
  Send(R"({"type":)" + std::to_string(type) + R"(,"resultCode":")" + code + R"(","msg":"m)" + code +
       R"(","token":")" + token + R"("})");
}

std::vector<Platform::Android::FakeCall> FakeOneKeyWrapper::Calls(const std::string& method) const {
  return FakeAndroid::Get().Calls(OneKeyBridge::kWrapperClass, method);
}

// ---- the fixture ----

SdkFlowTest::SdkFlowTest(std::string config, bool boot) : env(engine, std::move(config)) { Begin(boot); }

void SdkFlowTest::Begin(bool boot) {
  Utils::AccountUi::Install([window = window](const Utils::AccountUi::Parent&) {
    ++window->made;
    return window;
  });
  if (boot) sdk = Boot();
  // The channel agents reach their Android twins once these have announced themselves.
  EXPECT_TRUE(engine.RunUntil([&] {
    for (auto type : {Halvern::Config::UniversalSdkType::Oppo, Halvern::Config::UniversalSdkType::HuaWei}) {
      auto agent = Agent(type);
      if (agent && !agent->Linked()) return false;
    }
    return true;
  }));
}

void SdkFlowTest::Restart(const std::function<void()>& whileDown) {
  sdk.reset();
  env.Restart(whileDown);
  Begin(true);
}

std::unique_ptr<SdkFlowTest::Pending> SdkFlowTest::Start(const Platform::Rx::Observable<AccountSdk::LoginResult>& stream) {
  auto pending = std::make_unique<Pending>();
  pending->subscription = stream.Subscribe(pending->recorder.Observe());
  return pending;
}

AccountSdk::LoginResult SdkFlowTest::Finish(Pending& pending) {
  EXPECT_TRUE(engine.RunUntil([&] { return pending.recorder.Ended(); })) << "the login did not end";
  auto values = pending.recorder.Values();
  EXPECT_EQ(values.size(), 1u) << "exactly one result";
  return values.empty() ? nullptr : values.front();
}

std::shared_ptr<Core::KorvaneServiceCore> SdkFlowTest::CorePtr() {
  return std::shared_ptr<Core::KorvaneServiceCore>(std::shared_ptr<void>(), &env.Core());
}

std::shared_ptr<AccountSdk> SdkFlowTest::Boot() {
  auto config = Sdk::AccountStateManager::Instance()->Config();
  return AccountSdk::Bootstrap({.Core = CorePtr(), .Config = std::make_shared<Halvern::Config::GameConfig>(config)});
}

Sdk::AccountStateManager& SdkFlowTest::Manager() { return *Sdk::AccountStateManager::Instance(); }

Halvern::AgentHub& SdkFlowTest::Hub() { return *env.Core().AgentAdaptor().AgentHub(); }

std::shared_ptr<Halvern::Agent::BaseAccountAgent> SdkFlowTest::Agent(Halvern::Config::UniversalSdkType type) {
  return Hub().GetAccountAgent(type);
}

std::vector<Platform::Testing::RecordedRequest> SdkFlowTest::Sent(const std::string& route) {
  std::vector<Platform::Testing::RecordedRequest> out;
  for (const auto& r : env.Service().Requests())
    if (r.path == route) out.push_back(r);
  return out;
}

std::string SdkFlowTest::ReplyWithNativeUser(int64_t id, const std::string& token, const std::string& nativeId) {
  return AccountEnvironment::LoginReplyJson(id, token, R"(,"nativeUser":{"type":"Guest","id":")" + nativeId + R"("})");
}

Platform::Testing::HttpReply SdkFlowTest::Refusal(int32_t error) {
  return {.status = 400, .body = R"({"error":)" + std::to_string(error) + R"(,"msg":"server says no"})"};
}

std::vector<std::string> SdkFlowTest::ToastTexts() const {
  std::vector<std::string> out;
  for (const auto& toast : ui.Toasts()) out.push_back(toast.text);
  return out;
}

void SdkFlowTest::StoreSession(Halvern::Config::UniversalSdkType type, const std::string& token) {
  Utils::SdkStateCache stored;
  stored.User.Id = 42;
  stored.Session.Token = token;
  stored.Session.LoginBy = type;
  Utils::Cache::SaveSdkStateCache(env.Core().Cache(), stored);
  env.Core().Context()->SetToken(token);
}

}  // namespace Korvane::Services::Accounts::Testing
