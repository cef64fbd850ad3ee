/*
 * Renders a login as one line: a uid of 7 and nothing else gives "ParamLogin uid:7", with no label
 * for the empty members.
 */
#include "agent_hub/param_login.h"

namespace Halvern::Sdk::Agent::Param {

std::string ParamLogin::ToString() const {
  std::string text = "ParamLogin";
  auto add = [&](const char* member, const std::string& value) {
    if (value.empty()) return;
    text += ' ';
    text += member;
    text += ':';
    text += value;
  };
  add("name", name);
  add("uid", uid);
  add("email", email);
  add("extra", extra);
  return text;
}

}  // namespace Halvern::Sdk::Agent::Param
