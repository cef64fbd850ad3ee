#include "demo_client.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "agent_hub/agents/agent_linker.h"
#include "facade/korvane_service.h"
#include "launcher/get_asset_bundle_new.h"
#include "platform/android/default_android_side.h"
#include "platform/assets/asset_settings.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/http/http_client.h"
#include "platform/modules/module_runtime.h"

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

}  // namespace

void PrepareDemo(const DemoOptions& options) {
  if (options.data_folder) {
    const std::filesystem::path root = std::filesystem::absolute(*options.data_folder);
    for (const char* sub : {"persistent", "streaming", "files"}) std::filesystem::create_directories(root / sub);
    Platform::Application::SetPersistentDataPath(root / "persistent");
    Platform::Application::SetStreamingAssetsPath(root / "streaming");
    Platform::Application::SetInternalFilesPath(root / "files");
  }
  Halvern::Agent::AgentLinker::RegisterAgentClasses();
  Platform::Android::InstallDefaultAndroidSide({.announce_agents = false});

  KorvaneService::DefineSettings();
  Platform::Settings::Override(KorvaneService::kGameBackendEndpointSetting, std::string("http://") + kBackendHost);
  Platform::Http::HostOverrides::Set(kBackendHost, "127.0.0.1", options.backend_port);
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
