#include "service_core/agent_adaptor.h"

#include "platform/base/log.h"

namespace Korvane::Services::Core {

namespace Rx = Platform::Rx;

AgentAdaptor::AgentAdaptor() : hub_(Halvern::AgentHub::Instance()) {}

Rx::Observable<bool> AgentAdaptor::EnsureInitialized() const {
  std::shared_ptr<Halvern::AgentHub> hub = hub_;
  auto check = Rx::Defer([hub] {
    const bool inited = hub && hub->Inited();
    Platform::Log::Info(std::string("Called and retrying... ") + (inited ? "True" : "False"));
    if (inited) return Rx::Return(true);
    Platform::Log::Error("agentHub not ready... False");
    return Rx::Throw<bool>(EnsureAgentHubInitializedRetryException());
  });
  auto scheduler = schedule_.scheduler ? schedule_.scheduler : Rx::TimeScheduler();
  return check |
         Rx::RetryWithDelay<EnsureAgentHubInitializedRetryException>(
             schedule_.checks, schedule_.interval,
             [](const EnsureAgentHubInitializedRetryException& e) {
               Platform::Log::Info(std::string("retrying... ") + e.what());
             },
             scheduler) |
         Rx::Catch([](std::exception_ptr error) {
           Platform::Log::Exception(error);
           return Rx::Return(false);
         });
}

void AgentAdaptor::Login() const { Platform::Log::Info("Login"); }

}  // namespace Korvane::Services::Core
