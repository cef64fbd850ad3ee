#include "payment/agents/web/pay_log_text.h"

#include "platform/http/uri.h"
#include "platform/json/enum_names.h"
#include "platform/json/json.h"

namespace Halvern::Agent {
namespace {

void DropSecrets(Platform::Json::Document& value) {
  if (value.is_object()) {
    value.erase("purchaseToken");
    value.erase("receipt");
  }
  if (value.is_structured())
    for (auto& child : value) DropSecrets(child);
}

}  // namespace

std::string PayTypeName(SkuPayType payType) {
  auto name = Platform::Json::EnumName(payType);
  return name ? std::string(*name) : std::to_string(static_cast<int32_t>(payType));
}

std::string WithoutSecrets(std::string_view text) {
  try {
    Platform::Json::Document document = Platform::Json::ParseDocument(text);
    if (document.is_structured()) {
      DropSecrets(document);
      return Platform::Http::WithoutUrlQueries(Platform::Json::Dump(document));
    }
  } catch (const std::exception&) {
  }
  return Platform::Http::WithoutUrlQueries(text);
}

}  // namespace Halvern::Agent
