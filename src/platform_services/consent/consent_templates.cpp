#include "platform_services/consent/consent_templates.h"

#include <mutex>

#include "platform_services/hyperlink/hyperlink_component_types.h"

namespace Korvane::Privacy {
namespace detail {
void RegisterConsentTemplateFiles();
}

void RegisterConsentTemplates() {
  static std::once_flag once;
  std::call_once(once, [] {
    Utils::TMPExtension::RegisterHyperlinkComponentTypes();
    detail::RegisterConsentTemplateFiles();
  });
}

}  // namespace Korvane::Privacy
