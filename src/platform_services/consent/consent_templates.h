// Inside the consent module: its UI templates and the link text they name, registered once, and
// what both consent windows do alike.
#pragma once

#include <memory>

#include "platform/engine/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/templates.h"

namespace Korvane::Privacy {

void RegisterConsentTemplates();
// The window template at path; null, with the windows' error log, when the build has none.
std::shared_ptr<const Platform::UI::Template> LoadWindowTemplate(const char* path);
// Under parent (keeping its local layout) when given, on the sorting order, active.
void ShowWindow(Platform::SceneObject& window, Platform::UI::Canvas* canvas, Platform::SceneObject* parent,
                int sortingOrder);

}  // namespace Korvane::Privacy
