// The JSON rules of the distro build configuration: members under their declared (or given)
// names, absent members written as null, enumerations by member name. The few enumerations
// that travel as integers say so in their field lists (AsInteger).
#pragma once

#include "platform/json/rules.h"

namespace Halvern::Config {

inline constexpr Platform::Json::Rules kConfigRules{Platform::Json::NameStyle::AsDeclared,
                                                    Platform::Json::AbsentMembers::WriteNull,
                                                    Platform::Json::Int64Form::Number, Platform::Json::EnumForm::Name};

}  // namespace Halvern::Config

// A record of the distro build configuration.
#define CONFIG_RECORD(T, ...) JSON_RECORD_WITH(T, ::Halvern::Config::kConfigRules, __VA_ARGS__)
