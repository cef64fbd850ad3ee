// The service core's JSON facade. IJson is the injected engine behind it, working on JSON
// documents and text; the mapping between documents and typed values is the record codec's,
// written once (platform/json), so an engine never sees C++ types.
//
// Values are written by the writer's defaults whatever a record's family says
// (kDefaultRulesEverywhere: names as declared, absent members as null, numbers for int64 and
// enumerations); a member's own options still hold. Reading takes that form and the family's,
// so text written under the family's rules still reads.
//
//   JsonHelper::Instance().Inject(std::make_shared<ConcreteJson>());
//   std::string text = JsonHelper::Instance().ToJson(entries, false);
//   auto entries = JsonHelper::Instance().ParseJson<std::vector<LogData>>(text);
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/json/json.h"
#include "service_core/singleton.h"

namespace Korvane::Services::Core::Libs {

class IJson {
 public:
  virtual ~IJson() = default;
  // Text of a document: indented when isPretty, compact otherwise.
  virtual std::string ToJson(const Platform::Json::Document& data, bool isPretty) = 0;
  // JsonReaderException for text that is not JSON.
  virtual Platform::Json::Document ParseJson(std::string_view data) = 0;
  virtual void SaveJson(const Platform::Json::Document& obj, const std::string& filePath, bool isPretty) = 0;
  virtual Platform::Json::Document LoadJson(const std::string& filePath) = 0;
};

// IJson over the codec's defaults. Files go through the given access, by default the kit's
// FileUtil (which refuses writes into the streaming assets, as the data helper does).
class ConcreteJson : public IJson {
 public:
  struct FileAccess {
    std::function<void(const std::string& path, const std::string& contents)> write;
    std::function<std::string(const std::string& path)> read;
  };
  ConcreteJson();
  explicit ConcreteJson(FileAccess files);

  std::string ToJson(const Platform::Json::Document& data, bool isPretty) override;
  // Empty or white-space text reads as null.
  Platform::Json::Document ParseJson(std::string_view data) override;
  void SaveJson(const Platform::Json::Document& obj, const std::string& filePath, bool isPretty) override;
  Platform::Json::Document LoadJson(const std::string& filePath) override;

 private:
  FileAccess files_;
};

class ConcreteJsonExtension {
 public:
  // json decoded as T with the codec's defaults; on any failure the exception is logged and
  // defaultValue returned. Never raises.
  template <Platform::Json::JsonType T>
  static T ToJsonOrDefault(std::string_view json, T defaultValue) {
    try {
      return Platform::Json::Parse<T>(json);
    } catch (const std::exception&) {
      Platform::Log::Exception(std::current_exception());
      return defaultValue;
    }
  }
};

class JsonHelper : public Singleton<JsonHelper> {
 public:
  // Replaces the engine. The core calls it once at start-up.
  void Inject(std::shared_ptr<IJson> json);
  std::shared_ptr<IJson> Json() const;

  // Without an engine: logs "ToJson fail, IJson is null" and gives the empty text.
  template <Platform::Json::JsonType T>
  std::string ToJson(const T& data, bool isPretty) {
    auto json = Json();
    if (!json) {
      LogMissing("ToJson fail, IJson is null");
      return {};
    }
    return json->ToJson(Platform::Json::ToDocument(data, Platform::Json::kDefaultRulesEverywhere), isPretty);
  }
  // The engine's reading, decoded as T; JSON null gives T's start value. Reader and
  // serialization errors reach the caller. Without an engine: logs "ParseJson fail, IJson is
  // null" and gives T's start value.
  template <Platform::Json::JsonType T>
  T ParseJson(std::string_view data) {
    auto json = Json();
    if (!json) {
      LogMissing("ParseJson fail, IJson is null");
      return T{};
    }
    return Decode<T>(json->ParseJson(data));
  }
  // Without an engine: logs "SaveJson fail, IJson is null" and writes nothing.
  template <Platform::Json::JsonType T>
  void SaveJson(const T& obj, const std::string& filePath, bool isPretty) {
    auto json = Json();
    if (!json) {
      LogMissing("SaveJson fail, IJson is null");
      return;
    }
    json->SaveJson(Platform::Json::ToDocument(obj, Platform::Json::kDefaultRulesEverywhere), filePath, isPretty);
  }
  // Without an engine: logs "LoadJson fail, IJson is null" and gives T's start value.
  template <Platform::Json::JsonType T>
  T LoadJson(const std::string& filePath) {
    auto json = Json();
    if (!json) {
      LogMissing("LoadJson fail, IJson is null");
      return T{};
    }
    return Decode<T>(json->LoadJson(filePath));
  }

 private:
  friend class Singleton<JsonHelper>;
  JsonHelper() = default;

  template <typename T>
  static T Decode(const Platform::Json::Document& document) {
    if (document.is_null()) return T{};
    return Platform::Json::FromDocument<T>(document);
  }
  static void LogMissing(const char* text);

  mutable std::mutex mu_;
  std::shared_ptr<IJson> json_;
};

}  // namespace Korvane::Services::Core::Libs
