// Controls a player presses: the Selectable base, Button, Toggle and ToggleGroup.
//
// Each control has a player form of its input (Button::Click, Toggle::Tap and SetByPlayer)
// that refuses, with an InvalidOperationException naming the control and the reason, what a
// player could not do at that moment: the control inactive or disabled, not interactable, or
// a canvas group above it not interactable or letting the pointer through. Code that drives
// a control directly (SetIsOn, OnClick().Raise()) is not checked.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/event.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_event.h"

namespace Platform::UI {

class Graphic;
class Text;

class Selectable : public Component, public SelectHandler, public DeselectHandler {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  // Interactable here and in every canvas group above.
  bool IsInteractable() const;
  // Empty when a player could use the control now; otherwise the reason.
  std::string WhyNotPressable() const;
  bool IsPressable() const { return WhyNotPressable().empty(); }

  // Makes this the selected control.
  void Select();
  void OnSelect() override {}
  void OnDeselect() override {}

  // The graphic that shows the control; the one on its object unless set.
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(std::shared_ptr<Graphic> graphic) { target_graphic_ = graphic; }

 protected:
  void RequirePressable(std::string_view action) const;

 private:
  bool interactable_ = true;
  std::weak_ptr<Graphic> target_graphic_;
};

class Button : public Selectable, public PointerClickHandler {
 public:
  UIEvent<>& OnClick() { return on_click_; }
  const UIEvent<>& OnClick() const { return on_click_; }
  // The text of the first text element at or below the button ("" when none).
  std::string Label() const;
  // The first text element below the button, inactive ones too: what shows its label.
  std::shared_ptr<Text> LabelText() const;

  // A player's press: refused when the button cannot be pressed now; what a listener throws
  // is logged.
  void Click();
  void OnPointerClick(const PointerEventData& data) override;

 private:
  UIEvent<> on_click_;
};

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
 public:
  bool IsOn() const { return is_on_; }
  // Raises OnValueChanged when the value changes; within a group, turning on turns the
  // others off.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  UIEvent<bool>& OnValueChanged() { return on_value_changed_; }
  const UIEvent<bool>& OnValueChanged() const { return on_value_changed_; }

  ToggleGroup* Group() const { return group_.lock().get(); }
  void SetGroup(const std::shared_ptr<ToggleGroup>& group);
  // The check mark.
  Graphic* CheckGraphic() const { return graphic_.lock().get(); }
  void SetCheckGraphic(std::shared_ptr<Graphic> graphic) { graphic_ = graphic; }
  std::string Label() const;

  // A player's tap: flips the value (a group that allows no switch-off keeps its last toggle
  // on). Refused when the toggle cannot be used now.
  void Tap();
  // Taps when the value differs from value.
  void SetByPlayer(bool value);
  void OnPointerClick(const PointerEventData& data) override;

 private:
  void Set(bool value, bool notify);
  void PlayerFlip();

  bool is_on_ = false;
  UIEvent<bool> on_value_changed_;
  std::weak_ptr<ToggleGroup> group_;
  std::weak_ptr<Graphic> graphic_;
};

class ToggleGroup : public Component {
 public:
  bool AllowSwitchOff() const { return allow_switch_off_; }
  void SetAllowSwitchOff(bool value) { allow_switch_off_ = value; }
  std::vector<std::shared_ptr<Toggle>> Toggles() const;
  bool AnyTogglesOn() const;

 private:
  friend class Toggle;
  void Add(const std::shared_ptr<Toggle>& toggle);
  void Remove(const Toggle* toggle);
  void TurnOthersOff(const Toggle* on);

  bool allow_switch_off_ = false;
  std::vector<std::weak_ptr<Toggle>> toggles_;
};

}  // namespace Platform::UI
