// The configuration records of the adapters: what each adapter sets on its component.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/ui/geometry.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"

namespace Korvane::ScreenAdapt {

// An event with one text argument, wired by the scene.
using UnityEventString = Platform::Event<const std::string&>;

// The editor's hint for an animParams entry.
inline constexpr std::string_view kAnimParamsHint = "设置状态机参数: int|Blend|0";

struct AnimatorAdaptConfig {
  // "kind|name|value": kind int, float, bool or trigger (no value).
  std::vector<std::string> animParams;
  // A state to play afterwards, when not empty.
  std::string animName;
};

struct CallbackAdaptConfig {
  std::string param;
  UnityEventString changeCallback;
};

struct CameraAdaptConfig {
  float orthographicSize = 0;
};

struct CanvasAdaptConfig {
  Platform::UI::Vector2 referenceResolution;
  float matchWidthOrHeight = 0;
};

struct GridLayoutGroupAdaptConfig {
  Platform::UI::RectOffset padding;
  Platform::UI::Vector2 cellSize;
  Platform::UI::Vector2 spacing;
  Platform::UI::GridLayoutGroup::Corner startCorner = Platform::UI::GridLayoutGroup::Corner::UpperLeft;
  Platform::UI::GridLayoutGroup::Axis startAxis = Platform::UI::GridLayoutGroup::Axis::Horizontal;
  Platform::UI::TextAnchor childAlignment = Platform::UI::TextAnchor::UpperLeft;
  Platform::UI::GridLayoutGroup::Constraint constraint = Platform::UI::GridLayoutGroup::Constraint::Flexible;
  int32_t constraintCount = 0;
};

struct RectTransformAdaptConfig {
  bool useIsActive = false;
  bool isActive = false;
  Platform::UI::Vector2 anchorMin;
  Platform::UI::Vector2 anchorMax;
  Platform::UI::Vector2 sizeDelta;
  Platform::UI::Vector3 localPosition;     // captured, never applied
  Platform::UI::Vector3 anchoredPosition;  // the third value is captured as 0 and never applied
  Platform::UI::Vector3 localEulerAngles;
  Platform::UI::Vector3 localScale;
  Platform::UI::Vector2 pivot;
};

struct ScrollRectConfig {
  bool vertical = false;
  bool horizontal = false;
};

struct TransformAdaptConfig {
  // Apply again after every frame's updates, holding the transform at the configuration.
  bool updateApply = false;
  bool isActive = false;
  Platform::UI::Vector3 localPosition;
  Platform::UI::Vector3 localEulerAngles;
  Platform::UI::Vector3 localScale;
};

}  // namespace Korvane::ScreenAdapt
