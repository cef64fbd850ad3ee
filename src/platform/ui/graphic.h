// Drawn UI elements: Graphic (colour, pointer target, a mesh rebuilt when marked dirty),
// Image and RawImage (a sprite by id, a texture), and Mask. Nothing is rasterised; the mesh
// is the data a renderer would draw and what hit areas are computed from.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/ui/geometry.h"

namespace Platform::UI {

class RectTransform;
class Texture2D;

// Quads of four vertices each: top-left, top-right, bottom-right, bottom-left, in the
// element's local space.
struct UIMesh {
  std::vector<Vector3> vertices;
  void AddQuad(Rect r);
};

class Graphic : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color color);
  // Whether the element takes pointer input (a press on it reaches its controls).
  bool RaycastTarget() const { return raycast_target_; }
  void SetRaycastTarget(bool value) { raycast_target_ = value; }

  // Marks the mesh for rebuilding; the canvas rebuilds dirty meshes at the end of the frame,
  // and Mesh() rebuilds on demand.
  virtual void SetVerticesDirty();
  void SetAllDirty() { SetVerticesDirty(); }
  // How often the element was marked dirty: a redraw counter.
  int DirtyCount() const { return dirty_count_; }
  bool IsDirty() const { return dirty_; }
  const UIMesh& Mesh();
  void Rebuild();

  RectTransform* GetRectTransform() const;

 protected:
  // Fills the mesh; the default is one quad covering the rectangle.
  virtual void OnPopulateMesh(UIMesh& mesh);
  // Runs after each rebuild.
  virtual void OnMeshRebuilt(const UIMesh& /*mesh*/) {}

 private:
  Color color_ = Color::White();
  bool raycast_target_ = true;
  bool dirty_ = true;
  int dirty_count_ = 0;
  UIMesh mesh_;
};

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

  // The sprite's id ("" for none).
  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string sprite);
  Type ImageType() const { return type_; }
  void SetImageType(Type type) { type_ = type; }
  float FillAmount() const { return fill_amount_; }
  void SetFillAmount(float amount);
  bool PreserveAspect() const { return preserve_aspect_; }
  void SetPreserveAspect(bool value) { preserve_aspect_ = value; }

 private:
  std::string sprite_;
  Type type_ = Type::Simple;
  float fill_amount_ = 1;
  bool preserve_aspect_ = false;
};

class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture2D>& Texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture2D> texture);

 private:
  std::shared_ptr<Texture2D> texture_;
};

// Clips its children to the graphic on the same object.
class Mask : public Component {
 public:
  bool ShowMaskGraphic() const { return show_mask_graphic_; }
  void SetShowMaskGraphic(bool value) { show_mask_graphic_ = value; }

 private:
  bool show_mask_graphic_ = true;
};

}  // namespace Platform::UI
