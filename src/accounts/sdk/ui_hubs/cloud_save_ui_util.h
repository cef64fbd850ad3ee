// The account UI's hub of account-window services: the used-account list, the bind-phone flow,
// the register view's suggested account, the login view, the passwords-differ markers, and the
// binding of a text element to a translation term. Works as CommonUiUtil does (see there): the
// window adds handlers, the account SDK raises; a raiser without handlers does nothing, and a
// failing handler is logged as the raiser's text, except by AddLocalize, whose caller sees it.
#pragma once

#include <memory>
#include <string>

#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "accounts/sdk/ui_hubs/handler_list.h"

namespace Platform::UI {
class Button;
class Text;
}

namespace Korvane::Services::Accounts::Utils {

class CloudSaveUiUtil {
 public:
  static inline HandlerList<void(const std::string&)> AddAccountViewAction;
  // The callback runs once the phone-verification view has been hidden; at once, with a
  // warning, when no handler took the request, so a flow waiting on it goes on.
  static inline HandlerList<void(const UiAction&)> OpenBindPhoneViewAction;
  static inline HandlerList<void()> HideBindPhoneViewAction;  // no raiser
  static inline HandlerList<void(const std::string&)> SetRegisteViewAccountAction;
  static inline HandlerList<void()> OpenLoginViewAction;
  static inline HandlerList<void()> PasswordDiffAction;
  // text element, translation term
  static inline HandlerList<void(const std::shared_ptr<Platform::UI::Text>&, const std::string&)> AddLocalizeAction;

  static void OnAddAccountViewAction(const std::string& account);
  static void OnOpenBindPhoneViewAction(const UiAction& callback);
  // Pre-fills the register view with account.
  static void OnSetRegisteViewAccountAction(const std::string& account);
  static void OnOpenLoginViewAction();
  // The open view marks its two password fields as different.
  static void OnPasswordDiffAction();
  static void AddLocalize(const std::shared_ptr<Platform::UI::Text>& text, const std::string& term);

  // The resend countdown of a send-code button, on the frame loop (it runs on while its view is
  // hidden and cannot be stopped from outside; it ends quietly once the button is gone): the
  // button waits (showIntervalText, else its first text below it, counts down the whole
  // seconds of scaled time as "cloudsave/reget_sms") and then takes clicks again, its text
  // "cloudsave/send_sms" unless the countdown had a text of its own, which hides. The sprites
  // are the button image's pictures while usable and while waiting (empty: unchanged).
  static void ShowIntervalBtnText(float seconds, const std::shared_ptr<Platform::UI::Button>& SendSMSCodeBtn,
                                  const std::shared_ptr<Platform::UI::Text>& showIntervalText = nullptr,
                                  const std::string& ShowSendSmsSprite = "", const std::string& HideSendSmsSprite = "");
};

}  // namespace Korvane::Services::Accounts::Utils
