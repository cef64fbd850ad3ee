/*
 * Answers questions about a UI subtree by walking the scene's parent links: which canvas encloses
 * it, what scale applies, and what its canvas groups allow. A canvas takes its scale from an
 * enabled scaler on the same object before its own value. Draw order is gathered afresh from the
 * engine's root objects on each call, so changes to sorting need no registration. Root canvases
 * also drive the rebuilding of dirty graphics once a frame.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/ui/graphic.h"

namespace Platform::UI {

float Canvas::ScaleFactor() const {
  if (SceneObject* object = Object())
    if (auto scaler = object->GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled())
      return scaler->ComputeScale();
  return scale_factor_;
}

bool Canvas::IsRootCanvas() const {
  SceneObject* object = Object();
  if (!object) return true;
  for (SceneObject* p = object->Parent(); p; p = p->Parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::RootCanvas() const {
  const Canvas* root = this;
  SceneObject* object = Object();
  for (SceneObject* p = object ? object->Parent() : nullptr; p; p = p->Parent())
    if (auto c = p->GetComponent<Canvas>()) root = c.get();
  return const_cast<Canvas*>(root);
}

void Canvas::OnLateUpdate() {
  if (!IsRootCanvas()) return;
  for (const auto& graphic : Object()->GetComponentsInChildren<Graphic>())
    if (graphic->IsDirty()) graphic->Rebuild();
}

std::vector<std::shared_ptr<Canvas>> Canvas::InDrawOrder() {
  std::vector<std::shared_ptr<Canvas>> layers;
  for (const auto& root : Engine::RootObjects())
    for (auto& canvas : root->GetComponentsInChildren<Canvas>())
      if (canvas->IsActiveAndEnabled() && (canvas->IsRootCanvas() || canvas->OverrideSorting()))
        layers.push_back(std::move(canvas));
  // The sort must be stable: canvases of equal order keep the scene order in which they were
  // gathered.
  std::stable_sort(layers.begin(), layers.end(),
                   [](const auto& a, const auto& b) { return a->SortingOrder() < b->SortingOrder(); });
  return layers;
}

float CanvasScaler::ComputeScale() const {
  switch (scale_mode_) {
    case ScaleMode::ConstantPixelSize:
      return scale_factor_;
    case ScaleMode::ConstantPhysicalSize: {
      double dpi = Screen::Dpi();
      return dpi > 0 ? static_cast<float>(dpi / 96.0) : 1.0f;
    }
    case ScaleMode::ScaleWithScreenSize:
      break;
  }
  if (reference_resolution_.x <= 0 || reference_resolution_.y <= 0) return 1;
  double w = Screen::Width() / static_cast<double>(reference_resolution_.x);
  double h = Screen::Height() / static_cast<double>(reference_resolution_.y);
  if (w <= 0 || h <= 0) return 1;
  switch (match_mode_) {
    case ScreenMatchMode::Expand:
      return static_cast<float>(std::min(w, h));
    case ScreenMatchMode::Shrink:
      return static_cast<float>(std::max(w, h));
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Blending logarithms makes doubling and halving cancel: w = 2, h = 0.5 and match 0.5 give 2^0 =
  // 1, where a plain average would give 1.25.
  double log_w = std::log2(w), log_h = std::log2(h);
  return static_cast<float>(std::exp2(log_w + (log_h - log_w) * match_));
}

GroupState GroupStateOf(const SceneObject& object) {
  GroupState state;
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    bool stop = false;
    for (const auto& group : o->GetComponents<CanvasGroup>()) {
      // A disabled group counts for nothing, not even its wish to ignore the groups above.
      if (!group->Enabled()) continue;
      state.alpha *= group->Alpha();
      state.interactable = state.interactable && group->Interactable();
      state.blocks_raycasts = state.blocks_raycasts && group->BlocksRaycasts();
      stop = stop || group->IgnoreParentGroups();
    }
    // Tested after the inner loop, so every enabled group on this object still counts. Nested
    // alphas multiply: 0.5 under 0.5 gives 0.25.
    if (stop) break;
  }
  return state;
}

}  // namespace Platform::UI
