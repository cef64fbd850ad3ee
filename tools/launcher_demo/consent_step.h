// The demo's consent step as a player meets it: the boot's services with, after the consent
// flow's set-up, the in-engine consent window on screen (its outline goes to the log, so the
// trace shows it), one agreement opened from its link in the web view on the real headless
// browser (a screenshot of the page saved through the same DevTools connection), the page
// closed again and the window accepted.
//
//   GetAssetBundleNew::SetServicesFactory([] {
//     return WithConsentWindow(Launcher::MakeFacadeServices(), "build/demo/agreement.png");
//   });
#pragma once

#include <memory>
#include <string>

#include "launcher/launcher_services.h"

namespace Korvane::Demo {

std::shared_ptr<Launcher::LauncherServices> WithConsentWindow(std::shared_ptr<Launcher::LauncherServices> inner,
                                                              std::string screenshot_path);

}  // namespace Korvane::Demo
