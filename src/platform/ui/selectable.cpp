/*
 * Decides whether a player may use a control and carries out clicks, taps and changes of value.
 * Click and Tap throw when the control cannot be pressed and log what a handler throws; a pointer
 * event on such a control is ignored, and a handler's exception passes on to the sender. Toggles
 * and groups refer to each other weakly, so neither keeps the other alive. A toggle that turns on
 * has its group turn the others off.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "platform/ui/transform.h"

namespace Platform::UI {

// ---- Selectable ----

bool Selectable::IsInteractable() const {
  return interactable_ && Object() && GroupStateOf(*Object()).interactable;
}

std::string Selectable::WhyNotPressable() const {
  // Checked first because the later checks read the object. The order also decides which reason is
  // reported when several apply.
  SceneObject* object = Object();
  if (!IsAlive() || !object) return "it was destroyed";
  if (!object->ActiveInHierarchy()) return "it is inactive";
  if (!Enabled()) return "it is disabled";
  if (!interactable_) return "it is not interactable";
  GroupState group = GroupStateOf(*object);
  if (!group.interactable) return "a canvas group above it is not interactable";
  if (!group.blocks_raycasts) return "a canvas group above it lets the pointer through";
  return {};
}

void Selectable::RequirePressable(std::string_view action) const {
  std::string why = WhyNotPressable();
  if (why.empty()) return;
  std::string path = Object() ? Object()->Path() : std::string("(destroyed)");
  throw InvalidOperationException("A player cannot " + std::string(action) + " '" + path + "': " + why + ".");
}

void Selectable::Select() {
  if (Object()) EventSystem::SetSelected(Object());
}

Graphic* Selectable::TargetGraphic() const {
  // An expired graphic counts as unset, so the lookup falls back to the control's own object.
  if (auto set = target_graphic_.lock()) return set.get();
  return Object() ? Object()->GetComponent<Graphic>().get() : nullptr;
}

namespace {
std::string FirstTextBelow(const SceneObject* object) {
  if (!object) return {};
  auto text = object->GetComponentInChildren<Text>(true);
  return text ? text->GetText() : std::string();
}
}  // namespace

// ---- Button ----

std::string Button::Label() const { return FirstTextBelow(Object()); }

std::shared_ptr<Text> Button::LabelText() const {
  if (!Object()) return nullptr;
  // Starts at the children, so a text on the button's own object shows up in Label() but not here.
  for (const auto& child : Object()->Children())
    if (auto text = child->GetComponentInChildren<Text>(true)) return text;
  return nullptr;
}

void Button::Click() {
  RequirePressable("click");
  // A handler may drop the last other reference to this button; this one holds it until the
  // handlers have returned.
  auto keep = shared_from_this();
  try {
    on_click_.Raise();
  } catch (...) {
    Log::Exception(std::current_exception(), "click handler");
  }
}

void Button::OnPointerClick(const PointerEventData&) {
  if (IsPressable()) on_click_.Raise();
}

// ---- Toggle ----

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
  // Without a change nothing is raised and the group is left alone.
  if (is_on_ == value) return;
  // Stored before the group and the listeners run, so they read the new value. The others' change
  // events come before this toggle's own.
  is_on_ = value;
  if (auto group = group_.lock(); group && value) group->TurnOthersOff(this);
  if (notify) on_value_changed_.Raise(value);
}

void Toggle::SetGroup(const std::shared_ptr<ToggleGroup>& group) {
  // Leaving first also keeps a toggle from being listed twice when it is given the group it
  // already has.
  if (auto old = group_.lock()) old->Remove(this);
  group_ = group;
  if (group) {
    group->Add(std::static_pointer_cast<Toggle>(shared_from_this()));
    // A toggle that joins while on wins over the one that was on.
    if (is_on_) group->TurnOthersOff(this);
  }
}

std::string Toggle::Label() const { return FirstTextBelow(Object()); }

void Toggle::PlayerFlip() {
  auto group = group_.lock();
  // The toggle that is on stays on; a player changes the choice by tapping another one.
  if (is_on_ && group && !group->AllowSwitchOff()) return;
  SetIsOn(!is_on_);
}

void Toggle::Tap() {
  RequirePressable("tap");
  auto keep = shared_from_this();
  try {
    PlayerFlip();
  } catch (...) {
    Log::Exception(std::current_exception(), "toggle handler");
  }
}

void Toggle::SetByPlayer(bool value) {
  // Checked before the values are compared, so an unusable toggle is refused even when it already
  // has the value.
  RequirePressable("tap");
  if (is_on_ != value) Tap();
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsPressable()) PlayerFlip();
}

// ---- ToggleGroup ----

std::vector<std::shared_ptr<Toggle>> ToggleGroup::Toggles() const {
  std::vector<std::shared_ptr<Toggle>> out;
  for (const auto& weak : toggles_)
    if (auto t = weak.lock(); t && t->IsAlive()) out.push_back(std::move(t));
  return out;
}

bool ToggleGroup::AnyTogglesOn() const {
  for (const auto& t : Toggles())
    if (t->IsOn()) return true;
  return false;
}

void ToggleGroup::Add(const std::shared_ptr<Toggle>& toggle) { toggles_.push_back(toggle); }

void ToggleGroup::Remove(const Toggle* toggle) {
  // Drops entries whose toggle has expired along the way.
  std::erase_if(toggles_, [&](const auto& w) {
    auto t = w.lock();
    return !t || t.get() == toggle;
  });
}

void ToggleGroup::TurnOthersOff(const Toggle* on) {
  // Toggles() returns a copy holding strong references, so a listener may change the group's list
  // or release a toggle during the loop.
  for (const auto& t : Toggles())
    if (t.get() != on) t->SetIsOn(false);
}

}  // namespace Platform::UI
