#include "consent_step.h"

#include <chrono>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/engine/frame_waits.h"
#include "platform/ui/event_system.h"
#include "platform/ui/outline.h"
#include "platform/ui/transform.h"
#include "platform/webview/browser_web_view.h"
#include "platform_services/consent/privacy_pop_window.h"
#include "platform_services/consent/privacy_view_manager.h"

namespace Korvane::Demo {
namespace {

using Platform::Log;
using Privacy::PrivacyPopWindow;
using Privacy::PrivacyViewManager;

void Say(const std::string& line) { Log::Info("[consent] " + line); }

// A tap in the middle of the first character of the consent text's first link.
bool TapFirstLink(PrivacyPopWindow& window) {
  auto& text = *window.m_contenText;
  text.Mesh();
  if (text.hrefInfos.empty() || text.hrefInfos[0].clickAreas.empty()) return false;
  const auto& area = text.hrefInfos[0].clickAreas[0];
  const auto point =
      text.GetRectTransform()->LocalToWorld().Apply({(area.xMin + area.xMax) / 2, (area.yMin + area.yMax) / 2});
  Say("the player taps \"" + text.hrefInfos[0].linkText + "\"");
  return Platform::UI::EventSystem::Tap(point) != nullptr;
}

Platform::Task<void> OpenFirstAgreement(PrivacyPopWindow& window, std::string screenshot_path) {
  auto web_view = PrivacyViewManager::Instance()->GetWebviewClient();
  if (!web_view) co_return Say("no web view to open an agreement in");
  bool finished = false;
  std::string failure;
  auto on_finish = web_view->OnPageLoadFinish.Subscribe([&](auto&, int status, const std::string& url) {
    Say("the page " + url + " finished loading (status " + std::to_string(status) + ")");
    finished = true;
  });
  auto on_error = web_view->OnPageLoadError.Subscribe([&](auto&, int code, const std::string& text) {
    failure = text + " (" + std::to_string(code) + ")";
  });
  if (!TapFirstLink(window) || !web_view->IsShowing()) co_return Say("the link opened no page");
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Waits are made outside the co_await: this compiler destroys a temporary argument inside a
  // co_await expression twice.
  auto loaded = Platform::WaitUntilAsync(
      [&] { return finished || !failure.empty() || std::chrono::steady_clock::now() > limit; });
  co_await loaded;
  if (!finished) {
    Say("the agreement page did not load: " + (failure.empty() ? std::string("no answer in 20 s") : failure));
  } else if (auto page = std::dynamic_pointer_cast<Platform::WebView::BrowserWebView>(web_view->GetWebView())) {
    try {
      const std::string png = co_await page->CaptureScreenshotPng();
      Platform::Files::WriteAtomic(screenshot_path, png);
      Say("screenshot of the page: " + screenshot_path + " (" + std::to_string(png.size()) + " bytes)");
    } catch (const std::exception& e) {
      Say(std::string("no screenshot: ") + e.what());
    }
  }
  Say("the player closes the page");
  web_view->Close();
}

Platform::Task<void> PlayTheConsentWindow(std::string screenshot_path) {
  auto window = PrivacyPopWindow::Instance();
  if (!window) co_return Say("the consent window's template is missing");
  window->Show(nullptr, 100, nullptr);
  co_await Platform::FramesAsync(2);
  Say("the consent window is on screen:");
  for (const std::string& line : Platform::Text::Split(Platform::UI::Outline(*window->Object()), "\n"))
    if (!line.empty()) Say("  " + line);
  if (!screenshot_path.empty()) {
    auto opened = OpenFirstAgreement(*window, screenshot_path);
    co_await opened;
  }
  co_await Platform::NextFrameAsync();
  const bool agree = window->m_buttonAgree->Object()->ActiveInHierarchy();
  auto button = agree ? window->m_buttonAgree : window->m_buttonCancel;
  Say("the player taps \"" + button->Label() + "\"");
  button->Click();
  co_await Platform::NextFrameAsync();
  Say(agree ? "consent recorded: " + Platform::Files::ReadAll(PrivacyViewManager::GrantStatePath())
            : "consent was recorded before; the window is closed");
}

class ConsentStepServices : public Launcher::LauncherServices {
 public:
  ConsentStepServices(std::shared_ptr<LauncherServices> inner, std::string screenshot)
      : inner_(std::move(inner)), screenshot_(std::move(screenshot)) {}

  Platform::Task<void> Bootstrap() override { return inner_->Bootstrap(); }
  void EmberwakeIntegration() override { inner_->EmberwakeIntegration(); }
  bool HasAccounts() const override { return inner_->HasAccounts(); }
  bool HasMail() const override { return inner_->HasMail(); }
  bool HasPayment() const override { return inner_->HasPayment(); }
  void AddAccountsIntegration() override { inner_->AddAccountsIntegration(); }
  void AddAgreementIntegration() override { inner_->AddAgreementIntegration(); }
  void AddRealNameIntegration() override { inner_->AddRealNameIntegration(); }
  Platform::Task<Privacy::PrivacyResult> AgreementSetup() override {
    auto inner = inner_;
    const Privacy::PrivacyResult result = co_await inner->AgreementSetup();
    auto played = PlayTheConsentWindow(screenshot_);
    co_await played;
    co_return result;
  }
  void AddMailIntegration() override { inner_->AddMailIntegration(); }
  void AddPaymentIntegration(bool disableLoadingScreen) override { inner_->AddPaymentIntegration(disableLoadingScreen); }
  void AddMessagingIntegration() override { inner_->AddMessagingIntegration(); }
  Platform::Task<Launcher::AppVersionReply> CheckAppVersionAsync() override { return inner_->CheckAppVersionAsync(); }
  std::string DistroId() const override { return inner_->DistroId(); }

 private:
  std::shared_ptr<LauncherServices> inner_;
  std::string screenshot_;
};

}  // namespace

std::shared_ptr<Launcher::LauncherServices> WithConsentWindow(std::shared_ptr<Launcher::LauncherServices> inner,
                                                              std::string screenshot_path) {
  return std::make_shared<ConsentStepServices>(std::move(inner), std::move(screenshot_path));
}

}  // namespace Korvane::Demo
