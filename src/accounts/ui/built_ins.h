// Internal to the account UI: what its build brings (templates, the calling-code data, flag
// pictures, its component types for templates and copies), registered once per process
// before anything of it loads, and the loading of its templates through ResourcesHelper.
#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/templates.h"

namespace Korvane::Services::Accounts::Sdk::UI::detail {

void EnsureBuiltIns();
// Generated from templates/: the templates and data files of the build.
void RegisterAccountUiTemplates();
// The template at path through ResourcesHelper; ArgumentException (the engine's, for a null
// template) when there is none, so a missing template fails the caller.
std::shared_ptr<Platform::SceneObject> InstantiateTemplate(std::string_view path, Platform::SceneObject* parent);

}  // namespace Korvane::Services::Accounts::Sdk::UI::detail
