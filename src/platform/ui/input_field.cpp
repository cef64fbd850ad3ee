/*
 * Every text change, from code or from a player, ends in Store, which applies the limit, drops
 * non-changes, refreshes the label and then raises the event. Typing and erasing feed Store one
 * character at a time, so handlers run after each step. On these player paths a throwing handler
 * is logged and the edit goes on, whereas SetText lets the exception reach its caller.
 */
#include "platform/ui/input_field.h"

#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace Platform::UI {
namespace {

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsLetter(char32_t c) { return IsAsciiLetter(c) || c >= 0xC0; }

}  // namespace

void InputField::SetText(std::string text) { Store(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Store(std::move(text), false); }

void InputField::Store(std::string text, bool notify) {
  // The cut comes before the comparison: with limit 3 and "abc" stored, setting "abcd" is no
  // change and raises nothing.
  if (character_limit_ > 0) text = std::string(Platform::Text::Utf16Prefix(text, character_limit_));
  if (text == text_) return;
  text_ = std::move(text);
  // Text and label are updated before the event, so a handler that reads the field sees the new
  // state.
  UpdateLabel();
  if (notify) on_value_changed_.Raise(text_);
}

void InputField::SetContentType(ContentType type) {
  content_type_ = type;
  switch (type) {
    // These two leave the line type alone; Custom leaves both the input and the line type.
    case ContentType::Standard:
    case ContentType::Autocorrected:
      input_type_ = type == ContentType::Autocorrected ? InputType::AutoCorrect : InputType::Standard;
      break;
    case ContentType::Password:
      input_type_ = InputType::Password;
      line_type_ = LineType::SingleLine;
      sensitive_ = true;
      break;
    case ContentType::Pin:
      input_type_ = InputType::Password;
      line_type_ = LineType::SingleLine;
      sensitive_ = true;
      break;
    case ContentType::Custom:
      break;
    default:
      input_type_ = InputType::Standard;
      line_type_ = LineType::SingleLine;
      break;
  }
  UpdateLabel();
}

void InputField::SetInputType(InputType type) {
  input_type_ = type;
  if (type == InputType::Password) sensitive_ = true;
  UpdateLabel();
}

void InputField::SetCharacterLimit(int limit) {
  character_limit_ = limit < 0 ? 0 : limit;
  // Text that is already too long is cut at once, without a value-changed event.
  if (character_limit_ > 0) Store(text_, false);
}

// Any one of the three settings masks, so a Pin field stays masked even after
// SetInputType(Standard).
bool InputField::IsMasked() const {
  return input_type_ == InputType::Password || content_type_ == ContentType::Password ||
         content_type_ == ContentType::Pin;
}

std::string InputField::DisplayText() const {
  if (!IsMasked()) return text_;
  std::string out;
  // Counts code points, not bytes: "né" is three bytes in UTF-8 but shows two asterisks.
  for (size_t i = 0, n = Platform::Text::CodePoints(text_).size(); i < n; ++i) out += asterisk_;
  return out;
}

void InputField::SetTextComponent(std::shared_ptr<Text> text) {
  text_component_ = text;
  UpdateLabel();
}

void InputField::SetPlaceholder(std::shared_ptr<Graphic> placeholder) {
  placeholder_ = placeholder;
  UpdateLabel();
}

std::string InputField::PlaceholderText() const {
  auto* text = dynamic_cast<Text*>(Placeholder());
  return text ? text->GetText() : std::string();
}

void InputField::UpdateLabel() {
  // Both elements are held weakly, so one that has been destroyed is simply skipped. The
  // placeholder's object is active exactly while the text is empty.
  if (auto text = text_component_.lock()) text->SetText(DisplayText());
  if (auto placeholder = placeholder_.lock())
    if (SceneObject* object = placeholder->Object()) object->SetActive(text_.empty());
}

bool InputField::Accepts(std::string_view text, std::string_view ch) const {
  char32_t c = Platform::Text::CodePointOf(ch);
  // Checked ahead of the content type, so a line break is refused even in a Standard field unless
  // the line type is MultiLineNewline.
  if ((c == '\n' || c == '\r') && line_type_ != LineType::MultiLineNewline) return false;
  switch (content_type_) {
    case ContentType::IntegerNumber:
      return IsDigit(c) || (c == '-' && text.empty());
    case ContentType::DecimalNumber:
      return IsDigit(c) || (c == '-' && text.empty()) || (c == '.' && text.find('.') == std::string_view::npos);
    case ContentType::Pin:
      return IsDigit(c);
    case ContentType::Alphanumeric:
      return IsDigit(c) || IsAsciiLetter(c);
    case ContentType::Name:
      // A space may not come first or follow another space, and one apostrophe is allowed after
      // the first character, as in "O'Brien".
      return IsLetter(c) || (c == ' ' && !text.empty() && text.back() != ' ') ||
             (c == '\'' && !text.empty() && text.find('\'') == std::string_view::npos);
    case ContentType::EmailAddress: {
      if (IsDigit(c) || IsAsciiLetter(c)) return true;
      if (c == '@') return text.find('@') == std::string_view::npos;
      // A dot may not come first or follow a dot or an '@': "a.b" passes, "a@." does not.
      if (c == '.') return !text.empty() && text.back() != '.' && text.back() != '@';
      static constexpr std::u32string_view kAllowed = U"!#$%&'*+-/=?^_`{|}~";
      return kAllowed.find(c) != std::u32string_view::npos;
    }
    default:
      return true;
  }
}

void InputField::Type(std::string_view characters) {
  RequirePressable("type into");
  if (read_only_) throw InvalidOperationException("A player cannot type into '" + Object()->Path() + "': it is read-only.");
  // Holds the field alive through the loop, since a handler may drop the last other reference to
  // it.
  auto keep = shared_from_this();
  for (std::string_view ch : Platform::Text::CodePoints(characters)) {
    if (!Accepts(text_, ch)) continue;
    std::string next = text_ + std::string(ch);
    // Stops at the first character that does not fit instead of trying later ones: with limit 3,
    // "ab" followed by an emoji of two UTF-16 units and "c" stays "ab".
    if (character_limit_ > 0 && Platform::Text::Utf16Length(next) > static_cast<size_t>(character_limit_)) break;
    try {
      Store(std::move(next), true);
    } catch (...) {
      Log::Exception(std::current_exception(), "input handler");
    }
  }
}

void InputField::Erase(int count) {
  RequirePressable("erase in");
  if (read_only_) return;
  auto points = Platform::Text::CodePoints(text_);
  auto keep = shared_from_this();
  for (int i = 0; i < count && !points.empty(); ++i) {
    points.pop_back();
    std::string next;
    for (auto p : points) next += p;
    try {
      Store(std::move(next), true);
    } catch (...) {
      Log::Exception(std::current_exception(), "input handler");
    }
    // Read afresh because Store has replaced the text and a handler may have changed it again; the
    // next step erases from what is there now.
    points = Platform::Text::CodePoints(text_);
  }
}

void InputField::EndEdit() {
  auto keep = shared_from_this();
  try {
    on_end_edit_.Raise(text_);
  } catch (...) {
    Log::Exception(std::current_exception(), "end-edit handler");
  }
}

void InputField::OnPointerClick(const PointerEventData&) {
  if (IsPressable()) Select();
}

}  // namespace Platform::UI
