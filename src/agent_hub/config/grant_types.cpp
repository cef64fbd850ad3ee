#include "agent_hub/config/grant_types.h"

#include <algorithm>

#include "platform/base/log.h"

namespace Halvern::Config {

IGrantType::~IGrantType() = default;

namespace detail {

void WarnIgnoredTypeName(const Platform::Json::Document& item, std::string_view list) {
  if (!item.is_object() || !item.contains("$type")) return;
  // The named type stays out of the line: only the fact matters, and the data is not ours.
  Platform::Log::Warning("Ignored a type name in an item of \"" + std::string(list) +
                         "\": the item's \"type\" decides its kind.");
}

}  // namespace detail

void GrantTypeConverter::ReadJson(const Platform::Json::Document& in, std::shared_ptr<IGrantType>& out,
                                  const Platform::Json::Rules& rules) {
  detail::WarnIgnoredTypeName(in, "grantTypes");
  out = Platform::Json::StringMember(in, "type") == "Password" ? Types::Read<PasswordAuthGrantType>(in, rules)
                                                                : Types::Read<NativeAuthGrantType>(in, rules);
}

std::shared_ptr<PasswordAuthGrantType> GrantTypesExtension::GetPasswordAuth(const GrantTypeList& grantTypes) {
  auto it = std::find_if(grantTypes.begin(), grantTypes.end(),
                         [](const std::shared_ptr<IGrantType>& g) { return IsPasswordAuth(g); });
  if (it == grantTypes.end()) return nullptr;
  return std::dynamic_pointer_cast<PasswordAuthGrantType>(*it);
}

std::shared_ptr<PasswordAuthGrantType> GrantTypesExtension::GetPasswordAuth(
    const std::optional<GrantTypeList>& grantTypes) {
  return grantTypes ? GetPasswordAuth(*grantTypes) : nullptr;
}

bool GrantTypesExtension::IsPasswordAuth(const IGrantType* grantType) {
  return grantType && grantType->Type == "Password";
}

}  // namespace Halvern::Config
