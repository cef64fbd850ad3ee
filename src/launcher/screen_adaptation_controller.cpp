/*
 * Runs a layout pass when the scene starts and nine more 0.2 s apart. Each pass stores the screen
 * size, then branches on the tablet test: a tablet locks the crop, while other screens publish the
 * width ratio and copy the scale. Both branches end by moving the first scene object under the
 * mark. The ratio is one process-wide float shared by all controllers, and a tablet pass leaves it
 * as it was. The button helper at the end is independent: it saves the label positions when
 * created and works from those on press and release.
 */
#include "launcher/screen_adaptation_controller.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"

namespace Korvane::Launcher {
namespace {

using Platform::UI::Vector2;
using Platform::UI::Vector3;

float& WidthScaleRatio() {
  static float ratio = 1;
  return ratio;
}

// The constant exists for its initializer, which hands the process state a callback that puts the
// ratio back to 1.
const bool registered = Platform::ProcessState::Register("launcher.width_scale_ratio", [] { WidthScaleRatio() = 1; },
                                                         Platform::ProcessState::kFeatures);

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

float ScreenAdaptationController::widthScaleRatio() {
  (void)registered;
  return WidthScaleRatio();
}

Vector2 ScreenAdaptationController::GameWindowScreenSize() { return {1, 1}; }

void ScreenAdaptationController::OnStart() {
  // A camera set beforehand is kept. With no main camera the field stays null and
  // SetResolutionLock has no effect.
  if (!pixelPerfectCamera)
    if (auto* camera = Platform::UI::Camera::Main())
      pixelPerfectCamera = camera->Object()->GetComponent<Platform::Render::PixelPerfectCamera>();
  // The tagged objects are gathered once, before the first pass needs them; an object tagged later
  // is not picked up.
  manualScaleObjects.clear();
  for (const auto& root : Platform::Engine::RootObjects())
    root->Visit(false, [&](const Platform::SceneObject& o) {
      // Weak references, so the list does not keep a destroyed object alive.
      if (o.Tag() == manualScaleTag)
        manualScaleObjects.push_back(const_cast<Platform::SceneObject&>(o).weak_from_this());
      return true;
    });
  StartRoutine(Repeat());
}

Platform::Routine ScreenAdaptationController::Repeat() {
  // At once, then every 0.2 s until 2 s after the start.
  UpdateScreenAdaptation();
  for (int i = 1; i < 10; ++i) {
    co_await Platform::Wait::Seconds{0.2};
    UpdateScreenAdaptation();
  }
}

void ScreenAdaptationController::UpdateScreenAdaptation() {
  // Must come before IsTablet, which reads this field and not the screen.
  screenSize = {static_cast<float>(Platform::Screen::Width()), static_cast<float>(Platform::Screen::Height())};
  safeArea = Platform::Screen::SafeArea();
  if (IsTablet()) {
    SetResolutionLock(true);
  } else {
    SetResolutionLock(false);
    safeArea = Platform::Screen::SafeArea();
    // A safe area 1080 wide gives 1080 / 240 = 4.5.
    WidthScaleRatio() = static_cast<float>(safeArea.width) / refRes.x;
    auto own = Platform::UI::TransformOf(*Object())->LocalScale();
    for (const auto& weak : manualScaleObjects)
      if (auto o = weak.lock(); o && o->IsAlive()) Platform::UI::TransformOf(*o)->SetLocalScale(own);
  }
  HandleSceneObjs();
}

bool ScreenAdaptationController::IsTablet() {
  const float width = screenSize.x, height = screenSize.y;
  // 2048 / 1536 is 1.33, so a tablet; any landscape screen is below 1 and counts as one too.
  if (height / width < 1.7777778f) return true;
  const std::string model = Platform::Device::Model();
  if (Contains(model, "iPad") || Contains(model, "Nexus 7") || Contains(model, "Galaxy Tab")) return true;
  const float dpi = static_cast<float>(Platform::Screen::Dpi());
  // 1080 x 2400 has a diagonal of about 2632 pixels: 6.6 inches at 400 dpi, 13.2 at 200.
  if (dpi > 0) return std::sqrt(width * width + height * height) / dpi >= 7.0f;
  return width > 1280 || height > 800;
}

bool ScreenAdaptationController::SetResolutionLock(bool isLock) {
  if (!pixelPerfectCamera) return false;
  using Crop = Platform::Render::PixelPerfectCamera::CropFrame;
  pixelPerfectCamera->setCropFrame(isLock ? Crop::StretchFill : Crop::None);
  return isLock;
}

void ScreenAdaptationController::HandleSceneObjs() {
  if (!markRectTrans || !markRectTrans->IsAlive()) return;
  auto target = sceneObjs.empty() ? nullptr : sceneObjs.front().lock();
  if (!target || !target->IsAlive()) {
    Platform::Log::Error("ScreenAdaptationController: a mark is set but there is no scene object to place under it.");
    return;
  }
  auto* camera = Platform::UI::Camera::Main();
  if (!camera) return;
  // The mark sits on an overlay canvas, where positions are screen pixels.
  Vector3 point = markRectTrans->Position();
  auto canvas = markRectTrans->Object()->GetComponentInParent<Platform::UI::Canvas>();
  // The offset is in canvas units: 76 at a scale factor of 2 is 152 pixels.
  point.y -= offset * (canvas ? canvas->ScaleFactor() : 1.0f);
  Vector3 world = camera->ScreenToWorldPoint(point);
  auto placement = Platform::UI::TransformOf(*target);
  Vector3 current = placement->Position();
  float y = AdjustToWithinThousand(world.y);
  Vector3 local = placement->LocalPosition();
  // Only y moves, by the distance still missing, so repeated passes do not add up once the object
  // is in place.
  local.y += y - current.y;
  placement->SetLocalPosition(local);
}

float ScreenAdaptationController::AdjustToWithinThousand(float value) {
  // nearbyint rounds in the current mode, which is to the nearest, ties to even.
  return value - 1000.0f * std::nearbyint(value / 1000.0f);
}

void ButtonTextAnimHelperShared::OnCreate() {
  button = Object()->GetComponent<Platform::UI::Button>();
  // A null part still gets an entry, which keeps both lists aligned by index.
  for (const auto& part : animText) defaultPosVec.push_back(part ? part->AnchoredPosition() : Vector2{});
}

bool ButtonTextAnimHelperShared::enable() const { return button && button->IsAlive() && button->Enabled(); }

void ButtonTextAnimHelperShared::SetButtonText(const std::string& s) {
  if (buttonText) buttonText->SetText(s);
}

void ButtonTextAnimHelperShared::OnPointerDown(const Platform::UI::PointerEventData&) {
  if (!enable()) return;
  // Counted from the saved position, so a second press without a release sinks the label no
  // further.
  for (size_t i = 0; i < animText.size() && i < defaultPosVec.size(); ++i)
    if (animText[i]) animText[i]->SetAnchoredPosition(defaultPosVec[i] + Vector2{0, -1});
}

void ButtonTextAnimHelperShared::OnPointerUp(const Platform::UI::PointerEventData&) {
  if (!enable()) return;
  for (size_t i = 0; i < animText.size() && i < defaultPosVec.size(); ++i)
    if (animText[i]) animText[i]->SetAnchoredPosition(defaultPosVec[i]);
}

}  // namespace Korvane::Launcher
