/*
 * Shows a toast by instantiating a cached template and running one routine that slides it in,
 * waits, slides it back and destroys it. ShowTmpMsg creates and checks the object, ShowMsg sets
 * the text and starts the routine, and ShowUI owns the toast's life from then on.
 */
#include "accounts/ui/ui_temp_msg.h"

#include <cmath>

#include "accounts/sdk/ui_hubs/resources_helper.h"
#include "accounts/ui/built_ins.h"
#include "platform/base/errors.h"
#include "platform/base/process_state.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/ui/transform.h"

namespace Korvane::Services::Accounts::Utils::UI {
namespace {

std::shared_ptr<const Platform::UI::Template>& Cached() {
  static std::shared_ptr<const Platform::UI::Template> cached;
  return cached;
}

// Drops the cached template when process state is reset, so the next toast loads it through the
// loader injected by then.
const bool registered = Platform::ProcessState::Register(
    "accounts.ui_temp_msg", [] { Cached() = nullptr; }, Platform::ProcessState::kFeatures);

constexpr float kApproach = 0.07f;

}  // namespace

void UITempMsg::ShowTmpMsg(Platform::SceneObject* canvas, const std::string& msg, float seconds) {
  (void)registered;
  Sdk::UI::detail::EnsureBuiltIns();
  if (!Cached()) Cached() = ResourcesHelper::Instance().Load<Platform::UI::Template>(prefabPath);
  auto object = Platform::UI::Instantiate(Cached(), canvas);
  auto toast = object->GetComponent<UITempMsg>();
  // A toast without its text is removed before the throw, so the failure leaves nothing on the
  // canvas.
  if (!toast || !toast->text) {
    Platform::Engine::DestroyImmediate(object.get());
    throw Platform::NullReferenceException(std::string("'") + prefabPath + "' has no UITempMsg with its text.");
  }
  toast->ShowMsg(msg, seconds);
}

void UITempMsg::ShowMsg(const std::string& msg, float seconds) {
  text->SetText(msg);
  StartRoutine(ShowUI(seconds, kMovingTime));
}

Platform::Routine UITempMsg::ShowUI(float stayTime, float movingTime) {
  auto rect = Platform::UI::RectTransformOf(*Object());
  float targetY = 0;
  if (Platform::Screen::Orientation() == Platform::ScreenOrientation::Portrait) {
    auto safe = Platform::Screen::SafeArea();
    // With a height of 1920 and a safe area of y 0 and height 1800, the band is 120, so half is 60
    // and the toast rests at -60.
    float half = std::fabs((Platform::Screen::Height() - static_cast<float>(safe.y + safe.height)) * 0.5f);
    if (half >= 0.00001f) targetY = -half;
  }
  const float start = rect->AnchoredPosition().y;
  auto slide = [&](float target) -> Platform::Routine {
    for (float elapsed = 0; elapsed <= movingTime;) {
      elapsed += static_cast<float>(Platform::Time::UnscaledDeltaTime());
      float y = rect->AnchoredPosition().y;
      // From 100 towards 0 the steps give 93, then 86.49. The approach never quite arrives, so the
      // position is set to the target after the loop.
      rect->SetAnchoredPosition({0, y + (target - y) * kApproach});
      co_await Platform::Wait::EndOfFrame{};
    }
    rect->SetAnchoredPosition({0, target});
  };
  co_await slide(targetY);
  co_await Platform::Wait::RealSeconds{stayTime};
  co_await slide(start);
  Platform::Engine::Destroy(Object());
}

void UITempMsg::DescribeForOutline(Platform::UI::OutlineEntry& entry) const {
  entry.parts.push_back("[Toast " + Platform::UI::QuoteForOutline(text ? text->PlainText() : std::string()) + "]");
  entry.fold_children = true;
}

}  // namespace Korvane::Services::Accounts::Utils::UI
