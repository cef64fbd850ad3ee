// The launcher's prompt, its countdown, the tip animation and the button actions.
#include "launcher/distro_information.h"
#include "launcher/get_asset_bundle_new.h"
#include "launcher/url_handler.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/ui/transform.h"
#include "platform/ui/tween.h"

namespace Korvane::Launcher {

using Platform::Log;
namespace UI = Platform::UI;

// Looks the label up afresh on each call and gives null when the button or its object is gone, so
// callers check the result. The pointer does not own the text.
Platform::UI::Text* GetAssetBundleNew::ButtonLabel() const {
  if (!comfirmBuuton || !comfirmBuuton->Object()) return nullptr;
  auto label = comfirmBuuton->Object()->GetComponentInChildren<UI::Text>(true);
  return label.get();
}

void GetAssetBundleNew::SetProgressText(bool active) {
  if (progressText && progressText->Object()) progressText->Object()->SetActive(active);
}

void GetAssetBundleNew::SetUpdateTipText(bool active) {
  if (UpdateTipText && UpdateTipText->Object()) UpdateTipText->Object()->SetActive(active);
}

// The running loop is stopped first, because the coroutine never ends by itself and two of them
// would write to the same text in turn.
void GetAssetBundleNew::RestartTip(std::string text) {
  if (tip_routine_) StopRoutine(tip_routine_);
  tip_routine_ = StartRoutine(UpdateTipTextCoroutine(std::move(text)));
}

Platform::Routine GetAssetBundleNew::UpdateTipTextCoroutine(std::string text) {
  int dots = 1;
  while (true) {
    if (UpdateTipText) UpdateTipText->SetText(text + std::string(static_cast<size_t>(dots), '.'));
    // Cycles 1, 2, 3 and back to 1, since 3 % 3 + 1 is 1.
    dots = dots % 3 + 1;
    co_await Platform::Wait::Seconds{0.3};
  }
}

Platform::Routine GetAssetBundleNew::StartCountdown(int countdownTime) {
  // Ending early (the launcher stopping its routines) ends it as its last step does.
  struct Restore {
    std::weak_ptr<GetAssetBundleNew> owner;
    std::string label;
    ~Restore() {
      auto self = owner.lock();
      if (!self) return;
      if (auto* text = self->ButtonLabel()) text->SetText(label);
      self->canButtonInteract = true;
    }
  };
  UI::Text* text = ButtonLabel();
  // Saved before the first tick overwrites the label. The destructor puts it back and unlocks the
  // button, whether the loop runs out or the coroutine is destroyed while suspended.
  Restore restore{Self(), text ? text->GetText() : std::string()};
  canButtonInteract = false;
  // A countdown of 3 shows 3, 2 and 1 for a second each. The label is fetched again on each tick,
  // as it may disappear during the wait.
  for (int n = countdownTime; n >= 1; --n) {
    if (auto* label = ButtonLabel()) label->SetText(std::to_string(n) + "秒");
    co_await Platform::Wait::Seconds{1};
  }
}

void GetAssetBundleNew::ShowPrompt(PromptType promptType) {
  auto panel = prompt.lock();
  // Returning here leaves the routines, the mask and the recorded status as they were.
  if (!panel || !panel->IsAlive()) return;
  SetProgressText(false);
  SetUpdateTipText(false);
  // Has to come before the new label is set: a countdown that ends puts its saved label back and
  // would overwrite the new one.
  StopAllRoutines();
  tip_routine_ = 0;
  if (mask) {
    mask->Object()->SetActive(true);
    UI::Tweens::Fade(*mask, 0.8f, promptTweenDuration);
  }
  if (auto content = ContentOf(promptType)) {
    if (promptText) promptText->SetText(std::string(content->message));
    if (comfirmBuuton) {
      // The button is reused from prompt to prompt, so an action left attached would run along
      // with the new one.
      comfirmBuuton->OnClick().Clear();
      std::weak_ptr<GetAssetBundleNew> weak = Self();
      PromptAction action = content->action;
      comfirmBuuton->OnClick().Add([weak, action] {
        if (auto self = weak.lock()) self->Run(action);
      });
    }
    // Set before the countdown starts, because StartCountdown saves the current label as the one
    // to restore.
    if (auto* label = ButtonLabel()) label->SetText(std::string(content->label));
    if (content->countdown > 0) StartRoutine(StartCountdown(content->countdown));
  }

  panel->SetActive(true);
  // A tween left from an earlier prompt would go on writing the same position or alpha, so both
  // are dropped by id first.
  UI::Tweens::Kill("MoveUpdateAPKPrompt");
  UI::Tweens::Kill("ShowUpdateAPKPrompt");
  auto placement = UI::TransformOf(*panel);
  float height = placement->Position().y;
  if (auto group = panel->GetComponent<UI::CanvasGroup>()) {
    group->SetAlpha(0);
    UI::Tweens::Fade(*group, 1, promptTweenDuration).SetEase(promptEase).SetId("ShowUpdateAPKPrompt");
  }
  auto raised = placement->LocalPosition();
  raised.y += promptDistance;
  placement->SetLocalPosition(raised);
  UI::Tweens::LocalMoveY(*placement, height, promptTweenDuration)
      .SetEase(promptEase)
      .SetSnapping(true)
      .SetId("MoveUpdateAPKPrompt");

  Log::Info(std::string("Prompt: ") + ToString(promptType));
  BootStatus::Update([promptType](BootStatus& s) { s.prompt = promptType; });
}

void GetAssetBundleNew::Run(PromptAction action) {
  switch (action) {
    case PromptAction::ForceQuit: ForceQuit(); break;
    case PromptAction::ClosePrompt: ClosePrompt(); break;
    case PromptAction::UpdateAPK: UpdateAPK(); break;
  }
}

void GetAssetBundleNew::ForceQuit() {
  if (!canButtonInteract) return;
  Log::Info("ForceQuit");
  Platform::Application::Quit();
}

void GetAssetBundleNew::ClosePrompt() {
  // During a countdown a press is ignored, and the panel stays up.
  if (!canButtonInteract) return;
  if (auto panel = prompt.lock()) panel->SetActive(false);
  if (mask) {
    std::weak_ptr<UI::Image> weak_mask = mask;
    // The mask stays active until the fade is done; the weak pointer lets it be destroyed
    // meanwhile.
    UI::Tweens::Fade(*mask, 0, 0.2).OnComplete([weak_mask] {
      if (auto m = weak_mask.lock(); m && m->Object()) m->Object()->SetActive(false);
    });
  }
  BootStatus::Update([](BootStatus& s) { s.prompt.reset(); });
}

void GetAssetBundleNew::UpdateAPK() {
  if (!canButtonInteract) return;
  // The URL is opened before the quit is requested.
  URLHandler::OpenURL(DistroInformation::GetDistroURL(_sdk ? _sdk->DistroId() : ""));
  Platform::Application::Quit();
}

void GetAssetBundleNew::BackToHotUpdate() {
  if (!canButtonInteract) return;
  ClosePrompt();
  Platform::Engine::LoadScene("HotUpdatScene");
}

}  // namespace Korvane::Launcher
