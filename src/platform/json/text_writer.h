// The text form of the codec's writer: JSON text written straight out, byte for byte what the
// document layer's dump of the same values gives (compact, or two spaces per level; text that
// is not UTF-8 written with U+FFFD in place of each ill-formed part). Machinery of
// codec_impl.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/json/value_io.h"

namespace Platform::Json {

class TextWriter final : public ValueWriter {
 public:
  explicit TextWriter(bool indent = false) : indent_(indent) {}

  void Null() override;
  void Boolean(bool value) override;
  void Integer(int64_t value) override;
  void Unsigned(uint64_t value) override;
  void Float(double value) override;
  void String(std::string_view value) override;
  void BeginArray(size_t size) override;
  void EndArray() override;
  void BeginObject(size_t size) override;
  void Key(std::string_view name) override;
  void Key(const MemberName& name) override;
  void EndObject() override;
  void Value(const Document& value) override;

  std::string Take() { return std::move(out_); }

 private:
  struct Frame {
    bool object;
    bool empty;
  };
  void BeforeValue();
  void BeforeKey();
  void End(char close);
  void NewLine();

  std::string out_;
  bool indent_;
  std::vector<Frame> frames_;
};

// text as a JSON string body (no quotes): the escapes the document layer writes, U+0085, U+2028
// and U+2029 escaped too, and U+FFFD in place of each ill-formed UTF-8 part.
void AppendEscaped(std::string& out, std::string_view text);
// Escapes U+0085, U+2028 and U+2029 in the JSON text the document layer wrote, as
// AppendEscaped does (outside strings valid JSON holds no such character).
void EscapeSeparators(std::string& json);
// text with U+FFFD in place of each ill-formed UTF-8 part, for texts that end up in messages.
std::string ValidUtf8(std::string_view text);

}  // namespace Platform::Json
