// The JSON error body of a failed SDK HTTP call: {"errorCode": 42, "message": "...", "ok": false},
// read with the default rules (names as declared, matched exactly first, then in any letter
// case; members the body lacks keep their defaults).
#pragma once

#include <string>

#include "platform/json/record.h"

namespace Korvane::Services::Core {

template <typename T>
struct HttpError {
  T errorCode{};
  std::string message{};
  bool ok = false;
};

JSON_TEMPLATE_RECORD((typename T), HttpError<T>, errorCode, message, ok);

}  // namespace Korvane::Services::Core
