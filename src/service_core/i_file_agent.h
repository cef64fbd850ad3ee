// The files behind DataHelper. Bytes travel as std::string (a byte string). The typed object
// operations are templates over an untyped pair (JSON documents), as in IDataAgent.
#pragma once

#include <string>

#include "platform/json/json.h"

namespace Korvane::Services::Core::Libs {

class IFileAgent {
 public:
  virtual ~IFileAgent() = default;

  virtual std::string InternalPersistentPath() = 0;
  virtual void WriteFile(const std::string& path, const std::string& contents) = 0;
  virtual std::string ReadFile(const std::string& path) = 0;
  virtual void WriteByte(const std::string& path, const std::string& contents) = 0;
  virtual std::string ReadByte(const std::string& path) = 0;

  template <Platform::Json::JsonType T>
  void WriteObject(const T& obj, const std::string& path) {
    WriteObjectDocument(Platform::Json::ToDocument(obj, Platform::Json::kDefaultRulesEverywhere), path);
  }
  // T's start value when the file's text is empty. JSON errors reach the caller.
  template <Platform::Json::JsonType T>
  T ReadObject(const std::string& path) {
    Platform::Json::Document document = ReadObjectDocument(path);
    if (document.is_null()) return T{};
    return Platform::Json::FromDocument<T>(document);
  }

  virtual bool Exists(const std::string& path) = 0;
  virtual void DeleteFile(const std::string& path) = 0;

  // The untyped halves of WriteObject and ReadObject: null for an empty file.
  virtual void WriteObjectDocument(const Platform::Json::Document& document, const std::string& path) = 0;
  virtual Platform::Json::Document ReadObjectDocument(const std::string& path) = 0;
};

}  // namespace Korvane::Services::Core::Libs
