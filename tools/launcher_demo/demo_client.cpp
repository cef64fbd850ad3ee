#include "demo_client.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "consent_step.h"
#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/state/sdk_state.h"
#include "agent_hub/agents/agent_linker.h"
#include "facade/korvane_service.h"
#include "game_api/player/game_data_table_client.h"
#include "game_api/player/game_save_client.h"
#include "game_api/player/mail_box_client.h"
#include "transport/messaging/messaging_client.h"
#include "launcher/get_asset_bundle_new.h"
#include "mail/mail.h"
#include "payment/agents/channel_pay_agent_classes.h"
#include "platform/android/default_android_side.h"
#include "platform/assets/asset_settings.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/http/http_client.h"
#include "platform/async/delay.h"
#include "platform/json/json.h"
#include "platform/rx/task_bridge.h"
#include "platform/modules/module_runtime.h"
#include "records/config/game_config.h"
#include "records/game_save.h"
#include "real_name_tour.h"

namespace Korvane::Demo {
namespace {

using Generated::KorvaneSdkClient::KorvaneService;
using Launcher::BootState;
using Launcher::BootStatus;

// Log lines the progress bar already tells.
bool Repeats(const std::string& message) { return message == "正在下载中" || message == "OnStartDownOne"; }

std::string Megabytes(int64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1048576.0);
  return text;
}

namespace E = Korvane::Services::Emberwake;

Platform::Android::DefaultAndroidSide* android_side = nullptr;

Platform::Task<std::string> SaveLine() {
  const E::GameSave save = co_await KorvaneService::GetSdk()->GameSave->FetchAsync();
  const size_t roles = save.RoleList ? save.RoleList->size() : 0;
  co_return "[data] save: gold " + std::to_string(save.Gold) + ", gems " + std::to_string(save.Gem) + ", energy " +
      std::to_string(save.Energy) + ", " + std::to_string(roles) + " roles";
}

Platform::Task<std::string> MailboxLine() {
  const auto info = co_await KorvaneService::GetSdk()->MailBox->GetMailPlatformNotifyInfoAsync();
  size_t mails = 0, claimed = 0;
  if (info.ClaimStatus)
    for (const auto& [id, status] : *info.ClaimStatus) {
      ++mails;
      claimed += status != 0;
    }
  co_return "[data] mailbox: " + std::to_string(mails) + " mails, " + std::to_string(claimed) + " claimed";
}

Platform::Task<std::string> TablesLine() {
  const E::GameConfig config = co_await KorvaneService::GetSdk()->GameDataTable->FetchDataTableAsync();
  // The tables the document carried, counted through its JSON form (absent tables are left out).
  const Platform::Json::Document document = Platform::Json::ToDocument(config);
  size_t tables = 0, rows = 0;
  for (const auto& [name, table] : document.items()) {
    ++tables;
    rows += table.size();
  }
  co_return "[data] configuration tables: " + std::to_string(tables) + " tables, " + std::to_string(rows) + " rows";
}

// The mail feature: the mail service's mails, then the attachments of the first mail that still
// holds some are claimed through the rate-limited acceptance.
Platform::Task<std::vector<std::string>> MailFeatureLines() {
  auto mail = KorvaneService::GetSdk()->Mail;
  if (!mail) throw std::runtime_error("the mail feature is not in this build");
  const std::optional<std::map<std::string, std::string>> no_args;  // named: see the note in mail.cpp
  const MailService::V1::GetMailsResponse reply = co_await mail->GetMailsAsync(no_args);
  size_t mails = 0, with_attachments = 0;
  std::optional<MailService::V1::ApiMailBoxResponse> unclaimed;
  for (const auto& entry : reply.Mails.value_or(std::vector<MailService::V1::ApiMailResponse>{})) {
    ++mails;
    if (!entry.MailBox || !entry.MailBox->Attachments || entry.MailBox->Attachments->empty()) continue;
    ++with_attachments;
    if (!entry.IsAccepted && !unclaimed) unclaimed = entry.MailBox;
  }
  std::vector<std::string> lines{"[mail] mail service: " + std::to_string(mails) + " mails, " +
                                 std::to_string(with_attachments) + " with attachments"};
  if (!unclaimed) {
    // An earlier run on this device claimed them: the service never gives them twice.
    lines.push_back("[mail] every attachment was claimed before; nothing is claimed twice");
    co_return lines;
  }
  const std::vector<Platform::Guid> ids{unclaimed->MailBoxId};  // named: see the note in mail.cpp
  const Services::Accounts::Features::Mail::AcceptResult claim =
      co_await Platform::Rx::ToTask(mail->AcceptAttachmentsObserverable(ids));
  if (!claim->IsOk()) throw std::runtime_error("the claim failed: " + claim->Error().ToString());
  std::string items;
  for (const auto& attachment : *unclaimed->Attachments)
    items += (items.empty() ? "" : ", ") + std::to_string(attachment.Count) + " " + attachment.Id.value_or("?");
  lines.push_back("[mail] claimed the attachments of \"" + unclaimed->Title.value_or("") + "\" (" + items +
                  "): " + std::string(Platform::Json::EnumName(claim->Data().ErrCode).value_or("?")));
  co_return lines;
}

// Lines so far and, when a step fails, what failed; the tour stops at a failed sign-in.
Platform::Task<std::vector<std::string>> Tour(std::shared_ptr<bool> ok, bool wait_for_push) {
  std::vector<std::string> lines;
  auto sdk = KorvaneService::GetSdk();
  if (!sdk->Accounts) {
    *ok = false;
    co_return std::vector<std::string>{"[account] the account SDK is not in this build"};
  }
  // The push session starts on the sign-in; it may connect before the fetches end.
  auto pushed = std::make_shared<std::atomic<bool>>(false);
  Platform::Subscription push;
  if (wait_for_push && sdk->MessagingClient)
    push = sdk->MessagingClient->OnConnectionSuccess.Subscribe([pushed] { *pushed = true; });
  const auto result =
      co_await Platform::Rx::ToTask(sdk->Accounts->Login(Halvern::Config::UniversalSdkType::Guest));
  if (!result || !result->IsOk()) {
    *ok = false;
    lines.push_back("[account] the guest sign-in failed: " + (result ? result->Error().ToString() : "no result"));
    co_return lines;
  }
  lines.push_back("[account] signed in as a guest, user id " + std::to_string(result->Data()->User.Id));
  bool realNameOk = true;
  for (auto& line : co_await RealNameTour(&realNameOk)) lines.push_back(std::move(line));
  if (realNameOk)
    for (auto& line : co_await AntiAddictionTour(&realNameOk)) lines.push_back(std::move(line));
  if (!realNameOk) *ok = false;
  auto save = SaveLine();
  auto mailbox = MailboxLine();
  auto tables = TablesLine();
  for (auto* step : {&save, &mailbox, &tables}) {
    try {
      lines.push_back(co_await *step);
    } catch (const std::exception& e) {
      *ok = false;
      lines.push_back(std::string("[data] failed: ") + e.what());
    }
  }
  try {
    for (auto& line : co_await MailFeatureLines()) lines.push_back(std::move(line));
  } catch (const std::exception& e) {
    *ok = false;
    lines.push_back(std::string("[mail] failed: ") + e.what());
  }
  if (wait_for_push) {
    for (int i = 0; i < 100 && !*pushed; ++i) co_await Platform::Delay(std::chrono::milliseconds(50));
    if (*pushed) {
      lines.push_back("[push] connected to the push broker as the signed-in player");
    } else {
      *ok = false;
      lines.push_back("[push] no connection to the push broker within 5 s");
    }
  }
  co_return lines;
}

}  // namespace

