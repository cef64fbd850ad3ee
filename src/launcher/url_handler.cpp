/*
 * Hands the address on to the engine's application layer, unchanged.
 */
#include "launcher/url_handler.h"

#include "platform/engine/application.h"

namespace Korvane::Launcher {

void URLHandler::OpenURL(const std::string& url) { Platform::Application::OpenURL(url); }

}  // namespace Korvane::Launcher
