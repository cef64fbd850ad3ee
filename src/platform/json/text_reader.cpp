#include "platform/json/text_reader.h"

#include <array>
#include <cstring>
#include <deque>
#include <vector>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "platform/base/errors.h"
#include "platform/base/utf8.h"
#include "platform/json/ordered_map.h"
#include "platform/json/text_scan.h"
#include "platform/json/text_stream.h"

namespace Platform::Json {

namespace od = simdjson::ondemand;
using detail::IsSpace;
using detail::TextBase;

namespace {

// Texts up to this size reuse their thread's parser; a larger one gets a parser of its own, so
// a thread does not keep the buffers of its largest document.
constexpr size_t kSharedParserLimit = size_t{1} << 20;

struct SharedParser {
  od::parser parser;
  bool busy = false;
};
thread_local SharedParser t_shared;

std::string_view TrimEnd(std::string_view token) {
  while (!token.empty() && IsSpace(token.back())) token.remove_suffix(1);
  return token;
}

// Appends members to an object of a document being built: a repeated key keeps its first place
// and takes the later value, as the document layer's parser does.
class ObjectBuilder {
 public:
  explicit ObjectBuilder(Document::object_t& object) : object_(object) {}

  void Set(std::string key, Document value) {
    size_t hash = std::hash<std::string_view>{}(key);
    int64_t position = -1;
    if (object_.size() < kIndexFrom) {
      for (size_t i = 0; i < object_.size() && position < 0; ++i)
        if (Entry(i).first == key) position = static_cast<int64_t>(i);
    } else {
      if (!indexed_) {
        for (size_t i = 0; i < object_.size(); ++i)
          index_.Add(std::hash<std::string_view>{}(Entry(i).first), i, i + 1);
        indexed_ = true;
      }
      position = index_.Find(hash, [&](size_t i) { return Entry(i).first == key; });
    }
    if (position >= 0) {
      object_.begin()[position].second = std::move(value);
      return;
    }
    object_.emplace_back(std::move(key), std::move(value));
    if (indexed_) index_.Add(hash, object_.size() - 1, object_.size());
  }

 private:
  static constexpr size_t kIndexFrom = 16;
  const Document::object_t::value_type& Entry(size_t i) const { return object_.begin()[static_cast<ptrdiff_t>(i)]; }

  Document::object_t& object_;
  Platform::detail::HashIndex index_;
  bool indexed_ = false;
};

}  // namespace

struct TextReader::State : TextBase {
  struct Frame {
    bool object = false;
    bool started = false;
    od::array_iterator array_it{}, array_end{};
    od::object_iterator object_it{}, object_end{};
  };
  // The open containers, innermost last. The first few live in the reader itself, so a small
  // text costs no allocation for them; a closed container's slot is kept for the next one.
  class Frames {
   public:
    size_t size() const { return count_; }
    Frame& back() { return At(count_ - 1); }
    Frame& emplace_back() {
      if (count_ >= kInline && count_ - kInline == more_.size()) more_.emplace_back();
      Frame& frame = At(count_++);
      frame.object = false;
      frame.started = false;
      return frame;
    }
    void pop_back() { --count_; }

   private:
    static constexpr size_t kInline = 8;
    Frame& At(size_t i) { return i < kInline ? inline_[i] : more_[i - kInline]; }

    std::array<Frame, kInline> inline_{};
    std::vector<Frame> more_;
    size_t count_ = 0;
  };

  State(std::string_view text, size_t capacity) {
    // A byte-order mark may open the text.
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) {
      text.remove_prefix(3);
      capacity = capacity >= 3 ? capacity - 3 : 0;
      skipped = 3;
    }
    size_t first = text.find_first_not_of(" \t\n\r");
    bool container = first != std::string_view::npos && (text[first] == '{' || text[first] == '[');
    if (container && capacity >= text.size() + simdjson::SIMDJSON_PADDING) {
      // Read where it is: the caller's buffer has room for the parser's padding.
      start = text.data();
      limit = text.data() + text.size();
      Iterate(simdjson::padded_string_view(text.data(), text.size(), capacity));
      if (auto error = doc.get_value().get(current)) FailAt(error, nullptr);
      return;
    }
    // Otherwise the value goes inside an array of our own in a copy, so that every value, the
    // root one too, is an element, and nothing may follow it but the array's end.
    wrapped = true;
    buffer = simdjson::padded_string(text.size() + 2);
    char* data = buffer.data();
    data[0] = '[';
    if (!text.empty()) std::memcpy(data + 1, text.data(), text.size());
    data[text.size() + 1] = ']';
    start = data + 1;
    limit = data + text.size() + 2;
    Iterate(buffer);
    auto root = doc.get_array();
    if (root.error()) FailAt(root.error(), nullptr);
    Frame& frame = frames.emplace_back();
    Open(root.value_unsafe().begin(), frame.array_it);
    Open(root.value_unsafe().end(), frame.array_end);
  }
  ~State() {
    if (borrowed) t_shared.busy = false;
  }

