// The state of a payment result, as onPay of SdkCallback carries it; travels as its number.
#pragma once

#include <cstdint>

namespace Halvern::Agent {

enum class PayState : int32_t { Success = 0, Fail = 1, Cancel = 2, Unknown = 3 };

}  // namespace Halvern::Agent
