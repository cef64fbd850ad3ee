#include "accounts/sdk/state/channel_logouts.h"

#include <algorithm>
#include <deque>
#include <optional>

#include "accounts/sdk/state/account_state_manager.h"
#include "agent_hub/agent_hub.h"
#include "agent_hub/agents/base_account_agent.h"
#include "platform/async/main_thread.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"

namespace Korvane::Services::Accounts::Sdk {

namespace {

struct Ask {
  const Halvern::Agent::BaseAccountAgent* agent = nullptr;
  SignIn signIn;
  ChannelLogouts::Answer answer = ChannelLogouts::Answer::EndsSession;
  std::function<void()> then;
};

struct Armed {
  SignIn signIn;
  std::function<void(const ChannelLogouts::Agent&)> reaction;
};

struct Listener {
  std::weak_ptr<Halvern::AgentHub> hub;
  uint64_t token = 0;
  std::optional<Armed> armed;
  std::deque<Ask> asks;
};

Listener& State() {
  static Listener listener;
  return listener;
}

void Reset() {
  auto& state = State();
  if (auto hub = state.hub.lock(); hub && state.token) hub->Callback().onLogout.Remove(state.token);
  state = Listener{};
}

const bool registered =
    Platform::ProcessState::Register("accounts.channel_logouts", Reset, Platform::ProcessState::kFeatures);

void OnLogout(const ChannelLogouts::Agent& agent) {
  auto& state = State();
  std::optional<Ask> ask;
  auto it = std::find_if(state.asks.begin(), state.asks.end(), [&](const Ask& a) { return a.agent == agent.get(); });
  if (it != state.asks.end()) {
    ask = std::move(*it);
    state.asks.erase(it);
    if (!ask->signIn.Holds("the logout asked of a channel agent")) return;
    if (ask->answer == ChannelLogouts::Answer::KeepsSession) {
      Platform::Log::Info("The channel agent logged out as asked; the account session stays as it is");
      return;
    }
  }
  // Taken out before it runs: what it raises may arm the next one.
  if (auto armed = std::exchange(state.armed, std::nullopt); armed && armed->signIn.Holds("a channel agent's logout"))
    armed->reaction(agent);
  if (ask && ask->then) ask->then();
}

Listener& ListenTo(const std::shared_ptr<Halvern::AgentHub>& hub) {
  auto& state = State();
  if (state.hub.lock() != hub || !state.token) {
    Reset();
    state.hub = hub;
    state.token = hub->Callback().onLogout.Add(&OnLogout);
  }
  return state;
}

}  // namespace

void ChannelLogouts::Arm(const std::shared_ptr<Halvern::AgentHub>& hub, std::function<void(const Agent&)> reaction) {
  Platform::MainThread::Require("ChannelLogouts.Arm");
  ListenTo(hub).armed = Armed{.signIn = SignIn::Current(), .reaction = std::move(reaction)};
}

void ChannelLogouts::AskLogout(const std::shared_ptr<Halvern::AgentHub>& hub, const Agent& agent, Answer answer,
                               std::function<void()> then) {
  Platform::MainThread::Require("ChannelLogouts.AskLogout");
  ListenTo(hub).asks.push_back(
      Ask{.agent = agent.get(), .signIn = SignIn::Current(), .answer = answer, .then = std::move(then)});
  agent->callLogout("");
}

}  // namespace Korvane::Services::Accounts::Sdk
