// How a player without an identity on record enters one and has it checked: the China-mainland
// form and service, the Vietnam form and service, or the local client.
// RealNameConfigManager::GetRealNameVerifyPolicy makes a new one for the login type of each
// check.
#pragma once

#include <string>

#include "platform/json/type_name.h"

namespace Korvane::RealName::RealNameVerificationPolicy {

class RealNameVerificationPolicy {
 public:
  virtual ~RealNameVerificationPolicy() = default;
  // The policy's full type name, for the log lines that say which policy is installed.
  virtual const std::string& TypeName() const = 0;
};

class RealNameVerificationPolicy_LocalClient : public RealNameVerificationPolicy {
 public:
  const std::string& TypeName() const override {
    return Platform::TypeFullName<RealNameVerificationPolicy_LocalClient>();
  }
};

class RealNameVerificationPolicy_KorvaneServer : public RealNameVerificationPolicy {
 public:
  const std::string& TypeName() const override {
    return Platform::TypeFullName<RealNameVerificationPolicy_KorvaneServer>();
  }
};

class RealNameVerificationPolicy_Vietnam : public RealNameVerificationPolicy {
 public:
  const std::string& TypeName() const override { return Platform::TypeFullName<RealNameVerificationPolicy_Vietnam>(); }
};

}  // namespace Korvane::RealName::RealNameVerificationPolicy
