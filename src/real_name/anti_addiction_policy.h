// The play-time and spending rules that apply to a signed-in player: China mainland, Vietnam,
// or the channel's own. RealNameConfigManager::GetAntiAddictionPolicy makes a new one for the
// login type of each anti-addiction check.
#pragma once

#include <string>

#include "platform/json/type_name.h"

namespace Korvane::RealName::AntiAddictionPolicy {

class AntiAddictionPolicy {
 public:
  virtual ~AntiAddictionPolicy() = default;
  // The policy's full type name, for the log lines that say which policy is installed.
  virtual const std::string& TypeName() const = 0;
};

class AntiAddictionPolicy_Channel : public AntiAddictionPolicy {
 public:
  const std::string& TypeName() const override { return Platform::TypeFullName<AntiAddictionPolicy_Channel>(); }
};

class AntiAddictionPolicy_ChinaMainLand : public AntiAddictionPolicy {
 public:
  const std::string& TypeName() const override { return Platform::TypeFullName<AntiAddictionPolicy_ChinaMainLand>(); }
};

class AntiAddictionPolicy_Vietnam : public AntiAddictionPolicy {
 public:
  const std::string& TypeName() const override { return Platform::TypeFullName<AntiAddictionPolicy_Vietnam>(); }
};

}  // namespace Korvane::RealName::AntiAddictionPolicy
