// The list of accounts used on this device, over a drop-down list control, filtered per view
// (the login view keeps one of phone accounts and one of e-mail addresses; the e-mail view
// one of addresses). The accounts are the account SDK's stored used-account list, most recent
// first; a successful password sign-in moves its account to the front.
//
//   auto list = UiUtil::GetOrAddComponent<AccountDropdown>(*content.Find("AccountDropdown"));
//   list->FilterRules = [](const std::string& a) { return RegexUtil::IsEmail(a); };
//   list->OnValueChange = [this](const std::string& a) { FillEmail(a); };
//   list->InvokeFirstValue();            // the most recent listed account, when there is one
//
// A stored bare mainland-China mobile number is listed with "+86 " in front (the filter sees
// the stored text). With nothing to list the control holds one empty option. Its item's remove
// button (DropDownItemRemove) hides itself and nothing shows it again: removing a single
// account is not offered. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "accounts/sdk/state/account_results.h"
#include "accounts/ui/view_manager.h"
#include "platform/ui/event_system.h"

namespace Platform::UI {
class Button;
class Dropdown;
class InputField;
}  // namespace Platform::UI

namespace Korvane::Services::Accounts::Sdk::UI {

class AccountDropdown : public Utils::UI::BaseUIView, public Platform::UI::SelectHandler {
 public:
  // The text of the option the player chose. The empty option of a list with nothing stored
  // reaches neither this nor OnSelectOption nor TargetInputField.
  std::function<void(const std::string&)> OnValueChange;
  // The current option's text when the control is selected; unset: it goes into TargetInputField.
  std::function<void(const std::string&)> OnSelectOption;
  // Which stored accounts are listed; unset: all.
  std::function<bool(const std::string&)> FilterRules;
  std::shared_ptr<Platform::UI::InputField> TargetInputField;
  std::shared_ptr<Platform::UI::Dropdown> dropdown;

  void InitView() override;
  // Rebuilds the options from the stored accounts.
  void ViewLoadAccounts();
  void RefreshOptions() { ViewLoadAccounts(); }
  // account to the front of the stored list (once), saved, options rebuilt.
  void AddAccounts(const std::string& account);
  void RemoveAccount(const std::string& account);
  void OnDropdownValueChanged(int index);
  void OnSelect() override;
  // The first option's text to OnValueChange (nothing when nothing is listed).
  void InvokeFirstValue();
  // A successful sign-in lists its account first; an empty account (a session renewed, a
  // channel or guest sign-in) is not stored.
  void LoginResult(const AccountEventResult& result);
  // Drops the sign-in subscription; again is harmless.
  void Teardown();

 protected:
  void OnDestroy() override;

 private:
  bool subscribed_ = false;
};

// The remove button of an item of a used-account list: hidden when it is set up, and never
// shown again.
class DropDownItemRemove : public Utils::UI::BaseUIView {
 public:
  std::shared_ptr<Platform::UI::Button> Button;

  // The list whose options a click removes (the most recently set up list).
  DropDownItemRemove& SetDropDown(const std::shared_ptr<Platform::UI::Dropdown>& list);
  void InitView() override;
  // Takes the item's option off the list shown; the stored accounts stay.
  void RemoveDropDownItem();
};

}  // namespace Korvane::Services::Accounts::Sdk::UI
