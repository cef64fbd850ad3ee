#include "accounts/sdk/binding/gateway_exception.h"

#include "platform/json/json.h"

namespace Korvane::Services::Accounts {

GatewayException GatewayException::FromJson(const std::string& json) { return Platform::Json::Parse<GatewayException>(json); }

bool GatewayException::TryParse(const std::string& json, GatewayException& result) {
  try {
    result = FromJson(json);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace Korvane::Services::Accounts
