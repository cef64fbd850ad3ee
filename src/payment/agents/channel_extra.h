// The JSON texts the channel pay agents hand to the pay service or their twins: a flat object of
// texts, members in the given order, an absent value written as null, indented as the kit
// writes JSON.
//
//   ExtraJson({{"userId", user.UserId}, {"roleId", user.RoleId}})
//   // {\n  "userId": "42",\n  "roleId": null\n}
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Halvern::Agent {

using ExtraMember = std::pair<std::string_view, std::optional<std::string>>;

std::string ExtraJson(std::initializer_list<ExtraMember> members);

}  // namespace Halvern::Agent
