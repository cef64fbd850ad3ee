// Start-scene view helpers that run on their own once the scene starts.
//
// ScreenAdaptationController fits the scene to the screen's shape for its first two seconds:
// on a tablet it locks the pixel-perfect camera's crop to stretch-fill, otherwise it releases
// the lock, measures the safe area's width against a 240 x 426 reference (widthScaleRatio, for
// other scene code) and gives the objects tagged "manualScale" its own scale; then it places the
// first scene object under a UI mark.
//
// ButtonTextAnimHelperShared makes a button's label parts sink one unit while it is held.
//
// Main thread only, like every engine component.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/scene_object.h"
#include "platform/render/pixel_perfect_camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/geometry.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/transform.h"

namespace Korvane::Launcher {

class ScreenAdaptationController : public Platform::Component {
 public:
  Platform::UI::Vector2 refRes{240, 426};
  Platform::ScreenRect safeArea{};
  Platform::UI::Vector2 screenSize{};
  std::vector<std::weak_ptr<Platform::SceneObject>> manualScaleObjects;
  std::vector<std::weak_ptr<Platform::SceneObject>> sceneObjs;
  std::string manualScaleTag = "manualScale";
  std::shared_ptr<Platform::Render::PixelPerfectCamera> pixelPerfectCamera;
  std::shared_ptr<Platform::UI::RectTransform> markRectTrans;
  float offset = 76;

  static float widthScaleRatio();

  void UpdateScreenAdaptation();
  // In 32-bit float arithmetic, as the thresholds are meant: 1080 x 1920 is exactly 16:9 there.
  bool IsTablet();
  // isLock when there is a pixel-perfect camera (whose crop it sets), else false.
  bool SetResolutionLock(bool isLock);
  void HandleSceneObjs();
  // value less the nearest multiple of 1000 (ties to the even one): -500 to 500.
  static float AdjustToWithinThousand(float value);
  void ResizeSecondaryCanvas() {}
  // The editor's game-view size; outside the editor the last known size, (1, 1) at first.
  static Platform::UI::Vector2 GameWindowScreenSize();

 protected:
  void OnStart() override;

 private:
  Platform::Routine Repeat();
};

class ButtonTextAnimHelperShared : public Platform::Component,
                                   public Platform::UI::PointerDownHandler,
                                   public Platform::UI::PointerUpHandler {
 public:
  enum class AnimButtonSoundType { None = 0, Confirm = 1, Cancel = 2 };

  std::shared_ptr<Platform::UI::Text> buttonText;
  std::vector<std::shared_ptr<Platform::UI::RectTransform>> animText;
  std::vector<Platform::UI::Vector2> defaultPosVec;
  std::shared_ptr<Platform::UI::Button> button;

  // The button exists and is enabled.
  bool enable() const;
  void SetButtonText(const std::string& s);
  void OnPointerDown(const Platform::UI::PointerEventData& data) override;
  void OnPointerUp(const Platform::UI::PointerEventData& data) override;

 protected:
  void OnCreate() override;
};

}  // namespace Korvane::Launcher
