// A channel login's data, offered to the game logic (nothing in the system fills one).
#pragma once

#include <string>

namespace Halvern::Sdk::Agent::Param {

struct ParamLogin {
  std::string name{};
  std::string token{};
  std::string uid{};
  std::string email{};
  std::string extra{};

  // "ParamLogin", then " member:value" for each non-empty name, uid, email and extra. The token
  // is never part of it, so the text may be logged.
  std::string ToString() const;
};

}  // namespace Halvern::Sdk::Agent::Param
