#include "accounts/sdk/state/sdk_events.h"

#include "platform/base/process_state.h"

namespace Korvane::Services::Accounts::Sdk {

const bool SdkEvents::registered_ = Platform::ProcessState::Register(
    "accounts.sdk_events",
    [] {
      SdkEvents::OnInitialized.list_.Clear();
      SdkEvents::OnMailClaimTopic.Clear();
      SdkEvents::OnMailClaim.Clear();
      SdkEvents::OnBindPhone.Clear();
      SdkEvents::OnBindEmail.Clear();
      SdkEvents::OnDisAgreePrivacy.Clear();
      SdkEvents::OnShowPrivacyPolicy.list_.Clear();
      SdkEvents::OnGetLocalDeviceId.list_.Clear();
      SdkEvents::OnGetLocalDataId.list_.Clear();
      SdkEvents::LoginResultAction.list_.Clear();
      SdkEvents::LoginResultForRealName.list_.Clear();
      SdkEvents::ShouldShowRealNameView.list_.Clear();
      SdkEvents::ShouldCloseRealNameView.list_.Clear();
      SdkEvents::ShouldShowAntiAddictionView.list_.Clear();
      SdkEvents::ShouldCloseAntiAddictionView.list_.Clear();
      SdkEvents::LogoffAction.list_.Clear();
      SdkEvents::LogoutAction.list_.Clear();
      SdkEvents::SignUpResultAction.list_.Clear();
      SdkEvents::OnAccountChange.list_.Clear();
      SdkEvents::RenewResultAction.list_.Clear();
      SdkEvents::OnClickBindApple.list_.Clear();
      SdkEvents::OnClickBindGoogle.list_.Clear();
      SdkEvents::OnGetLegencyAvailable.list_.Clear();
    },
    Platform::ProcessState::kFeatures);

void SdkEvents::Initialized() { OnInitialized.list_.Invoke(); }
void SdkEvents::MailClaimTopic() { OnMailClaimTopic.Invoke(); }
void SdkEvents::OnMialClaim(const ClaimedItems& claimedPlatformGameItems) { OnMailClaim.Invoke(claimedPlatformGameItems); }
void SdkEvents::BindPhone(const std::string& state, const std::string& extra) { OnBindPhone.Invoke(state, extra); }
void SdkEvents::BindEmail(const std::string& state, const std::string& extra) { OnBindEmail.Invoke(state, extra); }
void SdkEvents::DisAgreePrivacy(const std::string& extra) { OnDisAgreePrivacy.Invoke(extra); }
void SdkEvents::ShowPrivacyPolicy() { OnShowPrivacyPolicy.list_.Invoke(); }
std::optional<std::string> SdkEvents::GetLocalDeviceId() { return OnGetLocalDeviceId.list_.Invoke(); }
std::optional<std::string> SdkEvents::GetLocalDataId() { return OnGetLocalDataId.list_.Invoke(); }

void SdkEvents::OnLoginResultAction(const AccountEventResult& accountEventResult) {
  LoginResultAction.list_.InvokeGuarded("CloudSavaLoginResultAction Get Err:{0}", accountEventResult);
}
void SdkEvents::OnLoginResultForRealName(const AccountEventResult& accountEventResult) {
  LoginResultForRealName.list_.InvokeGuarded("LoginResultForRealName Get Err:{0}", accountEventResult);
}
void SdkEvents::OnShouldShowRealNameView(const std::string& extra) {
  ShouldShowRealNameView.list_.InvokeGuarded("ShouldShowRealNameView Get Err:{0}", extra);
}
void SdkEvents::OnShouldCloseRealNameView(const std::string& extra) {
  ShouldCloseRealNameView.list_.InvokeGuarded("ShouldCloseRealNameView Get Err:{0}", extra);
}
void SdkEvents::OnShouldShowAntiAddictionView(const std::string& extra) {
  ShouldShowAntiAddictionView.list_.InvokeGuarded("ShouldShowAntiAddictionView Get Err:{0}", extra);
}
void SdkEvents::OnShouldCloseAntiAddictionView(const std::string& extra) {
  ShouldCloseAntiAddictionView.list_.InvokeGuarded("ShouldCloseAntiAddictionView Get Err:{0}", extra);
}
void SdkEvents::OnLogoffAction(bool e, const LogOffExtra& extra) {
  LogoffAction.list_.InvokeGuarded("LogoffAction Get Err:{0}", e, extra);
}
void SdkEvents::OnLogoutAction(bool e) { LogoutAction.list_.InvokeGuarded("LogOutAction Get Err:{0}", e); }
void SdkEvents::OnSignUpResultAction(const AccountEventResult& accountEventResult) {
  SignUpResultAction.list_.InvokeGuarded("RegisteResultAction Get Err:{0}", accountEventResult);
}
void SdkEvents::OnAccountChanged(const AccountSdk::LoginResult& result) {
  OnAccountChange.list_.InvokeGuarded("OnChangeAccount Get Err:{0}", result);
}
void SdkEvents::OnRenewResultAction(const AccountEventResult& accountEventResult) {
  RenewResultAction.list_.InvokeGuarded("RenewResultAction Get Err:{0}", accountEventResult);
}
void SdkEvents::ClickBindApple() { OnClickBindApple.list_.Invoke(); }
void SdkEvents::ClickBindGoogle() { OnClickBindGoogle.list_.Invoke(); }
bool SdkEvents::GetLegencyAvailable() { return OnGetLegencyAvailable.list_.Invoke().value_or(false); }

}  // namespace Korvane::Services::Accounts::Sdk
