// The document form of the codec's reader and writer: reading walks a Document in memory,
// writing builds one. Machinery of codec_impl.h.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/value_io.h"

namespace Platform::Json {

class DocumentReader final : public ValueReader {
 public:
  // document must outlive the reader.
  explicit DocumentReader(const Document& document) : current_(&document) {}

  ValueKind Kind() override;
  bool Boolean() override;
  NumberValue Number() override;
  std::string_view String() override;
  size_t EnterArray(Count count = Count::No) override;
  bool NextElement() override;
  size_t EnterObject(Count count = Count::No) override;
  bool NextMember(std::string_view& key) override;
  void Skip() override {}
  const Document& CurrentDocument() override { return *current_; }

 private:
  struct Frame {
    const Document* container;
    size_t next;
  };
  const Document* current_;
  std::vector<Frame> frames_;
};

class DocumentWriter final : public ValueWriter {
 public:
  void Null() override { *Slot() = nullptr; }
  void Boolean(bool value) override { *Slot() = value; }
  void Integer(int64_t value) override { *Slot() = value; }
  void Unsigned(uint64_t value) override { *Slot() = value; }
  void Float(double value) override { *Slot() = value; }
  void String(std::string_view value) override { *Slot() = std::string(value); }
  void BeginArray(size_t size) override;
  void EndArray() override { open_.pop_back(); }
  void BeginObject(size_t size) override;
  void Key(std::string_view name) override;
  void Key(const MemberName& name) override { Key(name.text); }
  void EndObject() override { open_.pop_back(); }
  void Value(const Document& value) override { *Slot() = value; }

  Document Take() { return std::move(root_); }

 private:
  // Where the next value goes.
  Document* Slot();

  Document root_;
  std::vector<Document*> open_;  // containers being written, innermost last
  Document* pending_ = nullptr;  // the value of the last key
};

}  // namespace Platform::Json
