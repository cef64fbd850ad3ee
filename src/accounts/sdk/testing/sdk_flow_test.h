// The test fixture of the account SDK's own operations (bootstrap, one-key login, renewal,
// login roads): the account environment over a loopback account service, with two channel
// agents, a recording account window, a programmable one-key wrapper on the fake Android
// side, the account events, and AccountSdk::Bootstrap run on it.
//
//   class GuestLoginTest : public Testing::SdkFlowTest {};
//   TEST_F(GuestLoginTest, ...) {
//     env.Service().Reply("POST", "/UserAuth/Login", {.body = AccountEnvironment::LoginReplyJson(42, "tok")});
//     auto result = AwaitLogin(sdk->Login(UniversalSdkType::Guest));
//   }
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/ui_hubs/account_ui.h"
#include "accounts/sdk/testing/account_environment.h"
#include "accounts/sdk/testing/account_event_recorder.h"
#include "accounts/sdk/testing/recording_ui.h"
#include "agent_hub/agent_hub.h"
#include "agent_hub/agents/base_account_agent.h"
#include "testing/log_capture.h"

namespace Korvane::Services::Accounts::Testing {

// Password (phone and e-mail, one-key when asked), guest, and the Oppo and HuaWei channels,
// each with its own Android account agent, and the Vivo channel without one.
std::string SdkGameConfig(bool oneKey = false, const std::string& appParams = "{}");

// The account window as a test sees it: each call is recorded by name ("Show",
// "ShowPasswordLoginUI", "ShowTmpMsg:<text>", ...).
class FakeAccountWindow : public Utils::AccountUi {
 public:
  void ShowLoadingWindow(const Parent&, float seconds) override { Record("ShowLoadingWindow:" + Seconds(seconds)); }
  void HideLoadingWindow(const Parent&) override { Record("HideLoadingWindow"); }
  void ShowDialogWindow(const Parent&, const std::string& title, const std::string&, const Utils::UiAction&,
                        const Utils::UiAction&, Utils::CommonUiUtil::DialogOption) override {
    Record("ShowDialogWindow:" + title);
  }
  void ShowDialogWindow(const Parent&, const std::string& title, const std::string&, const Utils::LabelledButton&,
                        const Utils::LabelledButton&, const Utils::UiAction&) override {
    Record("ShowDialogWindow:" + title);
  }
  void ShowTmpMsg(const Parent&, const std::string& msg, float) override { Record("ShowTmpMsg:" + msg); }
  void Show() override { Record("Show"); }
  void Hide() override { Record("Hide"); }
  void ClickDataBtn() override { Record("ClickDataBtn"); }
  void ClickInfoBtn() override { Record("ClickInfoBtn"); }
  void HideRightBottom() override { Record("HideRightBottom"); }
  void ShowRightBottom() override { Record("ShowRightBottom"); }
  void SetAccountInformationBtnActive(bool active) override {
    Record(active ? "AccountInformationBtn:on" : "AccountInformationBtn:off");
  }
  void ShowPasswordLoginUI() override { Record("ShowPasswordLoginUI"); }
  // Kept for the test to play the player's close.
  void ShowCommonPhoneVerifyView(const Utils::UiAction& callback) override {
    Record("ShowCommonPhoneVerifyView");
    phone_verify_closed = callback;
  }
  std::function<void()> phone_verify_closed;

  std::vector<std::string> calls;
  int made = 0;

 private:
  void Record(std::string call) { calls.push_back(std::move(call)); }
  static std::string Seconds(float s) { return std::to_string(static_cast<int>(s)); }
};

// The carrier wrapper "com.korvane.sdk.wrapper.OneKeyLoginWrapper" on the fake Android side.
// Each request answers on the next frame with the code set for its method (default "600000")
// and, for the token request, the token; a held method does not answer.
class FakeOneKeyWrapper {
 public:
  FakeOneKeyWrapper();
  void Answer(const std::string& method, std::string code, std::string token = "");
  void Hold(const std::string& method);
  // A reply of the wrapper now, as the carrier SDK would send it.
  static void Send(const std::string& text);
  static void Reply(int type, const std::string& code, const std::string& token = "");
  std::vector<Platform::Android::FakeCall> Calls(const std::string& method) const;

 private:
  struct Script;
  std::shared_ptr<Script> script_;
};

class SdkFlowTest : public ::testing::Test {
 protected:
  explicit SdkFlowTest(std::string config = SdkGameConfig(), bool boot = true);

  AccountSdk::LoginResult AwaitLogin(const Platform::Rx::Observable<AccountSdk::LoginResult>& stream) {
    return AwaitOne(engine, stream);
  }
  // Subscribes now and records every value, so a test can act while the login waits.
  struct Pending {
    Platform::Rx::Testing::Recorder<AccountSdk::LoginResult> recorder;
    Platform::Rx::Disposable subscription;
  };
  std::unique_ptr<Pending> Start(const Platform::Rx::Observable<AccountSdk::LoginResult>& stream);
  // Runs frames until the login has ended; its one result (null and a test failure otherwise).
  AccountSdk::LoginResult Finish(Pending& pending);
  // The app starts again over the same folders (AccountEnvironment::Restart, whileDown between
  // the two processes) and the SDK boots on the new one. The recorders above do not follow: the
  // events and UI hubs they listen to start empty in the new process.
  void Restart(const std::function<void()>& whileDown = {});
  Sdk::AccountStateManager& Manager();
  Halvern::AgentHub& Hub();
  std::shared_ptr<Halvern::Agent::BaseAccountAgent> Agent(Halvern::Config::UniversalSdkType type);
  std::vector<Platform::Testing::RecordedRequest> Sent(const std::string& route);
  // The login reply of account id, with a channel user whose id is nativeId.
  static std::string ReplyWithNativeUser(int64_t id, const std::string& token, const std::string& nativeId);
  // A refusal of the account service with its error number.
  static Platform::Testing::HttpReply Refusal(int32_t error);
  std::vector<std::string> ToastTexts() const;
  // Stores a session as a past login of type would have left it.
  void StoreSession(Halvern::Config::UniversalSdkType type, const std::string& token = "stored-token");
  // The core as the bootstrap takes it (the environment owns it).
  std::shared_ptr<Core::KorvaneServiceCore> CorePtr();
  std::shared_ptr<AccountSdk> Boot();
  // The window factory, the SDK when boot, and the channel agents linked.
  void Begin(bool boot);

  Platform::Testing::TestEngine engine;
  Platform::Testing::LogCapture log;
  AccountEnvironment env;
  FakeOneKeyWrapper one_key;
  RecordingUi ui;
  AccountEventRecorder events;
  std::shared_ptr<FakeAccountWindow> window = std::make_shared<FakeAccountWindow>();
  std::shared_ptr<AccountSdk> sdk;
};

}  // namespace Korvane::Services::Accounts::Testing
