// The loading spinner on the SDK canvas: one spinner at a time, made on first use from
// "AnimatedLoading/Prefabs/Spinner/Spinner 1". Show and Hide only toggle it; Close drops the
// spinner's behaviour (its object stays where it is) and the next Instance makes a new one.
// Main thread only.
#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/scene_object.h"
#include "platform/ui/outline.h"
#include "platform/ui/transform.h"

namespace Halvern {

class LoadingManager : public Platform::Component, public Platform::UI::OutlineSource {
 public:
  static constexpr std::string_view kSpinnerPath = "AnimatedLoading/Prefabs/Spinner/Spinner 1";

  // The spinner, made under the SDK canvas when there is none (or it was destroyed); it keeps
  // the template's active state.
  static std::shared_ptr<LoadingManager> Instance();

  // Moves the spinner under parent when one is given, then shows it.
  std::shared_ptr<LoadingManager> Show(Platform::UI::Transform* parent = nullptr);
  std::shared_ptr<LoadingManager> Hide();
  void Close();

  void DescribeForOutline(Platform::UI::OutlineEntry& entry) const override;

 protected:
  void OnCreate() override;
};

}  // namespace Halvern
