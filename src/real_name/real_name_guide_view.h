// A guide panel for the game logic to show; its template carries the component, and the panel
// stays across scene loads. Nothing in the module opens it.
//
//   RealNameGuideView::Show();
//   RealNameGuideView::Hide();
//
// Thread: the main thread.
#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/scene_object.h"

namespace Korvane::RealName::UI {

class RealNameGuideView : public Platform::Component {
 public:
  static constexpr std::string_view kTemplatePath = "Prefabs/RealNameGuideView";

  // Reactivates the panel, or makes it; InvalidOperationException when the template is missing
  // or carries no RealNameGuideView.
  static std::shared_ptr<RealNameGuideView> Show();
  static void Hide();
  static std::shared_ptr<RealNameGuideView> Current();
  // Removes the panel.
  void Destroy();
};

}  // namespace Korvane::RealName::UI
