#include "payment/agents/channel_extra.h"

#include "platform/json/json.h"

namespace Halvern::Agent {

std::string ExtraJson(std::initializer_list<ExtraMember> members) {
  Platform::Json::Document object = Platform::Json::Document::object();
  for (const auto& [name, value] : members)
    object[std::string(name)] = value ? Platform::Json::Document(*value) : Platform::Json::Document(nullptr);
  return Platform::Json::Dump(object, /*indent=*/true);
}

}  // namespace Halvern::Agent
