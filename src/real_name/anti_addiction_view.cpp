/*
 * Keeps one notice in a process-wide slot and redraws it in place. Show fills that view with its
 * text and mode, then Refresh derives the labels from the current language and the buttons from
 * the mode and the distro's options. OnCreate must find the widgets and save the template's texts
 * before the first Refresh, which overwrites them. While enabled, the view listens for language
 * changes and redraws; the button handlers end in quitting, logging out or closing.
 */
#include "real_name/anti_addiction_view.h"

#include <array>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/text/localization.h"
#include "platform/async/main_thread.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "real_name/anti_addiction_policy_support.h"
#include "real_name/real_name_config_manager.h"
#include "real_name/real_name_view_support.h"

namespace Korvane::RealName::UI {
namespace {

detail::ViewSlot<AntiAddictionView>& Views() {
  static detail::ViewSlot<AntiAddictionView> slot("real_name.anti_addiction_view");
  return slot;
}

// A template without this label leaves the pointer null, and the text is skipped.
void SetText(const std::shared_ptr<Platform::UI::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

// The label's translation; the template's own text (its built-in default) when there is none.
void Localize(const std::shared_ptr<Platform::UI::Text>& text, std::string_view key, const std::string& builtIn) {
  if (text) text->SetText(AntiAddictionPolicy::detail::Text(key, builtIn));
}

void SetShown(const std::shared_ptr<Platform::UI::Button>& button, bool shown) {
  if (button) button->Object()->SetActive(shown);
}

}  // namespace

std::shared_ptr<AntiAddictionView> AntiAddictionView::Current() { return Views().Current(); }

std::shared_ptr<AntiAddictionView> AntiAddictionView::Show(const std::string& desc, bool justShowNotice) {
  // Raised on every call, also when an existing notice is only given new text, and before the slot
  // is asked for a view.
  detail::Raise(detail::ViewEvent::ShowAntiAddiction, "");
  auto view = Views().Show([] { return detail::FromTemplate<AntiAddictionView>(kTemplatePath, kFallbackPath); },
                           [&](AntiAddictionView& shown) {
                             shown.justShowNotice = justShowNotice;
                             shown.RefreshDesc(desc);
                           });
  // Needed when the notice is already up: if a block turns into a plain notice, the mode has
  // changed but the buttons are still the block's until this call.
  view->Refresh();
  return view;
}

void AntiAddictionView::Hide() { Views().Hide(); }

void AntiAddictionView::RefreshDesc(const std::string& desc) { SetText(description, desc); }

void AntiAddictionView::DoDestroy() {
  // Raised while the slot still holds the view.
  detail::Raise(detail::ViewEvent::CloseAntiAddiction, "");
  Views().Close(this);
}

void AntiAddictionView::OnCreate() {
  auto& root = *Object();
  title = detail::TextAt(root, "title/label");
  description = detail::TextAt(root, "content/description/label");
  quitButton = detail::ButtonAt(root, "content/buttonGroup/quitButton");
  changeAccountButton = detail::ButtonAt(root, "content/buttonGroup/changeAccountButton");
  confirmButton = detail::ButtonAt(root, "content/buttonGroup/confirmButton");
  quitLabel_ = detail::TextAt(root, "content/buttonGroup/quitButton/label");
  changeAccountLabel_ = detail::TextAt(root, "content/buttonGroup/changeAccountButton/label");
  confirmLabel_ = detail::TextAt(root, "content/buttonGroup/confirmButton/label");
  const std::shared_ptr<Platform::UI::Text>* labels[] = {&title, &quitLabel_, &changeAccountLabel_, &confirmLabel_};
  // The order of labels is the order of the indexes in Refresh: 0 title, 1 quit, 2 change account,
  // 3 confirm. Read only here, since after a Refresh the labels may hold a translation, which
  // would then pass for the template's text in another language. A missing label gives an empty
  // string.
  for (size_t i = 0; i < builtIn_.size(); ++i) builtIn_[i] = *labels[i] ? (*labels[i])->GetText() : std::string();
}

void AntiAddictionView::OnEnable() {
  // Weak, so that neither the subscription nor a posted redraw keeps a removed notice in memory.
  std::weak_ptr<Component> weak = weak_from_this();
  // The language may change on any thread; the notice is redrawn on the main one.
  language_ = Services::Accounts::Localize::Localization::Instance().OnLocalizeEvent.Subscribe([weak] {
    Platform::MainThread::Post([weak] {
      // The notice may be removed between the post and this run; IsAlive covers one that is
      // destroyed but still referenced elsewhere.
      if (auto view = std::static_pointer_cast<AntiAddictionView>(weak.lock()); view && view->IsAlive()) view->Refresh();
    });
  });
  // Catches up with a language change made while the notice was disabled and not subscribed.
  Refresh();
}

void AntiAddictionView::OnDisable() { language_.Reset(); }

void AntiAddictionView::OnStart() {
  detail::OnPress(*this, quitButton, &AntiAddictionView::OnQuit);
  detail::OnPress(*this, changeAccountButton, &AntiAddictionView::OnChangeAccount);
  detail::OnPress(*this, confirmButton, &AntiAddictionView::OnConfirm);
}

void AntiAddictionView::Refresh() {
  Localize(title, "realname/tips", builtIn_[0]);
  Localize(quitLabel_, "realname/exit_game", builtIn_[1]);
  Localize(changeAccountLabel_, "cloudsave/logout", builtIn_[2]);
  Localize(confirmLabel_, "realname/known", builtIn_[3]);
  const auto& config = Config::RealNameConfigManager::Instance();
  // With quit allowed and logout not, a block shows quit alone; a plain notice shows confirm
  // alone, whatever the options say.
  SetShown(quitButton, !justShowNotice && config.IsShowExitGameButtonAntiAddiction());
  SetShown(changeAccountButton, !justShowNotice && config.IsShowLogoutButtonAntiAddiction());
  SetShown(confirmButton, justShowNotice);
}

void AntiAddictionView::OnQuit() { Platform::Application::Quit(0); }

void AntiAddictionView::OnChangeAccount() {
  // Holds the view through DoDestroy, after which the slot's reference is gone. The notice is
  // closed before the logout starts.
  auto self = std::static_pointer_cast<AntiAddictionView>(shared_from_this());
  DoDestroy();
  Services::Accounts::Sdk::AccountSdkController::LogoutAll();
}

void AntiAddictionView::OnConfirm() {
  auto self = std::static_pointer_cast<AntiAddictionView>(shared_from_this());
  DoDestroy();
}

}  // namespace Korvane::RealName::UI
