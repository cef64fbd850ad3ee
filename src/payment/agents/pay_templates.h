// The UI templates of the pay panels (templates/) and the pay-way atlas, registered with the UI
// layer on first use.
#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/templates.h"

namespace Halvern::Agent::detail {

// Generated from templates/.
void RegisterPayPanelTemplates();
// Registers the pay panels' templates, component types and atlas once; then loads path (null
// when the build lacks it).
std::shared_ptr<const Platform::UI::Template> LoadPayTemplate(std::string_view path);

}  // namespace Halvern::Agent::detail