Platform::Android::DefaultAndroidSide& DemoAndroidSide() {
  if (!android_side) throw Platform::InvalidOperationException("The demo is not prepared.");
  return *android_side;
}

PlayerDataTour::PlayerDataTour(bool wait_for_push)
    : ok_(std::make_shared<bool>(true)), tour_(Tour(ok_, wait_for_push)) {}

bool PlayerDataTour::Done() const { return tour_.IsCompleted(); }

bool PlayerDataTour::Succeeded() const { return tour_.IsCompletedSuccessfully() && *ok_; }

std::vector<std::string> PlayerDataTour::Lines() const {
  try {
    return tour_.Result();
  } catch (const std::exception& e) {
    return {std::string("[data] the tour failed: ") + e.what()};
  }
}

void PrepareDemo(const DemoOptions& options) {
  if (options.data_folder) {
    // The device's data is the app's alone, as the library keeps its own folders.
    const std::filesystem::path root = std::filesystem::absolute(*options.data_folder);
    Platform::Files::EnsurePrivateFolder(root);
    for (const char* sub : {"persistent", "streaming", "files"}) Platform::Files::EnsurePrivateFolder(root / sub);
    Platform::Application::SetPersistentDataPath(root / "persistent");
    Platform::Application::SetStreamingAssetsPath(root / "streaming");
    Platform::Application::SetInternalFilesPath(root / "files");
  }
  Halvern::Agent::AgentLinker::RegisterAgentClasses();
  Halvern::Agent::RegisterChannelPayAgentClasses();
  std::string privacy = options.privacy_document;
  const std::string sandbox = "http://127.0.0.1:" + std::to_string(options.backend_port);
  for (size_t at = privacy.find("{sandbox}"); at != std::string::npos; at = privacy.find("{sandbox}", at))
    privacy.replace(at, 9, sandbox);
  // The channel's Java agents announce themselves as the app starts, as in a channel build: the
  // hub links them and their SDKs report in before the core first asks whether it is ready.
  android_side = &Platform::Android::InstallDefaultAndroidSide({.announce_agents = true, .protocols_json = privacy});
  if (!privacy.empty())
    Launcher::GetAssetBundleNew::SetServicesFactory([screenshot = options.agreement_screenshot] {
      return WithConsentWindow(Launcher::MakeFacadeServices(), screenshot);
    });

  KorvaneService::DefineSettings();
  Platform::Settings::Override(KorvaneService::kGameBackendEndpointSetting, std::string("http://") + kBackendHost);
  Platform::Http::HostOverrides::Set(kBackendHost, "127.0.0.1", options.backend_port);
  // The identity-check service is the sandbox's, on the backend's host.
  Platform::Settings::Override(KorvaneService::kRealNameGatewaySetting, std::string("http://") + kBackendHost);
  if (options.broker_port > 0)
    Platform::Settings::Override(KorvaneService::kPushBrokerSetting, "127.0.0.1:" + std::to_string(options.broker_port));
  Platform::Assets::AssetSettings::Define();
  // The sandbox's download root is plain http on loopback.
  Platform::Settings::Override(std::string(Platform::Assets::kAllowInsecureRoot), "true");
  if (!options.manifest_key.empty())
    Platform::Settings::Override(std::string(Platform::Assets::kManifestPublicKey), options.manifest_key);

  Launcher::RegisterLauncherScene();
}

