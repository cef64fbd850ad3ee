// The pipeline's pixel-perfect camera: how a camera crops or stretches its frame to fit a
// reference resolution. Only the crop mode is kept; there is no renderer to apply it.
#pragma once

#include "platform/engine/scene_object.h"

namespace Platform::Render {

class PixelPerfectCamera : public Component {
 public:
  enum class CropFrame { None = 0, Windowbox = 1, Letterbox = 2, Pillarbox = 3, StretchFill = 4 };

  CropFrame cropFrame() const { return crop_; }
  void setCropFrame(CropFrame crop) { crop_ = crop; }

 private:
  CropFrame crop_ = CropFrame::None;
};

}  // namespace Platform::Render
