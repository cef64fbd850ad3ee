// The launcher's view of the service facade.
#include "launcher/launcher_services.h"
#include "platform/base/errors.h"

namespace Korvane::Launcher {

std::shared_ptr<LauncherServices> MakeFacadeServices() {
  throw Platform::NotSupportedException("The service facade is not part of this build yet.");
}

}  // namespace Korvane::Launcher
