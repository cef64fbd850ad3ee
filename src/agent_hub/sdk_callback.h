// The agent hub's event surface (AgentHub::Callback): agents turn the Android side's answers into
// these events, and the rest of the system subscribes to them.
//
//   auto login = hub->Callback().onLogin.Subscribe(
//       [](const std::string& data, const std::shared_ptr<Agent::BaseAccountAgent>& agent) { ... });
//
// Handlers are added and removed from any thread without losing a concurrent change (each event
// is a Platform::Event: Add gives a token for Remove, Subscribe a subscription that removes it).
// Raising is direct and synchronous: the raiser's thread runs the handlers in the order they
// were added (the main thread for every Java callback); an event without handlers does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "agent_hub/param_pay.h"
#include "agent_hub/pay_state.h"
#include "agent_hub/sdk_error.h"
#include "platform/async/task.h"
#include "platform/base/event.h"

namespace Halvern {

namespace Agent {
class BaseAccountAgent;
class BasePayAgent;
class BaseAdAgent;
}  // namespace Agent

// A function field that any thread may set and read.
template <typename Signature>
class SettableFunction {
 public:
  using Function = std::function<Signature>;
  SettableFunction& operator=(Function function) {
    std::lock_guard lock(mu_);
    function_ = std::move(function);
    return *this;
  }
  Function Get() const {
    std::lock_guard lock(mu_);
    return function_;
  }

 private:
  mutable std::mutex mu_;
  Function function_;
};

// onQueryOrder: functions from an order id to an asynchronous answer. Like a multicast function,
// invoking runs every handler in the order added and answers with the last one's task.
class QueryOrderEvent {
 public:
  using Handler = std::function<Platform::Task<bool>(int64_t orderId)>;
  using Token = uint64_t;

  Token Add(Handler handler);
  [[nodiscard]] Platform::Subscription Subscribe(Handler handler);
  bool Remove(Token token);
  bool Empty() const;
  // Nullopt when there is no handler.
  std::optional<Platform::Task<bool>> Invoke(int64_t orderId) const;

 private:
  struct Impl {
    std::mutex mu;
    Token next = 0;
    std::vector<std::pair<Token, std::shared_ptr<Handler>>> handlers;
  };
  std::shared_ptr<Impl> impl_ = std::make_shared<Impl>();
};

class SdkCallback {
 public:
  using AccountAgent = std::shared_ptr<Agent::BaseAccountAgent>;
  using PayAgent = std::shared_ptr<Agent::BasePayAgent>;
  using AdAgent = std::shared_ptr<Agent::BaseAdAgent>;
  using SdkError = Sdk::Agent::Param::SdkError;
  using ParamPay = Agent::ParamPay;
  using PayState = Agent::PayState;

  SdkCallback() = default;
  SdkCallback(const SdkCallback&) = delete;
  SdkCallback& operator=(const SdkCallback&) = delete;

  // ---- events, in declaration order ----
  Platform::Event<const std::string&, const AccountAgent&> onLogin;  // the channel's login data
  Platform::Event<const SdkError&, const AccountAgent&> onLoginFail;
  Platform::Event<const AccountAgent&> onLogout;
  Platform::Event<const std::string&, const AccountAgent&> onSwitchUser;
  Platform::Event<const std::string&, const AccountAgent&> onRecvRealName;  // no raiser in the system
  Platform::Event<const std::string&, const std::string& /*uid*/, const AccountAgent&> onRealNameResult;
  Platform::Event<const std::string&, const AccountAgent&> onAddition;
  Platform::Event<const ParamPay&, PayState, const PayAgent&> onPay;
  QueryOrderEvent onQueryOrder;  // supplied by the payment feature
  Platform::Event<const ParamPay&, const PayAgent&> onRestoreSuccess;
  // Place ids; no agent raises these, they stay available to subscribers.
  Platform::Event<const std::string&, const AdAgent&> onAdShow;
  Platform::Event<const std::string&, const AdAgent&> onAdClose;
  Platform::Event<const std::string&, const AdAgent&> onAdComplete;
  Platform::Event<const std::string&, const AdAgent&> onAdClick;
  Platform::Event<const std::string&> onScreenShotNoPermission;
  Platform::Event<const std::string&> onDetectScreenShot;  // the screenshot path
  Platform::Event<const std::string&> onMediaChange;       // a media address
  Platform::Event<const std::string&> onAudioFocus;
  Platform::Event<const std::string&> onSdkAccountIsNull;  // the channel info JSON
  Platform::Event<const std::string&> onConfigurationChanged;
  Platform::Event<const std::string&> onDLCQueryResult;
  Platform::Event<const std::string&> onDLCPurchaseResult;
  Platform::Event<const std::string&> onDisAgreePrivacy;
  Platform::Event<const std::string&> onCancelUpdate;

