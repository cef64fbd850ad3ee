// What the real-name views share: making a view from its template (or the fallback) under the
// SDK canvas, and raising the account SDK's view events. Internal to the real-name module.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/scene_object.h"
#include "platform/ui/selectable.h"

namespace Platform::UI {
class InputField;
class Text;
}  // namespace Platform::UI

namespace Korvane::RealName::UI::detail {

// The new view's object under the SDK canvas; InvalidOperationException when neither template
// is there.
std::shared_ptr<Platform::SceneObject> MakeView(std::string_view path, std::string_view fallback);

enum class ViewEvent { ShowRealName, CloseRealName, ShowAntiAddiction, CloseAntiAddiction };
void Raise(ViewEvent event, const std::string& extra);

// The component at path below root, or null (logged: a template that lacks a part).
std::shared_ptr<Platform::UI::Button> ButtonAt(Platform::SceneObject& root, std::string_view path);
std::shared_ptr<Platform::UI::InputField> InputAt(Platform::SceneObject& root, std::string_view path);
std::shared_ptr<Platform::UI::Text> TextAt(Platform::SceneObject& root, std::string_view path);

// Each click of button runs press (a member of View, or a callable taking it) on view while the
// view lives; nothing for a missing button.
template <typename View, typename Press>
void OnPress(View& view, const std::shared_ptr<Platform::UI::Button>& button, Press press) {
  if (!button) return;
  std::weak_ptr<Platform::Component> weak = view.weak_from_this();
  button->OnClick().Add([weak, press] {
    if (auto alive = std::static_pointer_cast<View>(weak.lock())) std::invoke(press, *alive);
  });
}

// The translation in the current language; empty when there is none.
std::string Label(std::string_view key);

}  // namespace Korvane::RealName::UI::detail
