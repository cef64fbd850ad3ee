// The drop-down list. Its items are data: showing the list opens
// it (IsExpanded) without building item objects; a player's choice goes through Choose.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/ui/geometry.h"
#include "platform/ui/selectable.h"

namespace Platform::UI {

class RectTransform;
class Text;
class Image;

class Dropdown : public Selectable, public PointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::string image;  // sprite id
  };

  const std::vector<OptionData>& Options() const { return options_; }
  void SetOptions(std::vector<OptionData> options);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();

  int Value() const { return value_; }
  // Clamped to the options; raises OnValueChanged when the value changes.
  void SetValue(int value);
  void SetValueWithoutNotify(int value);
  Event<int>& OnValueChanged() { return on_value_changed_; }
  // The caption shows the chosen option's text.
  void RefreshShownValue();

  Text* CaptionText() const { return caption_.lock().get(); }
  void SetCaptionText(std::shared_ptr<Text> text);
  Image* CaptionImage() const { return caption_image_.lock().get(); }
  void SetCaptionImage(std::shared_ptr<Image> image) { caption_image_ = image; }
  // The list's template ("Template" child in the usual layout).
  RectTransform* ListTemplate() const { return template_.lock().get(); }
  void SetListTemplate(std::shared_ptr<RectTransform> rect) { template_ = rect; }

  bool IsExpanded() const { return expanded_; }
  void Show();
  void Hide();

  // A player opens the list and picks option index. Refused when the drop-down cannot be
  // used now or index is no option.
  void Choose(int index);
  void OnPointerClick(const PointerEventData& data) override;

 private:
  void Set(int value, bool notify);

  std::vector<OptionData> options_;
  int value_ = 0;
  bool expanded_ = false;
  Event<int> on_value_changed_;
  std::weak_ptr<Text> caption_;
  std::weak_ptr<Image> caption_image_;
  std::weak_ptr<RectTransform> template_;
};

}  // namespace Platform::UI
