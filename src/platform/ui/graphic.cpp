/*
 * Keeps the mesh of a drawn element lazily: the setters here mark it dirty when a value really
 * changes, and the next Mesh() or Rebuild() call refills it. Subclasses supply vertices through
 * OnPopulateMesh and see the result in OnMeshRebuilt.
 */
#include "platform/ui/graphic.h"

#include <algorithm>

#include "platform/ui/transform.h"

namespace Platform::UI {

void UIMesh::AddQuad(Rect r) {
  vertices.push_back({r.xMin(), r.yMax()});
  vertices.push_back({r.xMax(), r.yMax()});
  vertices.push_back({r.xMax(), r.yMin()});
  vertices.push_back({r.xMin(), r.yMin()});
}

void Graphic::SetColor(Color color) {
  if (color_ == color) return;
  color_ = color;
  SetVerticesDirty();
}

void Graphic::SetVerticesDirty() {
  dirty_ = true;
  ++dirty_count_;
}

const UIMesh& Graphic::Mesh() {
  if (dirty_) Rebuild();
  return mesh_;
}

void Graphic::Rebuild() {
  // Cleared before the hooks run, so a hook that marks the element dirty again keeps that mark for
  // the next rebuild.
  dirty_ = false;
  mesh_.vertices.clear();
  OnPopulateMesh(mesh_);
  OnMeshRebuilt(mesh_);
}

RectTransform* Graphic::GetRectTransform() const {
  SceneObject* object = Object();
  return object ? object->GetComponent<RectTransform>().get() : nullptr;
}

void Graphic::OnPopulateMesh(UIMesh& mesh) {
  if (RectTransform* rect = GetRectTransform()) mesh.AddQuad(rect->GetRect());
}

void Image::SetSprite(std::string sprite) {
  if (sprite_ == sprite) return;
  sprite_ = std::move(sprite);
  SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
  // Clamping before the comparison makes 1.5 on a full image no change.
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (fill_amount_ == amount) return;
  fill_amount_ = amount;
  SetVerticesDirty();
}

void RawImage::SetTexture(std::shared_ptr<Texture2D> texture) {
  if (texture_ == texture) return;
  texture_ = std::move(texture);
  SetVerticesDirty();
}

}  // namespace Platform::UI