  void Iterate(simdjson::padded_string_view text) {
    if (text.size() <= kSharedParserLimit && !t_shared.busy) {
      t_shared.busy = true;
      borrowed = true;
      parser = &t_shared.parser;
    } else {
      own = std::make_unique<od::parser>();
      parser = own.get();
    }
    if (auto error = parser->iterate(text).get(doc)) Fail(simdjson::error_message(error), nullptr);
    iterating = true;
  }
  // The frames below the document's value: our own array, when it was wrapped in one.
  size_t RootFrames() const { return wrapped ? 1 : 0; }

  [[noreturn]] void FailAt(simdjson::error_code error, const char* at) {
    if (!at && iterating) {
      const char* location = nullptr;
      if (!doc.current_location().get(location)) at = location;
    }
    Fail(simdjson::error_message(error), at);
  }
  void Moved() { kind_known = false; }
  void CheckDepth() {
    if (frames.size() - RootFrames() >= static_cast<size_t>(kMaxDepth))
      Fail("nests deeper than 256 levels", current.raw_json_token().data());
  }
  template <typename Iterator>
  void Open(simdjson::simdjson_result<Iterator> result, Iterator& into) {
    if (result.error()) FailAt(result.error(), nullptr);
    into = result.value_unsafe();
  }
  // Opens the current value, an od::array or od::object, as a new frame; its size when counted.
  template <typename Container>
  size_t Enter(Count count, bool outermost_allowed) {
    constexpr bool kArray = std::is_same_v<Container, od::array>;
    CheckDepth();
    auto opened = [&] {
      if constexpr (kArray) return current.get_array();
      else return current.get_object();
    }();
    if (opened.error()) FailAt(opened.error(), nullptr);
    Container& container = opened.value_unsafe();
    bool outermost = count == Count::Outermost && counted_at == kNoCount && outermost_allowed;
    size_t size = 0;
    if (count == Count::Always || outermost) {
      auto counted = [&] {
        if constexpr (kArray) return container.count_elements();
        else return container.count_fields();
      }();
      if (counted.error()) FailAt(counted.error(), nullptr);
      size = counted.value_unsafe();
    }
    Frame& frame = frames.emplace_back();
    if (outermost) counted_at = frames.size() - 1;
    if constexpr (kArray) {
      Open(container.begin(), frame.array_it);
      Open(container.end(), frame.array_end);
    } else {
      frame.object = true;
      Open(container.begin(), frame.object_it);
      Open(container.end(), frame.object_end);
    }
    return size;
  }
  // Where the key of the current depth is unescaped.
  std::string& KeyScratch() {
    if (!keys) keys = std::make_unique<std::deque<std::string>>();
    while (keys->size() < frames.size()) keys->emplace_back();
    return (*keys)[frames.size() - 1];
  }
  void Pop() {
    frames.pop_back();
    if (counted_at == frames.size()) counted_at = kNoCount;
  }

  bool wrapped = false;
  simdjson::padded_string buffer;  // the copy, when wrapped
  std::unique_ptr<od::parser> own;
  od::parser* parser = nullptr;
  bool borrowed = false;
  od::document doc;
  bool iterating = false;
  od::value current;
  Frames frames;
  static constexpr size_t kNoCount = static_cast<size_t>(-1);
  size_t counted_at = kNoCount;  // the frame whose container was counted
  // Unescaped keys, one per depth; a deque, so a key's view lives while deeper ones come and go.
  // Made when the first key with an escape comes, as most texts have none.
  std::unique_ptr<std::deque<std::string>> keys;
  bool kind_known = false;
  ValueKind kind = ValueKind::Null;
  bool boolean = false;
  std::string scratch;
  Document built;
};


TextReader::TextReader(std::string_view text, size_t capacity, Mode mode) {
  if (mode == Mode::Streamed || (mode == Mode::Auto && text.size() > kStreamFrom)) {
    stream_ = std::make_unique<Stream>(text);
    return;
  }
  state_ = std::make_unique<State>(text, capacity);
  if (state_->wrapped && !NextElement()) state_->Fail("no value", nullptr);
}

TextReader::~TextReader() = default;

