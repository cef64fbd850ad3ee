// Insurance for the lines the log cache keeps on disk and the collector uploads: no code is
// meant to log a credential, but an HTTP header that slips into a line must not leave the
// device with its token in it.
#pragma once

#include <string>
#include <string_view>

namespace Halvern {

// text with the credential after every "Bearer " (any letter case, one or more blanks) replaced
// by "***". Text without such a credential comes back unchanged.
std::string RedactSecrets(std::string_view text);

}  // namespace Halvern
