// The two views of the window's information slot, which replace each other.
//
// AccountInformationView shows what identifies the player (e-mail, phone, account id, channel
// user id, player id, device id, local save tag), recomputed from the account state at every
// show, and the account actions the distro allows: change e-mail, reset password, change or
// bind a phone (through the shared phone-verification view), bind Apple or Google (the game
// binds), log out. What it shows belongs to the sign-in it was shown for: once that ends (a
// sign-out, or another sign-in) the window closes it (CloseIfSignInEnded), and its dialogs and
// late answers act on nobody else; a hidden row keeps no text. Each row's info button explains
// the row while it is held. The game may rewrite shown values through FixDataString. Its parts,
// below its object:
// "EmailLoginRegisteContent" (rows "<Row>Content/<Row>InputField" with their "InfoBtn";
// "ExplainContent" with "Title/Text", "Title/ExitBtn" and "Explain") and "BtnContent" with the
// buttons.
//
// CloudSaveInfoView explains the account and the cloud save, with a button to the cloud-save
// information page (the setting kCloudSaveWebUrlSetting) when the distro signs in through
// channels only. Its parts: "Title" ("Text", "ExitBtn"), "Content" with "Btns/CloudSaveInfoBtn"
// and "Scroll View" (its "Viewport/Content/Text").
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/ui_hubs/handler_list.h"
#include "accounts/ui/view_manager.h"
#include "platform/async/task.h"
#include "platform/base/event.h"

namespace Platform::UI {
class Button;
class InputField;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace Platform::UI

namespace Korvane::Services::Accounts::Utils::UI {
class LongTouch;
}

namespace Korvane::Services::Accounts::Sdk::UI {

class CommonPhoneVerifyView;

class AccountInformationView : public Utils::UI::BaseUIView {
 public:
  // (kind, shown value) -> the text to show instead; an empty answer keeps the value.
  static inline Utils::HandlerList<std::string(AccountSdkController::DataType, const std::string&)> FixDataString;

  std::shared_ptr<CommonPhoneVerifyView> commonPhoneVerifyView;
  std::shared_ptr<Platform::UI::InputField> EmailInputField;
  std::shared_ptr<Platform::UI::InputField> PhoneNumberInputField;
  std::shared_ptr<Platform::UI::InputField> ChannelName_ChannelUidInputField;
  std::shared_ptr<Platform::UI::InputField> PlayerIdInputField;
  std::shared_ptr<Platform::UI::InputField> DeviceIdInputField;
  std::shared_ptr<Platform::UI::InputField> LocalCloudSaveTagInputField;
  std::shared_ptr<Platform::UI::InputField> ChannelUIDContentInputField;
  std::shared_ptr<Platform::UI::RectTransform> TextContent;
  std::shared_ptr<Platform::UI::RectTransform> BtnContent;
  std::shared_ptr<Platform::UI::Button> ExitBtn;
  std::shared_ptr<Platform::UI::Button> ChangeEmailBtn;
  std::shared_ptr<Platform::UI::Button> ChangePhoneBtn;
  std::shared_ptr<Platform::UI::Button> BindPhoneBtn;
  std::shared_ptr<Platform::UI::Button> BindAppleBtn;
  std::shared_ptr<Platform::UI::Button> BindGoogleBtn;
  std::shared_ptr<Platform::UI::Button> LogOutBtn;
  std::shared_ptr<Platform::UI::Button> ChangePasswordBtn;
  std::shared_ptr<Platform::UI::Text> ExplainText;

  void InitView() override;
  void ShowView(const Utils::UI::ViewArgs& objects) override;
  // Hides the view when the sign-in it shows has ended; true when it did.
  bool CloseIfSignInEnded();

  void SetPhoneVerifyView(std::shared_ptr<CommonPhoneVerifyView> view) { commonPhoneVerifyView = std::move(view); }
  // action runs once, when the phone-verification view next hides.
  void SetHideBindPhoneCallback(const std::function<void()>& action);
  static void FixData(Platform::UI::InputField& inputField, const std::string& value);
  // While longTouch is held past its time the explanation of the term shows.
  void AddExplain(Utils::UI::LongTouch& longTouch, const std::string& explainLocalizeKey,
                  const std::string& defaultString);

  void ClickExitBtn();
  void ClickChangeEmailBtn();
  void ClickChangePasswordBtn();
  void ClickChangePhoneBtn();
  void ClickBindPhoneBtn();
  void ClickBindAppleBtn();
  void ClickBindGoogleBtn();
  void ClickLogOutBtn();

 private:
  // The verification view as the opener of a change or a binding sets it up.
  void OpenVerify(bool change);
  Platform::FireAndForget Verified(uint64_t opening, bool change, std::string phone, std::string password,
                                   std::string code);
  void RefreshButtons();
  Platform::Routine PlaceButtons();
  void Row(Platform::UI::InputField& field, bool shown);
  // A row hidden with its text emptied: a hidden row's text is still read (the reset dialog).
  void Hide(Platform::UI::InputField& field);

  SignIn shownFor_;
};

class CloudSaveInfoView : public Utils::UI::BaseUIView {
 public:
  // The setting that holds the cloud-save information page's address.
  static constexpr const char* kCloudSaveWebUrlSetting = "accounts.cloud_save_web_url";
  static std::string CloudSaveWebUrl();

  std::shared_ptr<Platform::UI::Button> ExitBtn;
  std::shared_ptr<Platform::UI::Button> CloudSaveInfoBtn;
  std::shared_ptr<Platform::UI::Text> DetailText;
  std::shared_ptr<Platform::UI::ScrollRect> scrollRect;

  void InitView() override;
  void ShowView(const Utils::UI::ViewArgs& objects) override;
  void ClickExitBtn();
  // Opens the page in the system browser (an http(s) address only).
  void ClickCloudSaveInfoBtn();
  void SolveCnText();
  // Drops the language subscription; again is harmless.
  void Teardown();

 protected:
  void OnDestroy() override;

 private:
  Platform::Subscription language_;
};

}  // namespace Korvane::Services::Accounts::Sdk::UI
