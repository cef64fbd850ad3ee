// What the real-name views share: making a view from its template (or the fallback) under the
// SDK canvas, and raising the account SDK's view events. Internal to the real-name module.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/scene_object.h"

namespace Platform::UI {
class Button;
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

// The translation in the current language; empty when there is none.
std::string Label(std::string_view key);

}  // namespace Korvane::RealName::UI::detail