void TextReader::Finish() {
  if (Stream* t = stream_.get()) {
    t->Settle(*this);
    t->SkipSpace();
    if (t->p != t->limit) t->Fail("text after the value", t->p);
    return;
  }
  State& s = *state_;
  if (s.wrapped && NextElement()) s.Fail("more than one value", s.current.raw_json_token().data());
  const char* location = nullptr;
  if (!s.doc.current_location().get(location)) s.Fail("text after the value", location);
}

ValueKind TextReader::Kind() {
  if (Stream* t = stream_.get()) {
    if (!t->kind_known) {
      t->kind = t->KindAt();
      t->kind_known = true;
    }
    return t->kind;
  }
  State& s = *state_;
  if (s.kind_known) return s.kind;
  auto type = s.current.type();
  if (type.error()) s.FailAt(type.error(), s.current.raw_json_token().data());
  switch (type.value_unsafe()) {
    case od::json_type::array: s.kind = ValueKind::Array; break;
    case od::json_type::object: s.kind = ValueKind::Object; break;
    case od::json_type::number: s.kind = ValueKind::Number; break;
    case od::json_type::string: s.kind = ValueKind::String; break;
    case od::json_type::boolean: {
      std::string_view token = s.current.raw_json_token();
      std::string_view literal = TrimEnd(token);
      if (literal == "true") s.boolean = true;
      else if (literal == "false") s.boolean = false;
      else s.Fail("invalid literal", token.data());
      s.kind = ValueKind::Boolean;
      break;
    }
    case od::json_type::null: {
      std::string_view token = s.current.raw_json_token();
      if (TrimEnd(token) != "null") s.Fail("invalid literal", token.data());
      s.kind = ValueKind::Null;
      break;
    }
  }
  s.kind_known = true;
  return s.kind;
}

bool TextReader::Boolean() {
  if (Stream* t = stream_.get()) {
    t->Literal();
    return t->boolean;
  }
  return state_->boolean;
}

NumberValue TextReader::Number() {
  if (Stream* t = stream_.get()) {
    const char* at = t->p;
    const char* end = t->TokenEnd();
    NumberValue value;
    switch (ParseNumberToken(std::string_view(at, static_cast<size_t>(end - at)), value)) {
      case NumberTokenError::None:
        t->p = end;
        t->consumed = true;
        return value;
      case NumberTokenError::Overflow: t->Fail("number too large", at);
      default: t->Fail("invalid number", at);
    }
  }
  State& s = *state_;
  std::string_view token = s.current.raw_json_token();
  NumberValue value;
  switch (ParseNumberToken(TrimEnd(token), value)) {
    case NumberTokenError::None: return value;
    case NumberTokenError::Overflow: s.Fail("number too large", token.data());
    default: s.Fail("invalid number", token.data());
  }
}

std::string_view TextReader::String() {
  if (Stream* t = stream_.get()) {
    const char* end;
    std::string_view body = t->StringBody(t->p, end, [t]() -> std::string& { return t->scratch; });
    t->p = end + 1;
    t->consumed = true;
    return body;
  }
  State& s = *state_;
  std::string_view token = s.current.raw_json_token();
  const char* end;
  std::string_view body = s.StringBody(token.data(), end, [&s]() -> std::string& { return s.scratch; });
  for (const char* p = end + 1; p < token.data() + token.size(); ++p)
    if (!IsSpace(*p)) s.Fail("text after a string", p);
  // Consumed, so that moving on checks what follows: passing over an unread string, the
  // iterator would take one followed by ':' for a key.
  (void)s.current.get_raw_json_string();
  return body;
}

size_t TextReader::EnterArray(Count count) {
  if (Stream* t = stream_.get()) return t->Enter(false, count, t->frames.empty());
  // Of arrays of large elements only the document's own is counted: deeper ones often hold few
  // elements, each a large part of the text, so counting would cost more than growing.
  return state_->Enter<od::array>(count, state_->frames.size() == state_->RootFrames());
}

bool TextReader::NextElement() {
  if (Stream* t = stream_.get()) return t->Next(*this, ']');
  State& s = *state_;
  State::Frame& frame = s.frames.back();
  if (frame.started) ++frame.array_it;
  frame.started = true;
  s.Moved();
  if (!(frame.array_it != frame.array_end)) {
    s.Pop();
    return false;
  }
  auto result = *frame.array_it;
  if (result.error()) s.FailAt(result.error(), nullptr);
  s.current = result.value_unsafe();
  return true;
}

size_t TextReader::EnterObject(Count count) {
  if (Stream* t = stream_.get()) return t->Enter(true, count, true);
  return state_->Enter<od::object>(count, true);
}

