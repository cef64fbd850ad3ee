/*
 * Flips password fields between masked and readable on a button's click, keeping a sprite and an
 * optional object in step. Clicks, creation and disabling all go through SetMyState, so the
 * display and the stored state change together.
 */
#include "accounts/ui/ui_trick.h"

#include "accounts/ui/ui_util.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"

namespace Korvane::Services::Accounts::Utils::UI {

void UITrick::OnCreate() {
  if (!button) button = Object()->GetComponent<Platform::UI::Button>();
  if (!SpriteImage && button) SpriteImage = button->Object()->GetComponent<Platform::UI::Image>();
  if (button) {
    // The handler holds a weak pointer, so the button doesn't keep this component alive and a late
    // click does nothing.
    std::weak_ptr<Component> weak = weak_from_this();
    button->OnClick().Add([weak] {
      if (auto self = std::static_pointer_cast<UITrick>(weak.lock())) self->HandleTrick();
    });
  }
  // Applied although the state is already Unclick, so that sprite and masking match it from the
  // start.
  SetMyState(State::Unclick);
}

void UITrick::SetMyState(State state) {
  HandleState(state);
  _state = state;
}

void UITrick::HandleTrick() { SetMyState(_state == State::Clicked ? State::Unclick : State::Clicked); }

void UITrick::HandleState(State state) {
  const bool clicked = state == State::Clicked;
  if (SpriteImage) SpriteImage->SetSprite(clicked ? ClickSprite : UnClickSprite);
  if (auto shown = ShowOrHideGa.lock(); shown && shown->IsAlive()) shown->SetActive(clicked);
  for (const auto& weak : ClearOrCipherInputField) {
    auto field = weak.lock();
    if (!field || !field->IsAlive()) continue;
    if (clicked) UiUtil::SetInputFieldVisible(*field);
    else UiUtil::SetInputFieldInvisible(*field);
  }
}

}  // namespace Korvane::Services::Accounts::Utils::UI
