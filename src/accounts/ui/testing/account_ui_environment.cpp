/*
 * Puts the process-wide services that the account UI relies on into a known state for a test:
 * logging, screen, widgets, resource loader and canvas. The constructor does it all, so building
 * an environment again resets the logger, the screen values and the loader that an earlier test
 * changed.
 */
#include "accounts/ui/testing/account_ui_environment.h"

#include "accounts/sdk/ui_hubs/account_ui.h"
#include "accounts/sdk/ui_hubs/resources_helper.h"
#include "accounts/ui/account_ui_widgets.h"
#include "platform/engine/application.h"
#include "platform/ui/outline.h"
#include "service_core/concrete_log.h"
#include "service_core/log_helper.h"

namespace Korvane::Services::Accounts::Sdk::UI::Testing {

AccountUiEnvironment::AccountUiEnvironment(Platform::Testing::TestEngine& engine_) : engine(engine_), ui(engine_) {
  Core::Libs::LogHelper::Instance().Init(std::make_shared<Core::Libs::ConcreteLog>(), true);
  Core::Libs::LogHelper::IsShowLog = true;
  Platform::Screen::SetSize(1080, 1920);
  Platform::Screen::SetOrientation(Platform::ScreenOrientation::Portrait);
  Platform::Screen::SetSafeArea({0, 0, 1080, 1920});
  InstallAccountUiWidgets();
  Utils::ResourcesHelper::Instance().Inject(std::make_shared<Utils::ConcreteResources>());
  // Called for its effect alone, so the canvas is requested only after the screen, widgets and
  // loader are in place.
  Utils::AccountUi::GetCloudSaveCanvas();
}

Platform::SceneObject* AccountUiEnvironment::Canvas() const { return Utils::AccountUi::GetCloudSaveCanvas().get(); }

std::string AccountUiEnvironment::Screen() const { return Platform::UI::Outline(*Canvas()); }

}  // namespace Korvane::Services::Accounts::Sdk::UI::Testing
