#include "real_name/testing/anti_addiction_environment.h"

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/state/sdk_events.h"
#include "agent_hub/config/sdk_config_manager.h"
#include "platform/android/default_android_side.h"
#include "platform/base/settings.h"
#include "platform/json/json.h"
#include "real_name/anti_addiction_poller.h"
#include "real_name/real_name_settings.h"
#include "real_name/server_time_poller.h"
#include "real_name/testing/await_value.h"

namespace Korvane::RealName::Testing {

using Halvern::Config::AntiAddictionCheckPolicy;
using Halvern::Config::UniversalSdkType;
using Platform::DateTime;

DateTime China(int year, int month, int day, int hour, int minute) {
  return DateTime(year, month, day, hour, minute, 0, 0, 8 * 60);
}

DateTime Vn(int year, int month, int day, int hour, int minute) {
  return DateTime(year, month, day, hour, minute, 0, 0, 7 * 60);
}

AntiAddictionEnvironment::AntiAddictionEnvironment() {
  Platform::Android::InstallDefaultAndroidSide({.announce_agents = false});
  sandbox.Bind(0);
  sandbox.Start();
  // A loopback address has none of the gateway suffixes: the policies' switch keeps it.
  realName->Client->SetBaseUrl(sandbox.BaseUrl());
  Config::RealNameSettings::Define();
  Platform::Settings::Override(std::string(Config::RealNameSettings::kContentHostKey), sandbox.BaseUrl() + "/game");
  config->Id = "2";
  config->Distro.AntiAddictionChannelConfig.emplace();
  auto& settings = *config->Distro.AntiAddictionChannelConfig;
  settings.isEnabled = true;
  settings.UIOption = {.isShowExitButton = true, .isShowLogoutButton = true};
  settings.relationConfig = {{UniversalSdkType::AccountName, AntiAddictionCheckPolicy::KorvaneChinaMainland},
                             {UniversalSdkType::Email, AntiAddictionCheckPolicy::KorvaneVietnam},
                             {UniversalSdkType::Guest, AntiAddictionCheckPolicy::ThirdPartyChannel}};
  Halvern::Config::SdkConfigManager::gameConfig(config);
  SignIn();
  Services::Accounts::Sdk::SdkEvents::ShouldShowAntiAddictionView.Add(
      [this](const std::string& extra) { events.push_back("show '" + extra + "'"); });
  Services::Accounts::Sdk::SdkEvents::ShouldCloseAntiAddictionView.Add(
      [this](const std::string& extra) { events.push_back("close '" + extra + "'"); });
}

void AntiAddictionEnvironment::SignIn(const std::string& token, int64_t id) {
  auto reply = Platform::Json::Parse<Services::UserAuthService::LoginReply>(
      Services::Accounts::Testing::AccountEnvironment::LoginReplyJson(id, token));
  account.Manager()->Login(UniversalSdkType::AccountName, reply);
  http->DefaultHeaders().Set("Authorization", "Bearer " + token);
}

void AntiAddictionEnvironment::SignOut() {
  account.Manager()->Logout();
  http->DefaultHeaders().Remove("Authorization");
}

void AntiAddictionEnvironment::SetNow(const DateTime& now) { Utils::ServerTimePoller::Instance()->SetServerTime(now); }

void AntiAddictionEnvironment::LoginBy(UniversalSdkType type) { account.Manager()->State()->Session.LoginBy = type; }

void AntiAddictionEnvironment::Player(int age, int64_t id) {
  realName->SetRunTimeRealNameInfo({.Uid = std::to_string(id), .BirthDateUnixTime = China(2026 - age, 1, 1).ToUnixSeconds()});
}

std::optional<Client::CheckAntiAddictionStatusAnswer> AntiAddictionEnvironment::Check() {
  return AwaitValue(engine, antiAddiction->CheckStatus(Utils::ServerTimePoller::Instance()->GetCurrentTime()),
                    {.real_seconds = 10});
}

std::vector<std::string> AntiAddictionEnvironment::Buttons() {
  engine.RunFrames(1);
  std::vector<std::string> shown;
  for (const char* button : {"quitButton", "changeAccountButton", "confirmButton"}) {
    const std::string path = std::string(kView) + "/content/buttonGroup/" + button;
    if (ui.ui.Shown(path)) shown.push_back(ui.ui.TextOf(path));
  }
  return shown;
}

bool AntiAddictionEnvironment::Polling() { return Utils::AntiAddictionPoller::Instance()->IsPolling(); }

}  // namespace Korvane::RealName::Testing
