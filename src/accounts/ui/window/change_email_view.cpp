/*
 * Runs the form that moves the signed-in account to a new e-mail address, from sending a
 * verification code to submitting the change. InitView must run first, since the other methods use
 * the controls, sprites and subscription it sets up. ShowView records the sign-in that the form is
 * shown for, and CloseIfSignInEnded later checks against that record. Sending and submitting go
 * through AccountSdkController as coroutines, so an answer can arrive after the view is gone or
 * another account has signed in. The countdown on the send button is driven by an action shared
 * outside the view, which Teardown must leave.
 */
#include "accounts/ui/window/change_email_view.h"

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/ui_hubs/cloud_save_ui_util.h"
#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "accounts/ui/window/account_sdk_ui_facade.h"
#include "accounts/ui/window/view_support.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"

namespace Korvane::Services::Accounts::Sdk::UI {

using namespace detail;
using Platform::UI::Button;
using Platform::UI::InputField;
using Utils::CommonUiUtil;

namespace {

using WaitHandler = decltype(CommonUiUtil::WaitSmsTextAction)::HandlerType;

// The signed-in account's address; empty without one.
std::string CurrentEmail() {
  auto manager = AccountStateManager::Instance();
  // No manager and no sign-in both give the same empty string as an account without an address, so
  // callers test only for empty.
  if (!manager || !manager->HasLoggedIn()) return {};
  return manager->State()->User.Email.value_or("");
}

}  // namespace

void ChangeEmailView::InitView() {
  auto& self = *Object();
  auto& content = RequireChild(self, "EmailLoginRegisteContent/Content");
  EmailInputField = RequireComponent<InputField>(content, "EmailInputField");
  NewEmailInputField = RequireComponent<InputField>(content, "NewEmailInputField");
  PasswordInputField = RequireComponent<InputField>(content, "PasswordInputField");
  VerificationCodeInputField = RequireComponent<InputField>(content, "VerificationCodeContent/VerificationCodeInputField");
  SendVerificationCodeBtn = RequireComponent<Button>(content, "VerificationCodeContent/SendVerificationCodeBtn");
  ChangeEmailBtn = RequireComponent<Button>(content, "ChangeEmailBtn");
  ExitBtn = RequireComponent<Button>(self, "Title/ExitBtn");
  PasswordDiffGa = RequireChild(*NewEmailInputField->Object(), "DiffImage").shared_from_this();
  NormalSprite = NormalSpriteOf(*SendVerificationCodeBtn);
  HideSprite = WaitSpriteOf(*SendVerificationCodeBtn);

  // The action is static and reaches this object through the handler, so the subscription has to
  // be undone before the view dies. subscribed_ remembers that there is one to undo.
  CommonUiUtil::WaitSmsTextAction.Add(WaitHandler::Of<&ChangeEmailView::ShowVerificationCodeIntervalText>(this));
  subscribed_ = true;
  // Needs the button and both sprites, so it comes after they are looked up.
  ResumeCountdown(SendVerificationCodeBtn, NormalSprite, HideSprite);
  PasswordDiffGa->SetActive(false);
  ExitBtn->OnClick().Add([this] { ClickExitBtn(); });
  SendVerificationCodeBtn->OnClick().Add([this] { ClickSendVerificationCodeBtn(); });
  ChangeEmailBtn->OnClick().Add([this] { ClickChangeEmailBtn(); });

  BindTerm(self, "Title/Text", "cloudsave/change_email");
  BindPlaceholder(*EmailInputField, "cloudsave/currect_email");
  BindPlaceholder(*NewEmailInputField, "cloudsave/new_email");
  BindTerm(*ChangeEmailBtn->Object(), "Text", "cloudsave/change_email");
  BindPlaceholder(*VerificationCodeInputField, "cloudsave/enter_verification_code");
  BindPlaceholder(*PasswordInputField, "cloudsave/password");
  BindTerm(*SendVerificationCodeBtn->Object(), "Text", "cloudsave/send_sms");
  BaseUIView::InitView();
}

void ChangeEmailView::ShowView(const Utils::UI::ViewArgs& objects) {
  shownFor_ = SignIn::Current();
  Redraw({EmailInputField.get(), NewEmailInputField.get(), PasswordInputField.get(), VerificationCodeInputField.get()});
  const std::string email = CurrentEmail();
  EmailInputField->Object()->SetActive(!email.empty());
  // Hidden, the field is emptied too: it held the address of whoever was shown it last.
  EmailInputField->SetText(email);
  BaseUIView::ShowView(objects);
}

// Compares with the sign-in stored by the last ShowView, not with the one current when the form's
// buttons are pressed.
bool ChangeEmailView::CloseIfSignInEnded() { return HideForEndedSignIn(*this, shownFor_, "The e-mail change"); }

// Clears what the player typed, password and code included, so the next opening starts blank. The
// current address is left alone because ShowView sets it again.
void ChangeEmailView::HideView(const Utils::UI::ViewArgs& objects) {
  BaseUIView::HideView(objects);
  NewEmailInputField->SetText("");
  PasswordInputField->SetText("");
  VerificationCodeInputField->SetText("");
}

// Leaving the form leads back to the account information, not out of the window.
void ChangeEmailView::ClickExitBtn() {
  HideView({});
  AccountSdkUIFacade::GetAccountSdkUIFacade()->ClickDataBtn();
}

void ChangeEmailView::ClickSendVerificationCodeBtn() {
  // A pasted address often ends in a line feed: what is sent is the address itself.
  const std::string address = TrimField(*NewEmailInputField);
  // Nothing typed is no address to compare: the core tells the player what an address looks
  // like. Without a signed-in user there is none to compare with either.
  if (!address.empty() && address == CurrentEmail()) {
    Toast(Term("cloudsave/email_already_in_use", "请修改不同的邮箱"), 4);
    return;
  }
  SendCode();
}

Platform::FireAndForget ChangeEmailView::SendCode() {
  // The account core tells the player and starts the countdown after a send.
  co_await AccountSdkController::SendEmailCode(NewEmailInputField->GetText());
}

void ChangeEmailView::ClickChangeEmailBtn() { Change(); }

Platform::FireAndForget ChangeEmailView::Change() {
  std::weak_ptr<Platform::Component> alive = weak_from_this();
  // Taken before the wait, so it names the account that asked. If A submits and B is signed in
  // when the answer comes, Holds fails and B's open form is not hidden.
  const SignIn signIn = SignIn::Current();
  const std::string address = TrimField(*NewEmailInputField);
  auto answer = co_await AccountSdkController::EmailChangeAccount(address, PasswordInputField->GetText(),
                                                                  VerificationCodeInputField->GetText());
  // The view may have been destroyed during the wait, so this check comes before anything touches
  // a member.
  if (!Alive(alive)) co_return;
  // After a switch the view, if shown, is another sign-in's.
  if (answer.first && signIn.Holds("the e-mail change")) HideView({});
  // Written for failures and for answers that arrive after a switch too; the switch test waits for
  // this line to know that the answer was handled.
  LogInfo("EmailChangeAccount result " + Describe(answer));
}

void ChangeEmailView::ShowVerificationCodeIntervalText(float seconds) {
  Utils::CloudSaveUiUtil::ShowIntervalBtnText(seconds, SendVerificationCodeBtn, nullptr, NormalSprite, HideSprite);
}

// Clearing the flag makes a repeated call harmless. Remove is given a handler built from the same
// method and object as the one added in InitView.
void ChangeEmailView::Teardown() {
  if (!subscribed_) return;
  CommonUiUtil::WaitSmsTextAction.Remove(WaitHandler::Of<&ChangeEmailView::ShowVerificationCodeIntervalText>(this));
  subscribed_ = false;
}

// The subscription is dropped first, so that no countdown tick reaches a view that the base class
// is already taking down.
void ChangeEmailView::OnDestroy() {
  Teardown();
  BaseUIView::OnDestroy();
}

}  // namespace Korvane::Services::Accounts::Sdk::UI
