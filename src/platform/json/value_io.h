// The two sides the typed codec talks to: a reader that hands it one JSON value at a time and a
// writer that takes one at a time. Each has a document form (a Document in memory) and a text
// form (JSON text read on demand, text written straight out), so the rules for every C++ type
// are written once and both forms agree by construction. Machinery of codec_impl.h; records
// and callers use json.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/number_text.h"
#include "platform/json/rules.h"

namespace Platform::Json {

enum class ValueKind : uint8_t { Null, Boolean, Number, String, Array, Object, Other };

enum class Count : uint8_t { No, Always, Outermost };

// "null", "a number", "a string", ... as error texts name the kinds.
std::string_view KindName(ValueKind kind);

// A member name in the forms the writers need, made once per record member.
struct MemberName {
  explicit MemberName(std::string name = {});
  std::string text;    // as in the document
  std::string quoted;  // escaped, quoted and followed by ':', as the text writer puts it
};

// Kind() first, then the accessor of that kind or Skip(). Containers are entered, then walked:
//   in.EnterArray();  while (in.NextElement()) ...read the element...;
//   in.EnterObject(); while (in.NextMember(key)) ...read the member's value...;
// Entering can ask for the number of elements or members, to reserve room: the document form
// knows it; the text form counts them first, for Count::Always, or for Count::Outermost when
// no enclosing container was counted (each counted level walks its text once more) and, for
// an array, when it is the document's value.
// The text form refuses malformed text with JsonReaderException as it meets it.
class ValueReader {
 public:
  virtual ~ValueReader() = default;
  virtual ValueKind Kind() = 0;
  virtual bool Boolean() = 0;
  virtual NumberValue Number() = 0;
  // Valid until the next call on the reader.
  virtual std::string_view String() = 0;
  virtual size_t EnterArray(Count count = Count::No) = 0;
  virtual bool NextElement() = 0;
  virtual size_t EnterObject(Count count = Count::No) = 0;
  // key stays valid until the member's value has been read (or skipped) and the next call.
  virtual bool NextMember(std::string_view& key) = 0;
  // Passes over the current value (the text form still checks that it is well formed).
  virtual void Skip() = 0;
  // The current value as a document, for converters and document members; valid until the
  // next call.
  virtual const Document& CurrentDocument() = 0;
};

// Scalars and Begin... go where the writer stands: the root, after a Key, or the next element
// of an array. Keys are written only inside objects.
class ValueWriter {
 public:
  virtual ~ValueWriter() = default;
  virtual void Null() = 0;
  virtual void Boolean(bool value) = 0;
  virtual void Integer(int64_t value) = 0;
  virtual void Unsigned(uint64_t value) = 0;
  virtual void Float(double value) = 0;
  virtual void String(std::string_view value) = 0;
  virtual void BeginArray(size_t size) = 0;
  virtual void EndArray() = 0;
  virtual void BeginObject(size_t size) = 0;
  virtual void Key(std::string_view name) = 0;
  virtual void Key(const MemberName& name) = 0;
  virtual void EndObject() = 0;
  virtual void Value(const Document& value) = 0;
};

}  // namespace Platform::Json
