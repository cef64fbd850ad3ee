// Feeds arbitrary bytes to the record codec as one nested record, the player save and the
// configuration document.
// Decoding must give a value or one of the two JSON errors; the text reader must agree with the
// document path (the document layer's own parser, then FromDocument) on every input: the same
// value, or the same error text; and read from a copy or in place, alike. A decoded value must write and read back to itself, and text
// written straight out must equal the dump of the value's document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/json.h"
#include "platform/json/record.h"
#include "records/config/game_config.h"
#include "records/game_save.h"

namespace Fuzz {

enum class Kind : int32_t { Start = 0, End = 1, None = -1 };
JSON_ENUM(Kind, Start, End, None);

struct Item {
  std::optional<std::vector<int32_t>> IDs{};
  int32_t Num = 0;
  int64_t Big = 0;
};
GAME_RECORD(Item, IDs, Num, Big);

struct Node {
  Kind Type = Kind::Start;
  std::optional<std::string> Name{};
  double Weight = 0;
  float Ratio = 0;
  bool Flag = false;
  uint8_t Small = 0;
  std::optional<std::vector<std::optional<std::string>>> Tags{};
  std::optional<std::vector<std::optional<Item>>> Items{};
  std::optional<std::map<int32_t, int32_t>> Extra{};
  std::optional<std::map<Kind, std::optional<Item>>> ByKind{};
  std::optional<Platform::OrderedMap<std::string, std::vector<int64_t>>> Lists{};
  std::optional<Item> Main{};
  Platform::Json::Document Raw{};
};
GAME_RECORD(Node, Type, Name, Weight, Ratio, Flag, Small, Tags, Items, Extra, ByKind, Lists, (Main, Name("main_item")),
            Raw);

// Depth of the deepest array or object in text, looking past strings.
int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// Whether some object of a well-formed text repeats a key: the two paths may then differ (the
// document keeps one member, the text reader reads both), so only their kinds are held.
struct RepeatedKeys : nlohmann::json_sax<nlohmann::json> {
  std::vector<std::set<std::string>> open;
  bool repeated = false;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    open.emplace_back();
    return true;
  }
  bool key(string_t& key) override {
    repeated = repeated || !open.back().insert(key).second;
    return true;
  }
  bool end_object() override {
    open.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

enum class Outcome { Value, ReaderError, SerializationError };
struct Result {
  Outcome outcome;
  std::string text;  // the value written back, or the error text
};

// The document layer's own parser, within the codec's limits, then the document path.
template <typename T>
Result ViaDocument(std::string_view text, const std::optional<Platform::Json::Document>& document) {
  if (!document) return {Outcome::ReaderError, ""};
  try {
    return {Outcome::Value, Platform::Json::Write(Platform::Json::FromDocument<T>(*document))};
  } catch (const Platform::JsonSerializationException& e) {
    return {Outcome::SerializationError, e.Message()};
  }
}

// text as it comes (read from a copy), or in a string with room to be read in place.
template <typename T, typename Text>
Result ViaText(const Text& text, std::optional<T>& value) {
  try {
    value = Platform::Json::Parse<T>(text);
    return {Outcome::Value, Platform::Json::Write(*value)};
  } catch (const Platform::JsonReaderException&) {
    return {Outcome::ReaderError, ""};
  } catch (const Platform::JsonSerializationException& e) {
    return {Outcome::SerializationError, e.Message()};
  }
}

template <typename T>
void Check(std::string_view text, const std::optional<Platform::Json::Document>& document, bool repeated) {
  std::optional<T> value, in_place;
  Result by_text = ViaText<T>(text, value);
  std::string padded(text);
  padded.reserve(text.size() + 64);
  Result by_text_in_place = ViaText<T>(padded, in_place);
  if (by_text_in_place.outcome != by_text.outcome || by_text_in_place.text != by_text.text) std::abort();
  Result by_document = ViaDocument<T>(text, document);
  if (!repeated && (by_text.outcome != by_document.outcome || by_text.text != by_document.text)) std::abort();
  // Either way, malformed text is refused by both.
  if ((by_text.outcome == Fuzz::Outcome::ReaderError) != (by_document.outcome == Fuzz::Outcome::ReaderError))
    std::abort();
  if (!value) return;
  T again = Platform::Json::Parse<T>(by_text.text);
  if (Platform::Json::Write(again) != by_text.text) std::abort();
  if (Platform::Json::Write(*value, {.indent = true}) != Platform::Json::Dump(Platform::Json::ToDocument(*value), true))
    std::abort();
}

}  // namespace Fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<Platform::Json::Document> document;
  bool repeated = false;
  // No NUL byte belongs in JSON text; the document layer stops reading at one.
  if (Fuzz::NestingDepth(text) <= Platform::Json::kMaxDepth && std::memchr(data, 0, size) == nullptr) {
    try {
      document = Platform::Json::Document::parse(text.begin(), text.end());
      Fuzz::RepeatedKeys keys;
      nlohmann::json::sax_parse(text.begin(), text.end(), &keys);
      repeated = keys.repeated;
    } catch (const nlohmann::json::exception&) {
    }
  }
  // The text reader's documents are the document layer's, and so is what the writer writes.
  std::optional<Platform::Json::Document> read;
  try {
    read = Platform::Json::ParseDocument(text);
  } catch (const Platform::JsonReaderException&) {
  }
  if (read.has_value() != document.has_value()) std::abort();
  std::string padded(text);
  padded.reserve(size + 64);
  std::optional<Platform::Json::Document> read_in_place;
  try {
    read_in_place = Platform::Json::ParseDocument(padded);
  } catch (const Platform::JsonReaderException&) {
  }
  if (read_in_place.has_value() != read.has_value() ||
      (read && Platform::Json::Dump(*read_in_place) != Platform::Json::Dump(*read)))
    std::abort();
  if (read && !repeated && Platform::Json::Dump(*read) != Platform::Json::Dump(*document)) std::abort();
  if (read) {
    for (bool indent : {false, true})
      if (Platform::Json::Write(*read, {.indent = indent}) != Platform::Json::Dump(*read, indent)) std::abort();
  }
  Fuzz::Check<Fuzz::Node>(text, document, repeated);
  Fuzz::Check<Korvane::Services::Emberwake::GameSave>(text, document, repeated);
  Fuzz::Check<Korvane::Services::Emberwake::GameConfig>(text, document, repeated);
  return 0;
}
