// The text form of the codec's reader: JSON text read on demand, without a document. Each
// value is checked as the codec meets it (numbers, strings and literals by the document
// layer's rules, nesting up to kMaxDepth); what the codec skips is checked the same way.
// Malformed text raises JsonReaderException. Machinery of codec_impl.h.
#pragma once

#include <memory>
#include <string_view>

#include "platform/json/value_io.h"

namespace Platform::Json {

// Deeper documents are refused, so nothing recurses without bound.
inline constexpr int kMaxDepth = 256;

class TextReader final : public ValueReader {
 public:
  // The reader stands at the text's one value. capacity is how many bytes from text.data() may
  // be read: with room for the parser's padding beyond the text, an object or array is read
  // where it is (text must then outlive the reader); else the reader reads a copy.
  // Texts above kStreamFrom bytes are read by a scanner that indexes nothing ahead (Streamed),
  // smaller ones by an indexing parser (Indexed); both accept and refuse the same texts.
  enum class Mode : uint8_t { Auto, Indexed, Streamed };
  static constexpr size_t kStreamFrom = size_t{1} << 20;
  explicit TextReader(std::string_view text, size_t capacity = 0, Mode mode = Mode::Auto);
  ~TextReader() override;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // After the value has been read: nothing but white space may follow it.
  void Finish();
  // Reads the current value into a document of its own.
  Document TakeDocument();

  ValueKind Kind() override;
  bool Boolean() override;
  NumberValue Number() override;
  std::string_view String() override;
  size_t EnterArray(Count count = Count::No) override;
  bool NextElement() override;
  size_t EnterObject(Count count = Count::No) override;
  bool NextMember(std::string_view& key) override;
  void Skip() override;
  const Document& CurrentDocument() override;

 private:
  struct State;
  struct Stream;
  std::unique_ptr<State> state_;
  std::unique_ptr<Stream> stream_;
};

// Checks that text is one well-formed JSON value; JsonReaderException when it is not. With
// first_only, only its first value is checked and what follows it is not looked at.
void CheckText(std::string_view text, size_t capacity = 0, bool first_only = false);

// Where the first value of text ends (a leading byte-order mark and white space passed over),
// found by its brackets and quotes alone, without checking it; npos when it does not end.
size_t FirstValueEnd(std::string_view text);

}  // namespace Platform::Json
