#include "agent_hub/config/pay_types.h"

#include "agent_hub/config/grant_types.h"

namespace Halvern::Config {

IPayType::~IPayType() = default;

void PayTypeConverter::ReadJson(const Platform::Json::Document& in, std::shared_ptr<IPayType>& out,
                                const Platform::Json::Rules& rules) {
  detail::WarnIgnoredTypeName(in, "payTypes");
  out = Types::Read<NativePaymentType>(in, rules);
}

}  // namespace Halvern::Config
