// Where the real-name check takes a player's identity from: the China-mainland service, the
// Vietnam service, or the channel. RealNameConfigManager::GetRealNameInfoSourcePolicy makes a
// new one for the login type of each check.
#pragma once

#include <string>

#include "platform/json/type_name.h"

namespace Korvane::RealName::RealNameInfoSourcePolicy {

class RealNameInfoSourcePolicy {
 public:
  virtual ~RealNameInfoSourcePolicy() = default;
  // The policy's full type name, for the log lines that say which policy is installed.
  virtual const std::string& TypeName() const = 0;
};

class RealNameInfoSourcePolicy_Channel : public RealNameInfoSourcePolicy {
 public:
  const std::string& TypeName() const override { return Platform::TypeFullName<RealNameInfoSourcePolicy_Channel>(); }
};

class RealNameInfoSourcePolicy_KorvaneServer : public RealNameInfoSourcePolicy {
 public:
  const std::string& TypeName() const override {
    return Platform::TypeFullName<RealNameInfoSourcePolicy_KorvaneServer>();
  }
};

class RealNameInfoSourcePolicy_Vietnam : public RealNameInfoSourcePolicy {
 public:
  const std::string& TypeName() const override { return Platform::TypeFullName<RealNameInfoSourcePolicy_Vietnam>(); }
};

}  // namespace Korvane::RealName::RealNameInfoSourcePolicy
