#include "platform/json/document_io.h"

namespace Platform::Json {

ValueKind DocumentReader::Kind() {
  switch (current_->type()) {
    case Document::value_t::null: return ValueKind::Null;
    case Document::value_t::boolean: return ValueKind::Boolean;
    case Document::value_t::number_integer:
    case Document::value_t::number_unsigned:
    case Document::value_t::number_float: return ValueKind::Number;
    case Document::value_t::string: return ValueKind::String;
    case Document::value_t::array: return ValueKind::Array;
    case Document::value_t::object: return ValueKind::Object;
    default: return ValueKind::Other;
  }
}

bool DocumentReader::Boolean() { return *current_->get_ptr<const Document::boolean_t*>(); }

NumberValue DocumentReader::Number() {
  switch (current_->type()) {
    case Document::value_t::number_integer:
      return NumberValue::OfInteger(*current_->get_ptr<const Document::number_integer_t*>());
    case Document::value_t::number_unsigned:
      return NumberValue::OfUnsigned(*current_->get_ptr<const Document::number_unsigned_t*>());
    default:
      return NumberValue::OfFloat(*current_->get_ptr<const Document::number_float_t*>());
  }
}

std::string_view DocumentReader::String() { return *current_->get_ptr<const Document::string_t*>(); }

size_t DocumentReader::EnterArray(Count) {
  frames_.push_back({current_, 0});
  return current_->size();
}

bool DocumentReader::NextElement() {
  Frame& frame = frames_.back();
  const auto& array = *frame.container->get_ptr<const Document::array_t*>();
  if (frame.next == array.size()) {
    current_ = frame.container;
    frames_.pop_back();
    return false;
  }
  current_ = &array[frame.next++];
  return true;
}

size_t DocumentReader::EnterObject(Count) {
  frames_.push_back({current_, 0});
  return current_->size();
}

bool DocumentReader::NextMember(std::string_view& key) {
  Frame& frame = frames_.back();
  const auto& object = *frame.container->get_ptr<const Document::object_t*>();
  if (frame.next == object.size()) {
    current_ = frame.container;
    frames_.pop_back();
    return false;
  }
  const auto& member = object.begin()[static_cast<ptrdiff_t>(frame.next++)];
  key = member.first;
  current_ = &member.second;
  return true;
}

Document* DocumentWriter::Slot() {
  if (open_.empty()) return &root_;
  Document* container = open_.back();
  if (container->is_array()) {
    auto& array = *container->get_ptr<Document::array_t*>();
    array.emplace_back();
    return &array.back();
  }
  return pending_;
}

void DocumentWriter::BeginArray(size_t size) {
  Document* slot = Slot();
  *slot = Document::array();
  slot->get_ptr<Document::array_t*>()->reserve(size);
  open_.push_back(slot);
}

void DocumentWriter::BeginObject(size_t size) {
  Document* slot = Slot();
  *slot = Document::object();
  slot->get_ptr<Document::object_t*>()->reserve(size);
  open_.push_back(slot);
}

void DocumentWriter::Key(std::string_view name) {
  auto& object = *open_.back()->get_ptr<Document::object_t*>();
  object.emplace_back(std::string(name), nullptr);
  pending_ = &object.back().second;
}

}  // namespace Platform::Json
