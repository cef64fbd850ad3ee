#include "platform/ui/scroll_rect.h"

#include <algorithm>

namespace Platform::UI {

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  if (normalized_.y == value) return;
  normalized_.y = value;
  on_value_changed_.Raise(normalized_);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  if (normalized_.x == value) return;
  normalized_.x = value;
  on_value_changed_.Raise(normalized_);
}

}  // namespace Platform::UI
