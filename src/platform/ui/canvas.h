// Canvases and what governs a subtree of UI: Canvas (draw order, scale), CanvasScaler (how the
// scale follows the screen) and CanvasGroup (alpha, interaction and pointer blocking for a
// whole subtree).
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/ui/geometry.h"

namespace Platform::UI {

class Canvas : public Component {
 public:
  enum class Mode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

  // Canvases with a higher order draw above those with a lower; equal orders draw in scene
  // order. A nested canvas draws with its root unless it overrides the sorting.
  int SortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order) { sorting_order_ = order; }
  bool OverrideSorting() const { return override_sorting_; }
  void SetOverrideSorting(bool value) { override_sorting_ = value; }
  Mode RenderMode() const { return mode_; }
  void SetRenderMode(Mode mode) { mode_ = mode; }

  // The canvas's scale: the scaler's when the object has one, else the value set here.
  float ScaleFactor() const;
  void SetScaleFactor(float factor) { scale_factor_ = factor; }

  // No enclosing canvas above this one.
  bool IsRootCanvas() const;
  // The outermost canvas enclosing this one (itself when it is a root).
  Canvas* RootCanvas() const;

  // Live, active canvases that start a draw layer (roots and overriding nested canvases),
  // in draw order: the last is drawn on top.
  static std::vector<std::shared_ptr<Canvas>> InDrawOrder();

 protected:
  // A root canvas rebuilds the dirty meshes below it at the end of each frame.
  void OnLateUpdate() override;

 private:
  int sorting_order_ = 0;
  bool override_sorting_ = false;
  Mode mode_ = Mode::ScreenSpaceOverlay;
  float scale_factor_ = 1;
};

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode UiScaleMode() const { return scale_mode_; }
  void SetUiScaleMode(ScaleMode mode) { scale_mode_ = mode; }
  Vector2 ReferenceResolution() const { return reference_resolution_; }
  void SetReferenceResolution(Vector2 resolution) { reference_resolution_ = resolution; }
  ScreenMatchMode MatchMode() const { return match_mode_; }
  void SetMatchMode(ScreenMatchMode mode) { match_mode_ = mode; }
  // 0 matches the width, 1 the height, in between a blend on a logarithmic scale.
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match) { match_ = match; }
  float ScaleFactor() const { return scale_factor_; }
  void SetScaleFactor(float factor) { scale_factor_ = factor; }

  // The scale the canvas takes for the current screen.
  float ComputeScale() const;

 private:
  ScaleMode scale_mode_ = ScaleMode::ConstantPixelSize;
  Vector2 reference_resolution_{800, 600};
  ScreenMatchMode match_mode_ = ScreenMatchMode::MatchWidthOrHeight;
  float match_ = 0;
  float scale_factor_ = 1;
};

class CanvasGroup : public Component {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool BlocksRaycasts() const { return blocks_raycasts_; }
  void SetBlocksRaycasts(bool value) { blocks_raycasts_ = value; }
  bool IgnoreParentGroups() const { return ignore_parent_groups_; }
  void SetIgnoreParentGroups(bool value) { ignore_parent_groups_ = value; }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocks_raycasts_ = true;
  bool ignore_parent_groups_ = false;
};

// What the canvas groups from object up to the first that ignores its parents allow.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocks_raycasts = true;
};
GroupState GroupStateOf(const SceneObject& object);

}  // namespace Platform::UI
