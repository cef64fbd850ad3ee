/*
 * Keeps the current loading spinner in a process-wide slot and toggles its object's active state.
 * Instance refills the slot when it is empty or its component is dead, cloning the spinner
 * template under the SDK canvas. Both Instance and OnCreate write the slot, so a spinner is known
 * whether or not it has woken yet.
 */
#include "agent_hub/ui/loading_manager.h"

#include "agent_hub/ui/common_ui_utils.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"

namespace Halvern {
namespace {

std::shared_ptr<LoadingManager>& Slot() {
  static std::shared_ptr<LoadingManager> instance;
  return instance;
}

const bool registered = Platform::ProcessState::Register("loading_manager", [] { Slot() = nullptr; });

}  // namespace

std::shared_ptr<LoadingManager> LoadingManager::Instance() {
  (void)registered;
  Korvane::Common::UI::detail::RequireMainThread("LoadingManager.Instance");
  auto& instance = Slot();
  if (!instance || !instance->IsAlive()) {
    instance = nullptr;
    auto canvas = Korvane::Common::UI::CommonUIUtils::GetSDKCanvas();
    auto object = Platform::UI::Instantiate(Korvane::Common::UI::detail::LoadSdkTemplate(kSpinnerPath), canvas->Object());
    auto spinner = object->AddComponent<LoadingManager>();
    // An inactive template wakes the spinner only when shown; it is the instance already.
    instance = spinner;
  }
  return instance;
}

void LoadingManager::OnCreate() { Slot() = std::static_pointer_cast<LoadingManager>(shared_from_this()); }

std::shared_ptr<LoadingManager> LoadingManager::Show(Platform::UI::Transform* parent) {
  auto self = std::static_pointer_cast<LoadingManager>(shared_from_this());
  // On a dead spinner Show changes nothing and still returns it, so chained calls get a non-null
  // pointer.
  if (!IsAlive()) return self;
  if (parent) Object()->SetParent(parent->Object());
  Object()->SetActive(true);
  return self;
}

std::shared_ptr<LoadingManager> LoadingManager::Hide() {
  if (IsAlive()) Object()->SetActive(false);
  // Returns whatever the slot holds, which after Close and a new Instance is the newer spinner,
  // not this one.
  return Slot();
}

void LoadingManager::Close() { Platform::Engine::Destroy(this); }

void LoadingManager::DescribeForOutline(Platform::UI::OutlineEntry& entry) const {
  entry.parts.push_back("[Loading]");
  entry.fold_children = true;
}

}  // namespace Halvern
