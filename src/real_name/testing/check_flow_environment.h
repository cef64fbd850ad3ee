// The real-name check end to end, for flow tests: the test engine, a signed-in account, the
// account window with its UI driver, the toasts and loading windows the window is asked for,
// the sandbox's identity-check routes on loopback and a real-name client on them over the real
// HTTP stack, with the distro's real-name check on for the given login types.
//
//   class CheckFlowTest : public ::testing::Test, protected CheckFlowEnvironment {
//    protected:
//     CheckFlowTest() : CheckFlowEnvironment({.token = "player-1", .userId = 1001,
//                                             .loginBy = UniversalSdkType::AccountName, .relations = {...}}) {}
//   };
//   auto result = StartCheck();
//   WaitForForm("VerifyRealNameView(Clone)");
//
// Main thread (the test's thread) only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/sdk/testing/account_environment.h"
#include "accounts/sdk/testing/recording_ui.h"
#include "accounts/ui/testing/account_ui_environment.h"
#include "agent_hub/config/game_config.h"
#include "identity_check_store.h"
#include "platform/http/http_client.h"
#include "real_name/real_name_client.h"
#include "sandbox_server.h"
#include "testing/test_engine.h"

namespace Korvane::RealName::Testing {

class CheckFlowEnvironment {
 public:
  struct Options {
    // The session's bearer token: the sandbox keeps identities per token.
    std::string token;
    int64_t userId = 0;
    Halvern::Config::UniversalSdkType loginBy = Halvern::Config::UniversalSdkType::Unknown;
    std::vector<Halvern::Config::RealNameRelationConfig> relations;
    Platform::Testing::TestEngineOptions engine = {};
  };

  explicit CheckFlowEnvironment(Options options);

  Halvern::Config::RealNameChannelConfig& Settings() { return *config->Distro.RealNameChannelConfig; }
  Sandbox::IdentityCheckStore& Identity() { return sandbox.State().identity; }
  size_t Calls(const char* route) { return Identity().script.CallCount(route); }
  // The server clock's now, as the game gives it to the check.
  static Platform::DateTime Now();
  // Starts a check that may wait on the player; its value, once there, lands in the slot.
  std::shared_ptr<std::optional<Client::CheckStatusAnswer>> StartCheck();
  // A check's value, frames pumped until it came (or a limit passed).
  std::optional<Client::CheckStatusAnswer> Check();
  bool Shown(const std::string& form);
  // An 18-character China identity-card number with its check digit, for a birth date
  // ("19900101"): the sandbox judges a number by itself.
  static std::string IdCard(const std::string& birth);
  // Types name and number into the China form and presses confirm.
  void EnterIdentity(const std::string& name, const std::string& idcard);
  // Waits until form is shown, then runs its first frame, which wires its buttons.
  void WaitForForm(const std::string& form);
  std::vector<std::string> Toasts() const;
  // The loading windows still shown.
  std::vector<Services::Accounts::Testing::UiRequest> Loading() const;
  // Whether the cache at path holds an entry of the signed-in user (of uid).
  bool Cached(const std::string& path) const;
  static bool Cached(const std::string& path, const std::string& uid);

  // Signs the player out as the account SDK does (the logout event included) and takes the
  // session off the real-name client's requests.
  void SignOut();
  // Signs account userId in with token by loginBy, as the account SDK records a login; the
  // session goes on the real-name client's requests.
  void SignIn(const std::string& token, int64_t userId, Halvern::Config::UniversalSdkType loginBy);

  Platform::Testing::TestEngine engine;
  Services::Accounts::Testing::AccountEnvironment account{engine};
  Services::Accounts::Sdk::UI::Testing::AccountUiEnvironment env{engine};
  Services::Accounts::Testing::RecordingUi hubs;
  Sandbox::SandboxServer sandbox{{}};
  std::shared_ptr<Platform::Http::HttpClient> http = std::make_shared<Platform::Http::HttpClient>();
  std::shared_ptr<Client::RealNameClient> realName;
  std::shared_ptr<Halvern::Config::GameConfig> config = std::make_shared<Halvern::Config::GameConfig>();

 private:
  int64_t userId_;
};

}  // namespace Korvane::RealName::Testing
