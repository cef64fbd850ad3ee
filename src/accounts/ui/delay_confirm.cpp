/*
 * Drives the dialog through its activation: ShowDelayConfirm stores texts, actions and delay and
 * then activates the object, OnEnable starts the countdown, and OnDisable stops it. The count in
 * _checkTime links the parts, as it feeds the agree label and blocks OnClickAgree while it is 1 or
 * more.
 */
#include "accounts/ui/delay_confirm.h"

#include "platform/base/log.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace Korvane::Services::Accounts::Utils::UI {

void DelayConfirm::SetLabel(const std::shared_ptr<Platform::UI::Button>& button, const std::string& label,
                            const char* part) {
  if (!button) {
    Platform::Log::Error(std::string("DelayConfirm on '") + Name() + "' has no " + part + ".");
    return;
  }
  if (auto text = button->LabelText()) text->SetText(label);
}

void DelayConfirm::OnStart() {
  // The listeners hold a weak pointer, so the buttons do not keep the dialog alive and a click
  // after its end does nothing.
  std::weak_ptr<Component> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<DelayConfirm>(weak.lock()); };
  if (AgreeButton) AgreeButton->OnClick().Add([self] {
    if (auto d = self()) d->OnClickAgree();
  });
  if (DisagreeButton) DisagreeButton->OnClick().Add([self] {
    if (auto d = self()) d->OnClickDisagree();
  });
  // The agree label is left alone, since it may already show the count.
  SetLabel(DisagreeButton, DefaultDisAgreeBtnString, "DisagreeButton");
}

void DelayConfirm::ShowDelayConfirm(const std::string& desc, const std::string& confirmContent,
                                    std::function<void()> agreeAction, std::function<void()> disagreeAction,
                                    int32_t delaySeconds, const std::string& agreeBtnString,
                                    const std::string& disagreeBtnString) {
  DelayTime = delaySeconds;
  if (ContentText) ContentText->SetText(desc);
  if (ConfirmText) ConfirmText->SetText(confirmContent);
  if (AgreeButton) {
    afterAgreeClick.RemoveAllListeners();
    afterAgreeClick.Add(std::move(agreeAction));
  }
  if (DisagreeButton) {
    afterDisagreeClick.RemoveAllListeners();
    afterDisagreeClick.Add(std::move(disagreeAction));
  }
  DefaultAgreeBtnString = agreeBtnString;
  DefaultDisAgreeBtnString = disagreeBtnString;
  // Without a countdown to come, a count left over from one cut short must not keep the agree
  // button dead.
  if (!NeedDealyTime || DelayTime <= 0) _checkTime = 0;
  SetLabel(AgreeButton, DefaultAgreeBtnString, "AgreeButton");
  SetLabel(DisagreeButton, DefaultDisAgreeBtnString, "DisagreeButton");
  // Comes last because activation runs OnEnable, which reads DelayTime, and the countdown, which
  // reads the agree label.
  Object()->SetActive(true);
}

void DelayConfirm::OnEnable() {
  if (!NeedDealyTime || DelayTime <= 0) return;
  _checkTime = DelayTime;
  countdown_ = StartRoutine(ReadTimeReducing());
}

void DelayConfirm::OnDisable() {
  if (NeedDealyTime && countdown_) StopRoutine(countdown_);
  // _checkTime keeps its value here; the next showing either restarts or clears it.
  countdown_ = 0;
}

Platform::Routine DelayConfirm::ReadTimeReducing() {
  UpdateTimeText();
  while (_checkTime >= 1) {
    co_await Platform::Wait::RealSeconds{1};
    // Lowered before the label is written, so the pass that reaches 0 restores the plain label and
    // ends the loop.
    --_checkTime;
    UpdateTimeText();
  }
}

void DelayConfirm::UpdateTimeText() {
  SetLabel(AgreeButton,
           _checkTime < 1 ? DefaultAgreeBtnString
                          : DefaultAgreeBtnString + "(" + std::to_string(_checkTime) + ")",
           "AgreeButton");
}

void DelayConfirm::OnClickAgree() {
  if (_checkTime >= 1) return;
  // Hidden before the listeners run, so one that shows the dialog again is not undone by this
  // call.
  Object()->SetActive(false);
  afterAgreeClick.Raise();
}

void DelayConfirm::OnClickDisagree() {
  Object()->SetActive(false);
  afterDisagreeClick.Raise();
}

}  // namespace Korvane::Services::Accounts::Utils::UI
