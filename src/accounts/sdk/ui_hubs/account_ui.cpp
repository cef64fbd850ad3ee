#include "accounts/sdk/ui_hubs/account_ui.h"

#include "accounts/sdk/ui_hubs/resources_helper.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/templates.h"

namespace Korvane::Services::Accounts::Utils {

namespace {

constexpr const char* kCanvasName = "AccountsCanvas";
constexpr const char* kCanvasTemplate = "AccountSdkPrefabs/AccountsCanvas";

struct UiState {
  AccountUi::Factory factory;
  std::shared_ptr<AccountUi> ui;
};

UiState& State() {
  static UiState state;
  return state;
}

const bool registered = Platform::ProcessState::Register(
    "accounts.account_ui", [] { State() = UiState{}; }, Platform::ProcessState::kFeatures);

}  // namespace

void AccountUi::ShowCommonPhoneVerifyView(const UiAction& callback) {
  Platform::Log::Warning("The account window has no phone-verification view.");
  if (callback) callback();
}

void AccountUi::Install(Factory factory) {
  State().factory = std::move(factory);
  State().ui = nullptr;
}

bool AccountUi::IsInstalled() { return static_cast<bool>(State().factory); }

std::shared_ptr<AccountUi> AccountUi::Installed() {
  auto& state = State();
  if (!state.ui && state.factory) state.ui = state.factory(GetCloudSaveCanvas());
  return state.ui;
}

std::shared_ptr<AccountUi> AccountUi::Window() {
  auto ui = Installed();
  if (ui && ui->HasWindow()) return ui;
  Platform::Log::Warning("The account window is not part of this build; nothing is shown.");
  return nullptr;
}

AccountUi::Parent AccountUi::GetCloudSaveCanvas() {
  if (auto* found = Platform::Engine::Find(kCanvasName)) return found->shared_from_this();
  std::shared_ptr<Platform::SceneObject> canvas;
  // Before the SDK's bootstrap installs the loader there is no template to ask for.
  auto tpl = ResourcesHelper::Instance().Loader()
                 ? ResourcesHelper::Instance().Load<Platform::UI::Template>(kCanvasTemplate)
                 : nullptr;
  if (tpl) {
    canvas = Platform::UI::Instantiate(tpl);
    canvas->SetName(kCanvasName);
  } else {
    canvas = Platform::SceneObject::Create(kCanvasName);
    canvas->AddComponent<Platform::UI::Canvas>();
  }
  Platform::Engine::MarkPersistent(canvas.get());
  return canvas;
}

}  // namespace Korvane::Services::Accounts::Utils
