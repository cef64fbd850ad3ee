// The anti-addiction check end to end, for its tests: the test engine (time moves only where a
// test moves it), a signed-in account, the UI driver, the sandbox's identity-check routes on
// loopback with a real-name and an anti-addiction client on them over the real HTTP stack, and
// the distro's anti-addiction on: the China rules for AccountName, Vietnam's for Email, the
// channel's own for Guest.
//
//   class AntiAddictionTest : public ::testing::Test, protected AntiAddictionEnvironment {};
//   SetNow(China(2026, 3, 2, 12));
//   Player(15);
//   auto answer = Check();
//
// Main thread (the test's thread) only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/sdk/testing/account_environment.h"
#include "accounts/ui/testing/account_ui_environment.h"
#include "agent_hub/config/game_config.h"
#include "identity_check_store.h"
#include "platform/base/date_time.h"
#include "platform/http/http_client.h"
#include "real_name/anti_addiction_client.h"
#include "real_name/real_name_client.h"
#include "sandbox_server.h"
#include "testing/test_engine.h"

namespace Korvane::RealName::Testing {

// A time of day at UTC+8 and at UTC+7.
Platform::DateTime China(int year, int month, int day, int hour = 0, int minute = 0);
Platform::DateTime Vn(int year, int month, int day, int hour = 0, int minute = 0);

class AntiAddictionEnvironment {
 public:
  static constexpr const char* kToken = "player-1";
  static constexpr int64_t kUserId = 1001;
  static constexpr const char* kView = "AntiAddictionView(Clone)";

  // Signed in as kUserId with kToken.
  AntiAddictionEnvironment();

  // Signs account id in with token, by AccountName, as the account SDK records a login; the
  // session goes on the identity-check requests.
  void SignIn(const std::string& token = kToken, int64_t id = kUserId);
  // Signs the player out as the account SDK does (the logout event included) and takes the
  // session off the identity-check requests.
  void SignOut();
  Halvern::Config::AntiAddictionChannelConfig& Settings() { return *config->Distro.AntiAddictionChannelConfig; }
  Sandbox::IdentityCheckStore& Identity() { return sandbox.State().identity; }
  // The server clock's now.
  static void SetNow(const Platform::DateTime& now);
  void LoginBy(Halvern::Config::UniversalSdkType type);
  // A verified player of id born on 1 January (UTC+8), of that age in 2026.
  void Player(int age, int64_t id = kUserId);
  // The check after sign-in, its value once frames brought it.
  std::optional<Client::CheckAntiAddictionStatusAnswer> Check();
  // The notice's shown buttons, by their labels, once its first frame wired them.
  std::vector<std::string> Buttons();
  static bool Polling();

  Platform::Testing::TestEngine engine{{.frame_seconds = 0}};
  Services::Accounts::Testing::AccountEnvironment account{engine};
  Services::Accounts::Sdk::UI::Testing::AccountUiEnvironment ui{engine};
  Sandbox::SandboxServer sandbox{{}};
  std::shared_ptr<Platform::Http::HttpClient> http = std::make_shared<Platform::Http::HttpClient>();
  std::shared_ptr<Client::RealNameClient> realName = std::make_shared<Client::RealNameClient>(http, sandbox.BaseUrl());
  std::shared_ptr<Client::AntiAddictionClient> antiAddiction = std::make_shared<Client::AntiAddictionClient>(realName);
  std::shared_ptr<Halvern::Config::GameConfig> config = std::make_shared<Halvern::Config::GameConfig>();
  // The account SDK's anti-addiction view events: "show '<extra>'", "close '<extra>'".
  std::vector<std::string> events;
};

}  // namespace Korvane::RealName::Testing
