// Restoring orders a store still holds, for the store agents that can (the Google Play and the
// store purchase agents implement it); its callers are the game logic.
#pragma once

#include <string>

#include "agent_hub/param_pay.h"

namespace Halvern::Agent {

class ISdkRestore {
 public:
  // Asks the store to hand over every purchase not consumed yet.
  virtual void callRestoreAllUnConsumeProducts(const std::string& extra) = 0;
  // The hook for restoring one order.
  virtual void callRestoreOrder(const ParamPay& order) = 0;

 protected:
  ~ISdkRestore() = default;
};

}  // namespace Halvern::Agent
