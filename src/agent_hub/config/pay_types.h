// Pay kinds of a distro ("payTypes"). There is one class, NativePaymentType, whose "type" names
// a PayType member; PayTypeConverter makes every item as it, whatever the data says.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "agent_hub/config/config_rules.h"
#include "platform/json/json.h"
#include "platform/json/record.h"

namespace Halvern::Config {

struct IPayType {
  virtual ~IPayType() = 0;
  // A PayType member name; null when absent.
  std::optional<std::string> Type{};
};

struct NativePaymentType : IPayType {};
CONFIG_RECORD(NativePaymentType, (Type, Name("type")));

using PayTypeList = std::vector<std::shared_ptr<IPayType>>;

struct PayTypeConverter {
  using Types = Platform::Json::Polymorphic<IPayType, NativePaymentType>;

  static void WriteJson(const std::shared_ptr<IPayType>& value, Platform::Json::Document& out,
                        const Platform::Json::Rules& rules) {
    Types::Write(value, out, rules);
  }
  static void ReadJson(const Platform::Json::Document& in, std::shared_ptr<IPayType>& out,
                       const Platform::Json::Rules& rules);
  template <typename T>
  static constexpr bool CanConvert() {
    return std::is_same_v<T, IPayType>;
  }
};
[[maybe_unused]] inline PayTypeConverter KorvaneJsonConverter(Platform::Json::Tag<std::shared_ptr<IPayType>>) {
  return {};
}

}  // namespace Halvern::Config
