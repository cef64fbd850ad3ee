#include "accounts/ui/window/account_dropdown.h"

#include <algorithm>
#include <set>

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/state/sdk_events.h"
#include "accounts/sdk/text/regex_util.h"
#include "accounts/ui/ui_util.h"
#include "accounts/ui/window/view_support.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/transform.h"

namespace Korvane::Services::Accounts::Sdk::UI {

namespace {

using LoginHandler = SdkEvent<void(const AccountEventResult&)>::HandlerType;

std::weak_ptr<Platform::UI::Dropdown>& RemovalTarget() {
  static std::weak_ptr<Platform::UI::Dropdown> list;
  return list;
}

const bool registered = Platform::ProcessState::Register(
    "accounts.account_dropdown", [] { RemovalTarget().reset(); }, Platform::ProcessState::kFeatures);

Core::Libs::SdkCache& Cache() { return detail::Manager().Core().Cache(); }

// What a stored account is listed as.
std::string Shown(const std::string& account) {
  return Utils::RegexUtil::IsChinaPhoneNumber(account) ? "+86 " + account : account;
}

}  // namespace

void AccountDropdown::InitView() {
  (void)registered;
  dropdown = Object()->GetComponent<Platform::UI::Dropdown>();
  if (!dropdown) throw Platform::NullReferenceException("'" + Object()->Path() + "' has no Dropdown.");
  dropdown->OnValueChanged().Add([this](int index) { OnDropdownValueChanged(index); });
  ViewLoadAccounts();
  SdkEvents::LoginResultAction.Add(LoginHandler::Of<&AccountDropdown::LoginResult>(this));
  subscribed_ = true;
  Utils::UI::UiUtil::GetOrAddComponent<DropDownItemRemove>(
      detail::RequireChild(*Object(), "Template/Viewport/Content/Item/Button"))->SetDropDown(dropdown);
  BaseUIView::InitView();
}

void AccountDropdown::ViewLoadAccounts() {
  if (!dropdown) return;
  dropdown->ClearOptions();
  std::vector<std::string> options;
  std::set<std::string> seen;
  for (const auto& account : Cache().UsedAccounts()) {
    if (account.empty()) continue;
    if (FilterRules && !FilterRules(account)) continue;
    std::string shown = Shown(account);
    if (seen.insert(shown).second) options.push_back(std::move(shown));
  }
  if (options.empty()) options.emplace_back();
  const size_t count = options.size();
  dropdown->AddOptions(options);
  dropdown->RefreshShownValue();
  if (auto* list = dropdown->ListTemplate())
    list->SetSizeDelta({0, static_cast<float>(std::min<size_t>(50 * count, 150))});
}

void AccountDropdown::AddAccounts(const std::string& account) {
  Cache().UpdateUsedAccounts([&](std::vector<std::string>& list) {
    if (auto it = std::find(list.begin(), list.end(), account); it != list.end()) list.erase(it);
    list.insert(list.begin(), account);
  });
  Cache().SaveUsedAccounts();
  ViewLoadAccounts();
}

void AccountDropdown::RemoveAccount(const std::string& account) {
  Cache().UpdateUsedAccounts([&](std::vector<std::string>& list) {
    if (auto it = std::find(list.begin(), list.end(), account); it != list.end()) list.erase(it);
  });
  Cache().SaveUsedAccounts();
  ViewLoadAccounts();
}

// The empty option of a list with nothing stored never reaches a field: it would erase what
// the player has just typed.
void AccountDropdown::OnDropdownValueChanged(int index) {
  if (!OnValueChange || !dropdown || index < 0 || index >= static_cast<int>(dropdown->Options().size())) return;
  const std::string& chosen = dropdown->Options()[static_cast<size_t>(index)].text;
  if (!chosen.empty()) OnValueChange(chosen);
}

void AccountDropdown::OnSelect() {
  if (!dropdown || dropdown->Options().empty()) return;
  const int index = std::clamp(dropdown->Value(), 0, static_cast<int>(dropdown->Options().size()) - 1);
  const std::string& current = dropdown->Options()[static_cast<size_t>(index)].text;
  if (current.empty()) return;
  if (OnSelectOption) OnSelectOption(current);
  else if (TargetInputField) TargetInputField->SetText(current);
}

void AccountDropdown::InvokeFirstValue() {
  if (!HasInitView()) InitView();
  if (!dropdown || dropdown->Options().empty()) return;
  OnDropdownValueChanged(0);
}

void AccountDropdown::LoginResult(const AccountEventResult& result) {
  if (!result->IsOk()) return;
  auto manager = AccountStateManager::Instance();
  if (!manager) return;
  const std::string account = manager->State()->View.LastLoginAccount;
  if (account.empty()) return;
  AddAccounts(account);
}

void AccountDropdown::Teardown() {
  if (!subscribed_) return;
  SdkEvents::LoginResultAction.Remove(LoginHandler::Of<&AccountDropdown::LoginResult>(this));
  subscribed_ = false;
}

void AccountDropdown::OnDestroy() {
  Teardown();
  BaseUIView::OnDestroy();
}

// ---- the item's remove button ----

DropDownItemRemove& DropDownItemRemove::SetDropDown(const std::shared_ptr<Platform::UI::Dropdown>& list) {
  RemovalTarget() = list;
  return *this;
}

void DropDownItemRemove::InitView() {
  Button = Object()->GetComponent<Platform::UI::Button>();
  Object()->SetActive(false);
  if (Button) Button->OnClick().Add([this] { RemoveDropDownItem(); });
  BaseUIView::InitView();
}

void DropDownItemRemove::RemoveDropDownItem() {
  auto list = RemovalTarget().lock();
  if (!list || !list->IsAlive() || !Object()->Parent()) return;
  // Counts only: the options are accounts (phone numbers, addresses).
  Platform::Log::Error("before remove: " + std::to_string(list->Options().size()) + " options");
  const int index = Object()->Parent()->SiblingIndex() - 1;
  auto options = list->Options();
  if (index >= 0 && index < static_cast<int>(options.size())) options.erase(options.begin() + index);
  list->SetOptions(std::move(options));
  Platform::Log::Error("after remove: " + std::to_string(list->Options().size()) + " options");
  list->Hide();
  std::weak_ptr<Platform::UI::Dropdown> weak = list;
  Invoke([weak] {
    if (auto l = weak.lock(); l && l->IsAlive()) l->Show();
  }, 0.2);
}

}  // namespace Korvane::Services::Accounts::Sdk::UI
