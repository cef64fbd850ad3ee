// JSON text of records for the kit's configuration and cache files, plain and in the crypt
// file format. Records are written with the codec (platform/json): the record's family rules,
// always indented by two spaces. Only types the codec knows compile here; nothing in the data
// picks a C++ type.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "agent_hub/util/encrypt_handler.h"
#include "agent_hub/util/file_util.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/json/json.h"

namespace Halvern {

class JsonUtil {
 public:
  // Indented JSON of data; isPretty has no effect (the text is always indented).
  template <Platform::Json::JsonType T>
  static std::string ToJson(const T& data, bool isPretty = true) {
    (void)isPretty;
    return Platform::Json::Write(data, {.indent = true});
  }
  // A null pointer writes "null".
  template <Platform::Json::JsonType T>
  static std::string ToJson(const T* data, bool isPretty = true) {
    if (!data) return "null";
    return ToJson(*data, isPretty);
  }

  // The record, or nullopt for the JSON null. JsonReaderException / JsonSerializationException
  // reach the caller.
  template <Platform::Json::JsonType T>
  static std::optional<T> ParseJson(std::string_view json) {
    return Platform::Json::Parse<std::optional<T>>(json);
  }

  // FileUtil::WriteFile of ToJson (with its streaming-assets refusal).
  template <Platform::Json::JsonType T>
  static void SaveJson(const T& obj, const std::string& filePath, bool isPretty = true) {
    FileUtil::WriteFile(filePath, ToJson(obj, isPretty));
  }
  // The record read from the file; nullopt with an error log for an empty file or the JSON
  // null. Read and parse errors reach the caller.
  template <Platform::Json::JsonType T>
  static std::optional<T> LoadJson(const std::string& filePath) {
    std::string text = FileUtil::ReadFile(filePath);
    if (text.empty()) {
      LogEmpty(filePath);
      return std::nullopt;
    }
    return ParseJson<T>(text);
  }

  // ToJson, EncryptHandler::Encrypt with secret, FileUtil::WriteFile.
  template <Platform::Json::JsonType T>
  static void SaveJsonWithCrypt(const T& obj, const std::string& filePath, std::string_view secret) {
    FileUtil::WriteFile(filePath, EncryptHandler::Encrypt(ToJson(obj), secret));
  }
  // Never raises. A missing or unreadable file gives nullopt silently; an empty file or
  // plaintext logs "File content is empty:<path>"; every other failure (decryption, a plaintext
  // that is not JSON, JSON that does not fit T) is logged as an error. Callers fall back to
  // their defaults.
  template <Platform::Json::JsonType T>
  static std::optional<T> LoadJsonWithCrypt(const std::string& filePath, std::string_view secret) {
    try {
      if (IsMissingOrRefused(filePath)) return std::nullopt;
      std::string text = FileUtil::ReadFile(filePath);
      if (text.empty()) {
        LogEmpty(filePath);
        return std::nullopt;
      }
      std::string plain = EncryptHandler::Decrypt(text, secret);
      if (plain.empty()) {
        LogEmpty(filePath);
        return std::nullopt;
      }
      return Platform::Json::FromDocument<std::optional<T>>(ParseDecrypted(plain));
    } catch (const Platform::FileNotFoundException&) {
      return std::nullopt;
    } catch (const std::exception&) {
      Platform::Log::Error(Platform::DescribeException(std::current_exception()));
      return std::nullopt;
    }
  }

  // The JSON document of decrypted text. Text that is not JSON is a decryption failure
  // (SystemException with EncryptHandler::kDecryptFailed): a wrong key can leave valid padding,
  // and what it gives must never pass for a document. The text stays out of the message.
  static Platform::Json::Document ParseDecrypted(std::string_view plain);

 private:
  static void LogEmpty(const std::string& path) {
    Platform::Log::Error(Platform::Text::FormatIndexed("File content is empty:{0}", {path}));
  }
  // A plain file that does not exist or that storage access refuses.
  static bool IsMissingOrRefused(const std::string& path);
};

}  // namespace Halvern
