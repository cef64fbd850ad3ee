// The show/hide toggle of password fields, a button with two states: Clicked shows ClickSprite
// and ShowOrHideGa and unmasks the fields, Unclick shows UnClickSprite, hides ShowOrHideGa and
// masks them. It starts in Unclick, each click flips it, and it goes back to Unclick whenever
// it is disabled (hidden with its view). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/scene_object.h"

namespace Platform::UI {
class Button;
class Image;
class InputField;
}  // namespace Platform::UI

namespace Korvane::Services::Accounts::Utils::UI {

class UITrick : public Platform::Component {
 public:
  enum class State : int32_t { Unclick = 0, Clicked = 1 };

  std::string UnClickSprite, ClickSprite;
  std::weak_ptr<Platform::SceneObject> ShowOrHideGa;
  std::vector<std::weak_ptr<Platform::UI::InputField>> ClearOrCipherInputField;
  std::shared_ptr<Platform::UI::Button> button;
  std::shared_ptr<Platform::UI::Image> SpriteImage;

  State MyState() const { return _state; }
  // Applies the state, then keeps it.
  void SetMyState(State state);
  void HandleState(State state);
  void HandleTrick();

 protected:
  void OnCreate() override;
  void OnDisable() override { SetMyState(State::Unclick); }

 private:
  State _state = State::Unclick;
};

}  // namespace Korvane::Services::Accounts::Utils::UI
