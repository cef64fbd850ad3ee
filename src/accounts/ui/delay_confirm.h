// A confirm dialog whose agree button unlocks after a countdown: shown by ShowDelayConfirm,
// the agree label reads "是(3)", "是(2)", "是(1)" a second of real time apart, then "是", and
// only then does agreeing act; disagreeing acts at any time. Either answer hides the dialog
// and then runs its event list (listeners the template declares stay; the action of the last
// ShowDelayConfirm replaces the earlier one).
//
//   confirm->ShowDelayConfirm("注销后无法恢复", "确定注销？", [] { LogOff(); }, [] {}, 3, "是", "不是");
//
// A showing without a countdown (no delay, or NeedDealyTime off) leaves the agree button
// usable at once, also after a countdown that an earlier disagree cut short. The buttons and
// texts are optional parts of the template; the labels need the buttons' first text below
// them, and a part that is missing is logged, not dereferenced. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/ui_event.h"

namespace Platform::UI {
class Button;
class Text;
}  // namespace Platform::UI

namespace Korvane::Services::Accounts::Utils::UI {

class DelayConfirm : public Platform::Component {
 public:
  bool NeedDealyTime = true;
  int32_t DelayTime = 0;
  std::string DefaultAgreeBtnString = "是";
  std::string DefaultDisAgreeBtnString = "不是";
  std::shared_ptr<Platform::UI::Text> ContentText;
  std::shared_ptr<Platform::UI::Text> ConfirmText;
  std::shared_ptr<Platform::UI::Button> AgreeButton;
  std::shared_ptr<Platform::UI::Button> DisagreeButton;
  Platform::UI::UIEvent<> afterAgreeClick;
  Platform::UI::UIEvent<> afterDisagreeClick;

  void ShowDelayConfirm(const std::string& desc, const std::string& confirmContent, std::function<void()> agreeAction,
                        std::function<void()> disagreeAction, int32_t delaySeconds, const std::string& agreeBtnString,
                        const std::string& disagreeBtnString);
  void OnClickAgree();
  void OnClickDisagree();
  void UpdateTimeText();
  Platform::Routine ReadTimeReducing();

  int32_t CheckTime() const { return _checkTime; }

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetLabel(const std::shared_ptr<Platform::UI::Button>& button, const std::string& label, const char* part);

  int32_t _checkTime = 0;
  Platform::RoutineId countdown_ = 0;
};

}  // namespace Korvane::Services::Accounts::Utils::UI
