// Inside the consent module: its UI templates and the link text they name, registered once.
#pragma once

namespace Korvane::Privacy {

void RegisterConsentTemplates();

}  // namespace Korvane::Privacy