  // ---- fields for whoever provides the ad consent form (nothing in the system sets them) ----
  SettableFunction<bool()> isUmpFormRequired;
  SettableFunction<void()> showUmpPrivacyForm;

  // ---- raisers ----
  void OnLogin(const std::string& arg, const AccountAgent& agent) const { onLogin.Raise(arg, agent); }
  void OnLoginFail(const SdkError& error, const AccountAgent& agent) const { onLoginFail.Raise(error, agent); }
  void OnLogout(const AccountAgent& agent) const { onLogout.Raise(agent); }
  void OnSwitchUser(const std::string& arg, const AccountAgent& agent) const { onSwitchUser.Raise(arg, agent); }
  void OnRealNameResult(const std::string& arg, const std::string& uid, const AccountAgent& agent) const {
    onRealNameResult.Raise(arg, uid, agent);
  }
  void OnAddition(const std::string& arg, const AccountAgent& agent) const { onAddition.Raise(arg, agent); }
  void OnPay(const ParamPay& pay, PayState state, const PayAgent& agent) const { onPay.Raise(pay, state, agent); }
  void OnPaySuccess(const ParamPay& pay, const PayAgent& agent) const { OnPay(pay, PayState::Success, agent); }
  void OnPayFail(const ParamPay& pay, const PayAgent& agent) const { OnPay(pay, PayState::Fail, agent); }
  void OnPayCancel(const ParamPay& pay, const PayAgent& agent) const { OnPay(pay, PayState::Cancel, agent); }
  void OnPayUnknown(const ParamPay& pay, const PayAgent& agent) const { OnPay(pay, PayState::Unknown, agent); }
  void OnRestoreSuccess(const ParamPay& pay, const PayAgent& agent) const { onRestoreSuccess.Raise(pay, agent); }
  void OnAdShow(const std::string& placeId, const AdAgent& agent) const { onAdShow.Raise(placeId, agent); }
  void OnAdClose(const std::string& placeId, const AdAgent& agent) const { onAdClose.Raise(placeId, agent); }
  void OnAdComplete(const std::string& placeId, const AdAgent& agent) const { onAdComplete.Raise(placeId, agent); }
  void OnAdClick(const std::string& placeId, const AdAgent& agent) const { onAdClick.Raise(placeId, agent); }
  void OnScreenShotNoPermission(const std::string& arg) const { onScreenShotNoPermission.Raise(arg); }
  void OnDetectScreenShot(const std::string& path) const { onDetectScreenShot.Raise(path); }
  void OnMediaChange(const std::string& url) const { onMediaChange.Raise(url); }
  void OnAudioFocus(const std::string& arg) const { onAudioFocus.Raise(arg); }
  void OnSdkAccountIsNull(const std::string& channelInfo) const { onSdkAccountIsNull.Raise(channelInfo); }
  void OnConfigurationChanged(const std::string& arg) const { onConfigurationChanged.Raise(arg); }
  void OnDLCQueryResult(const std::string& arg) const { onDLCQueryResult.Raise(arg); }
  void OnDLCPurchaseResult(const std::string& arg) const { onDLCPurchaseResult.Raise(arg); }
  void OnDisAgreePrivacy(const std::string& arg) const { onDisAgreePrivacy.Raise(arg); }
  void OnCancelUpdate(const std::string& arg) const { onCancelUpdate.Raise(arg); }

  // The answer of onQueryOrder (whether the pay service knows the order and it is paid);
  // nullopt, not a completed task, when no function is set.
  std::optional<Platform::Task<bool>> QueryOrder(int64_t orderId) const { return onQueryOrder.Invoke(orderId); }

  // False when isUmpFormRequired is unset.
  bool IsUmpFormRequired() const;
  // Runs showUmpPrivacyForm when set.
  void ShowUmpPrivacyForm() const;
};

}  // namespace Halvern
