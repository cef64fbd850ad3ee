/*
 * Keeps the chosen index, the option list and the caption in step. Every value change goes through
 * Set, which clamps, redraws the caption and only then notifies; a player's choice takes the same
 * path after checks that the setters do not make.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace Platform::UI {

void Dropdown::SetOptions(std::vector<OptionData> options) {
  options_ = std::move(options);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options_.push_back({t, {}});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

void Dropdown::Set(int value, bool notify) {
  // The inner max keeps the upper bound from falling below 0 when there are no options. With three
  // options, 5 becomes 2.
  value = std::clamp(value, 0, std::max(0, static_cast<int>(options_.size()) - 1));
  if (value == value_) return;
  value_ = value;
  // Refreshed before the event, so listeners already see the new caption.
  RefreshShownValue();
  if (notify) on_value_changed_.Raise(value_);
}

void Dropdown::RefreshShownValue() {
  // The index can lie past the end after SetOptions brings a shorter list; caption and image are
  // then blank.
  const OptionData* shown = value_ >= 0 && value_ < static_cast<int>(options_.size()) ? &options_[value_] : nullptr;
  if (auto caption = caption_.lock()) caption->SetText(shown ? shown->text : std::string());
  if (auto image = caption_image_.lock()) image->SetSprite(shown ? shown->image : std::string());
}

void Dropdown::SetCaptionText(std::shared_ptr<Text> text) {
  caption_ = text;
  RefreshShownValue();
}

void Dropdown::Show() {
  if (!IsPressable()) return;
  expanded_ = true;
}

void Dropdown::Hide() { expanded_ = false; }

void Dropdown::Choose(int index) {
  RequirePressable("choose in");
  if (index < 0 || index >= static_cast<int>(options_.size()))
    throw ArgumentOutOfRangeException("'" + Object()->Path() + "' has no option " + std::to_string(index) + ".", "index");
  // Keeps the drop-down alive should a listener drop the last other reference to it.
  auto keep = shared_from_this();
  Show();
  Hide();
  try {
    SetValue(index);
  } catch (...) {
    Log::Exception(std::current_exception(), "drop-down handler");
  }
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (!IsPressable()) return;
  Select();
  if (expanded_) Hide();
  else Show();
}

}  // namespace Platform::UI