bool TextReader::NextMember(std::string_view& key) {
  if (Stream* t = stream_.get()) {
    if (!t->Next(*this, '}')) return false;
    if (*t->p != '"') t->Fail("expected a member name", t->p);
    const char* end;
    key = t->StringBody(t->p, end, [t]() -> std::string& { return t->KeyScratch(); });
    t->p = end + 1;
    t->SkipSpace();
    if (t->p == t->limit || *t->p != ':') t->Fail("expected ':' after a member name", t->p);
    ++t->p;
    t->SkipSpace();
    if (t->p == t->limit) t->Fail("unclosed object", nullptr);
    t->consumed = false;
    return true;
  }
  State& s = *state_;
  State::Frame& frame = s.frames.back();
  if (frame.started) ++frame.object_it;
  frame.started = true;
  s.Moved();
  if (!(frame.object_it != frame.object_end)) {
    s.Pop();
    return false;
  }
  auto result = *frame.object_it;
  if (result.error()) s.FailAt(result.error(), nullptr);
  od::field& field = result.value_unsafe();
  const char* quote = field.key().raw() - 1;
  const char* end;
  key = s.StringBody(quote, end, [&s]() -> std::string& { return s.KeyScratch(); });
  s.current = field.value();
  return true;
}

void TextReader::Skip() {
  switch (Kind()) {
    case ValueKind::Number: Number(); return;
    case ValueKind::String: String(); return;
    case ValueKind::Array:
      EnterArray();
      while (NextElement()) Skip();
      return;
    case ValueKind::Object: {
      EnterObject();
      std::string_view key;
      while (NextMember(key)) Skip();
      return;
    }
    default:  // literals are checked by Kind
      if (stream_) stream_->Literal();
      return;
  }
}

namespace {

Document Build(TextReader& in) {
  switch (in.Kind()) {
    case ValueKind::Boolean: return in.Boolean();
    case ValueKind::Number: {
      NumberValue n = in.Number();
      switch (n.type) {
        case NumberValue::Type::Integer: return n.integer;
        case NumberValue::Type::Unsigned: return n.unsigned_integer;
        default: return n.floating;
      }
    }
    case ValueKind::String: return std::string(in.String());
    case ValueKind::Array: {
      Document array = Document::array();
      auto& elements = *array.get_ptr<Document::array_t*>();
      in.EnterArray();
      while (in.NextElement()) elements.push_back(Build(in));
      return array;
    }
    case ValueKind::Object: {
      Document object = Document::object();
      ObjectBuilder members(*object.get_ptr<Document::object_t*>());
      in.EnterObject();
      std::string_view key;
      while (in.NextMember(key)) {
        std::string name(key);
        members.Set(std::move(name), Build(in));
      }
      return object;
    }
    default: return nullptr;
  }
}

}  // namespace

Document TextReader::TakeDocument() { return Build(*this); }

const Document& TextReader::CurrentDocument() {
  Document& built = stream_ ? stream_->built : state_->built;
  // Converters mostly take one text at a time: it goes into the string already there.
  if (Kind() == ValueKind::String && built.is_string()) built.get_ref<std::string&>().assign(String());
  else built = Build(*this);
  return built;
}

void CheckText(std::string_view text, size_t capacity, bool first_only) {
  TextReader reader(text, capacity);
  reader.Skip();
  if (!first_only) reader.Finish();
}

size_t FirstValueEnd(std::string_view text) {
  size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  if (i == text.size()) return std::string_view::npos;
  // Past the string whose opening quote is at i: the index after its closing quote.
  auto past_string = [&](size_t at) {
    for (size_t k = at + 1; k < text.size(); ++k) {
      if (text[k] == '\\') ++k;
      else if (text[k] == '"') return k + 1;
    }
    return std::string_view::npos;
  };
  char first = text[i];
  if (first == '"') return past_string(i);
  if (first != '{' && first != '[') {
    while (i < text.size() && !IsSpace(text[i]) && std::string_view(",:[]{}\"").find(text[i]) == std::string_view::npos)
      ++i;
    return i;
  }
  size_t depth = 0;
  for (; i < text.size(); ++i) {
    switch (text[i]) {
      case '"':
        i = past_string(i);
        if (i == std::string_view::npos) return i;
        --i;
        break;
      case '{':
      case '[':
        ++depth;
        break;
      case '}':
      case ']':
        if (--depth == 0) return i + 1;
        break;
      default:
        break;
    }
  }
  return std::string_view::npos;
}

}  // namespace Platform::Json
