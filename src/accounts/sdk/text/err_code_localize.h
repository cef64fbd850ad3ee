// The built-in Chinese text of each legacy error number: the last resort of the error texts,
// after the localized term and the caller's default.
#pragma once

#include <map>
#include <string>

#include "accounts/sdk/text/error_codes.h"

namespace Korvane::Services::Accounts::Localize {

class ErrCodeLocalize {
 public:
  // The table text; for a code without one, its member name (the digits of a number that
  // names no member).
  static std::string GetMessage(Sdk::LegacyErrCode errCode);

  // Every member from 0 to 11 and from 100 to 149, and 9000, 9001, 9002 and 9005. Built once,
  // on first use, and only read afterwards.
  static const std::map<Sdk::LegacyErrCode, std::string>& err2Message();
};

}  // namespace Korvane::Services::Accounts::Localize
