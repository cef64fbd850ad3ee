/*
 * Gives both consent windows their common steps: LoadWindowTemplate registers the link types and
 * template files before it loads, so no caller has to, and ShowWindow places, sorts and activates
 * the finished window.
 */
#include "platform_services/consent/consent_templates.h"

#include <mutex>
#include <string>

#include "platform/base/log.h"
#include "platform/ui/transform.h"
#include "platform_services/hyperlink/hyperlink_component_types.h"

namespace Korvane::Privacy {
namespace detail {
void RegisterConsentTemplateFiles();
}

void RegisterConsentTemplates() {
  static std::once_flag once;
  // Concurrent first callers wait here until both registrations are done.
  std::call_once(once, [] {
    Utils::TMPExtension::RegisterHyperlinkComponentTypes();
    detail::RegisterConsentTemplateFiles();
  });
}

std::shared_ptr<const Platform::UI::Template> LoadWindowTemplate(const char* path) {
  RegisterConsentTemplates();
  auto loaded = Platform::UI::Resources::Load(path);
  if (!loaded) Platform::Log::Error(std::string("path:") + path + "没有找到隐私弹窗的预制体");
  return loaded;
}

void ShowWindow(Platform::SceneObject& window, Platform::UI::Canvas* canvas, Platform::SceneObject* parent,
                int sortingOrder) {
  if (parent) Platform::UI::TransformOf(window)->SetParent(parent);
  if (canvas) canvas->SetSortingOrder(sortingOrder);
  // Activated last, so the window is already placed and sorted when it becomes active.
  window.SetActive(true);
}

}  // namespace Korvane::Privacy
