// The account SDK's process-wide events: login, renewal, sign-up, logout, log-off, account
// switch, binding, privacy refusal and the real-name views, and three functions through which
// the account window asks the game logic for local facts. The flows raise them through the
// state manager's SdkEvents object (AccountStateManager::Instance()->Events()); the storage is
// static, one list per member for the whole process.
//
//   using Login = Handler<void(const AccountEventResult&)>;
//   SdkEvents::LoginResultAction.Add(Login::Of<&PushGlue::OnLogin>(this));
//   SdkEvents::LogoutAction.Add([](bool) { Disconnect(); });
//
// Events are subscribed and unsubscribed through their Add and Remove (equal handlers: the
// same method on the same object, see handler_list.h), from any thread. The public fields
// (OnMailClaimTopic, OnMailClaim, OnBindPhone, OnBindEmail, OnDisAgreePrivacy) may also be
// replaced whole (Set).
//
// Raising runs the handlers on the raising thread, in order, on the list as it stood when the
// raise began. Guarded raisers (login, real-name, log-off, logout, sign-up, account change and
// renewal results) log a failing handler's "<text> Get Err:{0}" with its full description
// through the service core's log and go on with the next handler, so every subscriber hears
// the event; they return normally. The others let a handler's failure reach the raiser's
// caller. The function raisers answer the last handler's result.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "accounts/sdk/state/account_results.h"
#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/state/claimed_platform_game_items.h"
#include "accounts/sdk/ui_hubs/handler_list.h"

namespace Korvane::Services::Accounts::Sdk {

// An event's list: anyone subscribes, only SdkEvents raises.
template <typename Signature>
class SdkEvent {
 public:
  using HandlerType = Utils::Handler<Signature>;
  void Add(HandlerType handler) { list_.Add(std::move(handler)); }
  void Remove(const HandlerType& handler) { list_.Remove(handler); }
  size_t Count() const { return list_.Count(); }

 private:
  friend class SdkEvents;
  Utils::HandlerList<Signature> list_;
};

class SdkEvents {
 public:
  using ClaimedItems = std::vector<MailService::V1::ClaimedPlatformGameItems>;

  // ---- members, in declaration order ----
  static inline SdkEvent<void()> OnInitialized;
  static inline Utils::HandlerList<void()> OnMailClaimTopic;
  static inline Utils::HandlerList<void(const ClaimedItems&)> OnMailClaim;
  // (state, extra): "0" bound, "1" failed, "2" cancelled.
  static inline Utils::HandlerList<void(const std::string&, const std::string&)> OnBindPhone;
  static inline Utils::HandlerList<void(const std::string&, const std::string&)> OnBindEmail;
  static inline Utils::HandlerList<void(const std::string&)> OnDisAgreePrivacy;
  static inline SdkEvent<void()> OnShowPrivacyPolicy;
  static inline SdkEvent<std::string()> OnGetLocalDeviceId;
  static inline SdkEvent<std::string()> OnGetLocalDataId;
  static inline SdkEvent<void(const AccountEventResult&)> LoginResultAction;
  static inline SdkEvent<void(const AccountEventResult&)> LoginResultForRealName;
  // "0" China mainland, "1" Vietnam.
  static inline SdkEvent<void(const std::string&)> ShouldShowRealNameView;
  static inline SdkEvent<void(const std::string&)> ShouldCloseRealNameView;
  static inline SdkEvent<void(const std::string&)> ShouldShowAntiAddictionView;
  static inline SdkEvent<void(const std::string&)> ShouldCloseAntiAddictionView;
  static inline SdkEvent<void(bool, const LogOffExtra&)> LogoffAction;
  static inline SdkEvent<void(bool)> LogoutAction;
  static inline SdkEvent<void(const AccountEventResult&)> SignUpResultAction;
  static inline SdkEvent<void(const AccountSdk::LoginResult&)> OnAccountChange;
  static inline SdkEvent<void(const AccountEventResult&)> RenewResultAction;
  static inline SdkEvent<void()> OnClickBindApple;
  static inline SdkEvent<void()> OnClickBindGoogle;
  static inline SdkEvent<bool()> OnGetLegencyAvailable;

  // ---- raisers ----
  void Initialized();
  static void MailClaimTopic();
  static void OnMialClaim(const ClaimedItems& claimedPlatformGameItems);
  static void BindPhone(const std::string& state, const std::string& extra);
  static void BindEmail(const std::string& state, const std::string& extra);
  void DisAgreePrivacy(const std::string& extra);
  void ShowPrivacyPolicy();
  // Absent when no handler is registered.
  std::optional<std::string> GetLocalDeviceId();
  std::optional<std::string> GetLocalDataId();
  void OnLoginResultAction(const AccountEventResult& accountEventResult);
  void OnLoginResultForRealName(const AccountEventResult& accountEventResult);
  void OnShouldShowRealNameView(const std::string& extra);
  void OnShouldCloseRealNameView(const std::string& extra);
  void OnShouldShowAntiAddictionView(const std::string& extra);
  void OnShouldCloseAntiAddictionView(const std::string& extra);
  void OnLogoffAction(bool e, const LogOffExtra& extra);
  void OnLogoutAction(bool e);
  void OnSignUpResultAction(const AccountEventResult& accountEventResult);
  void OnAccountChanged(const AccountSdk::LoginResult& result);
  void OnRenewResultAction(const AccountEventResult& accountEventResult);
  void ClickBindApple();
  void ClickBindGoogle();
  // False when no handler is registered.
  bool GetLegencyAvailable();

 private:
  static const bool registered_;
};

}  // namespace Korvane::Services::Accounts::Sdk
