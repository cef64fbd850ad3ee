#include "accounts/sdk/ui_hubs/account_ui.h"

#include <map>
#include <mutex>

#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/canvas.h"

namespace Korvane::Services::Accounts::Utils {

namespace {

constexpr const char* kCanvasName = "AccountsCanvas";

struct UiState {
  AccountUi::Factory factory;
  std::shared_ptr<AccountUi> window;
  std::map<NewUIEventEnum, std::shared_ptr<HandlerList<void()>>> events;
};

UiState& State() {
  static UiState state;
  return state;
}

const bool registered = Platform::ProcessState::Register(
    "accounts.account_ui", [] { State() = UiState{}; }, Platform::ProcessState::kFeatures);

HandlerList<void()>& Listeners(NewUIEventEnum eventType) {
  auto& slot = State().events[eventType];
  if (!slot) slot = std::make_shared<HandlerList<void()>>();
  return *slot;
}

}  // namespace

void UiEventSystem::AddListener(NewUIEventEnum eventType, const Listener& handler) { Listeners(eventType).Add(handler); }

void UiEventSystem::RemoveListener(NewUIEventEnum eventType, const Listener& handler) {
  Listeners(eventType).Remove(handler);
}

void UiEventSystem::Broadcast(NewUIEventEnum eventType) {
  // A copy: a listener may remove itself or others while the event runs.
  auto list = State().events[eventType];
  if (list) list->InvokeGuarded("EventSystem Broadcast Get Err:{0}");
}

void AccountUi::Install(Factory factory) {
  State().factory = std::move(factory);
  State().window = nullptr;
}

bool AccountUi::IsInstalled() { return static_cast<bool>(State().factory); }

std::shared_ptr<AccountUi> AccountUi::Window() {
  auto& state = State();
  if (!state.window && state.factory) state.window = state.factory(GetCloudSaveCanvas());
  if (!state.window) Platform::Log::Warning("The account window is not part of this build; nothing is shown.");
  return state.window;
}

AccountUi::Parent AccountUi::GetCloudSaveCanvas() {
  if (auto* found = Platform::Engine::Find(kCanvasName)) return found->shared_from_this();
  auto canvas = Platform::SceneObject::Create(kCanvasName);
  canvas->AddComponent<Platform::UI::Canvas>();
  Platform::Engine::MarkPersistent(canvas.get());
  return canvas;
}

}  // namespace Korvane::Services::Accounts::Utils
