#include "real_name/verify_real_name_view.h"

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/text/localization.h"
#include "platform/base/log.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "real_name/real_name_config_manager.h"
#include "real_name/real_name_view_support.h"

namespace Korvane::RealName::UI {
namespace {

using Model::LaunchSetRealNameViewError;
using Model::LaunchSetRealNameViewResult;
using Result = Services::Core::Result<LaunchSetRealNameViewResult, LaunchSetRealNameViewError>;

detail::ViewSlot<VerifyRealNameView>& Views() {
  static detail::ViewSlot<VerifyRealNameView> slot("real_name.verify_real_name_view");
  return slot;
}

LaunchSetRealNameViewError Left(int32_t code, std::string raw, std::string_view key, std::string_view text) {
  LaunchSetRealNameViewError error;
  error.StatusCode = code;
  error.RawMessage = std::move(raw);
  error.LocalizationMessage =
      Services::Accounts::Localize::Localization::Instance().GetNetLocalization(std::string(key), std::string(text));
  return error;
}

}  // namespace

std::shared_ptr<VerifyRealNameView> VerifyRealNameView::Current() { return Views().Current(); }

std::shared_ptr<VerifyRealNameView> VerifyRealNameView::Show() {
  detail::Raise(detail::ViewEvent::ShowRealName, "0");
  return Views().Show([] { return detail::FromTemplate<VerifyRealNameView>(kTemplatePath, kFallbackPath); });
}

void VerifyRealNameView::DoDestroy() {
  detail::Raise(detail::ViewEvent::CloseRealName, "0");
  Views().Close();
}

void VerifyRealNameView::Hide() { Views().Hide(); }

Platform::Rx::Observable<LaunchAnswer> VerifyRealNameView::LaunchSetRealNameViewObservable() {
  return Platform::Rx::Observable<LaunchAnswer>([](Platform::Rx::Observer<LaunchAnswer> observer) {
    auto view = Show();
    return view->presses_.Subscribe(std::move(observer));
  });
}

void VerifyRealNameView::OnCreate() {
  auto& root = *Object();
  nameInput = detail::InputAt(root, "content/nameInput/input");
  idInput = detail::InputAt(root, "content/idInput/input");
  confirmButton = detail::ButtonAt(root, "content/buttonGroup/confirmButton");
  quitButton = detail::ButtonAt(root, "content/buttonGroup/quitButton");
  changeAccountButton = detail::ButtonAt(root, "content/buttonGroup/changeAccountButton");
}

void VerifyRealNameView::OnStart() {
  const auto& config = Config::RealNameConfigManager::Instance();
  if (changeAccountButton) changeAccountButton->Object()->SetActive(config.IsShowLogoutButtonVerifyRealName());
  if (quitButton) quitButton->Object()->SetActive(config.IsShowExitGameButtonVerifyRealName());
  detail::OnPress(*this, confirmButton, &VerifyRealNameView::OnConfirm);
  detail::OnPress(*this, quitButton, &VerifyRealNameView::OnQuit);
  detail::OnPress(*this, changeAccountButton, &VerifyRealNameView::OnChangeAccount);
}

void VerifyRealNameView::OnConfirm() {
  if (left_) return;
  const double now = Platform::Time::UnscaledTime();
  if (lastConfirm_ >= 0 && now - lastConfirm_ < 1) return;
  lastConfirm_ = now;
  LaunchSetRealNameViewResult result;
  result.Name = nameInput ? nameInput->GetText() : "";
  result.IdCardNumber = idInput ? idInput->GetText() : "";
  result.Type = "0";
  presses_.OnNext(Result::Ok(std::move(result)));
}

void VerifyRealNameView::OnQuit() {
  if (left_) return;
  left_ = true;
  presses_.OnNext(Result::Err(Left(1003, "user quit game", "realname/quit_game", "用户退出游戏")));
  Platform::Application::Quit(0);
}

void VerifyRealNameView::OnChangeAccount() {
  if (left_) return;
  left_ = true;
  Platform::Log::Info("[MT] Click Change Account Button");
  auto presses = presses_;
  presses.OnNext(Result::Err(Left(1002, "use chanege account", "realname/change_account", "用户切换账号")));
  DoDestroy();
  Services::Accounts::Sdk::AccountSdkController::LogoutAll();
}

}  // namespace Korvane::RealName::UI
