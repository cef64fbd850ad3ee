// The outcomes of the consent step and of one read of the agreements document from the Android
// side.
#pragma once

#include <string>

namespace Korvane::Privacy {

struct PrivacyResult {
  // The step passed: the game may go on.
  bool isOK = false;
  // How it ended, or why it did not pass.
  std::string extra{};
};

struct CommonDataResult {
  // A non-empty document was parsed.
  bool isOK = false;
  // The document as received.
  std::string extra{};
};

}  // namespace Korvane::Privacy
