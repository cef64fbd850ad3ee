// The text input field. Code sets the text directly (SetText: value-changed only on a
// change, no filtering beyond the character limit); a player types (Type: each character
// goes through the content type's filter, the line type and the limit, and raises
// value-changed). Changing the content type does not re-filter text already there.
//
// A field that is or once was a password field is sensitive: DisplayText masks it while it
// is masked, and the outline renderer never prints its content, even after the field is
// unmasked for the player.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/event.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace Platform::UI {

class Text;
class Graphic;

class InputField : public Selectable, public PointerClickHandler {
 public:
  enum class ContentType {
    Standard = 0, Autocorrected = 1, IntegerNumber = 2, DecimalNumber = 3, Alphanumeric = 4,
    Name = 5, EmailAddress = 6, Password = 7, Pin = 8, Custom = 9,
  };
  enum class InputType { Standard = 0, AutoCorrect = 1, Password = 2 };
  enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

  const std::string& GetText() const { return text_; }
  // Cuts to the character limit (UTF-16 units, never inside a surrogate pair); raises
  // OnValueChanged when the text changes.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);

  ContentType GetContentType() const { return content_type_; }
  // Password, Pin and the others imply their input and line types, as the field's
  // standard settings do.
  void SetContentType(ContentType type);
  InputType GetInputType() const { return input_type_; }
  void SetInputType(InputType type);
  LineType GetLineType() const { return line_type_; }
  void SetLineType(LineType type) { line_type_ = type; }
  // In UTF-16 units; 0 means no limit.
  int CharacterLimit() const { return character_limit_; }
  void SetCharacterLimit(int limit);
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool value) { read_only_ = value; }
  // The character that stands for each masked character.
  const std::string& AsteriskChar() const { return asterisk_; }
  void SetAsteriskChar(std::string c) { asterisk_ = std::move(c); }

  bool IsMasked() const;
  bool IsSensitive() const { return sensitive_ || IsMasked(); }
  void SetSensitive(bool value) { sensitive_ = value; }

  // What the text element shows: the text, masked when the field is masked.
  std::string DisplayText() const;

  Text* TextComponent() const { return text_component_.lock().get(); }
  void SetTextComponent(std::shared_ptr<Text> text);
  Graphic* Placeholder() const { return placeholder_.lock().get(); }
  void SetPlaceholder(std::shared_ptr<Graphic> placeholder);
  // The placeholder's text, when it is a text element.
  std::string PlaceholderText() const;

  UIEvent<const std::string&>& OnValueChanged() { return on_value_changed_; }
  UIEvent<const std::string&>& OnEndEdit() { return on_end_edit_; }
  const UIEvent<const std::string&>& OnValueChanged() const { return on_value_changed_; }
  const UIEvent<const std::string&>& OnEndEdit() const { return on_end_edit_; }

  // A player's typing at the end of the text. Refused when the field cannot be used or is
  // read-only; characters the field does not accept are dropped.
  void Type(std::string_view characters);
  // A player's backspace, count times.
  void Erase(int count = 1);
  // The player leaves the field: raises OnEndEdit.
  void EndEdit();
  void OnPointerClick(const PointerEventData& data) override;

  // Whether a player's character ch (one code point) would be accepted after text.
  bool Accepts(std::string_view text, std::string_view ch) const;

 private:
  void Store(std::string text, bool notify);
  void UpdateLabel();

  std::string text_;
  ContentType content_type_ = ContentType::Standard;
  InputType input_type_ = InputType::Standard;
  LineType line_type_ = LineType::SingleLine;
  int character_limit_ = 0;
  bool read_only_ = false;
  bool sensitive_ = false;
  std::string asterisk_ = "*";
  std::weak_ptr<Text> text_component_;
  std::weak_ptr<Graphic> placeholder_;
  UIEvent<const std::string&> on_value_changed_;
  UIEvent<const std::string&> on_end_edit_;
};

}  // namespace Platform::UI
