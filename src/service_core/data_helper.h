// The process-wide facade over the SDK's preferences and files: every operation goes unchanged
// to the agents given by Init (the service core installs one ConcreteDataFileAgent for both
// roles at start-up). Using an operation before Init is an InvalidOperationException.
// Safe from any thread; the agents decide what their own operations allow.
//
//   auto agent = std::make_shared<ConcreteDataFileAgent>();
//   DataHelper::Instance().Init(agent, agent, false);
//   DataHelper::Instance().SetString("Orders#7", text);
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "service_core/i_data_agent.h"
#include "service_core/i_file_agent.h"
#include "service_core/singleton.h"

namespace Korvane::Services::Core::Libs {

class DataHelper : public Singleton<DataHelper> {
 public:
  // Sets both agents. Once set, a call without force is refused: it logs the error
  // "请勿重复设置数据代理，如果需要重置代理，请将force参数改为true强制设置，重复设置数据代理可能造成当前数据状态丢失"
  // through the log helper and the first agents stay.
  void Init(std::shared_ptr<IDataAgent> dataAgent, std::shared_ptr<IFileAgent> fileAgent, bool force = false);
  bool IsInit() const;

  // ---- preferences ----
  bool HasKey(const std::string& key) { return Data()->HasKey(key); }
  void SetInt(const std::string& key, int32_t value) { Data()->SetInt(key, value); }
  int32_t GetInt(const std::string& key, int32_t default_value) { return Data()->GetInt(key, default_value); }
  void SetString(const std::string& key, const std::string& value) { Data()->SetString(key, value); }
  std::string GetString(const std::string& key, const std::string& default_value) {
    return Data()->GetString(key, default_value);
  }
  void SetFloat(const std::string& key, float value) { Data()->SetFloat(key, value); }
  float GetFloat(const std::string& key, float default_value) { return Data()->GetFloat(key, default_value); }
  template <Platform::Json::JsonType T>
  T GetObject(const std::string& key) {
    return Data()->template GetObject<T>(key);
  }
  template <Platform::Json::JsonType T>
  void SetObject(const std::string& key, const T& t) {
    Data()->SetObject(key, t);
  }
  void DeleteKey(const std::string& key) { Data()->DeleteKey(key); }
  void Save() { Data()->Save(); }
  void DeleteData() { Data()->DeleteData(); }

  // ---- files ----
  std::string InternalPersistentPath() { return File()->InternalPersistentPath(); }
  void WriteFile(const std::string& path, const std::string& contents) { File()->WriteFile(path, contents); }
  std::string ReadFile(const std::string& path) { return File()->ReadFile(path); }
  void WriteByte(const std::string& path, const std::string& contents) { File()->WriteByte(path, contents); }
  std::string ReadByte(const std::string& path) { return File()->ReadByte(path); }
  template <Platform::Json::JsonType T>
  void WriteObject(const T& obj, const std::string& path) {
    File()->WriteObject(obj, path);
  }
  template <Platform::Json::JsonType T>
  T ReadObject(const std::string& path) {
    return File()->template ReadObject<T>(path);
  }
  bool Exists(const std::string& path) { return File()->Exists(path); }
  void DeleteFile(const std::string& path) { File()->DeleteFile(path); }

 private:
  friend class Singleton<DataHelper>;
  DataHelper() = default;

  // The agent; InvalidOperationException when there is none.
  std::shared_ptr<IDataAgent> Data() const;
  std::shared_ptr<IFileAgent> File() const;

  mutable std::mutex mu_;
  std::shared_ptr<IDataAgent> data_;
  std::shared_ptr<IFileAgent> file_;
  bool is_init_ = false;
};

}  // namespace Korvane::Services::Core::Libs
