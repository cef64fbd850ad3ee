// The service core's handle on the agent hub, and the wait for the channel SDKs at start-up:
// the hub is checked up to 30 times, 500 ms apart, until every account and pay agent reports
// its SDK initialised.
//
//   AgentAdaptor adaptor;                           // takes (or makes) AgentHub::Instance()
//   adaptor.EnsureInitialized().Subscribe([](bool ready) { ... });
//
// Make it, and subscribe, on the main thread: the hub lives there. The checks after the first
// run on the schedule's scheduler (the time scheduler, so the main thread, by default).
#pragma once

#include <chrono>
#include <memory>

#include "agent_hub/agent_hub.h"
#include "platform/base/errors.h"
#include "platform/rx/rx.h"

namespace Korvane::Services::Core {

class AgentAdaptor {
 public:
  // Raised by each failed readiness check.
  class EnsureAgentHubInitializedRetryException : public Platform::Exception {
   public:
    EnsureAgentHubInitializedRetryException() : Platform::Exception("EnsureAgentHubInitializedRetryException") {}
    const char* TypeName() const noexcept override { return "EnsureAgentHubInitializedRetryException"; }
  };

  // How often and how far apart the hub is checked.
  struct RetrySchedule {
    int checks = 30;
    std::chrono::milliseconds interval{500};
    // Null: the time scheduler.
    Platform::Rx::SchedulerPtr scheduler{};
  };

  AgentAdaptor();

  const std::shared_ptr<Halvern::AgentHub>& AgentHub() const { return hub_; }

  // One value: true once the hub is ready, false when it is not after the last check (each
  // check and each failure logged). Cold: each subscription checks anew.
  Platform::Rx::Observable<bool> EnsureInitialized() const;
  // Logs "Login".
  void Login() const;

  void SetRetrySchedule(RetrySchedule schedule) { schedule_ = std::move(schedule); }
  const RetrySchedule& Schedule() const { return schedule_; }

 private:
  std::shared_ptr<Halvern::AgentHub> hub_;
  RetrySchedule schedule_;
};

}  // namespace Korvane::Services::Core
