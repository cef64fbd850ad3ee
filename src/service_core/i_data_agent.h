// The key-value preferences behind DataHelper. The typed object operations are templates over
// an untyped pair (JSON documents), so an agent never sees C++ types: the record codec maps
// between documents and values, written once.
#pragma once

#include <cstdint>
#include <string>

#include "platform/json/json.h"

namespace Korvane::Services::Core::Libs {

class IDataAgent {
 public:
  virtual ~IDataAgent() = default;

  virtual bool HasKey(const std::string& key) = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual int32_t GetInt(const std::string& key, int32_t default_value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual std::string GetString(const std::string& key, const std::string& default_value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual float GetFloat(const std::string& key, float default_value) = 0;

  // The stored JSON decoded as T; T's start value (empty for optional and pointer types) when
  // nothing is stored. JSON errors reach the caller. Written as JsonHelper writes (the writer's
  // defaults for every record); read in that form or the record family's.
  template <Platform::Json::JsonType T>
  T GetObject(const std::string& key) {
    Platform::Json::Document document = GetObjectDocument(key);
    if (document.is_null()) return T{};
    return Platform::Json::FromDocument<T>(document);
  }
  template <Platform::Json::JsonType T>
  void SetObject(const std::string& key, const T& t) {
    SetObjectDocument(key, Platform::Json::ToDocument(t, Platform::Json::kDefaultRulesEverywhere));
  }

  virtual void DeleteKey(const std::string& key) = 0;
  virtual void Save() = 0;
  // Deletes every stored value of the app.
  virtual void DeleteData() = 0;

  // The untyped halves of GetObject and SetObject: null when nothing is stored.
  virtual Platform::Json::Document GetObjectDocument(const std::string& key) = 0;
  virtual void SetObjectDocument(const std::string& key, const Platform::Json::Document& document) = 0;
};

}  // namespace Korvane::Services::Core::Libs
