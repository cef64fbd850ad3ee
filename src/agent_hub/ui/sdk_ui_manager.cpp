/*
 * Marks its own object persistent on wake, and on quit destroys that object unless it is already
 * gone.
 */
#include "agent_hub/ui/sdk_ui_manager.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"

namespace Halvern {

void SDKUIManager::OnCreate() { Platform::Engine::MarkPersistent(Object()); }

void SDKUIManager::OnQuit() {
  Platform::Log::Info("Application is quitting - Destroying SDKUIManager");
  if (IsAlive()) Platform::Engine::Destroy(Object());
}

}  // namespace Halvern
