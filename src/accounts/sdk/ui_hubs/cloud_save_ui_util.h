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
class Text;
}

namespace Korvane::Services::Accounts::Utils {

class CloudSaveUiUtil {
 public:
  static inline HandlerList<void(const std::string&)> AddAccountViewAction;
  // The callback runs once the phone-verification view has been hidden.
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
};

}  // namespace Korvane::Services::Accounts::Utils
