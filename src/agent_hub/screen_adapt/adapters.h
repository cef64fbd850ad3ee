// The eight adapters. Each applies its record's fields in the order the record lists them
// and captures what its component has (see adapt_configs.h for the exceptions).
#pragma once

#include <string_view>

#include "agent_hub/screen_adapt/adapt_base.h"
#include "agent_hub/screen_adapt/adapt_configs.h"
#include "platform/ui/animator.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/transform.h"

namespace Korvane::ScreenAdapt {

// The error logged for an animParams entry of another kind, followed by the kind.
inline constexpr std::string_view kUnsupportedKindLog = "不支持的类型：";

// Sets the animator's parameters entry by entry, then plays animName. An entry of an unknown
// kind, with too few parts or with a value that does not read is logged and skipped; the
// entries after it still apply. Captures nothing.
class AnimatorAdapt : public AdaptBase<AnimatorAdaptConfig, Platform::UI::Animator> {
 public:
  void ApplyConfig(const AnimatorAdaptConfig& config) override;
  void CopyProperty(AnimatorAdaptConfig&) override {}
};

// Raises changeCallback with param. Adapts any behaviour; captures nothing.
class CallbackAdapt : public AdaptBase<CallbackAdaptConfig, Platform::Component> {
 public:
  void ApplyConfig(const CallbackAdaptConfig& config) override;
  void CopyProperty(CallbackAdaptConfig&) override {}
};

class CameraAdapt : public AdaptBase<CameraAdaptConfig, Platform::UI::Camera> {
 public:
  void ApplyConfig(const CameraAdaptConfig& config) override;
  void CopyProperty(CameraAdaptConfig& config) override;
};

class CanvasAdapt : public AdaptBase<CanvasAdaptConfig, Platform::UI::CanvasScaler> {
 public:
  void ApplyConfig(const CanvasAdaptConfig& config) override;
  void CopyProperty(CanvasAdaptConfig& config) override;
};

class GridLayoutGroupAdapt : public AdaptBase<GridLayoutGroupAdaptConfig, Platform::UI::GridLayoutGroup> {
 public:
  void ApplyConfig(const GridLayoutGroupAdaptConfig& config) override;
  void CopyProperty(GridLayoutGroupAdaptConfig& config) override;
};

// Sets the object's active state only when useIsActive is set.
class RectTransformAdapt : public AdaptBase<RectTransformAdaptConfig, Platform::UI::RectTransform> {
 public:
  void ApplyConfig(const RectTransformAdaptConfig& config) override;
  void CopyProperty(RectTransformAdaptConfig& config) override;
};

class ScrollRectAdapt : public AdaptBase<ScrollRectConfig, Platform::UI::ScrollRect> {
 public:
  void ApplyConfig(const ScrollRectConfig& config) override;
  void CopyProperty(ScrollRectConfig& config) override;
};

// Always sets the object's active state; with updateApply, holds the transform at the
// current configuration after every frame's updates.
class TransformAdapt : public AdaptBase<TransformAdaptConfig, Platform::UI::Transform> {
 public:
  void ApplyConfig(const TransformAdaptConfig& config) override;
  void CopyProperty(TransformAdaptConfig& config) override;

 protected:
  void OnLateUpdate() override;
};

}  // namespace Korvane::ScreenAdapt
