#include "accounts/sdk/ui_hubs/cloud_save_ui_util.h"

#include <cmath>

#include "accounts/sdk/text/localization.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/base/text.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace Korvane::Services::Accounts::Utils {

namespace {

const bool registered = Platform::ProcessState::Register(
    "accounts.cloud_save_ui_util",
    [] {
      CloudSaveUiUtil::AddAccountViewAction.Clear();
      CloudSaveUiUtil::OpenBindPhoneViewAction.Clear();
      CloudSaveUiUtil::HideBindPhoneViewAction.Clear();
      CloudSaveUiUtil::SetRegisteViewAccountAction.Clear();
      CloudSaveUiUtil::OpenLoginViewAction.Clear();
      CloudSaveUiUtil::PasswordDiffAction.Clear();
      CloudSaveUiUtil::AddLocalizeAction.Clear();
    },
    Platform::ProcessState::kFeatures);

std::string Localized(const char* key, const char* fallback, int number) {
  return Platform::Text::FormatIndexed(Localize::Localization::Instance().GetNetLocalization(key, fallback),
                                       {std::to_string(number)});
}

Platform::Routine Countdown(float seconds, std::weak_ptr<Platform::UI::Button> weak_button,
                            std::shared_ptr<Platform::UI::Text> interval_text, std::string show_sprite,
                            std::string hide_sprite) {
  auto alive = [&] {
    auto b = weak_button.lock();
    return b && b->IsAlive() ? b : nullptr;
  };
  auto button = alive();
  if (!button) co_return;
  std::weak_ptr<Platform::UI::Image> weak_image = button->Object()->GetComponent<Platform::UI::Image>();
  if (auto image = weak_image.lock(); image && !hide_sprite.empty()) image->SetSprite(hide_sprite);
  button->SetInteractable(false);
  const bool separate = interval_text != nullptr;
  std::weak_ptr<Platform::UI::Text> weak_text = separate ? interval_text : button->LabelText();
  interval_text.reset();
  button.reset();
  if (auto text = weak_text.lock(); text && text->Object()) text->Object()->SetActive(true);
  float remaining = seconds;
  int number = 0;
  while (remaining > 0) {
    const float previous = remaining;
    remaining -= static_cast<float>(Platform::Time::DeltaTime());
    if (std::trunc(previous) - std::trunc(remaining) >= 1) {
      number = static_cast<int>(std::trunc(remaining)) + 1;
      if (auto text = weak_text.lock(); text && text->IsAlive())
        text->SetText(Localized("cloudsave/reget_sms", "({0})秒后重新获取", number));
    }
    if (!alive()) co_return;
    co_await Platform::Wait::NextFrame{};
  }
  button = alive();
  if (!button) co_return;
  if (auto image = weak_image.lock(); image && image->IsAlive() && !show_sprite.empty()) image->SetSprite(show_sprite);
  button->SetInteractable(true);
  auto text = weak_text.lock();
  if (!text || !text->IsAlive()) co_return;
  if (separate) {
    text->Object()->SetActive(false);
    co_return;
  }
  text->SetText(Localized("cloudsave/send_sms", "获取验证码", number));
}

}  // namespace

void CloudSaveUiUtil::ShowIntervalBtnText(float seconds, const std::shared_ptr<Platform::UI::Button>& SendSMSCodeBtn,
                                          const std::shared_ptr<Platform::UI::Text>& showIntervalText,
                                          const std::string& ShowSendSmsSprite, const std::string& HideSendSmsSprite) {
  Platform::Engine::StartRoutine(
      Countdown(seconds, SendSMSCodeBtn, showIntervalText, ShowSendSmsSprite, HideSendSmsSprite));
}

void CloudSaveUiUtil::OnAddAccountViewAction(const std::string& account) {
  AddAccountViewAction.InvokeGuarded("AddAccountViewAction Get Err:{0}", account);
}

void CloudSaveUiUtil::OnOpenBindPhoneViewAction(const UiAction& callback) {
  if (OpenBindPhoneViewAction.InvokeGuarded("OpenBindPhoneViewAction Get Err:{0}", callback)) return;
  Platform::Log::Warning("No account window shows the phone-binding view; it counts as closed.");
  if (callback) callback();
}

void CloudSaveUiUtil::OnSetRegisteViewAccountAction(const std::string& account) {
  SetRegisteViewAccountAction.InvokeGuarded("SetRegisteViewAccountAction Get Err:{0}", account);
}

void CloudSaveUiUtil::OnOpenLoginViewAction() { OpenLoginViewAction.InvokeGuarded("OpenLoginViewAction Get Err:{0}"); }

void CloudSaveUiUtil::OnPasswordDiffAction() { PasswordDiffAction.InvokeGuarded("PasswordDiffAction Get Err:{0}"); }

void CloudSaveUiUtil::AddLocalize(const std::shared_ptr<Platform::UI::Text>& text, const std::string& term) {
  AddLocalizeAction.Invoke(text, term);
}

}  // namespace Korvane::Services::Accounts::Utils