int GameLogicStarts() {
  auto module = Platform::Modules::ModuleRuntime::Find("MainScripts");
  auto started = module ? reinterpret_cast<int (*)()>(module->Symbol("sablewick_game_started")) : nullptr;
  return started ? started() : 0;
}

bool DemoSucceeded() {
  return BootStatus::Current().state == BootState::InGame && Platform::Engine::ActiveSceneName() == kStartScene &&
         GameLogicStarts() > 0;
}

bool DemoFinished() {
  const auto& status = BootStatus::Current();
  if (!status.Ended()) return false;
  return status.state != BootState::InGame || DemoSucceeded();
}

std::string ProgressBar(const BootStatus& status, int width) {
  const double part = status.bytes_total > 0 ? static_cast<double>(status.bytes_done) / static_cast<double>(status.bytes_total)
                      : status.files_total > 0 ? static_cast<double>(status.files_done) / status.files_total
                                               : 0.0;
  const int filled = std::clamp(static_cast<int>(part * width + 0.5), 0, width);
  std::ostringstream line;
  line << "[" << std::string(static_cast<size_t>(filled), '#') << std::string(static_cast<size_t>(width - filled), '-')
       << "] " << status.files_done << "/" << status.files_total << " files  " << Megabytes(status.bytes_done) << "/"
       << Megabytes(status.bytes_total) << " MB";
  return line.str();
}

DemoTrace::DemoTrace(std::ostream& out, bool terminal)
    : out_(out), terminal_(terminal), console_was_on_(Platform::Log::ConsoleOutput()) {
  Platform::Log::SetConsoleOutput(false);
  log_ = Platform::Log::Subscribe([this](const std::string& message, const std::string&, Platform::LogType type) {
    if (Repeats(message)) return;
    switch (type) {
      case Platform::LogType::Log: Line("        " + message); break;
      case Platform::LogType::Warning: Line("  warn  " + message); break;
      default: Line("  " + std::string(type == Platform::LogType::Exception ? "exception " : "error ") + message);
    }
  });
  status_ = BootStatus::Changed().Subscribe([this](const BootStatus& status) { OnStatus(status); });
}

DemoTrace::~DemoTrace() {
  log_ = {};
  status_ = {};
  Platform::Log::SetConsoleOutput(console_was_on_);
}

void DemoTrace::Line(const std::string& text) {
  std::lock_guard lock(lock_);
  if (bar_open_) out_ << "\n";
  bar_open_ = false;
  out_ << text << std::endl;
}

void DemoTrace::OnStatus(const BootStatus& status) {
  if (status.step != last_step_) {
    last_step_ = status.step;
    Line("[boot] " + status.step);
  }
  if (status.files_total == 0 || status.bytes_done == last_bar_) return;
  last_bar_ = status.bytes_done;
  const std::string bar = "[download] " + ProgressBar(status);
  if (!terminal_) return Line(bar);
  std::lock_guard lock(lock_);
  out_ << "\r" << bar << std::flush;
  bar_open_ = true;
}

void DemoTrace::Finish() {
  const auto& status = BootStatus::Current();
  std::string end = std::string("[boot] ended: ") + Launcher::ToString(status.state);
  if (status.prompt) end += ", prompt " + std::string(Launcher::ToString(*status.prompt));
  if (!status.reason.empty()) end += " (" + status.reason + ")";
  Line(end);
  if (DemoSucceeded())
    Line("[boot] the start scene " + Platform::Engine::ActiveSceneName() + " is open and the game logic runs");
}

}  // namespace Korvane::Demo
