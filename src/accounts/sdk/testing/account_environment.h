// The account SDK over a loopback account service, for tests: a service core on a distro with
// a password sign-in (phone and e-mail, registration by phone), a guest sign-in and an Android
// account agent whose twin ("OppoAccount") records what the channel is told, the shared client
// pointed at the service, and an AccountStateManager installed as Instance(). Hold it after the
// test engine:
//
//   TestEngine engine;
//   AccountEnvironment env(engine);
//   env.Service().Reply("POST", "/UserAuth/Login", {.body = AccountEnvironment::LoginReplyJson(42, "tok")});
//   env.Restart();                              // the app starts again over the same files
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accounts/sdk/state/account_state_manager.h"
#include "platform/android/fake_android.h"
#include "platform/rx/testing/test_recorder.h"
#include "service_core/testing/core_environment.h"
#include "testing/raw_http_server.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Accounts::Testing {

inline constexpr const char* kAccountGameConfig =
    R"({"id":"7","name":"Test","version":"1.4.0","distro":{"id":"d1",)"
    R"("grantTypes":[{"type":"Password","allowLogin":2,"allowRegister":{"accountType":1}},{"type":"Guest"}],)"
    R"("buildConfig":{"accountAgentConfigs":[{"unityAgent":"AndroidAccountAgent",)"
    R"("androidAgentInfo":{"androidAgent":"OppoAccount"}}]}}})";

class AccountEnvironment {
 public:
  static constexpr const char* kAgentTwin = "com.korvane.sdk.agent.OppoAccountAgent";

  explicit AccountEnvironment(Platform::Testing::TestEngine& engine, std::string game_config = kAccountGameConfig);
  ~AccountEnvironment();

  Platform::Testing::RawHttpServer& Service() { return service_; }
  Core::KorvaneServiceCore& Core() { return core_->Core(); }
  const std::shared_ptr<Sdk::AccountStateManager>& Manager() const { return manager_; }
  // The fake Android side the core runs on.
  Platform::Android::DefaultAndroidSide& Android() { return core_->Android(); }
  // What the channel's account agent was told of each confirmed login.
  std::vector<Platform::Android::FakeCall> ConfirmedLogins() const;

  // The app starts again: a new process over the same folders and stored settings, with a new
  // core and state manager. The service keeps its script and its record of requests.
  // whileDown runs between the two processes (a test puts back the files a killed one left).
  void Restart(const std::function<void()>& whileDown = {});

  // A login reply of account id with a session token and a player, plus extra members of the
  // reply object (",\"nativeUser\":{...}").
  static std::string LoginReplyJson(int64_t id, const std::string& token, const std::string& extra = "");

 private:
  void Start();

  Platform::Testing::TestEngine& engine_;
  std::string game_config_;
  Platform::Testing::RawHttpServer service_;
  std::unique_ptr<Core::Testing::CoreEnvironment> core_;
  std::shared_ptr<Sdk::AccountStateManager> manager_;
};

// Subscribes to a stream that yields one value and runs frames until it has ended; the value
// (T{} and a test failure when it yielded none or failed).
template <typename T>
T AwaitOne(Platform::Testing::TestEngine& engine, const Platform::Rx::Observable<T>& stream) {
  Platform::Rx::Testing::Recorder<T> recorder;
  auto subscription = stream.Subscribe(recorder.Observe());
  EXPECT_TRUE(engine.RunUntil([&] { return recorder.Ended(); })) << "the stream did not end";
  EXPECT_FALSE(recorder.Error()) << "the stream failed";
  auto values = recorder.Values();
  EXPECT_EQ(values.size(), 1u) << "one value";
  return values.empty() ? T{} : values.front();
}

// Runs frames until the task has ended; its value (T{} and a test failure when it did not
// succeed).
template <typename T>
T AwaitTask(Platform::Testing::TestEngine& engine, const Platform::Task<T>& task) {
  EXPECT_TRUE(engine.RunUntil([&] { return task.IsCompleted(); })) << "the task did not end";
  if (!task.IsCompletedSuccessfully()) {
    ADD_FAILURE() << "the task failed: "
                  << (task.Exception() ? Platform::DescribeException(task.Exception()) : std::string("pending"));
    return T{};
  }
  return task.Result();
}

}  // namespace Korvane::Services::Accounts::Testing
