// Records that keep the JSON members they do not declare. The declared part is an ordinary
// record; the full type derives from it and adds AdditionalProperties, and this converter reads
// and writes the two together:
//
//   struct UserIdentityMembers { std::string Name{}; ... };
//   SERVICE_RECORD(UserIdentityMembers, ...);
//   struct UserIdentity : UserIdentityMembers {
//     std::map<std::string, Platform::Json::Document> AdditionalProperties{};
//   };
//   inline AdditionalPropertiesConverter<UserIdentity, UserIdentityMembers>
//   KorvaneJsonConverter(Platform::Json::Tag<UserIdentity>) { return {}; }
//
// Reading fills the declared members by their record's rules (a member the record would take,
// by exact or case-insensitive name, is never an additional one) and keeps every other member
// as its JSON value; writing puts the additional members after the declared ones, never over
// one of them.
#pragma once

#include <map>
#include <string>

#include "platform/json/record.h"

namespace Korvane::Idcheck::V1 {

template <typename T, typename Members>
struct AdditionalPropertiesConverter {
  static void Write(const T& value, Platform::Json::Document& out, const Platform::Json::Rules& rules) {
    Platform::Json::WriteValue(static_cast<const Members&>(value), out, rules);
    if (!out.is_object()) return;
    for (const auto& [name, member] : value.AdditionalProperties)
      if (!out.contains(name)) out[name] = member;
  }

  static void Read(const Platform::Json::Document& in, T& out, const Platform::Json::Rules& rules) {
    out = T{};
    Platform::Json::ReadValue(in, static_cast<Members&>(out), rules);
    if (!in.is_object()) return;
    const auto& info = Platform::Json::DescribeRecord<Members>();
    for (auto it = in.begin(); it != in.end(); ++it)
      if (!info.Find(it.key())) out.AdditionalProperties[it.key()] = it.value();
  }
};

}  // namespace Korvane::Idcheck::V1
