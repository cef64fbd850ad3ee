// Puts the link texts in the UI template registry under their class names
// ("KorvaneHyperlinkText", "HyperLinkTMP"), with the properties of a plain text. Once per
// process; later calls do nothing. Main thread, before the first template that names them is
// instantiated.
#pragma once

namespace Korvane::Utils::TMPExtension {

void RegisterHyperlinkComponentTypes();

}  // namespace Korvane::Utils::TMPExtension
