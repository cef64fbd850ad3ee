#include "real_name/real_name_view_support.h"

#include "real_name/real_name_flow_support.h"

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/text/localization.h"
#include "agent_hub/ui/common_ui_utils.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/templates.h"
#include "platform/ui/text.h"

namespace Korvane::RealName::UI {
namespace detail {
void RegisterRealNameTemplates();

std::shared_ptr<Platform::SceneObject> MakeView(std::string_view path, std::string_view fallback) {
  static const bool once = (RegisterRealNameTemplates(), true);
  (void)once;
  auto canvas = Common::UI::CommonUIUtils::GetSDKCanvas();
  auto tpl = Platform::UI::Resources::Load(path);
  if (!tpl && !fallback.empty()) tpl = Platform::UI::Resources::Load(fallback);
  if (!tpl) throw Platform::InvalidOperationException("The view template '" + std::string(path) + "' is missing.");
  return Platform::UI::Instantiate(tpl, canvas->Object());
}

void Raise(ViewEvent event, const std::string& extra) {
  auto manager = Services::Accounts::Sdk::AccountStateManager::Instance();
  if (!manager) return;
  auto& events = manager->Events();
  switch (event) {
    case ViewEvent::ShowRealName: events.OnShouldShowRealNameView(extra); break;
    case ViewEvent::CloseRealName: events.OnShouldCloseRealNameView(extra); break;
    case ViewEvent::ShowAntiAddiction: events.OnShouldShowAntiAddictionView(extra); break;
    case ViewEvent::CloseAntiAddiction: events.OnShouldCloseAntiAddictionView(extra); break;
  }
}

namespace {
template <typename T>
std::shared_ptr<T> At(Platform::SceneObject& root, std::string_view path) {
  auto* object = root.Find(path);
  auto component = object ? object->GetComponent<T>() : nullptr;
  if (!component) Platform::Log::Error("[RealNameView] '" + root.Name() + "' has no part '" + std::string(path) + "'");
  return component;
}
}  // namespace

std::shared_ptr<Platform::UI::Button> ButtonAt(Platform::SceneObject& root, std::string_view path) {
  return At<Platform::UI::Button>(root, path);
}
std::shared_ptr<Platform::UI::InputField> InputAt(Platform::SceneObject& root, std::string_view path) {
  return At<Platform::UI::InputField>(root, path);
}
std::shared_ptr<Platform::UI::Text> TextAt(Platform::SceneObject& root, std::string_view path) {
  return At<Platform::UI::Text>(root, path);
}

std::string Label(std::string_view key) {
  return Services::Accounts::Localize::Localization::Instance().GetNetLocalization(std::string(key), std::string());
}

}  // namespace detail
}  // namespace Korvane::RealName::UI

namespace Korvane::RealName::detail {

Services::Accounts::Utils::UiParent SdkCanvasParent() {
  try {
    return Services::Accounts::Utils::UiParent(Common::UI::CommonUIUtils::GetSDKCanvas()->ObjectRef());
  } catch (const std::exception& e) {
    Platform::Log::Warning(std::string("[MT] No SDK canvas for the real-name windows: ") + e.what());
    return {};
  }
}

}  // namespace Korvane::RealName::detail
