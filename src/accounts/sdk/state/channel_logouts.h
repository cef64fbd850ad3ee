// The account SDK's one listener to the channel agents' logouts (the agent hub's onLogout), and
// the logouts the system asks of those agents.
//
// An agent reports a logout in two cases: its SDK signed the player out on its own side, or it
// answers a logout this system asked of it. The latest successful login arms the reaction to
// the first kind; a logout is asked through AskLogout, which notes the ask before it calls the
// agent, so the agent's next report is taken as the answer whenever it comes (the base agent
// answers inside the call, an Android one some frames later):
//
//   ChannelLogouts::Arm(hub, [](const ChannelLogouts::Agent&) { /* end the session */ });
//   ChannelLogouts::AskLogout(hub, agent, ChannelLogouts::Answer::EndsSession,
//                             [] { /* the asker's own steps once the agent has logged out */ });
//
// What one report does:
// - it answers an ask made for a sign-in that has ended since (a login or a sign-out came in
//   between): nothing; it is logged and dropped;
// - it answers an ask that keeps the session (the channel's side is tidied after a failed
//   sign-in): nothing more;
// - otherwise: the armed reaction, once, when the sign-in it was armed for is still current
//   (the reaction is disarmed either way), then the ask's own steps.
// An agent's reports answer its asks in the order they were made; an agent that never answers
// leaves its ask waiting for its next report. A hub other than the one listened to starts
// afresh.
//
// Thread: the main thread, where the hub raises its callbacks.
#pragma once

#include <functional>
#include <memory>

namespace Halvern {
class AgentHub;
namespace Agent {
class BaseAccountAgent;
}
}  // namespace Halvern

namespace Korvane::Services::Accounts::Sdk {

class ChannelLogouts {
 public:
  using Agent = std::shared_ptr<Halvern::Agent::BaseAccountAgent>;
  enum class Answer { KeepsSession, EndsSession };

  // The reaction to a channel's own logout, for the current sign-in; replaces the earlier one.
  static void Arm(const std::shared_ptr<Halvern::AgentHub>& hub, std::function<void(const Agent&)> reaction);
  // Notes the ask for the current sign-in, then calls the agent's callLogout with an empty
  // text; then runs once the agent's answer is taken (see above).
  static void AskLogout(const std::shared_ptr<Halvern::AgentHub>& hub, const Agent& agent, Answer answer,
                        std::function<void()> then = {});
};

}  // namespace Korvane::Services::Accounts::Sdk
